#pragma once
// The one place where the program's delayed work waits: timers of the forms and procedures that
// pause between their steps. In real time a single precise Qt timer wakes it for the next
// deadline, so an idle program sleeps in the event loop; in virtual time (tests) nothing fires by
// itself and RunFor moves a manual clock from deadline to deadline.
#include "platform/runtime/file_descriptor.h"
#include "platform/runtime/manual_clock.h"
#include "platform/runtime/task.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <chrono>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace platform {

class EventScheduler : public QObject {
public:
    using Id = std::uint64_t;
    using Milliseconds = std::chrono::milliseconds;

    // In real time, what the actions of one wake-up schedule for now runs in the same wake-up
    // while it has lasted less than this: a run of quick steps costs one pass of the event loop,
    // and input still comes in between within a refresh at 240 Hz.
    static constexpr Milliseconds kPassLength{4};

    // Without a clock of its own the scheduler runs in real time on the clock in force.
    explicit EventScheduler(ManualClock* virtualClock = nullptr);
    ~EventScheduler() override;
    EventScheduler(const EventScheduler&) = delete;
    EventScheduler& operator=(const EventScheduler&) = delete;

    Milliseconds Now() const;
    // Runs action once delay has passed, after the events pending by then (in real time, events
    // pending at the start of the wake-up that runs it). 0 when not scheduled.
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

    // co_await Elsewhere(work) in a task: work runs on a thread of its own while the event loop
    // goes on; the task goes on once work has ended. A task given up meanwhile leaves work to end
    // unobserved, so work owns what it uses. In virtual time the clock stands still until work
    // has ended.
    auto Elsewhere(std::function<void()> work) {
        struct Awaiter {
            EventScheduler& scheduler;
            std::function<void()> work;
            std::shared_ptr<OutsideWork> started = {};
            Awaiter(EventScheduler& s, std::function<void()> w) : scheduler(s), work(std::move(w)) {}
            Awaiter(const Awaiter&) = delete;
            Awaiter& operator=(const Awaiter&) = delete;
            ~Awaiter() {
                if (started) started->waiting = {};
            }
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<> task) { started = scheduler.StartElsewhere(std::move(work), task); }
            void await_resume() const noexcept {}
        };
        return Awaiter{*this, std::move(work)};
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

    struct OutsideWork {
        std::mutex mutex;
        EventScheduler* scheduler;      // null once the scheduler is gone; read under mutex
        std::coroutine_handle<> waiting;  // the event loop's only; null once the task is given up
    };

private:
    using Key = std::pair<Milliseconds, Id>;

    std::shared_ptr<OutsideWork> StartElsewhere(std::function<void()> work, std::coroutine_handle<> task);
    // Any thread: outside work has ended.
    void NoteFinished(std::shared_ptr<OutsideWork> outside);
    // The event loop's thread: goes on with the tasks whose outside work has ended.
    void TakeFinished();
    void FinishElsewhere(const std::shared_ptr<OutsideWork>& outside);

    bool RunOne(Milliseconds dueBy, Id newestAllowed);
    void RunDue();
    void Rearm();
    void DropFinishedTasks();

    ManualClock* virtualClock_;
    QTimer wake_;
    Id lastId_ = 0;
    int holds_ = 0;
    bool inPass_ = false;     // RunDue is running: the wake-up is set once at its end
    Milliseconds armedFor_{};  // the deadline the wake-up is set for, while it is active
    std::map<Key, std::function<void()>> queue_;
    std::unordered_map<Id, Milliseconds> deadlines_;
    struct Spawned {
        Task task;
        bool finished = false;
    };
    std::list<Spawned> spawned_;
    std::list<std::shared_ptr<OutsideWork>> outside_;
    // Ended outside work comes to the event loop's thread under this lock, which makes plain to a
    // thread sanitizer too that what the work wrote is seen there; a count on the event
    // descriptor wakes the loop.
    std::mutex finishedMutex_;
    std::vector<std::shared_ptr<OutsideWork>> finished_;
    FileDescriptor finishedEvent_;
    QSocketNotifier finishedNotifier_;
};

}  // namespace platform
