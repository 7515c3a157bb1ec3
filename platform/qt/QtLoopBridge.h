#pragma once

#include "platform/EventLoop.h"

#include <QObject>
#include <QTimer>

#include <atomic>
#include <vector>

class QEventLoop;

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

private:
    bool insideOwnWait() const;
    bool mayDispatchHere() const;
    void poke();
    void dispatchFromForeignLoop();
    void armDeadline();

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
};

} // namespace platform::qt
