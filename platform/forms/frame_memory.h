#pragma once
// One screen's worth of memory for a show's frame, its pages mapped ahead once: a fresh
// full-screen drawing otherwise faults its pages in one by one while a transition first draws.
#include <QImage>
#include <QRgb>
#include <QSize>
#include <atomic>
#include <memory>
#include <mutex>

namespace platform {

class FrameMemory {
public:
    // Maps the memory for a drawing of size pixels with all its pages present, once; later calls
    // do nothing. A worker thread may do it while the drawing thread lends.
    void Prepare(QSize size);

    // An RGB32 drawing of size in the memory, filled with fill; null while the memory is not
    // prepared, too small, or lent to a drawing that still exists (a copy of it included). It is
    // free again once that drawing and all its copies are gone. The memory holds zero bytes until
    // first lent, which are black in RGB32: a black first drawing is not written again.
    QImage Lend(QSize size, QRgb fill);

    // When drawing is the one lent, held by nobody else, and size fits: drawing laid out anew at
    // size where it lies, its top-left kept and the new area filled with fill; true. False, with
    // drawing as it was, otherwise.
    bool Resize(QImage& drawing, QSize size, QRgb fill);

private:
    struct Block;
    QImage DrawingOf(QSize size);

    std::once_flag prepared_;
    // Set once by Prepare; read only after ready_.
    std::shared_ptr<Block> block_;
    std::atomic<bool> ready_{false};
    bool lent_ = false;  // only the drawing thread lends
};

}  // namespace platform
