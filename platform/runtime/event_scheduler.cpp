/*
 * Runs actions and coroutine tasks on the thread of its Qt event loop, at deadlines in steady
 * milliseconds taken from the current clock or from a test's ManualClock. After files each action
 * in queue_ under its deadline and id, and deadlines_ maps the id back for Cancel. A single-shot
 * timer wakes RunDue for the earliest deadline. StartElsewhere runs work on a detached thread,
 * whose end comes back through an eventfd and resumes the waiting task with a zero-delay action.
 * With a virtual clock no timer is armed; RunFor moves time from deadline to deadline. While any
 * Hold exists, nothing runs.
 */
#include "platform/runtime/event_scheduler.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <cerrno>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

// The wrapper that tells the scheduler when a spawned task has ended.
Task RunToEnd(Task task, bool& finished, std::function<void()> onDone) {
    // finished refers to the Spawned entry's own flag, which DropFinishedTasks reads.
    co_await task;
    finished = true;
    if (onDone) onDone();
}

}  // namespace

EventScheduler::EventScheduler(ManualClock* virtualClock)
    : virtualClock_(virtualClock), finishedEvent_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      finishedNotifier_(finishedEvent_.Get(), QSocketNotifier::Read) {
    connect(&finishedNotifier_, &QSocketNotifier::activated, this, [this] { TakeFinished(); });
    wake_.setSingleShot(true);
    // Precise, so deadlines are not coarsened by the timer.
    wake_.setTimerType(Qt::PreciseTimer);
    connect(&wake_, &QTimer::timeout, this, [this] { RunDue(); });
}

EventScheduler::~EventScheduler() {
    // Waiting tasks hold no further claim once their wake-ups are gone.
    queue_.clear();
    deadlines_.clear();
    spawned_.clear();
    for (const std::shared_ptr<OutsideWork>& outside : outside_) {
        // Cleared under each work's mutex, so a thread that finishes later sees null and does not
        // call into this scheduler.
        const std::lock_guard lock(outside->mutex);
        outside->scheduler = nullptr;
    }
}

std::shared_ptr<EventScheduler::OutsideWork> EventScheduler::StartElsewhere(std::function<void()> work,
                                                                           std::coroutine_handle<> task) {
    // Shared by the thread and by outside_, so it lives until both have let go.
    auto outside = std::make_shared<OutsideWork>();
    outside->scheduler = this;
    outside->waiting = task;
    outside_.push_back(outside);
    // Detached: ending the program never waits for a decode nobody needs any more.
    std::thread([outside, work = std::move(work)] {
        work();
        const std::lock_guard lock(outside->mutex);
        // Runs on the worker thread. The check under the mutex pairs with the destructor's
        // clearing.
        if (outside->scheduler) outside->scheduler->NoteFinished(outside);
    }).detach();
    return outside;
}

void EventScheduler::NoteFinished(std::shared_ptr<OutsideWork> outside) {
    {
        const std::lock_guard lock(finishedMutex_);
        // Filled from worker threads and emptied on the scheduler's thread, hence its own mutex.
        finished_.push_back(std::move(outside));
    }
    const std::uint64_t one = 1;
    // Each write adds one to the eventfd's counter; the write is retried only when a signal
    // interrupts it.
    while (write(finishedEvent_.Get(), &one, sizeof one) < 0 && errno == EINTR) {
    }
}

void EventScheduler::TakeFinished() {
    std::uint64_t count = 0;
    // One read resets the counter, however many works have ended. Three ends leave a count of 3,
    // and all three are swapped out together below.
    while (read(finishedEvent_.Get(), &count, sizeof count) < 0 && errno == EINTR) {
    }
    std::vector<std::shared_ptr<OutsideWork>> finished;
    {
        const std::lock_guard lock(finishedMutex_);
        finished.swap(finished_);
    }
    for (const std::shared_ptr<OutsideWork>& outside : finished) FinishElsewhere(outside);
}

void EventScheduler::FinishElsewhere(const std::shared_ptr<OutsideWork>& outside) {
    outside_.remove(outside);
    // Resumed from an action rather than directly, so the task continues inside a normal pass. The
    // exchange empties waiting, so the task resumes only once.
    After(Milliseconds(0), [outside] {
        if (const std::coroutine_handle<> task = std::exchange(outside->waiting, {})) task.resume();
    });
}

EventScheduler::Hold::~Hold() {
    // The last Hold to end rearms the timer, which holds had stopped.
    if (--scheduler_.holds_ == 0) scheduler_.Rearm();
}

EventScheduler::Milliseconds EventScheduler::Now() const {
    return virtualClock_ ? virtualClock_->Elapsed() : CurrentClock().Elapsed();
}

