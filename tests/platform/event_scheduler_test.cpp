/*
 * Tests the event scheduler, which runs actions and coroutine tasks on a virtual time line driven
 * by a manual clock. The tests cover deadline order and cancelling, tasks that wait and resume
 * their caller, holds, and work sent to another thread. They also cover form timers, which tick
 * only while enabled and never overlap their own handler. The last test drives the scheduler
 * through the Qt event loop in real time instead.
 */
#include "platform/runtime/event_scheduler.h"
#include "platform/runtime/form_timer.h"

#include <QCoreApplication>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using platform::EventScheduler;
using platform::FormTimer;
using platform::Task;

// Now() counts from 0 at the scheduler's start, so the times expected below are milliseconds of
// virtual time run.
class Scheduling : public ::testing::Test {
protected:
    platform::ManualClock clock{{2026, 1, 1, 12, 0, 0, 0}};
    EventScheduler scheduler{&clock};
    std::vector<std::string> log;
};

// The two 10 ms actions share a deadline and run in the order they were added. RunFor(25ms) stops
// short of 30, and the cancelled 20 ms action never runs.
TEST_F(Scheduling, ActionsRunInDeadlineOrderAndCanBeCancelled) {
    scheduler.After(30ms, [&] { log.push_back("30"); });
    scheduler.After(10ms, [&] { log.push_back("10a"); });
    scheduler.After(10ms, [&] { log.push_back("10b"); });
    const EventScheduler::Id dropped = scheduler.After(20ms, [&] { log.push_back("20"); });
    scheduler.Cancel(dropped);
    scheduler.RunFor(25ms);
    EXPECT_EQ(log, (std::vector<std::string>{"10a", "10b"}));
    scheduler.RunFor(5ms);
    EXPECT_EQ(log.back(), "30");
    EXPECT_EQ(scheduler.Now(), 30ms);
}

// Each step logs the virtual time and then waits 100 ms, so steps land at 0, 100, 200 and so on.
Task Steps(EventScheduler& scheduler, std::vector<std::string>& log, int count) {
    for (int i = 0; i < count; ++i) {
        log.push_back("step " + std::to_string(i) + " at " + std::to_string(scheduler.Now().count()));
        co_await scheduler.Wait(100ms);
    }
}

Task Outer(EventScheduler& scheduler, std::vector<std::string>& log) {
    co_await Steps(scheduler, log, 2);
    log.push_back("outer goes on at " + std::to_string(scheduler.Now().count()));
}

// Spawn runs the task at once up to its first wait. Outer resumes only when Steps returns at 200,
// and the done callback runs after Outer ends.
TEST_F(Scheduling, TasksWaitBetweenStepsAndResumeTheirCaller) {
    bool done = false;
    scheduler.Spawn(Outer(scheduler, log), [&] { done = true; });
    EXPECT_EQ(log, (std::vector<std::string>{"step 0 at 0"})) << "runs up to its first wait at once";
    scheduler.RunFor(1s);
    EXPECT_EQ(log, (std::vector<std::string>{"step 0 at 0", "step 1 at 100", "outer goes on at 200"}));
    EXPECT_TRUE(done);
}

// While the Hold lives, even a run past the 10 ms deadline runs nothing. Once it is released,
// RunFor(0ms) runs the overdue action.
TEST_F(Scheduling, AHoldStopsEverythingUntilReleased) {
    scheduler.After(10ms, [&] { log.push_back("ran"); });
    {
        EventScheduler::Hold hold(scheduler);
        scheduler.RunFor(50ms);
        EXPECT_TRUE(log.empty());
    }
    scheduler.RunFor(0ms);
    EXPECT_EQ(log.size(), 1u);
}

// The scheduler is destroyed while Steps still waits on its first 100 ms, so the completion
// callback never runs.
TEST_F(Scheduling, ATaskStillWaitingIsDestroyedWithTheScheduler) {
    bool done = false;
    {
        platform::ManualClock own{{2026, 1, 1, 0, 0, 0, 0}};
        EventScheduler shortLived(&own);
        shortLived.Spawn(Steps(shortLived, log, 5), [&] { done = true; });
    }
    EXPECT_FALSE(done);
}

Task WorkElsewhere(EventScheduler& scheduler, std::function<void()> work, std::vector<std::string>& log) {
    log.push_back("before at " + std::to_string(scheduler.Now().count()));
    co_await scheduler.Elsewhere(std::move(work));
    log.push_back("after at " + std::to_string(scheduler.Now().count()));
}

// The work sleeps 20 ms of real time, yet the task resumes at virtual time 0, before the 5 ms
// timer. Waiting on another thread moves no virtual time.
TEST_F(Scheduling, WorkElsewhereRunsOnAThreadOfItsOwnInNoVirtualTime) {
    std::thread::id worker;
    scheduler.After(5ms, [&] { log.push_back("timer at 5"); });
    scheduler.Spawn(WorkElsewhere(scheduler, [&worker] {
        std::this_thread::sleep_for(20ms);  // longer than the timer's wait, in real time
        worker = std::this_thread::get_id();
    }, log));
    scheduler.RunFor(10ms);
    EXPECT_NE(worker, std::thread::id());
    EXPECT_NE(worker, std::this_thread::get_id());
    EXPECT_EQ(log, (std::vector<std::string>{"before at 0", "after at 0", "timer at 5"}));
}

