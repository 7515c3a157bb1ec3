#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace dlgkit_test {

inline void closeAllModals() {
    while (QWidget* open = QApplication::activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(open))
            dialog->reject();
        else
            open->close();
        QApplication::processEvents();
    }
}

// Drives a modal dialog from inside its own loop: once a modal widget for which `ready` holds is
// active, `act` runs on it (and should close it). Should none turn up within `ms`, every modal
// widget is closed so that the test ends, and the test fails.
inline void whenModal(std::function<bool(QWidget*)> ready, std::function<void(QWidget*)> act,
                      int ms = 10000) {
    auto* timer = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [=] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && ready(modal)) {
            timer->stop();
            timer->deleteLater();
            act(modal);
            // A failed assertion inside `act` leaves the dialog open: close it for it.
            if (::testing::Test::HasFatalFailure() && QApplication::activeModalWidget() == modal)
                closeAllModals();
            return;
        }
        if (clock->elapsed() > ms) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "no matching modal dialog within " << ms << " ms";
            closeAllModals();
        }
    });
    timer->start(20);
}

inline void whenModal(std::function<void(QWidget*)> act, int ms = 10000) {
    whenModal([](QWidget*) { return true; }, std::move(act), ms);
}

} // namespace dlgkit_test
