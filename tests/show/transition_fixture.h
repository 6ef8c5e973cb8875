#pragma once
// A show window's picture boxes and transition state in virtual time, with pictures whose pixels
// all differ, so a frame shows exactly which pixel came from where.
#include "platform/runtime/event_scheduler.h"
#include "platform/runtime/manual_clock.h"
#include "saver/show/transitions/transition_scope.h"

#include <QImage>
#include <QRegion>
#include <gtest/gtest.h>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>

namespace testsupport {

// A picture whose pixel (x, y) has the colour colourOf(index) for index = y x width + x.
template <typename ColourOf>
QImage IndexedPicture(int width, int height, ColourOf colourOf) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) line[x] = 0xFF000000u | colourOf(static_cast<QRgb>(y * width + x));
    }
    return image;
}

// The new picture: every pixel a colour of its own, never black.
inline QImage NewPicture(int width, int height) {
    return IndexedPicture(width, height, [](QRgb index) { return index + 1; });
}

// The picture shown before: differs from the new one at every pixel, and is never black either.
inline QImage OldPicture(int width, int height) {
    return IndexedPicture(width, height, [](QRgb index) { return 0xFFFFFF - index; });
}

// shown as a window that presents only the changed area would show it once `changed` of actual
// was presented.
inline void PresentChanged(QImage& shown, const QImage& actual, const QRegion& changed) {
    if (shown.size() != actual.size()) {
        shown = actual.isNull() ? QImage() : QImage(actual.size(), QImage::Format_RGB32);
        shown.fill(0xFFFF00FF);  // never shown yet
    }
    for (const QRect& area : changed & actual.rect())
        for (int y = area.top(); y <= area.bottom(); ++y)
            std::memcpy(shown.scanLine(y) + area.left() * 4, actual.constScanLine(y) + area.left() * 4,
                        static_cast<std::size_t>(area.width()) * 4);
}

class TransitionFixture {
public:
    ~TransitionFixture() { EXPECT_TRUE(everyChangeShown) << "a step drew pixels that it did not report as changed"; }

    // Picture1 holds the new picture, the frame Picture2 the old one, Picture3 is blank; all of
    // one size, as the display step leaves them.
    // Starts afresh: nothing owed, no step shown, no input.
    void SetUpFrame(int width, int height, std::int16_t delayFactor = 5) {
        state = {};
        shownSteps = 0;
        saver.QuitFlag = 0;
        saver.settings.DelayFactor = delayFactor;
        pictures.Picture1.SetPicture(NewPicture(width, height));
        pictures.Picture2.SetSize(width * 15, height * 15);
        pictures.Picture2.PaintPicture(OldPicture(width, height), 0, 0);
        pictures.Picture3.SetSize(width * 15, height * 15);
        ShownAsNow();
    }

    // A pixel drawn but not reported stays wrong in the shown frame until it is drawn again, so
    // large frames are compared every 32nd step, or only at the end of each run where the steps
    // are many and what is measured is their time: each compare reads the whole frame.
    bool ComparesThisStep() const {
        constexpr qsizetype kSmallFrame = 100 * 100;
        return (!comparesAtEndOnly && shownSteps % 32 == 0) ||
               (qsizetype{Frame().width()} * Frame().height() <= kSmallFrame &&
                qsizetype{state.FormSurface.width()} * state.FormSurface.height() <= kSmallFrame);
    }

    void CompareShown() {
        if (shownFrame != Frame() || shownForm != state.FormSurface) everyChangeShown = false;
    }

    // The window shows the frame and the form as they are now.
    void ShownAsNow() {
        pictures.Picture2.TakeChanged();
        state.FormChanged = {};
        shownFrame = Frame().copy();
        shownForm = state.FormSurface.copy();
    }

    // Runs task to its end in virtual time and returns how long it took.
    std::chrono::milliseconds RunToEnd(platform::Task task) {
        const auto start = scheduler.Now();
        bool done = false;
        std::chrono::milliseconds end{};
        scheduler.Spawn(std::move(task), [&] {
            done = true;
            end = scheduler.Now();
        });
        scheduler.RunFor(std::chrono::hours(1));
        EXPECT_TRUE(done) << "the transition did not end";
        if (comparesAtEndOnly) {
            // What the last steps drew after their last pause, as the window shows it next.
            PresentChanged(shownFrame, Frame(), pictures.Picture2.TakeChanged());
            PresentChanged(shownForm, state.FormSurface, std::exchange(state.FormChanged, QRegion()));
            CompareShown();
        }
        return end - start;
    }

    const QImage& Frame() const { return pictures.Picture2.Image(); }

    platform::ManualClock clock{{2026, 1, 1, 12, 0, 0, 0}};
    platform::EventScheduler scheduler{&clock};
    show::ShowPictures pictures;
    show::ShowTimers timers{scheduler};
    saver::SaverContext saver;
    show::TransitionState state;
    std::int16_t retakePointer = 0;
    int shownSteps = 0;                 // calls of frameChanged
    bool comparesAtEndOnly = false;     // see ComparesThisStep
    std::function<void()> onShownStep;  // runs at each of them
    // The frame and the form as a window that presents only the changed areas shows them.
    QImage shownFrame;
    QImage shownForm;
    bool everyChangeShown = true;
    show::TransitionScope scope{pictures, timers, scheduler, saver, retakePointer,
                                [this](const show::ChangedAreas& changed) {
                                    ++shownSteps;
                                    PresentChanged(shownFrame, Frame(), changed.frame);
                                    PresentChanged(shownForm, state.FormSurface, changed.form);
                                    if (ComparesThisStep()) CompareShown();
                                    if (onShownStep) onShownStep();
                                },
                                state};
};

}  // namespace testsupport
