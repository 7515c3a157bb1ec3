#pragma once

#include "platform/EventLoop.h"

#include <QObject>
#include <QTimer>

#include <atomic>
#include <map>
#include <memory>
#include <vector>

class QEventLoop;
class QSocketNotifier;

namespace platform::qt {

// Lets the program's loop and Qt share the one thread. While the program's loop is idle it
// waits inside a Qt event loop, so windows stay responsive; when Qt runs a loop of its own (a
// modal dialog, a pop-up menu) the bridge dispatches the program's messages and timers from it.
class QtLoopBridge : public QObject, public IdleWaiter {
    Q_OBJECT
public:
    explicit QtLoopBridge(EventLoop& loop);
    ~QtLoopBridge() override;

    void wait(int64_t ms) override;
    void wake() override; // any thread
    void watchDescriptors(const std::vector<int>& fds) override;
    void descriptorsPolled() override;

private:
    bool insideOwnWait() const;
    bool mayDispatchHere() const;
    void poke();
    void dispatchFromForeignLoop();
    void armDeadline();
    void rearmNotifiers();

    EventLoop& loop_;
    struct Waiting {
        QEventLoop* qtLoop;
        int level; // Qt's loop nesting level inside this wait
    };
    std::vector<Waiting> waits_;       // innermost last
    std::atomic<bool> pending_{false}; // woken since the last wait began
    std::atomic<bool> pokeQueued_{false};
    QTimer deadline_;                 // next program timer while a foreign loop runs
    std::vector<int> dispatchLevels_; // Qt's loop level of each dispatch in progress
    // One per descriptor the program's loop watches. A notifier that fired rests until the loop
    // had its turn to read, so that a descriptor nobody may read yet does not spin Qt's loop.
    std::map<int, std::unique_ptr<QSocketNotifier>> notifiers_;
};

} // namespace platform::qt
