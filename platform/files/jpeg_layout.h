#pragma once
// What a JPEG's headers say about the memory its decode holds beyond the pixels.
#include <cstdint>

namespace platform {

// The bytes of the whole-image coefficient buffer that decoding the JPEG open as fd needs: a
// progressive JPEG, or one whose first scan holds only some of its components, is decoded from
// all of its coefficients at once, two bytes each, at every reduced size. 0 for a JPEG decoded
// row by row, and for a file whose headers cannot be read (the decode then fails on its own).
// Reads at offsets without moving the file's position.
std::int64_t JpegCoefficientBufferBytes(int fd);

}  // namespace platform
