#pragma once
// Picture files as the form toolkit loads them: BMP, JPEG and GIF, decided by their content.
#include <QImage>
#include <QSize>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace platform {

// Above this a picture is refused before any of its pixels is decoded (400 MB at 32 bits).
inline constexpr std::int64_t kMaxPicturePixels = 100'000'000;
// A picture whose decode would hold more than this at once is refused too: a small file can
// claim a size that takes seconds and half a gigabyte to decode.
inline constexpr std::int64_t kPictureMemoryBudget = std::int64_t{256} << 20;

struct PictureReading {
    // The size the picture is shown at, from the size its header gives; the header's own size
    // when empty. A JPEG is decoded at that scale directly, other formats are decoded whole and
    // then scaled smoothly.
    std::function<QSize(QSize)> shownSize = {};
    // shownSize is only the least size: a JPEG is reduced by its decoder's own steps (1/2, 1/4,
    // 1/8) to no less than it and never scaled further; other formats are decoded whole.
    bool decoderStepsOnly = false;
    std::int64_t maxPixels = kMaxPicturePixels;
    std::int64_t memoryBudget = kPictureMemoryBudget;
};

// The picture of a BMP, JPEG or GIF file (the first frame of a GIF) as 32-bit RGB, at the shown
// size. Nothing when the file is missing, not one of these formats, undecodable, its header gives
// more than maxPixels pixels, or its decode would need more than the memory budget.
std::optional<QImage> ReadPicture(const std::string& path, const PictureReading& reading = {});

}  // namespace platform
