#include "platform/EventLoop.h"

#include "platform/Messages.h"

#include <algorithm>
#include <chrono>
#include <poll.h>
#include <pthread.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

namespace {
constexpr int64_t kMinTimerPeriodMs = 10;
constexpr int64_t kSliceMs = 5;

int64_t realNowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

void setCurrentThreadPriority(ThreadPriority priority) {
    int nice = 0;
    switch (priority) {
    case ThreadPriority::Normal:
        return;
    case ThreadPriority::Lowest:
        nice = 5;
        break;
    case ThreadPriority::Idle:
        nice = 19;
        break;
    }
    // Per-thread on Linux; failure only means the thread keeps its priority.
    (void)setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), nice);
}

void NameCurrentThread(const char* name) {
    (void)pthread_setname_np(pthread_self(), name);
}

EventLoop::EventLoop(Clock& clock)
    : clock_(clock), loopThread_(std::this_thread::get_id()),
      wakeFd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

EventLoop::~EventLoop() {
    std::unique_lock lock(mutex_);
    shuttingDown_ = true;
    for (auto& s : sent_)
        s->done = true;
    sent_.clear();
    sentCv_.notify_all();
    for (auto& sleeper : sleepers_) {
        if (!sleeper.woken) {
            sleeper.woken = true;
            ++busyWorkers_; // busy again until it returns
        }
    }
    cv_.notify_all();
    // Workers borrow the loop; give them a bounded time to finish.
    cv_.wait_for(lock, std::chrono::seconds(5),
                 [this] { return busyWorkers_.load() == 0 && wakersInside_ == 0; });
    if (wakeFd_ >= 0)
        close(wakeFd_);
}

void EventLoop::setIdleWaiter(IdleWaiter* waiter) {
    {
        std::unique_lock lock(mutex_);
        waiter_ = waiter;
        // The old waiter may be destroyed once this returns: wait for threads still waking it.
        cv_.wait(lock, [this] { return wakersInside_ == 0; });
    }
    announceWatches();
}

EventLoop::WatchId EventLoop::watchReadable(int fd, std::function<void()> onReadable) {
    if (fd < 0 || !onReadable)
        return 0;
    const WatchId id = nextWatch_++;
    watches_.push_back({id, fd, std::move(onReadable)});
    announceWatches();
    wakeWaiter(); // a wait under way learns of it
    return id;
}

void EventLoop::unwatch(WatchId id) {
    if (std::erase_if(watches_, [id](const Watch& w) { return w.id == id; }) != 0)
        announceWatches();
}

void EventLoop::announceWatches() {
    IdleWaiter* waiter;
    {
        std::lock_guard lock(mutex_);
        waiter = waiter_;
    }
    if (!waiter)
        return;
    std::vector<int> fds;
    for (const Watch& w : watches_)
        fds.push_back(w.fd);
    waiter->watchDescriptors(fds);
}

TargetId EventLoop::addTarget(MessageTarget* target) {
    std::lock_guard lock(mutex_);
    TargetId id = nextId_++;
    targets_[id] = target;
    return id;
}

void EventLoop::removeTarget(TargetId id) {
    std::lock_guard lock(mutex_);
    targets_.erase(id);
    std::erase_if(posted_, [id](const Posted& p) { return p.target == id; });
    std::erase_if(timers_, [id](const auto& entry) { return entry.first.first == id; });
    for (auto it = sent_.begin(); it != sent_.end();) {
        if ((*it)->message.target == id) {
            (*it)->done = true;
            it = sent_.erase(it);
        } else {
            ++it;
        }
    }
    sentCv_.notify_all();
}

bool EventLoop::isWindow(TargetId id) const {
    std::lock_guard lock(mutex_);
    return id != 0 && targets_.count(id) != 0;
}

MessageTarget* EventLoop::lookup(TargetId id) const {
    std::lock_guard lock(mutex_);
    auto it = targets_.find(id);
    return it == targets_.end() ? nullptr : it->second;
}

