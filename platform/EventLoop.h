#pragma once

#include "platform/Clock.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace platform {

using TargetId = uint32_t; // 0 is never a live target

// Anything that receives messages: the main window, each data object's hidden window, ...
class MessageTarget {
public:
    virtual ~MessageTarget() = default;
    virtual intptr_t handleMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) = 0;
};

enum class ThreadPriority { Normal, Lowest, Idle };

// A started worker. `finished()` is the zero-wait test of its handle.
class WorkerHandle {
public:
    bool finished() const { return done_.load(); }
    std::thread::id threadId() const { return id_; }

private:
    friend class EventLoop;
    std::atomic<bool> done_{false};
    std::thread::id id_;
};
using Worker = std::shared_ptr<WorkerHandle>;

// How the loop sleeps when it has nothing to do. The default waits on a condition variable;
// a GUI backend supplies one that runs its own toolkit's events meanwhile.
class IdleWaiter {
public:
    virtual ~IdleWaiter() = default;
    // Sleep at most `ms` (negative: no bound) or until wake() is called.
    virtual void wait(int64_t ms) = 0;
    // Called from any thread when a message is posted or a worker ends.
    virtual void wake() = 0;
    // The descriptors the loop watches (on the loop's thread, whenever they change): a waiter
    // that sleeps elsewhere wakes when one of them can be read. The loop reads them itself.
    virtual void watchDescriptors(const std::vector<int>& fds) { (void)fds; }
    // The loop has just looked at its descriptors (on its thread): a waiter that stopped
    // listening for one that fired may listen again.
    virtual void descriptorsPolled() {}
};

// Nested run state for modal loops (the main window's DoModal, dialogs).
struct ModalRun {
    bool ended = false;
    intptr_t result = 0;
};

// The program's message loop: message targets by id, posted and sent messages, per-target
// timers and counted worker threads. Not a singleton: the owner passes it to whoever needs it.
class EventLoop {
public:
    explicit EventLoop(Clock& clock);
    ~EventLoop();
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    Clock& clock() const { return clock_; }
    void setIdleWaiter(IdleWaiter* waiter); // nullptr restores the default

    // Targets. Removing a target drops its queued messages and kills its timers.
    TargetId addTarget(MessageTarget* target);
    void removeTarget(TargetId id);
    bool isWindow(TargetId id) const; // any thread

    // Queue a message; false (and nothing queued) when the target is gone. Any thread.
    bool post(TargetId id, uint32_t msg, uintptr_t wParam = 0, intptr_t lParam = 0);
    // Deliver and wait for the result. From a foreign thread this blocks until the UI thread
    // handled it (0 when the target goes away or the loop is shut down meanwhile).
    intptr_t send(TargetId id, uint32_t msg, uintptr_t wParam = 0, intptr_t lParam = 0);

    // Timers (UI thread). Setting an existing id again replaces it. A late periodic timer
    // fires once and then keeps its period from that moment.
    void setTimer(TargetId id, uint32_t timerId, int64_t periodMs);
    bool killTimer(TargetId id, uint32_t timerId);
    bool hasTimer(TargetId id, uint32_t timerId) const;
    int64_t timerPeriod(TargetId id, uint32_t timerId) const; // -1 when not set

    // Start a worker thread; the loop counts it until fn returns. `name` (at most 15
    // characters) is what the system shows for the thread.
    Worker startWorker(std::function<void()> fn, ThreadPriority priority = ThreadPriority::Normal,
                       const char* name = "worker");
    int workersInFlight() const { return busyWorkers_.load(); }
    // Sleep inside a worker for `ms` on the loop's clock, in 5 ms steps, returning early once
    // keepGoing() is false. On a manual clock the sleep follows virtual time.
    void workerSleep(int64_t ms, const std::function<bool()>& keepGoing);

    // Descriptors (loop thread): `onReadable` runs from the loop's dispatch while `fd` can be
    // read (or has hung up), so it must read what is there. An idle loop also wakes for them,
    // and so a file descriptor needs no thread of its own to wait on it. 0 is no watch.
    using WatchId = uint32_t;
    WatchId watchReadable(int fd, std::function<void()> onReadable);
    void unwatch(WatchId id);

    // Run until `run.ended`; re-entrant (a handler may run a nested modal loop).
    intptr_t runModal(ModalRun& run);
    void endModal(ModalRun& run, intptr_t result);

    // One pass: sent messages, then posted messages, then at most one due timer, then at most
    // one readable descriptor.
    // Returns true when something was dispatched.
    bool dispatchOnce();

