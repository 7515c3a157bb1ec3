#include "platform/qt/QtLoopBridge.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QThread>

#include <algorithm>

namespace platform::qt {

QtLoopBridge::QtLoopBridge(EventLoop& loop) : loop_(loop) {
    deadline_.setSingleShot(true);
    deadline_.setTimerType(Qt::PreciseTimer);
    connect(&deadline_, &QTimer::timeout, this, &QtLoopBridge::poke);
    // A Qt loop that is not one of our waits (a modal dialog opened by a program handler) is
    // about to sleep: make sure the program's next timer wakes it.
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            if (!insideOwnWait() && mayDispatchHere())
                armDeadline();
        });
    loop_.setIdleWaiter(this);
}

QtLoopBridge::~QtLoopBridge() {
    loop_.setIdleWaiter(nullptr);
}

void QtLoopBridge::watchDescriptors(const std::vector<int>& fds) {
    for (auto it = notifiers_.begin(); it != notifiers_.end();) {
        if (std::find(fds.begin(), fds.end(), it->first) == fds.end())
            it = notifiers_.erase(it);
        else
            ++it;
    }
    for (int fd : fds) {
        if (notifiers_.count(fd))
            continue;
        auto notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        QSocketNotifier* raw = notifier.get();
        connect(raw, &QSocketNotifier::activated, this, [this, raw] {
            raw->setEnabled(false);
            wake();
        });
        notifiers_.emplace(fd, std::move(notifier));
    }
}

void QtLoopBridge::descriptorsPolled() {
    rearmNotifiers();
}

// The program's loop has read its descriptors (or is about to wait): they may wake it again.
void QtLoopBridge::rearmNotifiers() {
    for (auto& [fd, notifier] : notifiers_)
        notifier->setEnabled(true);
}

void QtLoopBridge::wait(int64_t ms) {
    rearmNotifiers();
    // Qt's own events first: they may be what the program is waiting for.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (pending_.exchange(false) || ms == 0)
        return;
    QEventLoop qtLoop;
    QTimer bound;
    bound.setSingleShot(true);
    // A coarse timer may end the wait a few milliseconds before the program's timer is due:
    // the loop would find nothing to do and wait again, two wake-ups for every tick.
    bound.setTimerType(Qt::PreciseTimer);
    connect(&bound, &QTimer::timeout, &qtLoop, &QEventLoop::quit);
    if (ms > 0)
        bound.start(int(std::min<int64_t>(ms, INT32_MAX)));
    // exec() raises the loop level by one for the loop it runs.
    waits_.push_back({&qtLoop, QThread::currentThread()->loopLevel() + 1});
    if (pending_.exchange(false)) {
        waits_.pop_back();
        return;
    }
    qtLoop.exec();
    waits_.pop_back();
    pending_ = false;
}

void QtLoopBridge::wake() {
    pending_ = true;
    if (!pokeQueued_.exchange(true))
        QMetaObject::invokeMethod(this, &QtLoopBridge::poke, Qt::QueuedConnection);
}

bool QtLoopBridge::insideOwnWait() const {
    return !waits_.empty() && waits_.back().level == QThread::currentThread()->loopLevel();
}

void QtLoopBridge::poke() {
    pokeQueued_ = false;
    if (insideOwnWait()) {
        // The program's loop is idle right here: let it run.
        waits_.back().qtLoop->quit();
        return;
    }
    // Either a Qt loop was started from inside a program handler (a modal dialog or menu), or
    // Qt events are being processed outside any wait: dispatch from here.
    dispatchFromForeignLoop();
}

bool QtLoopBridge::mayDispatchHere() const {
    return dispatchLevels_.empty() ||
           QThread::currentThread()->loopLevel() > dispatchLevels_.back();
}

void QtLoopBridge::dispatchFromForeignLoop() {
    // A handler that processes Qt events itself is not entered again: the dispatch it runs in
    // goes on once it returns. A Qt loop a handler started (a dialog, a menu) is one level
    // deeper and dispatches, or the program would hold its messages and due timers while it
    // is open (and the loop would wake at once, again and again, for a timer it may not run).
    if (!mayDispatchHere()) {
        deadline_.stop();
        return;
    }
    dispatchLevels_.push_back(QThread::currentThread()->loopLevel());
    pending_ = false;
    while (loop_.dispatchOnce()) {
    }
    dispatchLevels_.pop_back();
    rearmNotifiers();
    armDeadline();
}

void QtLoopBridge::armDeadline() {
    const int64_t next = loop_.nextDeadline();
    if (next < 0) {
        deadline_.stop();
        return;
    }
    const int64_t in = std::max<int64_t>(0, next - loop_.clock().nowMs());
    deadline_.start(int(std::min<int64_t>(in, INT32_MAX)));
}

} // namespace platform::qt
