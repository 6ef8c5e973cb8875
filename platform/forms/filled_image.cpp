#include "platform/forms/filled_image.h"

#include <sys/mman.h>

namespace platform {

namespace {

// Below this a fill costs less than mapping pages of its own.
constexpr qsizetype kMappedBytes = qsizetype{1} << 20;

struct Mapping {
    void* address;
    std::size_t length;
};

QImage ZeroPagesImage(QSize size) {
    const qsizetype stride = qsizetype{size.width()} * 4;
    const auto length = static_cast<std::size_t>(stride * size.height());
    void* address = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (address == MAP_FAILED) return {};
    auto* mapping = new Mapping{address, length};
    return QImage(
        static_cast<uchar*>(address), size.width(), size.height(), stride, QImage::Format_RGB32,
        [](void* info) {
            const auto* held = static_cast<Mapping*>(info);
            munmap(held->address, held->length);
            delete held;
        },
        mapping);
}

}  // namespace

QImage FilledImage(QSize size, QRgb color) {
    if (size.isEmpty()) return {};
    // In RGB32 the top byte is not read: zero bytes are black.
    if ((color & 0x00FFFFFFu) == 0 && qsizetype{size.width()} * size.height() * 4 >= kMappedBytes) {
        QImage image = ZeroPagesImage(size);
        if (!image.isNull()) return image;
    }
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

}  // namespace platform