    // Test drivers on a manual clock.
    // Drain messages and due timers, waiting (in real time, up to realTimeoutMs) for
    // in-flight workers to finish and post; returns false on time-out.
    bool runUntilIdle(int64_t realTimeoutMs = 10000);
    // Move virtual time forward, firing everything that comes due, in order.
    bool fastForwardBy(int64_t ms, int64_t realTimeoutMs = 10000);
    // Earliest virtual deadline of a timer or a sleeping worker; -1 when none.
    int64_t nextDeadline() const;

    bool isLoopThread() const { return std::this_thread::get_id() == loopThread_; }

private:
    struct Posted {
        TargetId target;
        uint32_t msg;
        uintptr_t wParam;
        intptr_t lParam;
    };
    struct Sent {
        Posted message;
        intptr_t result = 0;
        bool done = false;
    };
    struct Timer {
        int64_t periodMs;
        int64_t dueMs;
        uint64_t seq; // ties fire in the order the timers were set
        // How early the timer may fire when the loop is awake anyway (see dispatchDueTimer).
        int64_t slackMs() const;
    };
    using TimerKey = std::pair<TargetId, uint32_t>;

    MessageTarget* lookup(TargetId id) const;
    bool dispatchSent();
    bool dispatchPosted();
    bool dispatchDueTimer();
    bool dispatchReadable();
    void announceWatches();
    void pollWait(int64_t waitMs);
    // Wakes the idle wait; with `finishingWorker` also counts a worker out in the same step,
    // so that nothing of the loop is touched once the destructor may run.
    void wakeWaiter(bool finishingWorker = false);
    void idleWait();
    void advanceClockTo(int64_t ms);
    int64_t nextDeadlineLocked() const;

    Clock& clock_;
    std::thread::id loopThread_;
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::unordered_map<TargetId, MessageTarget*> targets_;
    TargetId nextId_ = 1;
    std::deque<Posted> posted_;
    std::deque<std::shared_ptr<Sent>> sent_;
    std::condition_variable sentCv_;
    std::map<TimerKey, Timer> timers_;
    uint64_t timerSeq_ = 0;
    // When a slow timer last fired at its time; other slow timers may join it for a moment.
    static constexpr int64_t kJoinWindowMs = 20;
    int64_t slowTimerFiredMs_ = -1;
    std::atomic<int> busyWorkers_{0};
    struct Sleeper {
        int64_t deadlineMs;
        bool woken = false;
    };
    std::list<Sleeper> sleepers_; // workers sleeping on a manual clock
    bool shuttingDown_ = false;
    IdleWaiter* waiter_ = nullptr;
    struct Watch {
        WatchId id;
        int fd;
        std::function<void()> onReadable;
    };
    std::vector<Watch> watches_; // loop thread only
    WatchId nextWatch_ = 1;
    size_t nextReadable_ = 0; // where the next readable descriptor is looked for, round robin
    int wakeFd_ = -1;         // wakes a default wait that polls the watched descriptors
    bool pollWaiting_ = false;
    uint64_t wakeCount_ = 0;
    int wakersInside_ = 0; // threads inside IdleWaiter::wake()
};

// Thread priority for the calling thread (best effort).
void setCurrentThreadPriority(ThreadPriority priority);
// The calling thread's name as the system shows it (at most 15 characters; best effort).
void NameCurrentThread(const char* name);

// A target's registration with the loop: made by `add` (or the constructor), removed when the
// handle goes or on `reset`, so that no target stays registered past its life. It reads as the
// target's id, 0 while not registered.
class TargetHandle {
public:
    TargetHandle() = default;
    TargetHandle(EventLoop& loop, MessageTarget* target) { add(loop, target); }
    ~TargetHandle() { reset(); }
    TargetHandle(const TargetHandle&) = delete;
    TargetHandle& operator=(const TargetHandle&) = delete;

    // Registers `target` unless this handle holds a registration already; the id.
    TargetId add(EventLoop& loop, MessageTarget* target) {
        if (id_ == 0) {
            loop_ = &loop;
            id_ = loop.addTarget(target);
        }
        return id_;
    }
    void reset() {
        if (id_ != 0)
            loop_->removeTarget(id_);
        id_ = 0;
    }
    TargetId id() const { return id_; }
    operator TargetId() const { return id_; }

private:
    EventLoop* loop_ = nullptr;
    TargetId id_ = 0;
};

} // namespace platform
