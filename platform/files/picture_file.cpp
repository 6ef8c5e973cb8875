#include "platform/files/picture_file.h"

#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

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
    // Opened by its bytes: a name that is not UTF-8 would not survive the way through a QString.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    QFile file;
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0) close(fd);
        return std::nullopt;
    }
    QImageReader reader(&file);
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
