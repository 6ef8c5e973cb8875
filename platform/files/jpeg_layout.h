#pragma once
// What a JPEG's headers say about the memory its decode holds beyond the pixels.
#include <cstdint>

namespace platform {

// What decoding the JPEG open as fd holds beyond its pixels. Reads at offsets without moving the
// file's position.
struct JpegHeldBytes {
    // The whole-image coefficient buffer: a progressive JPEG, or one whose first scan holds only
    // some of its components, is decoded from all of its coefficients at once, two bytes each, at
    // every reduced size. 0 for a JPEG decoded row by row, and for a file whose headers cannot be
    // read (the decode then fails on its own).
    std::int64_t coefficients = 0;
    // The comment, Exif and ICC segments the decoder keeps in memory, several times over as text
    // before the first scan; what follows the first scan counts whole, since such segments between
    // scans are kept too: the file from the first scan on. Where the headers cannot be read, the rest
    // of the file counts as comments.
    std::int64_t metadata = 0;
};
JpegHeldBytes JpegDecodeHolds(int fd);

}  // namespace platform
