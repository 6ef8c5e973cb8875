#include "platform/forms/frame_memory.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <sys/mman.h>

namespace platform {

struct FrameMemory::Block {
    Block(void* at, std::size_t bytes) : address(static_cast<uchar*>(at)), length(bytes) {}
    ~Block() { munmap(address, length); }
    uchar* address;
    std::size_t length;
    std::atomic<int> drawings{0};  // the live drawings over the memory: one at most, but for a moment
};

namespace {

std::size_t BytesOf(QSize size) { return static_cast<std::size_t>(size.width()) * static_cast<std::size_t>(size.height()) * 4; }

void FillPixels(uchar* at, int count, QRgb color) { std::fill_n(reinterpret_cast<std::uint32_t*>(at), count, color); }

}  // namespace

void FrameMemory::Prepare(QSize size) {
    if (size.isEmpty()) return;
    std::call_once(prepared_, [&] {
        const std::size_t length = BytesOf(size);
        // The kernel puts in every page at once, far cheaper than a fault for each later.
        void* address = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (address == MAP_FAILED) return;
        // Written once here as well: under a hypervisor that maps a guest's pages lazily, the
        // first write to each still traps, and it then comes on this thread, not in a transition.
        std::memset(address, 0, length);
        block_ = std::make_shared<Block>(address, length);
        ready_.store(true, std::memory_order_release);
    });
}

QImage FrameMemory::DrawingOf(QSize size) {
    // The drawing holds the block: it may outlive this object, and counts itself out when gone.
    auto* holder = new std::shared_ptr<Block>(block_);
    return QImage(
        block_->address, size.width(), size.height(), qsizetype{size.width()} * 4, QImage::Format_RGB32,
        [](void* info) {
            auto* held = static_cast<std::shared_ptr<Block>*>(info);
            --(*held)->drawings;
            delete held;
        },
        holder);
}

QImage FrameMemory::Lend(QSize size, QRgb fill) {
    if (size.isEmpty() || !ready_.load(std::memory_order_acquire) || BytesOf(size) > block_->length) return {};
    int none = 0;
    if (!block_->drawings.compare_exchange_strong(none, 1)) return {};
    QImage drawing = DrawingOf(size);
    if (std::exchange(lent_, true) || (fill & 0x00FFFFFFu) != 0) drawing.fill(fill);
    return drawing;
}

bool FrameMemory::Resize(QImage& drawing, QSize size, QRgb fill) {
    if (size.isEmpty() || !ready_.load(std::memory_order_acquire) || BytesOf(size) > block_->length) return false;
    if (drawing.constBits() != block_->address || !drawing.isDetached()) return false;
    uchar* base = block_->address;
    const int oldWidth = drawing.width(), newWidth = size.width();
    const int kept = std::min(drawing.height(), size.height());
    const auto oldStride = static_cast<std::size_t>(oldWidth) * 4, newStride = static_cast<std::size_t>(newWidth) * 4;
    const auto moveRow = [&](int y) {
        std::memmove(base + y * newStride, base + y * oldStride, std::min(oldStride, newStride));
        if (newWidth > oldWidth) FillPixels(base + y * newStride + oldStride, newWidth - oldWidth, fill);
    };
    // Rows that move up go first, rows that move down last first: none is overwritten unmoved.
    if (newStride <= oldStride) {
        for (int y = 0; y < kept; ++y) moveRow(y);
    } else {
        for (int y = kept - 1; y >= 0; --y) moveRow(y);
    }
    if (size.height() > kept) FillPixels(base + kept * newStride, (size.height() - kept) * newWidth, fill);
    ++block_->drawings;
    drawing = DrawingOf(size);  // the old one counts itself out
    return true;
}

}  // namespace platform