// The scheduler is destroyed while the work is blocked, and the work finishes afterwards.
// processEvents then handles anything queued for the task, which must not log its second line.
TEST(SchedulingElsewhere, ATaskGivenUpIsNotResumedWhenItsWorkEnds) {
    platform::ManualClock clock{{2026, 1, 1, 12, 0, 0, 0}};
    auto scheduler = std::make_unique<EventScheduler>(&clock);
    std::vector<std::string> log;
    std::promise<void> go, ended;
    std::shared_future<void> started = go.get_future().share();
    scheduler->Spawn(WorkElsewhere(*scheduler, [started, &ended] {
        started.wait();
        ended.set_value();
    }, log));
    scheduler.reset();
    go.set_value();
    ended.get_future().wait();
    QCoreApplication::processEvents();
    EXPECT_EQ(log, std::vector<std::string>{"before at 0"});
}

// Enabled at 250 ms, the 100 ms timer ticks at 350 and 450. Enabling it again does not restart the
// count, so the next tick is 550, inside the run to 560.
TEST_F(Scheduling, TimersTickEveryIntervalWhileEnabled) {
    FormTimer timer(scheduler);
    timer.SetHandler([&]() -> Task {
        log.push_back(std::to_string(scheduler.Now().count()));
        co_return;
    });
    timer.SetInterval(100ms);
    scheduler.RunFor(250ms);
    EXPECT_TRUE(log.empty()) << "disabled";
    timer.SetEnabled(true);
    scheduler.RunFor(250ms);
    EXPECT_EQ(log, (std::vector<std::string>{"350", "450"}));
    timer.SetEnabled(true);  // already on: the count goes on
    scheduler.RunFor(60ms);
    EXPECT_EQ(log.back(), "550");
    timer.SetEnabled(false);
    scheduler.RunFor(1s);
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(Scheduling, ATimerNeverReentersItsHandlerNorQueuesTicks) {
    FormTimer timer(scheduler);
    int running = 0, started = 0;
    timer.SetHandler([&]() -> Task {
        ++started;
        ++running;
        EXPECT_EQ(running, 1);
        co_await scheduler.Wait(350ms);  // a long step, spanning three intervals
        --running;
    });
    timer.SetInterval(100ms);
    timer.SetEnabled(true);
    scheduler.RunFor(1000ms);
    // Ticks at 100 (runs to 450), 500 (to 850) and 900; the ones in between are dropped.
    EXPECT_EQ(started, 3);
}

// Each tick doubles the interval, counted from the tick's own time: 10, then 10+20=30, then
// 30+40=70. The next would be 70+80=150, past the 100 ms run.
TEST_F(Scheduling, AHandlerCanChangeItsOwnTimer) {
    FormTimer timer(scheduler);
    timer.SetHandler([&]() -> Task {
        log.push_back(std::to_string(scheduler.Now().count()));
        timer.SetInterval(timer.Interval() * 2);
        co_return;
    });
    timer.SetInterval(10ms);
    timer.SetEnabled(true);
    scheduler.RunFor(100ms);
    EXPECT_EQ(log, (std::vector<std::string>{"10", "30", "70"}));
}

}  // namespace

// Real time on a clock the test moves: a wake-up runs the steps its actions schedule for now
// until it has lasted the pass length, and leaves the rest to the next pass of the event loop.
TEST(SchedulingInRealTime, QuickStepsShareAWakeUpAndSlowOnesLeaveTheRestToTheNextPass) {
    platform::ManualClock clock{{2026, 1, 1, 12, 0, 0, 0}};
    platform::InstallClock(&clock);
    struct Case {
        std::chrono::milliseconds eachStep;
        int stepsInOnePass;
    };
    // The first step runs when the task is spawned; a pass that began at 0 runs steps until
    // the clock has reached the pass length.
    for (const Case& c : {Case{0ms, 10}, Case{1ms, 1 + 4}, Case{5ms, 1 + 1}}) {
        SCOPED_TRACE(c.eachStep.count());
        EventScheduler scheduler;
        int steps = 0;
        const auto run = [&]() -> Task {
            for (int i = 0; i < 10; ++i) {
                ++steps;
                co_await scheduler.Wait(0ms);
                clock.Advance(c.eachStep);
            }
        };
        scheduler.Spawn(run());
        // One event-loop pass is one wake-up. With 1 ms steps, each resume first advances the
        // clock and then counts a step, so step 5 comes at 4 ms, where the pass ends.
        QCoreApplication::processEvents();
        EXPECT_EQ(steps, c.stepsInOnePass);
        // Later passes run the remaining steps; 20 passes bound the loop.
        for (int pass = 0; pass < 20 && steps < 10; ++pass) QCoreApplication::processEvents();
        EXPECT_EQ(steps, 10);
    }
    platform::InstallClock(nullptr);
}
