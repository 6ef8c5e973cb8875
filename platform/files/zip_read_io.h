#pragma once
// How the zip reader reads its archive: positioned reads through a buffer of its own, so that the
// zip library's many small reads and seeks around each entry cost no system call.
#include <minizip/ioapi.h>

namespace platform::zip_format {

// File functions for unzOpen2_64 that open the archive read-only.
zlib_filefunc64_def BufferedReadFunctions();

}  // namespace platform::zip_format
