#include "LocalPages.h"

namespace gen {
namespace {

// The one head of every local page; %TITLE% is the page's title.
constexpr const char* kHead = R"(<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>%TITLE%</title>
<style>
html,body{margin:0;height:100%;overflow:hidden}
body{font:13px/1.4 Arial,Helvetica,sans-serif;color:#2b3f5c;background:linear-gradient(#f8fbff,#deeaf7);
display:flex;align-items:center;justify-content:center;text-align:center}
h1{font-size:15px;margin:0 0 6px;color:#566e91;letter-spacing:.04em;text-transform:uppercase}
p{margin:0 0 6px}
a{color:#1e5cb2}
/* a still ring: a turning one keeps the page drawing frames as long as it is shown */
.spin{width:22px;height:22px;margin:0 auto 10px;border:3px solid #bcd0ea;border-top-color:#1e5cb2;
border-radius:50%}
.strip{display:flex;gap:12px;align-items:center}
</style>
</head>)";

struct PageText {
    const char* name;
    const char* title;
    const char* body; // inside <body>
};

constexpr const char* kBackToLive =
    R"(<a href="?_TARGET:_BOLT_ACTION_LIVE_">Back to the live weather</a>)";

QByteArray Page(const PageText& page) {
    QByteArray html(kHead);
    html.replace("%TITLE%", page.title);
    html += "<body>";
    html += QByteArray(page.body).replace("%BACK%", kBackToLive);
    html += "</body></html>\n";
    return html;
}

} // namespace

std::vector<LocalPage> LocalPages() {
    const PageText pages[] = {
        // The centre pane.
        {"center_loading", "Loading",
         R"(<div><div class="spin"></div><h1>Loading</h1><p>Your page is on its way.</p></div>)"},
        {"center_failed", "Page unavailable",
         R"(<div><h1>This page is not available</h1><p>The weather service did not answer. )"
         R"(Nimbolt keeps trying.</p><p>%BACK%</p></div>)"},
        {"alert_failed", "Warnings",
         R"(<div><h1>Weather warnings in effect</h1><p>Warnings are active for your area, but )"
         R"(their details could not be loaded.</p><p>Nimbolt keeps trying. %BACK%</p></div>)"},
        // The bottom strip.
        {"bot_default", "Nimbolt",
         R"(<div class="strip"><h1>Nimbolt</h1><p>Live weather from a station near you.</p></div>)"},
        {"bot_loading", "Loading",
         R"(<div class="strip"><div class="spin" style="margin:0"></div><p>Loading&hellip;</p></div>)"},
        {"bot_failed2", "Not connected",
         R"(<div class="strip"><h1>Not connected</h1><p>The weather service cannot be reached. )"
         R"(Nimbolt will try again shortly.</p></div>)"},
        // The weather window.
        {"WxWindow_loading", "Local outlook",
         R"(<div><div class="spin"></div><h1>Local outlook</h1><p>Loading&hellip;</p></div>)"},
        {"WxWindow_Failed", "Local outlook",
         R"(<div><h1>Local outlook</h1><p>The outlook is not available right now.</p></div>)"},
    };
    std::vector<LocalPage> all;
    for (const PageText& page : pages)
        all.push_back({QString("Local/%1.html").arg(page.name), Page(page)});
    return all;
}

} // namespace gen
