#include "server/http/OnDemandPool.h"

#include <algorithm>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

namespace vederiv {

OnDemandPool::OnDemandPool(std::size_t limit, std::chrono::milliseconds idleTime, int niceness,
                           std::chrono::milliseconds spareIdleTime)
    : limit_(std::max<std::size_t>(limit, 1)), idleTime_(idleTime),
      spareIdleTime_(std::min(spareIdleTime, idleTime)), niceness_(niceness) {}

OnDemandPool::~OnDemandPool() {
    shutdown();
}

void OnDemandPool::enqueue(std::function<void()> job) {
    std::lock_guard lock(mutex_);
    if (stopping_)
        return;
    jobs_.push_back(std::move(job));
    reapFinished();
    if (!free_.empty()) {
        Worker* worker = free_.back();
        free_.pop_back();
        worker->called = true;
        worker->wake.notify_one();
    } else if (running_ < limit_) {
        Worker& worker = workers_.emplace_back();
        ++running_;
        worker.thread = std::thread([this, &worker] { work(worker); });
    } // else a worker takes it when it is done with the job it runs
}

void OnDemandPool::work(Worker& self) {
    (void)pthread_setname_np(pthread_self(), "service-worker");
    // On Linux a thread's niceness is its own; a failure leaves it where it was.
    if (niceness_ > 0) {
        const auto self = static_cast<id_t>(gettid());
        (void)setpriority(PRIO_PROCESS, self,
                          std::min(getpriority(PRIO_PROCESS, self) + niceness_, 19));
    }
    std::unique_lock lock(mutex_);
    while (true) {
        if (!jobs_.empty()) {
            auto job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            job();
            lock.lock();
            continue;
        }
        if (stopping_)
            break;
        self.called = false;
        free_.push_back(&self);
        const auto since = std::chrono::steady_clock::now();
        bool woken = false;
        for (;;) {
            // A spare worker's time ends sooner; one left alone waits the whole idle time.
            const auto allowed = running_ > 1 ? spareIdleTime_ : idleTime_;
            woken = self.wake.wait_until(lock, since + allowed,
                                         [this, &self] { return stopping_ || self.called; });
            if (woken || running_ > 1 || allowed == idleTime_)
                break;
        }
        if (!self.called)
            std::erase(free_, &self);
        if (!woken && jobs_.empty())
            break; // idle for its time
    }
    --running_;
    self.finished = true;
}

void OnDemandPool::reapFinished() {
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (it->finished) {
            it->thread.join(); // it only has to return from work()
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
}

void OnDemandPool::shutdown() {
    std::list<Worker> all;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        for (Worker& worker : workers_)
            worker.wake.notify_one();
        all.splice(all.end(), workers_);
    }
    for (Worker& worker : all)
        if (worker.thread.joinable())
            worker.thread.join();
}

std::size_t OnDemandPool::threadCount() const {
    std::lock_guard lock(mutex_);
    return running_;
}

std::size_t OnDemandPool::idleCount() const {
    std::lock_guard lock(mutex_);
    return free_.size();
}

} // namespace vederiv
