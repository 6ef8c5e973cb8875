#pragma once
// Picture files as the form toolkit loads them: BMP, JPEG and GIF, decided by their content.
#include <QImage>
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// Above this a picture is refused before any of its pixels is decoded (400 MB at 32 bits).
inline constexpr std::int64_t kMaxPicturePixels = 100'000'000;

// The picture of a BMP, JPEG or GIF file (the first frame of a GIF) as 32-bit RGB. Nothing when
// the file is missing, not one of these formats, undecodable, or its header gives more than
// maxPixels pixels.
std::optional<QImage> ReadPicture(const std::string& path, std::int64_t maxPixels = kMaxPicturePixels);

}  // namespace platform