void EventLoop::wakeWaiter(bool finishingWorker) {
    IdleWaiter* waiter;
    {
        std::lock_guard lock(mutex_);
        if (finishingWorker)
            --busyWorkers_;
        ++wakeCount_;
        waiter = waiter_;
        if (waiter)
            ++wakersInside_;
        cv_.notify_all();
        if (pollWaiting_) {
            const uint64_t one = 1;
            // Fails only when the counter is full: the wait is ending anyway.
            (void)!write(wakeFd_, &one, sizeof one);
        }
    }
    if (!waiter)
        return;
    waiter->wake();
    std::lock_guard lock(mutex_);
    --wakersInside_;
    cv_.notify_all();
}

bool EventLoop::post(TargetId id, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    {
        std::lock_guard lock(mutex_);
        if (shuttingDown_ || targets_.count(id) == 0)
            return false;
        posted_.push_back({id, msg, wParam, lParam});
    }
    wakeWaiter();
    return true;
}

intptr_t EventLoop::send(TargetId id, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    if (isLoopThread()) {
        MessageTarget* target = lookup(id);
        return target ? target->handleMessage(msg, wParam, lParam) : 0;
    }
    auto request = std::make_shared<Sent>();
    request->message = {id, msg, wParam, lParam};
    {
        std::lock_guard lock(mutex_);
        if (shuttingDown_ || targets_.count(id) == 0)
            return 0;
        sent_.push_back(request);
    }
    wakeWaiter();
    std::unique_lock lock(mutex_);
    sentCv_.wait(lock, [&] { return request->done || shuttingDown_; });
    return request->done ? request->result : 0;
}

void EventLoop::setTimer(TargetId id, uint32_t timerId, int64_t periodMs) {
    periodMs = std::max(periodMs, kMinTimerPeriodMs);
    {
        std::lock_guard lock(mutex_);
        if (targets_.count(id) == 0)
            return;
        timers_[{id, timerId}] = Timer{periodMs, clock_.nowMs() + periodMs, timerSeq_++};
    }
    wakeWaiter();
}

bool EventLoop::killTimer(TargetId id, uint32_t timerId) {
    std::lock_guard lock(mutex_);
    return timers_.erase({id, timerId}) != 0;
}

bool EventLoop::hasTimer(TargetId id, uint32_t timerId) const {
    std::lock_guard lock(mutex_);
    return timers_.count({id, timerId}) != 0;
}

int64_t EventLoop::timerPeriod(TargetId id, uint32_t timerId) const {
    std::lock_guard lock(mutex_);
    auto it = timers_.find({id, timerId});
    return it == timers_.end() ? -1 : it->second.periodMs;
}

Worker EventLoop::startWorker(std::function<void()> fn, ThreadPriority priority, const char* name) {
    auto handle = std::make_shared<WorkerHandle>();
    ++busyWorkers_;
    std::thread thread([this, handle, fn = std::move(fn), priority, name] {
        NameCurrentThread(name);
        setCurrentThreadPriority(priority);
        fn();
        handle->done_ = true;
        wakeWaiter(true);
    });
    handle->id_ = thread.get_id();
    thread.detach();
    return handle;
}

void EventLoop::workerSleep(int64_t ms, const std::function<bool()>& keepGoing) {
    const int64_t deadline = clock_.nowMs() + ms;
    if (!clock_.isManual()) {
        while (keepGoing()) {
            int64_t left = deadline - clock_.nowMs();
            if (left <= 0)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min(left, kSliceMs)));
        }
        return;
    }
    std::unique_lock lock(mutex_);
    auto me = sleepers_.insert(sleepers_.end(), Sleeper{deadline});
    --busyWorkers_; // a sleeping worker does not keep the loop from being idle
    cv_.notify_all();
    while (!me->woken && !shuttingDown_) {
        lock.unlock();
        bool go = keepGoing();
        lock.lock();
        if (!go || me->woken)
            break;
        cv_.wait_for(lock, std::chrono::milliseconds(kSliceMs));
    }
    if (!me->woken)
        ++busyWorkers_;
    sleepers_.erase(me);
}

