#pragma once

#include <string>

namespace ui {

// What the main window takes from the design: refresh periods and pane addresses. These are the
// design's defaults, used until design data arrive.
struct DesignValues {
    int adFreshInterval = 300;       // s, bottom pane refresh
    int adDormantFreshInterval = 60; // s, the same while dormant
    int timeToDormant = 60;          // s without mouse movement
    std::string bottomUrl;           // empty: the local loading page
    std::string tdUrl;               // weather-window page
    int tdInterval = 3600;           // s
    std::string locationManagerUrl;  // "LocMan"
    std::string upgradeUrl;
};

} // namespace ui
