#include "platform/files/picture_file.h"

#include <QImageReader>
#include <QString>
#include <algorithm>
#include <limits>

namespace platform {

namespace {

bool IsToolkitFormat(const QByteArray& format) { return format == "bmp" || format == "jpeg" || format == "gif"; }

// Qt's own allocation limit (process-wide, in MiB) must not refuse a picture that the pixel limit
// lets through.
void AllowDecodingUpTo(std::int64_t pixels) {
    const std::int64_t mebibytes = std::min<std::int64_t>((pixels * 4 >> 20) + 1, std::numeric_limits<int>::max());
    const int limit = QImageReader::allocationLimit();  // 0: none
    if (limit != 0 && limit < mebibytes) QImageReader::setAllocationLimit(static_cast<int>(mebibytes));
}

}  // namespace

std::optional<QImage> ReadPicture(const std::string& path, std::int64_t maxPixels) {
    QImageReader reader(QString::fromStdString(path));
    reader.setDecideFormatFromContent(true);
    if (!IsToolkitFormat(reader.format())) return std::nullopt;

    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || std::int64_t{size.width()} * size.height() > maxPixels)
        return std::nullopt;
    AllowDecodingUpTo(maxPixels);

    QImage picture = reader.read();
    if (picture.isNull()) return std::nullopt;
    return picture.convertToFormat(QImage::Format_RGB32);
}

}  // namespace platform
