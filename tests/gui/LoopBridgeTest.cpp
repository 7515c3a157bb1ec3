#include "DesktopFixture.h"

#include "platform/Messages.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <future>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

using namespace platform;

constexpr uint32_t kMsgPing = kAppMessageBase + 1;
constexpr uint32_t kMsgOpenDialog = kAppMessageBase + 2;
constexpr uint32_t kMsgExit = kAppMessageBase + 3;
constexpr uint32_t kTimerTick = 77;
constexpr uint32_t kTimerOpenBox = 78;
// Ends a run that should have ended by itself; only a fault gets there, so it is generous.
constexpr int kGuardMs = 30000;

// A message target whose handlers the test supplies.
struct Target : MessageTarget {
    std::function<void(uint32_t, uintptr_t)> onMessage;
    intptr_t handleMessage(uint32_t msg, uintptr_t wParam, intptr_t) override {
        if (onMessage)
            onMessage(msg, wParam);
        return 0;
    }
};

class LoopBridgeTest : public gui_test::DesktopFixture {
protected:
    LoopBridgeTest() { id = loop.addTarget(&target); }
    ~LoopBridgeTest() override { loop.removeTarget(id); }

    // Runs the program's loop modally, ending it after `limitMs` at the latest.
    bool runFor(ModalRun& run, int limitMs) {
        bool timedOut = false;
        QTimer guard;
        QObject::connect(&guard, &QTimer::timeout, [&] {
            timedOut = true;
            guard.setInterval(100); // and again, for the next loop a stuck handler may open
            // Close whatever Qt loop a handler is stuck in, so a fault fails instead of hanging.
            while (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
            loop.endModal(run, -1);
        });
        guard.start(limitMs);
        loop.runModal(run);
        return !timedOut;
    }

    Target target;
    TargetId id = 0;
};

TEST_F(LoopBridgeTest, QtEventsRunWhileTheProgramLoopIsIdle) {
    ModalRun run;
    target.onMessage = [&](uint32_t msg, uintptr_t) {
        if (msg == kMsgPing)
            loop.endModal(run, 1);
    };
    // A Qt timer that posts to the program: both sides must get a turn.
    QTimer::singleShot(50, [&] { loop.post(id, kMsgPing); });
    EXPECT_TRUE(runFor(run, kGuardMs));
    EXPECT_EQ(run.result, 1);
}

TEST_F(LoopBridgeTest, AWorkerPostWakesAnIdleLoop) {
    // Nothing else is due: without the worker's wake-up the loop would sleep until the guard
    // ends it. How fast it wakes is the benchmarks' business.
    ModalRun run;
    target.onMessage = [&](uint32_t msg, uintptr_t) {
        if (msg == kMsgPing)
            loop.endModal(run, 1);
    };
    std::promise<void> idle;
    bool told = false;
    QObject whileThisTestRuns;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     &whileThisTestRuns, [&] {
                         if (!std::exchange(told, true))
                             idle.set_value(); // Qt is about to sleep inside the program's wait
                     });
    loop.startWorker([&, asleep = idle.get_future().share()] {
        asleep.wait();
        loop.post(id, kMsgPing);
    });
    EXPECT_TRUE(runFor(run, kGuardMs));
    EXPECT_EQ(run.result, 1);
}

TEST_F(LoopBridgeTest, ProgramTimersAndPostsKeepRunningInsideAQtModalDialog) {
    ModalRun run;
    int ticksWhileOpen = 0;
    bool workerMessageSeen = false;
    QDialog* open = nullptr;
    target.onMessage = [&](uint32_t msg, uintptr_t wParam) {
        if (msg == kMsgOpenDialog) {
            // A handler opens a dialog, as the program's deferred actions do.
            QDialog dialog;
            open = &dialog;
            loop.setTimer(id, kTimerTick, 20);
            loop.startWorker([&] { loop.post(id, kMsgPing); });
            const int result = dialog.exec();
            open = nullptr;
            loop.endModal(run, result);
        } else if (msg == kMsgPing) {
            workerMessageSeen = open != nullptr;
        } else if (msg == kMsgTimer && wParam == kTimerTick && open) {
            if (++ticksWhileOpen == 3) {
                loop.killTimer(id, kTimerTick);
                open->done(42);
            }
        }
    };
    loop.post(id, kMsgOpenDialog);
    ASSERT_TRUE(runFor(run, kGuardMs));
    EXPECT_EQ(run.result, 42);
    EXPECT_EQ(ticksWhileOpen, 3);
    EXPECT_TRUE(workerMessageSeen);
}

// A descriptor the program's loop watches wakes it while it waits inside Qt, and is read while
// a Qt dialog that a handler opened runs its own loop.
TEST_F(LoopBridgeTest, AWatchedDescriptorIsReadWhileIdleAndInsideAQtModalDialog) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ModalRun run;
    QDialog* open = nullptr;
    std::string read_;
    const auto watch = loop.watchReadable(fds[0], [&] {
        char c = 0;
        ASSERT_EQ(read(fds[0], &c, 1), 1);
        read_ += c;
        if (c == 'a') {
            // A handler opens a dialog; the next byte comes while it is open.
            QDialog dialog;
            open = &dialog;
            std::thread([fd = fds[1]] { (void)!write(fd, "b", 1); }).detach();
            const int result = dialog.exec();
            open = nullptr;
            loop.endModal(run, result);
        } else if (c == 'b' && open) {
            open->done(5);
        }
    });
    std::thread([fd = fds[1]] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50)); // the loop waits in Qt
        (void)!write(fd, "a", 1);
    }).detach();
    ASSERT_TRUE(runFor(run, kGuardMs));
    EXPECT_EQ(run.result, 5);
    EXPECT_EQ(read_, "ab");
    loop.unwatch(watch);
    close(fds[0]);
    close(fds[1]);
}

