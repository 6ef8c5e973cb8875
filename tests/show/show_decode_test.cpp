#include "platform/desktop/pointer_display.h"
#include "saver/show/form1.h"
#include "tests/show/show_run_fixture.h"
#include "tests/support/engine_run.h"
#include "tests/support/picture_fixtures.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <algorithm>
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

TEST_F(EndDuringDecode, ARequestToEndOrAKeyIsAnsweredWithoutWaitingForTheDecode) {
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
        // Not measures of speed: only bounds on a fault. The decode stays held until the test ends,
        // so a show that waited for it would never end.
        ASSERT_TRUE(RunUntil([this] { return held->started.load(); }, 30s));
        request(*form);
        EXPECT_TRUE(RunUntil([this] { return !form->IsLoaded(); }, 30s)) << "the show still runs";
        EXPECT_EQ(platform::CursorDisplayCount(), 0) << "the pointer is back";
        EXPECT_EQ(held->released.wait_for(0s), std::future_status::timeout) << "the decode is still held";
        form.reset();
    }
}

// The first picture is read while the window comes up, before the event loop has run at all, and
// the show takes that decode over instead of reading the file again.
TEST(FirstPicture, DecodesWhileTheWindowComesUpAndOnce) {
    testsupport::ShowRun run;
    testsupport::SavePicture(run.temp, "pics/a.bmp", testsupport::FilledPicture(64, 48, testsupport::kRed), "BMP");
    const auto reads = std::make_shared<std::atomic<int>>(0);
    run.engine.show.readPicture = [reads](const std::string& path, const platform::PictureReading& reading) {
        ++*reads;
        return platform::ReadPicture(path, reading);
    };
    run.form = std::make_unique<show::Form1>(run.engine, "/s");
    run.form->observeStep = [&run](const std::string& step) { run.steps.push_back(step); };
    run.form->ShowPending = -1;
    run.form->SetUpShow();
    EXPECT_TRUE(testsupport::WaitUntil([&] { return reads->load() == 1; })) << "read before any event was handled";

    run.engine.scheduler.RunFor(0ms);
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        run.engine.scheduler.RunFor(0ms);
        return std::find(run.steps.begin(), run.steps.end(), "sound ") != run.steps.end();
    }));
    EXPECT_EQ(run.steps.front(), "load a.bmp");
    EXPECT_EQ(reads->load(), 1) << "the early decode was taken over";
    EXPECT_EQ(run.form->Frame().pixel(run.form->width() / 2, run.form->height() / 2), testsupport::kRed);
}

}  // namespace
