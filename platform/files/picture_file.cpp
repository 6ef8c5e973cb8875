#include "platform/files/picture_file.h"

#include "platform/files/jpeg_layout.h"

#include <QFile>
#include <QImageIOHandler>
#include <QImageReader>
#include <algorithm>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

bool IsToolkitFormat(const QByteArray& format) { return format == "bmp" || format == "jpeg" || format == "gif"; }

std::int64_t PixelBytes(QSize size) { return std::int64_t{size.width()} * size.height() * 4; }

// The JPEG decoder reduces by 1/2, 1/4 or 1/8 while it decodes, to no less than the shown size.
QSize ReducedDecodeSize(QSize full, QSize shown) {
    const int ratio = std::min(full.width() / std::max(shown.width(), 1), full.height() / std::max(shown.height(), 1));
    const int denominator = ratio >= 8 ? 8 : ratio >= 4 ? 4 : ratio >= 2 ? 2 : 1;
    return {(full.width() + denominator - 1) / denominator, (full.height() + denominator - 1) / denominator};
}

// What the decode holds at its peak: the decoder's whole-image buffers and the metadata it keeps,
// the decoded pixels and, when scaled afterwards, the result.
std::int64_t DecodeBytes(const QImageReader& reader, const JpegHeldBytes& jpeg, QSize full, QSize shown) {
    const std::int64_t decoder = jpeg.coefficients + jpeg.metadata;
    if (shown == full) return decoder + PixelBytes(full);
    const QSize decoded = reader.supportsOption(QImageIOHandler::ScaledSize) ? ReducedDecodeSize(full, shown) : full;
    return decoder + PixelBytes(decoded) + PixelBytes(shown);
}

// The toolkit's allocation limit is one setting for the whole process, read by every decoder
// thread: it is switched off once, before the first decode, and each reading's own budget (checked
// above before any pixel is decoded) is the limit of that reader alone.
void LeaveLimitsToEachReading() {
    static std::once_flag once;
    std::call_once(once, [] { QImageReader::setAllocationLimit(0); });
}

}  // namespace

std::optional<QImage> ReadPicture(const std::string& path, const PictureReading& reading) {
    // Opened by its bytes: a name that is not UTF-8 would not survive the way through a QString.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    QFile file;
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0) close(fd);
        return std::nullopt;
    }
    LeaveLimitsToEachReading();
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    if (!IsToolkitFormat(reader.format())) return std::nullopt;

    // The decoder takes in the metadata with the header, before it gives the size.
    const JpegHeldBytes jpeg = reader.format() == "jpeg" ? JpegDecodeHolds(fd) : JpegHeldBytes{};
    if (jpeg.metadata > reading.memoryBudget) return std::nullopt;
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || std::int64_t{size.width()} * size.height() > reading.maxPixels)
        return std::nullopt;
    QSize shown = reading.shownSize ? reading.shownSize(size) : size;
    if (shown.isEmpty()) shown = size;
    if (reading.decoderStepsOnly)
        shown = reader.supportsOption(QImageIOHandler::ScaledSize) ? ReducedDecodeSize(size, shown) : size;
    if (DecodeBytes(reader, jpeg, size, shown) > reading.memoryBudget) return std::nullopt;

    if (shown != size) reader.setScaledSize(shown);
    QImage picture = reader.read();
    if (picture.isNull()) return std::nullopt;
    return std::move(picture).convertToFormat(QImage::Format_RGB32);  // in place where the depth is the same
}

}  // namespace platform
