#include "platform/desktop/pointer_display.h"
#include "saver/show/form1.h"
#include "tests/show/show_run_fixture.h"
#include "tests/support/picture_fixtures.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace std::chrono_literals;

// A decode that starts and then waits until the test lets it go, however long the show waits.
struct HeldDecode {
    std::atomic<bool> started{false};
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
};

// The show in real time over one picture whose decode is held: what a user or the system asks
// meanwhile is answered without waiting for it.
class EndDuringDecode : public ::testing::Test, protected testsupport::ShowRun {
protected:
    EndDuringDecode() : ShowRun(testsupport::RealTime{}) {
        testsupport::SavePicture(temp, "pics/a.bmp", testsupport::FilledPicture(64, 48, testsupport::kRed), "BMP");
        engine.show.readPicture = [held = held](const std::string& path, const platform::PictureReading& reading) {
            held->started = true;
            held->released.wait();
            return platform::ReadPicture(path, reading);
        };
    }
    ~EndDuringDecode() override { held->release.set_value(); }

    // Runs the event loop until done() or the deadline.
    static bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline) {
        const QDeadlineTimer until(deadline);
        while (!done() && !until.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return done();
    }

    std::shared_ptr<HeldDecode> held = std::make_shared<HeldDecode>();
};

TEST_F(EndDuringDecode, ARequestToEndOrAKeyIsAnsweredWithin200Ms) {
    const std::pair<const char*, std::function<void(show::Form1&)>> requests[] = {
        // What the program does on SIGTERM while the show is loaded.
        {"termination request", [](show::Form1& form) { form.EndRun(); }},
        {"key", [](show::Form1& form) {
             QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
             QCoreApplication::sendEvent(&form, &press);
         }},
    };
    for (const auto& [what, request] : requests) {
        SCOPED_TRACE(what);
        engine.saver.QuitFlag = 0;
        held->started = false;
        Start();
        // Not a measure of speed: only a bound on waiting for the show to reach its first decode.
        ASSERT_TRUE(RunUntil([this] { return held->started.load(); }, 30s));
        request(*form);
        EXPECT_TRUE(RunUntil([this] { return !form->IsLoaded(); }, 200ms)) << "the show still runs";
        EXPECT_EQ(platform::CursorDisplayCount(), 0) << "the pointer is back";
        EXPECT_EQ(held->released.wait_for(0s), std::future_status::timeout) << "the decode is still held";
        form.reset();
    }
}

}  // namespace
