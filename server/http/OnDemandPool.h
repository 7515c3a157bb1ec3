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

namespace vederiv {

// Workers for the HTTP server, started when requests arrive and none is free (up to `limit`),
// and ended after `idleTime` without work: an idle service holds no worker threads. Workers run
// `niceness` steps nicer than the thread that starts them (0: the same), to give way to it.
class OnDemandPool final : public httplib::TaskQueue {
public:
    explicit OnDemandPool(std::size_t limit,
                          std::chrono::milliseconds idleTime = std::chrono::seconds(30),
                          int niceness = 0);
    ~OnDemandPool() override;
    OnDemandPool(const OnDemandPool&) = delete;
    OnDemandPool& operator=(const OnDemandPool&) = delete;

    void enqueue(std::function<void()> job) override;
    void shutdown() override; // runs the jobs still queued, then joins every worker

    std::size_t threadCount() const;

private:
    struct Worker {
        std::thread thread;
        bool finished = false;
    };
    void work(Worker& self);
    void reapFinished(); // with the lock held

    const std::size_t limit_;
    const std::chrono::milliseconds idleTime_;
    const int niceness_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::list<Worker> workers_;
    std::size_t running_ = 0; // workers not finished
    std::size_t idle_ = 0;    // of them, waiting for a job
    bool stopping_ = false;
};

} // namespace vederiv
