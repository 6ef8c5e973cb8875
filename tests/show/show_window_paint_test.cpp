// What the show window puts on the screen at each paint, against the frame it presents.
#include "saver/show/form1.h"
#include "saver/show/transitions/effect_types.h"
#include "tests/show/show_run_fixture.h"
#include "tests/support/picture_fixtures.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QImage>
#include <QMetaObject>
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

// After each paint of the window, once it has been put on the screen: does the screen show the
// frame the window presents?
class PaintCheck : public QObject {
public:
    explicit PaintCheck(show::Form1& form) : form_(form) { form.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            QMetaObject::invokeMethod(this, [this] { Check(); }, Qt::QueuedConnection);
        return false;
    }
    void Check() {
        const QImage screen = form_.screen()->grabWindow(form_.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        ++checked;
        if (screen != form_.Frame()) ++differed;
    }
    int checked = 0;
    int differed = 0;

private:
    show::Form1& form_;
};

TEST(ShowWindowPaint, EachPaintOfBlindsShowsTheFrameAsItIs) {
    // In real time: the window presents at most one paint in 10 ms of it.
    testsupport::ShowRun run{testsupport::RealTime{}};
    const QSize screen = QGuiApplication::primaryScreen()->size();
    testsupport::SavePicture(run.temp, "pics/a.bmp", StripedPicture(screen), "BMP");
    saver::SettingsState& s = run.engine.saver.settings;
    s.EffectFlags[0] = 0;
    s.SeOption = show::effect::kBlindsVertical;
    s.EffectFlags[show::effect::kBlindsVertical - 1] = -1;
    run.Start();
    ASSERT_EQ(run.form->size(), screen);
    PaintCheck check(*run.form);
    const auto seen = [&](const char* step) {
        return std::any_of(run.steps.begin(), run.steps.end(), [&](const std::string& s) { return s.rfind(step, 0) == 0; });
    };
    const QDeadlineTimer limit(30s);
    while (!seen("sound") && !limit.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);

    ASSERT_TRUE(seen("in ")) << "the transition ran";
    EXPECT_GT(check.checked, 10) << "paints came while the slats opened";
    EXPECT_EQ(check.differed, 0) << "of " << check.checked << " paints";
    EXPECT_EQ(run.form->Frame().copy(QRect(QPoint(0, 0), screen)), StripedPicture(screen));
}

}  // namespace