EventScheduler::Id EventScheduler::After(Milliseconds delay, std::function<void()> action) {
    const Id id = ++lastId_;
    // A negative delay counts as zero. Equal deadlines run in the order of their ids, which is the
    // order they were scheduled in.
    const Milliseconds deadline = Now() + std::max(delay, Milliseconds(0));
    queue_.emplace(Key{deadline, id}, std::move(action));
    deadlines_.emplace(id, deadline);
    Rearm();
    return id;
}

void EventScheduler::Cancel(Id id) {
    const auto found = deadlines_.find(id);
    // Ids that are unknown or have already run are ignored.
    if (found == deadlines_.end()) return;
    queue_.erase(Key{found->second, id});
    deadlines_.erase(found);
    Rearm();
}

void EventScheduler::Spawn(Task task, std::function<void()> onDone) {
    Spawned& entry = spawned_.emplace_back();
    entry.task = RunToEnd(std::move(task), entry.finished, std::move(onDone));
    // Start runs the task to its first suspension. A task that ends at once is dropped by the next
    // line.
    entry.task.Start();
    DropFinishedTasks();
}

void EventScheduler::DropFinishedTasks() {
    // Both conditions are needed: finished is set inside the coroutine before onDone, while the
    // task is only Done at its final suspension.
    spawned_.remove_if([](const Spawned& entry) { return entry.finished && entry.task.Done(); });
}

bool EventScheduler::RunOne(Milliseconds dueBy, Id newestAllowed) {
    for (auto it = queue_.begin(); it != queue_.end() && it->first.first <= dueBy; ++it) {
        // A due action newer than newestAllowed is skipped, and later ones are still searched.
        if (it->first.second > newestAllowed) continue;
        // The entry is moved out and erased before the call, so the action may call After or
        // Cancel. Iteration stops after one action for the same reason.
        std::function<void()> action = std::move(it->second);
        deadlines_.erase(it->first.second);
        queue_.erase(it);
        action();
        return true;
    }
    return false;
}

void EventScheduler::RunDue() {
    if (holds_ > 0) return;
    // What was due when the wake-up came runs first; what the actions schedule for now follows
    // while the pass is short, and otherwise waits for the next turn, so events come in between.
    const Milliseconds start = Now();
    const Id newest = lastId_;
    inPass_ = true;
    // At a wake-up at 100, actions with ids up to newest and deadlines up to 100 run first. An
    // action scheduled by them for 100 also runs in this pass, but only while less than
    // kPassLength has gone by since start.
    while (holds_ == 0 && (RunOne(start, newest) || (Now() - start < kPassLength && RunOne(Now(), lastId_)))) {
    }
    inPass_ = false;
    DropFinishedTasks();
    Rearm();
}

void EventScheduler::Rearm() {
    // A virtual clock is moved only by RunFor, so no timer is armed.
    if (virtualClock_ || holds_ > 0 || queue_.empty()) {
        wake_.stop();
        return;
    }
    // Inside a pass, RunDue rearms once at its end.
    if (inPass_) return;
    const Milliseconds deadline = queue_.begin()->first.first;
    // Set again only for another deadline: a steady run of waits re-registers no timer.
    if (wake_.isActive() && armedFor_ == deadline) return;
    armedFor_ = deadline;
    const Milliseconds wait = std::max(deadline - Now(), Milliseconds(0));
    // Capped at one day, since the timer takes int milliseconds. An early wake-up finds nothing
    // due and rearms for the rest.
    wake_.start(static_cast<int>(std::min<Milliseconds::rep>(wait.count(), 24 * 3600 * 1000)));
}

void EventScheduler::RunFor(Milliseconds span) {
    if (!virtualClock_) return;  // real time runs by itself
    const Milliseconds end = Now() + span;
    for (;;) {
        // Posted and pending events are handled at the current virtual time before the queue moves
        // on.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        if (holds_ > 0) break;
        // Work elsewhere takes no virtual time: nothing later runs before it has ended.
        if (!outside_.empty() && (queue_.empty() || queue_.begin()->first.first > Now())) {
            // Blocks for real events, such as the eventfd notifier, while outside work runs and
            // nothing is due yet.
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            continue;
        }
        if (queue_.empty() || queue_.begin()->first.first > end) break;
        const Milliseconds next = queue_.begin()->first.first;
        // From 1000 with a span of 500 and deadlines at 1200 and 1700: advance 200 and run the
        // first, then stop at 1700 > 1500 and advance 300 below.
        if (next > Now()) virtualClock_->Advance(next - Now());
        RunOne(Now(), lastId_);
        DropFinishedTasks();
    }
    if (end > Now()) virtualClock_->Advance(end - Now());
}

}  // namespace platform