void EventLoop::advanceClockTo(int64_t ms) {
    auto* manual = dynamic_cast<ManualClock*>(&clock_);
    if (!manual)
        throw std::logic_error("virtual time needs a ManualClock");
    {
        std::lock_guard lock(mutex_);
        manual->setNowMs(ms);
        for (auto& sleeper : sleepers_) {
            if (!sleeper.woken && sleeper.deadlineMs <= ms) {
                sleeper.woken = true;
                ++busyWorkers_; // counted busy from the moment it is due
            }
        }
    }
    cv_.notify_all();
}

bool EventLoop::dispatchSent() {
    std::shared_ptr<Sent> request;
    {
        std::lock_guard lock(mutex_);
        if (sent_.empty())
            return false;
        request = sent_.front();
        sent_.pop_front();
    }
    MessageTarget* target = lookup(request->message.target);
    intptr_t result = 0;
    if (target)
        result = target->handleMessage(request->message.msg, request->message.wParam,
                                       request->message.lParam);
    {
        std::lock_guard lock(mutex_);
        request->result = result;
        request->done = true;
    }
    sentCv_.notify_all();
    return true;
}

bool EventLoop::dispatchPosted() {
    Posted message;
    {
        std::lock_guard lock(mutex_);
        if (posted_.empty())
            return false;
        message = posted_.front();
        posted_.pop_front();
    }
    if (MessageTarget* target = lookup(message.target))
        target->handleMessage(message.msg, message.wParam, message.lParam);
    return true;
}

// Slow timers (a minute, ten minutes, an hour) may fire a little early together with another
// slow timer that is due: an idle program then wakes once for timers that fall due close together
// (the minute tick and the warnings poll) instead of once for each. A timer that fired early counts
// its next period from then, so timers that met once keep meeting.
int64_t EventLoop::Timer::slackMs() const {
    constexpr int64_t kSlowTimerMs = 10000;
    constexpr int64_t kMaxSlackMs = 2000;
    return periodMs < kSlowTimerMs ? 0 : std::min(periodMs / 32, kMaxSlackMs);
}

bool EventLoop::dispatchDueTimer() {
    TimerKey key;
    {
        std::lock_guard lock(mutex_);
        const int64_t now = clock_.nowMs();
        // Within this wake-up a slow timer was due: others close to their time join it.
        const bool joining = slowTimerFiredMs_ >= 0 && now - slowTimerFiredMs_ <= kJoinWindowMs;
        auto best = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it) {
            if (it->second.dueMs - (joining ? it->second.slackMs() : 0) > now)
                continue;
            if (best == timers_.end() || it->second.dueMs < best->second.dueMs ||
                (it->second.dueMs == best->second.dueMs && it->second.seq < best->second.seq))
                best = it;
        }
        if (best == timers_.end())
            return false;
        key = best->first;
        if (best->second.dueMs <= now && best->second.slackMs() > 0)
            slowTimerFiredMs_ = now;
        best->second.dueMs = now + best->second.periodMs;
        best->second.seq = timerSeq_++;
    }
    if (MessageTarget* target = lookup(key.first))
        target->handleMessage(kMsgTimer, key.second, 0);
    return true;
}

// Descriptors take turns, so that one that stays readable holds up none of the others.
bool EventLoop::dispatchReadable() {
    if (watches_.empty())
        return false;
    std::vector<pollfd> fds;
    fds.reserve(watches_.size());
    for (const Watch& w : watches_)
        fds.push_back({w.fd, POLLIN, 0});
    const int ready = poll(fds.data(), fds.size(), 0);
    IdleWaiter* waiter;
    {
        std::lock_guard lock(mutex_);
        waiter = waiter_; // set on this thread only
    }
    if (waiter)
        waiter->descriptorsPolled();
    if (ready <= 0)
        return false;
    for (size_t n = 0; n < fds.size(); ++n) {
        const size_t i = (nextReadable_ + n) % fds.size();
        if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        nextReadable_ = i + 1;
        // The handler may unwatch (itself or others): it runs from a copy.
        const std::function<void()> onReadable = watches_[i].onReadable;
        onReadable();
        return true;
    }
    return false;
}