TEST_F(LoopBridgeTest, AProgramModalLoopStartedFromAQtEventKeepsBothSidesRunning) {
    // A window event (say, a click) whose handler runs the program's own modal loop, as its
    // prompts do; the inner loop must get its timers and Qt events, and the outer one must go on.
    ModalRun outer, inner;
    int innerTicks = 0;
    bool qtEventInside = false;
    target.onMessage = [&](uint32_t msg, uintptr_t wParam) {
        if (msg == kMsgTimer && wParam == kTimerTick && ++innerTicks == 3) {
            loop.killTimer(id, kTimerTick);
            loop.endModal(inner, 7);
        } else if (msg == kMsgPing) {
            loop.endModal(outer, 1);
        }
    };
    QTimer::singleShot(20, [&] {
        QTimer::singleShot(10, [&] { qtEventInside = !inner.ended; });
        loop.setTimer(id, kTimerTick, 15);
        loop.runModal(inner);
        loop.post(id, kMsgPing);
    });
    ASSERT_TRUE(runFor(outer, kGuardMs));
    EXPECT_EQ(inner.result, 7);
    EXPECT_EQ(innerTicks, 3);
    EXPECT_TRUE(qtEventInside);
}

TEST_F(LoopBridgeTest, MessageBoxAndMenuAnswersComeBackWhileTheLoopKeepsGoing) {
    ModalRun run;
    MessageResult answer = MessageResult::Ok;
    int chosen = -1;
    target.onMessage = [&](uint32_t msg, uintptr_t wParam) {
        if (msg == kMsgOpenDialog) {
            loop.setTimer(id, kTimerTick, 30);
            answer = desktop->messageBox().show("Region is not working", "Nimbolt",
                                                MessageButtons::YesNo);
            chosen = desktop->menu().popup({{8012, "Open Nimbolt - View &Full display"},
                                            MenuItem::separator(),
                                            {8005, "Exi&t Nimbolt"}},
                                           {10, 10});
            loop.killTimer(id, kTimerTick);
            loop.endModal(run, 1);
        } else if (msg == kMsgTimer && wParam == kTimerTick) {
            // The program's timer answers whatever is open: "No" in the box, the exit item in
            // the menu.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->button(QMessageBox::No)->click();
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
                for (QAction* action : menu->actions())
                    if (action->data().toInt() == 8005) {
                        menu->setActiveAction(action);
                        QTest::keyClick(menu, Qt::Key_Return);
                    }
        }
    };
    loop.post(id, kMsgOpenDialog);
    ASSERT_TRUE(runFor(run, kGuardMs));
    EXPECT_EQ(answer, MessageResult::No);
    EXPECT_EQ(chosen, 8005);
}

// A dialog opened by a program handler that runs inside a Qt loop the program did not start
// as its own wait: a menu's, as when a hand-over or a page action opens a dialog while the
// window's menu is up; the start-up's location dialog can land the same way. While it is open
// the program's timers and messages go on, Qt sleeps between them, and an exit posted from
// another thread closes the dialog and the menu around it.
TEST_F(LoopBridgeTest, ADialogInsideAMenuSleepsKeepsTheProgramRunningAndTheExitClosesBoth) {
    ModalRun run;
    int chosen = -1;
    bool boxReturned = false;
    bool counting = false;
    int wakeUps = 0;      // Qt's loop about to sleep while the box waits for the program's timer
    int wakeUpsSeen = -1; // counted until that timer fired
    QObject whileThisTestRuns;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     &whileThisTestRuns, [&] { wakeUps += counting ? 1 : 0; });
    target.onMessage = [&](uint32_t msg, uintptr_t wParam) {
        if (msg == kMsgOpenDialog) {
            loop.setTimer(id, kTimerOpenBox, 20);
            chosen = desktop->menu().popup(
                {{8012, "Open Nimbolt - View &Full display"}, {8005, "Exi&t Nimbolt"}}, {10, 10});
            loop.endModal(run, 1);
        } else if (msg == kMsgTimer && wParam == kTimerOpenBox) {
            // Fired from inside the menu's loop.
            loop.killTimer(id, kTimerOpenBox);
            loop.setTimer(id, kTimerTick, 300);
            counting = true;
            desktop->messageBox().show("Inside the menu", "Nimbolt", MessageButtons::YesNo);
            boxReturned = true;
        } else if (msg == kMsgTimer && wParam == kTimerTick) {
            loop.killTimer(id, kTimerTick);
            counting = false;
            wakeUpsSeen = wakeUps;
            loop.startWorker([&] { loop.post(id, kMsgExit); }); // as a termination signal does
        } else if (msg == kMsgExit) {
            desktop->closeModalDialogs();
        }
    };
    loop.post(id, kMsgOpenDialog);
    ASSERT_TRUE(runFor(run, kGuardMs));
    EXPECT_TRUE(boxReturned);
    EXPECT_EQ(chosen, 0); // closed, nothing chosen
    // A few wake-ups for 300 ms of waiting; a loop that does not sleep makes thousands.
    EXPECT_GE(wakeUpsSeen, 0);
    EXPECT_LT(wakeUpsSeen, 100);
}

} // namespace
