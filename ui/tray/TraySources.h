#pragma once

#include <string>

namespace ui::tray {

// What the tray asks of the severe-weather warnings.
class WarningSource {
public:
    virtual ~WarningSource() = default;
    // Some listed warning is new and not expired.
    virtual bool HasNewWarning() = 0;
    // Some new, unexpired warning may sound now (alert level, quiet times).
    virtual bool WarningSoundDue() = 0;
    // The user has seen the listed warnings: they no longer count as new.
    virtual void SaveSeenAlerts() = 0;
};

// What the tray asks of the custom alerts (the live observations' thresholds).
class AlertSource {
public:
    virtual ~AlertSource() = default;
    // Evaluates the latest observation; true when an alert was raised by it.
    virtual bool EvaluateAlerts() = 0;
    // The first raised alert not yet shown (its observation index), 0 when none.
    virtual int FirstDueAlert() = 0;
    // What the due alerts are ("Custom Alert: Temperature >  90°", a line each); the balloon
    // says so instead of its general text. Empty when unknown.
    virtual std::string DueAlertText() { return {}; }
};

// What the tray asks of the forecast.
class ForecastSource {
public:
    virtual ~ForecastSource() = default;
    // The forecast's "new" mark: the forecast changed and the user has not looked at it yet.
    virtual bool IsNew() = 0;
    virtual void ClearNewMark() = 0;
    // Whether the notification may sound now (user's quiet times); marks the sound as made.
    virtual bool ForecastNotifyAllowed() = 0;
};

} // namespace ui::tray
