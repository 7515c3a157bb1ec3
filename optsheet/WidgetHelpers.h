#pragma once

// Small makers the sheet's tabs share.

#include "optsheet/ClockTime.h"

#include <QString>
#include <QTime>
#include <QTimeEdit>

namespace optsheet {

// The widget with an object name, by which tests find it.
template <class W> W* Named(W* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

// A time box as the quiet hours show it.
inline QTimeEdit* TimeControl(QWidget* parent, const QString& name) {
    auto* edit = Named(new QTimeEdit(parent), name);
    edit->setDisplayFormat("h:mm:ss AP");
    return edit;
}

inline QTime ToQTime(ClockTime t) {
    return QTime(t.hour, t.minute, t.second);
}
inline ClockTime FromQTime(const QTime& t) {
    return {t.hour(), t.minute(), t.second()};
}

} // namespace optsheet
