// The show window's frame: what a paint draws where, and when a step's changes are presented.
#include "platform/forms/rect_union.h"
#include "platform/forms/region_copy.h"
#include "platform/forms/twips.h"
#include "saver/show/form1.h"
#include "saver/show/transitions/step_delay.h"

#include <QPaintEvent>
#include <QPainter>
#include <optional>
#include <utility>

namespace show {

namespace {

// The area of the window from image, whose top-left corner lies at origin.
void PaintFrom(QPainter& painter, const std::optional<platform::DirectPaint>& direct, const QImage& image, QPoint origin,
               const QRegion& area) {
    if (area.isEmpty() || (direct && platform::CopyRegionOnto(*direct, image, origin, area))) return;
    // Each area gets a clip of its own: under a rectangular clip the toolkit copies whole rows,
    // under the paint's clip of many areas it hands span after span to worker threads.
    for (const QRect& rect : area) {
        painter.setClipRect(rect);
        painter.drawImage(rect.topLeft(), image, rect.translated(-origin));
    }
}

}  // namespace

void Form1::paintEvent(QPaintEvent* event) {
    paintAsked_ = false;
    // Each pixel of the area once: the frame where it lies, the form elsewhere, black beyond both.
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QRect frame = FrameArea();
    const QImage& form = transition_.FormSurface;
    const QRegion onFrame = event->region() & frame;
    const QRegion onForm = (event->region() - onFrame) & form.rect();
    const std::optional<platform::DirectPaint> direct = platform::DirectPaintOf(painter);
    // Where the frame still waits for copies, the window takes their pixels from their sources.
    const QRegion painted = direct ? pictures_.Picture2.PaintWithoutLooking(*direct, frame.topLeft(), onFrame) : QRegion();
    // Only a look at the frame makes its pending copies.
    if (const QRegion rest = onFrame - painted; !rest.isEmpty())
        PaintFrom(painter, direct, pictures_.Picture2.Image(), frame.topLeft(), rest);
    PaintFrom(painter, direct, form, QPoint(0, 0), onForm);
    for (const QRect& area : event->region() - onFrame - onForm) {
        painter.setClipRect(area);
        painter.fillRect(area, Qt::black);
    }
    RunShow();
}

QRect Form1::FrameArea() const {
    if (!pictures_.Picture2.Visible) return {};
    return {platform::TwipsToPixels(Picture2Left), platform::TwipsToPixels(Picture2Top), pictures_.Picture2.ScaleWidth(),
            pictures_.Picture2.ScaleHeight()};
}

QImage Form1::Frame() const {
    QImage frame(size(), QImage::Format_RGB32);
    frame.fill(Qt::black);
    {
        QPainter painter(&frame);
        painter.drawImage(0, 0, transition_.FormSurface);
        if (pictures_.Picture2.Visible)
            painter.drawImage(QPoint(platform::TwipsToPixels(Picture2Left), platform::TwipsToPixels(Picture2Top)),
                              pictures_.Picture2.Image());
        // A clip plays on a surface of its own laid over the form.
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isVisibleTo(this)) child->render(&painter, child->pos());
    }
    return frame;
}

void Form1::PresentFrame(const ChangedAreas& changed) {
    // Steps come faster than a screen refreshes; the frame is read when the paint comes. The first
    // frame after a quiet spell (the first picture) is asked for at once, and what changes before
    // an asked paint comes joins it. The refresh is counted on the clock the steps sleep by, so a
    // step that slept a refresh presents.
    constexpr std::chrono::milliseconds kRefresh{10};
    NoteChanges(changed);
    if (unshown_.empty()) return;
    const platform::EventScheduler::Milliseconds now = engine_.scheduler.Now();
    if (paintAsked_ || !presentedAt_ || now - *presentedAt_ >= kRefresh) return Present();
    // Otherwise the first step after the refresh asks for the paint, in the wake-up it came with:
    // a step that sleeps wakes up at most kStepDelayShortestSleep later, so the timer wakes the
    // loop only when no step came.
    if (!presentLate_.isActive()) presentLate_.start(*presentedAt_ + kRefresh - now + kStepDelayShortestSleep);
}

void Form1::Present() {
    presentLate_.stop();
    // A bound on the areas held while the asked paint does not come (a hidden window).
    constexpr std::size_t kMostWaiting = 4096;
    if (paintAsked_ && unshown_.size() < kMostWaiting) return;
    if (!paintAsked_) presentedAt_ = engine_.scheduler.Now();
    paintAsked_ = true;
    UpdateUnshown();
}

void Form1::UpdateUnshown() {
    if (!unshown_.empty()) update(platform::UnionOfRects(std::exchange(unshown_, {})));
}

bool Form1::event(QEvent* event) {
    if (event->type() == QEvent::UpdateRequest && paintAsked_) UpdateUnshown();
    return QWidget::event(event);
}

void Form1::NoteChanges(const ChangedAreas& changed) {
    const auto note = [this](const QRegion& area) { unshown_.insert(unshown_.end(), area.begin(), area.end()); };
    const QRect frame = FrameArea();
    if (frame != shownFrame_) {
        // Where the frame was, the form shows again; the rest of the form is as it was.
        note(QRegion(shownFrame_) + frame);
        shownFrame_ = frame;
    } else if (!frame.isEmpty()) {
        note(changed.frame.translated(frame.topLeft()));
    }
    note(changed.form);
}

}  // namespace show