bool EventLoop::dispatchOnce() {
    if (dispatchSent())
        return true;
    if (dispatchPosted())
        return true;
    if (dispatchDueTimer())
        return true;
    return dispatchReadable();
}

int64_t EventLoop::nextDeadlineLocked() const {
    int64_t next = -1;
    for (const auto& [key, timer] : timers_)
        if (next < 0 || timer.dueMs < next)
            next = timer.dueMs;
    for (const auto& sleeper : sleepers_)
        if (!sleeper.woken && (next < 0 || sleeper.deadlineMs < next))
            next = sleeper.deadlineMs;
    return next;
}

int64_t EventLoop::nextDeadline() const {
    std::lock_guard lock(mutex_);
    return nextDeadlineLocked();
}

void EventLoop::idleWait() {
    std::unique_lock lock(mutex_);
    if (!posted_.empty() || !sent_.empty())
        return;
    const int64_t next = nextDeadlineLocked();
    if (clock_.isManual()) {
        // Virtual time: jump to the next deadline once no worker can still post.
        if (busyWorkers_.load() == 0 && next >= 0) {
            lock.unlock();
            advanceClockTo(next);
            return;
        }
        cv_.wait_for(lock, std::chrono::milliseconds(kSliceMs));
        return;
    }
    int64_t waitMs = next < 0 ? -1 : std::max<int64_t>(0, next - clock_.nowMs());
    if (waiter_) {
        IdleWaiter* waiter = waiter_;
        lock.unlock();
        waiter->wait(waitMs);
        return;
    }
    if (!watches_.empty()) {
        pollWaiting_ = true;
        lock.unlock();
        pollWait(waitMs);
        return;
    }
    const uint64_t seen = wakeCount_;
    auto woken = [&] { return wakeCount_ != seen || !posted_.empty() || !sent_.empty(); };
    if (waitMs < 0)
        cv_.wait(lock, woken);
    else
        cv_.wait_for(lock, std::chrono::milliseconds(waitMs), woken);
}

// The default wait while descriptors are watched: until one of them can be read, a wake-up or
// the next deadline.
void EventLoop::pollWait(int64_t waitMs) {
    std::vector<pollfd> fds;
    fds.reserve(watches_.size() + 1);
    fds.push_back({wakeFd_, POLLIN, 0});
    for (const Watch& w : watches_)
        fds.push_back({w.fd, POLLIN, 0});
    const int timeout = waitMs < 0 ? -1 : static_cast<int>(std::min<int64_t>(waitMs, INT32_MAX));
    (void)poll(fds.data(), fds.size(), timeout);
    std::lock_guard lock(mutex_);
    pollWaiting_ = false;
    uint64_t count = 0;
    (void)!read(wakeFd_, &count, sizeof count);
}

intptr_t EventLoop::runModal(ModalRun& run) {
    while (!run.ended) {
        if (!dispatchOnce())
            idleWait();
    }
    return run.result;
}

void EventLoop::endModal(ModalRun& run, intptr_t result) {
    run.ended = true;
    run.result = result;
    wakeWaiter();
}

bool EventLoop::runUntilIdle(int64_t realTimeoutMs) {
    const int64_t start = realNowMs();
    for (;;) {
        while (dispatchOnce()) {
        }
        std::unique_lock lock(mutex_);
        if (busyWorkers_.load() == 0 && posted_.empty() && sent_.empty())
            return true;
        if (realNowMs() - start > realTimeoutMs)
            return false;
        cv_.wait_for(lock, std::chrono::milliseconds(kSliceMs));
    }
}

bool EventLoop::fastForwardBy(int64_t ms, int64_t realTimeoutMs) {
    const int64_t target = clock_.nowMs() + ms;
    for (;;) {
        if (!runUntilIdle(realTimeoutMs))
            return false;
        const int64_t next = nextDeadline();
        if (next < 0 || next > target)
            break;
        advanceClockTo(std::max(next, clock_.nowMs()));
    }
    advanceClockTo(target);
    return runUntilIdle(realTimeoutMs);
}

} // namespace platform
