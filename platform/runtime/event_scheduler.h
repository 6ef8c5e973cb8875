#pragma once
// The one place where the program's delayed work waits: timers of the forms and procedures that
// pause between their steps. In real time a single precise Qt timer wakes it for the next
// deadline, so an idle program sleeps in the event loop; in virtual time (tests) nothing fires by
// itself and RunFor moves a manual clock from deadline to deadline.
#include "platform/runtime/manual_clock.h"
#include "platform/runtime/task.h"

#include <QObject>
#include <QTimer>
#include <chrono>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <unordered_map>

namespace platform {

class EventScheduler : public QObject {
public:
    using Id = std::uint64_t;
    using Milliseconds = std::chrono::milliseconds;

    // Without a clock of its own the scheduler runs in real time on the clock in force.
    explicit EventScheduler(ManualClock* virtualClock = nullptr);
    ~EventScheduler() override;
    EventScheduler(const EventScheduler&) = delete;
    EventScheduler& operator=(const EventScheduler&) = delete;

    Milliseconds Now() const;
    // Runs action once delay has passed, after the events pending by then. 0 when not scheduled.
    Id After(Milliseconds delay, std::function<void()> action);
    void Cancel(Id id);

    // co_await Wait(d) in a task: the task goes on once d has passed and pending events are handled.
    auto Wait(Milliseconds delay) {
        struct Awaiter {
            EventScheduler& scheduler;
            Milliseconds delay;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<> task) { scheduler.After(delay, [task] { task.resume(); }); }
            void await_resume() const noexcept {}
        };
        return Awaiter{*this, delay};
    }

    // Runs task on its own; onDone runs once it has ended. A task still waiting when the scheduler
    // goes is destroyed with it.
    void Spawn(Task task, std::function<void()> onDone = {});

    // Virtual time: handles pending events and runs everything due, moving the clock forward,
    // until span has passed.
    void RunFor(Milliseconds span);

    // While a modal window waits for the user, nothing scheduled runs.
    class Hold {
    public:
        explicit Hold(EventScheduler& scheduler) : scheduler_(scheduler) { ++scheduler_.holds_; }
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        EventScheduler& scheduler_;
    };

private:
    using Key = std::pair<Milliseconds, Id>;

    bool RunOne(Milliseconds dueBy, Id newestAllowed);
    void RunDue();
    void Rearm();
    void DropFinishedTasks();

    ManualClock* virtualClock_;
    QTimer wake_;
    Id lastId_ = 0;
    int holds_ = 0;
    std::map<Key, std::function<void()>> queue_;
    std::unordered_map<Id, Milliseconds> deadlines_;
    struct Spawned {
        Task task;
        bool finished = false;
    };
    std::list<Spawned> spawned_;
};

}  // namespace platform
