#include "server/handlers/KindHandler.h"
#include "server/handlers/PageText.h"

namespace vederiv {

std::string escapeHtml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string pageHead(const std::string& padding) {
    // The root at least as tall as the pane, so that the background fills it under short pages.
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Nimbolt</title><style>"
           "html{min-height:100%}body{margin:0;font:13px 'Liberation "
           "Sans',Arial,sans-serif;color:#33507a;"
           "background:linear-gradient(#f3f8fe,#e2ecf8);}"
           "div{padding:" +
           padding +
           ";text-align:center}"
           "a.act{position:absolute;display:block;box-sizing:border-box;width:190px;"
           "height:86px;padding-top:34px;text-align:center;text-decoration:none;color:#fff;"
           "background:#3f6fae;border-radius:6px;font-weight:bold}"
           "a.act:hover{background:#2b5791}"
           "table{border-collapse:collapse;margin:0 auto 10px}"
           "th,td{padding:2px 7px;text-align:right;border-bottom:1px solid #c9d8ec}"
           "th{color:#1f3d66}td.l,th.l{text-align:left}h2{font-size:14px;margin:8px 0 "
           "4px;text-align:center}"
           ".note{color:#7a6a33}"
           "a.btn{display:inline-block;margin:6px;padding:5px 12px;color:#fff;background:#3f6fae;"
           "border-radius:5px;text-decoration:none;font-weight:bold}a.btn:hover{background:#2b5791}"
           ".big{font-size:26px;font-weight:bold;color:#1f3d66}</style></head><body>";
}

namespace {

// A link as a large block at a fixed place in the page, so that a test can click it by position.
struct ActionLink {
    const char* label;
    const char* href; // relative to the page
};

// The help page: links that carry the program's actions. Blocks of 190 x 86 pixels on a grid of
// three columns (x 10, 210, 410) and three rows (y 30, 126, 222), in this order.
constexpr ActionLink kHelpLinks[] = {
    {"Forecast tab", "help.html?_TARGET:_BOLT_ACTION_SET_TAB_=_TAB_FORECAST_&"},
    {"Preferences: alerts", "help.html?_TARGET:_BOLT_ACTION_PREFERENCES_DIALOG_3"},
    {"Open in your browser", "outside.html?from=help_TARGET:_BOLT_ACTION_IE_"},
    {"Radar window", "popup.html?_TARGET:_EXT_WIN&_cx=420&_cy=300&_title=Nimbolt+Radar&"},
    {"Change location", "help.html?_TARGET:_BOLT_ACTION_CHANGE_LOCATION_"},
    {"Go live: 90210", "help.html?_TARGET:_BOLT_ACTION_GO_LIVE_&_ZIP_=90210;&_STATION_ID_=klax;"},
    {"Menu", "help.html?_TARGET:_BOLT_ACTION_MENU_"},
    {"Live weather", "help.html?_TARGET:_BOLT_ACTION_LIVE_"},
    {"Print this page", "javascript:window.print()"},
};

std::string helpPage() {
    std::string body =
        pageHead("6px") + "<div>Nimbolt help &middot; try the program's actions</div>";
    int i = 0;
    for (const ActionLink& link : kHelpLinks) {
        const int x = 10 + (i % 3) * 200;
        const int y = 30 + (i / 3) * 96;
        body += "<a class=\"act\" id=\"act" + std::to_string(i) +
                "\" style=\"left:" + std::to_string(x) + "px;top:" + std::to_string(y) +
                "px\" href=\"" + escapeHtml(link.href) + "\">" + escapeHtml(link.label) + "</a>";
        ++i;
    }
    return body + "</body></html>\n";
}

// What the radar window shows: a page with a way back to the live view.
std::string popupPage() {
    return pageHead("16px") +
           "<div>Nimbolt radar &middot; the latest sweep</div>"
           "<a class=\"act\" id=\"back\" style=\"left:115px;top:120px\" "
           "href=\"popup.html?_TARGET:_RETURN_LIVE\">Back to live weather</a></body></html>\n";
}

} // namespace

// The pages a design names (/Pages/<name>.html: the bottom banner, tab pages, links): small
// pages of this service, so that every address of its designs opens something.
ServiceReply replyDesignPage(const ServiceRequest& request, const ServiceContext& context) {
    const std::string prefix = "/Pages/";
    if (startsWithIgnoringCase(request.rawPath, "/LocationManager/"))
        return replyLocationManagerPage(request, context);
    if (startsWithIgnoringCase(request.rawPath, "/Radar/"))
        return replyRadarLoop(request, context);
    if (!startsWithIgnoringCase(request.rawPath, prefix))
        return replyNotFound(request, context);
    std::string name = decodeUrlComponent(request.rawPath.substr(prefix.size()));
    if (const size_t dot = name.rfind('.'); dot != std::string::npos)
        name.resize(dot);
    // The Help tab's page (tab9 in the service's design) carries the action links.
    if (name == "help" || name == "tab9")
        return ServiceReply{200, helpPage(), "text/html; charset=utf-8"};
    if (name == "live" || name == "tab0")
        return replyLivePage(request, context);
    if (name == "forecast" || name == "tab1")
        return replyForecastPage(request, context);
    if (name == "alerts" || name == "tab2")
        return replyAlertsPage(request, context);
    if (name == "popup")
        return ServiceReply{200, popupPage(), "text/html; charset=utf-8"};
    if (name == "weather-window")
        return replyOutlookPage(request, context);
    if (name == "more-observations" || name == "myalerts" || name == "tab3")
        return replyMyAlertsPage(request, context);
    if (name == "radar" || name == "tab4")
        return replyRadarPage(request, context);
    if (name == "satellite" || name == "tab5")
        return replyMapPage(request, context, "Satellite", "Satellite pictures");
    if (name == "maps" || name == "tab6")
        return replyMapPage(request, context, "Maps", "Weather maps");
    if (name == "almanac" || name == "tab7")
        return replyAlmanacPage(request, context);
    if (name == "locations" || name == "tab8")
        return replyLocationsPage(request, context);
    if (name == "station")
        return replyStationPage(request, context);
    if (name == "home" || name == "top0")
        return replyHomePage(request, context);
    if (name == "top1")
        return replyNothingHerePage("News", "This service publishes no news. The weather "
                                            "warnings for your place are on the Alerts tab.");
    if (name == "top2")
        return replyNothingHerePage("Videos", "This service has no videos.");
    if (name == "top3")
        return replyAirQualityPage(request, context);
    if (name == "top4")
        return replyNothingHerePage("Community", "This service has no community pages.");
    if (name == "share" || name == "brand" || name == "affiliate" || name == "news" ||
        name == "outside")
        return replyBrowserPage(request, name);
    const bool bottom = name == "bottom";
    std::string body =
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Nimbolt</title><style>"
        "body{margin:0;font:13px 'Liberation Sans',Arial,sans-serif;color:#33507a;"
        "background:linear-gradient(#f3f8fe,#e2ecf8);}"
        "div{padding:" +
        std::string(bottom ? "30px" : "16px") + ";text-align:center}</style></head><body><div>";
    body += bottom ? "Nimbolt &middot; live weather, forecasts and alerts"
                   : "Nimbolt &middot; " + escapeHtml(name);
    body += "</div></body></html>\n";
    return ServiceReply{200, body, "text/html; charset=utf-8"};
}

} // namespace vederiv
