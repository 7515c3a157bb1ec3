#pragma once

#include "data/ForecastData.h"
#include "data/LiveAlertReadings.h"
#include "data/WarningData.h"
#include "data/WeatherDataLogger.h"
#include "ui/tray/TraySources.h"

namespace ui {

// What the tray asks of the data objects, answered by them.
class WarningNotices final : public tray::WarningSource {
public:
    explicit WarningNotices(data::CWarningData& warnings) : warnings_(warnings) {}
    bool HasNewWarning() override { return warnings_.HasNewWarning(); }
    bool WarningSoundDue() override { return warnings_.WarningSoundDue(); }
    void SaveSeenAlerts() override { warnings_.SaveSeenAlerts(); }

private:
    data::CWarningData& warnings_;
};

class AlertNotices final : public tray::AlertSource {
public:
    AlertNotices(data::CWeatherDataLogger& live, const platform::Clock& clock)
        : live_(live), clock_(clock) {}
    bool EvaluateAlerts() override {
        return live_.alerts().EvaluateAlerts(
            data::ReadingsOf(live_.observation(), live_.requestContext().units),
            clock_.wallSeconds());
    }
    int FirstDueAlert() override { return live_.alerts().FirstDueAlert(); }
    std::string DueAlertText() override { return live_.alerts().DueDescriptions(); }

private:
    data::CWeatherDataLogger& live_;
    const platform::Clock& clock_;
};

class ForecastNotices final : public tray::ForecastSource {
public:
    explicit ForecastNotices(data::CForecastData& forecast) : forecast_(forecast) {}
    bool IsNew() override { return forecast_.forecastChanged() != 0; }
    void ClearNewMark() override { forecast_.ClearChangeMark(); }
    bool ForecastNotifyAllowed() override { return forecast_.ForecastNotifyAllowed(); }

private:
    data::CForecastData& forecast_;
};

} // namespace ui
