#pragma once
// The animated types in virtual time: a screen of a given size as the form they draw on, the new
// picture in Picture1 (every pixel a colour of its own), the animation timers at DF x 20 ms as the
// start-up sets them, and a seeded generator.
#include "saver/show/transitions/animation_support.h"
#include "saverlib/random_numbers.h"
#include "tests/show/transition_fixture.h"

#include <QImage>
#include <QPainter>
#include <chrono>
#include <string>

namespace testsupport {

class AnimationFixture : public TransitionFixture {
public:
    void SetUpScreen(QSize screen, QSize picture, std::int16_t delayFactor = 1, const std::string& seed = "seed") {
        // Whatever still runs from an earlier case ends first.
        for (platform::FormTimer* timer : AnimationTimers()) timer->SetEnabled(false);
        saver.QuitFlag = -1;
        scheduler.RunFor(std::chrono::seconds(1));
        SetUpFrame(picture.width(), picture.height(), delayFactor);
        show::SetFormSize(state, screen);
        show::DrawableForm(state);  // as the show window makes it for an animated type
        ShownAsNow();
        saver::SeedRandom(saver.random, seed);
        for (platform::FormTimer* timer : AnimationTimers())
            timer->SetInterval(std::chrono::milliseconds(delayFactor * 20));
        finished = false;
    }

    std::array<platform::FormTimer*, 6> AnimationTimers() {
        return {&timers.Timer4, &timers.Timer5, &timers.Timer7, &timers.Timer8, &timers.Timer9, &timers.Timer10};
    }

    // Starts task on the scheduler; finished turns true when it has ended.
    void Start(platform::Task task) {
        finished = false;
        scheduler.Spawn(std::move(task), [this] { finished = true; });
    }

    const QImage& Screen() const { return state.FormSurface; }

    // The frame `index` of strip, as a picture of its own.
    QImage FrameOf(const platform::PictureBox& strip, std::size_t index) const {
        return strip.Image().copy(state.FrameLeft[index], 0, state.FrameWidth[index], state.FrameHeight[index]);
    }

    bool finished = false;
};

// picture drawn over image at `at`, clipped.
inline void DrawOver(QImage& image, const QImage& picture, QPoint at) {
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(at, picture);
}

// A black picture of size.
inline QImage BlackScreen(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(show::kBlack);
    return image;
}

}  // namespace testsupport
