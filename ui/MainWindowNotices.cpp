// What the forecast and the custom alerts bring to the window: the forecast tiles and the
// custom alert's page.
#include "platform/Trace.h"
#include "ui/AltoviewDlg.h"

namespace ui {

void CAltoviewDlg::FeedForecastTiles() {
    for (size_t p = 0; p < face->forecastDays.size(); ++p) {
        const data::ForecastPeriod& period = forecastData->period(static_cast<int>(p));
        drawing::ForecastDayData day;
        day.dayName = period.title;
        day.high = period.high;
        day.low = period.low;
        day.icon = period.condition;
        day.condition1 = period.condText1;
        day.condition2 = period.condText2;
        face->forecastDays[p].SetData(day);
    }
}

void CAltoviewDlg::OnForecastArrived() {
    FeedForecastTiles();
    face->RepaintData(true);
    platform::Trace("main window: forecast " + forecastData->period(0).title + " " +
                    forecastData->period(0).high + "/" + forecastData->period(0).low);
    if (Notifier())
        Notifier()->ForecastChanged();
}

void CAltoviewDlg::OpenCustomAlertPage() {
    const std::string page = designData->record().moreObs + weatherData->alerts().AlertPageQuery();
    platform::Trace("main window: custom alert page " + page);
    // Without the design's address there is no page to open, only the query.
    if (!designData->record().moreObs.empty()) {
        ShowPage(page);
        // The bars mark the tab of this page, or none: never the tab shown before.
        if (navbars)
            navbars->MarkPageShown(page);
    }
    weatherData->alerts().MarkAlertsShown(loop_.clock().wallSeconds());
}

} // namespace ui
