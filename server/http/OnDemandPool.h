#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

namespace vederiv {

// Workers for the HTTP server, started when requests arrive and none is free (up to `limit`),
// and ended after `idleTime` without work: an idle service holds no worker threads. While more
// than one worker runs, a free one ends after `spareIdleTime` (at most `idleTime`) instead: a
// burst's extra workers go soon after it, and one stays for the next request. Workers run
// `niceness` steps nicer than the thread that starts them (0: the same), to give way to it.
// A job goes to the worker that became free last: requests one after the other run on one warm
// thread, and the workers a burst started end once it is over.
class OnDemandPool final : public httplib::TaskQueue {
public:
    explicit OnDemandPool(
        std::size_t limit, std::chrono::milliseconds idleTime = std::chrono::seconds(30),
        int niceness = 0,
        std::chrono::milliseconds spareIdleTime = std::chrono::milliseconds::max());
    ~OnDemandPool() override;
    OnDemandPool(const OnDemandPool&) = delete;
    OnDemandPool& operator=(const OnDemandPool&) = delete;

    void enqueue(std::function<void()> job) override;
    void shutdown() override; // runs the jobs still queued, then joins every worker

    std::size_t threadCount() const;
    std::size_t idleCount() const; // of them, waiting for a job

private:
    struct Worker {
        std::thread thread;
        std::condition_variable wake;
        bool called = false; // taken from the free list for a job
        bool finished = false;
    };
    void work(Worker& self);
    void reapFinished(); // with the lock held

    const std::size_t limit_;
    const std::chrono::milliseconds idleTime_;
    const std::chrono::milliseconds spareIdleTime_;
    const int niceness_;
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> jobs_;
    std::list<Worker> workers_;
    std::vector<Worker*> free_; // waiting for a job, the one free last at the back
    std::size_t running_ = 0;   // workers not finished
    bool stopping_ = false;
};

} // namespace vederiv
