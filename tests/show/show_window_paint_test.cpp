// What the show window puts on the screen at each paint, against the frame it presents.
#include "saver/show/form1.h"
#include "saver/show/transitions/effect_types.h"
#include "tests/show/show_run_fixture.h"
#include "tests/support/picture_fixtures.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPaintEvent>
#include <QScreen>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// Stripes of colour, so that each column a slat brings in differs from its neighbours.
QImage StripedPicture(QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) picture.setPixel(x, y, qRgb(x * 7 % 256, y * 3 % 256, (x + y) % 256));
    return picture;
}

// Each paint of the window, made here and looked at at once, before a step can draw again: does
// the screen show there what the frame holds?
class PaintCheck : public QObject {
public:
    explicit PaintCheck(show::Form1& form) : form_(form) { form.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Paint || painting_) return false;
        painting_ = true;
        static_cast<QObject&>(form_).event(event);
        painting_ = false;
        const QImage screen = form_.screen()->grabWindow(form_.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage frame = form_.Frame();
        ++checked;
        // The first paint may come before the window has its full-screen size.
        const QRegion painted = static_cast<QPaintEvent*>(event)->region() & screen.rect() & frame.rect();
        for (const QRect& area : painted)
            if (screen.copy(area) != frame.copy(area)) {
                ++differed;
                break;
            }
        return true;
    }
    int checked = 0;
    int differed = 0;

private:
    show::Form1& form_;
    bool painting_ = false;
};

// Blinds' slats, and Random Blocks' many small cells, of which many steps come while a paint is
// asked for and wait for it.
class ShowWindowPaint : public testing::TestWithParam<std::int16_t> {};

TEST_P(ShowWindowPaint, EachPaintShowsTheFrameAsItIs) {
    // In real time: the window presents at most one paint in 10 ms of it.
    testsupport::ShowRun run{testsupport::RealTime{}};
    const QSize screen = QGuiApplication::primaryScreen()->size();
    testsupport::SavePicture(run.temp, "pics/a.bmp", StripedPicture(screen), "BMP");
    saver::SettingsState& s = run.engine.saver.settings;
    s.EffectFlags[0] = 0;
    s.SeOption = GetParam();
    s.EffectFlags[static_cast<std::size_t>(GetParam() - 1)] = -1;
    run.Start();
    ASSERT_EQ(run.form->size(), screen);
    PaintCheck check(*run.form);
    const auto seen = [&](const char* step) {
        return std::any_of(run.steps.begin(), run.steps.end(), [&](const std::string& s) { return s.rfind(step, 0) == 0; });
    };
    const QDeadlineTimer limit(30s);
    while (!seen("sound") && !limit.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);

    ASSERT_TRUE(seen("in ")) << "the transition ran";
    EXPECT_GT(check.checked, 10) << "paints came while the picture came in";
    EXPECT_EQ(check.differed, 0) << "of " << check.checked << " paints";
    // The last steps' changes come with the next present: then the screen shows the picture.
    const QImage picture = StripedPicture(screen);
    const auto onScreen = [&] {
        return run.form->screen()->grabWindow(run.form->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QDeadlineTimer settled(30s);  // a bound on a fault, not a measure of speed
    while (onScreen() != picture && !settled.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(onScreen(), picture);
}

INSTANTIATE_TEST_SUITE_P(Types, ShowWindowPaint,
                         testing::Values(show::effect::kBlindsVertical, show::effect::kRandomBlocksSmall));

}  // namespace
