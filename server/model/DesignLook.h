#pragma once

#include <mutex>
#include <string>

namespace vederiv {

// What the design server hands out now: which skin, and whether an announcement waits. Tests
// change it through /_control/design; the service reads it for every design request.
class DesignScenario {
public:
    struct State {
        std::string skin = "default";    // "default" or "dusk"
        int announcementId = 0;          // > 0: the design asks the program to fetch this one
        int announcementTrigger = 1;     // the user action that shows it (1: window minimised)
        bool announcementCloses = false; // its page's title closes it and asks for a new design
        // The version the design offers (empty: the program's own, so none is offered) and how:
        // 0 the upgrade page is offered to the user, 1 the update list is fetched by itself.
        std::string offeredVersion;
        int upgradeMode = 0;
        // How warnings flash (the warning display option, field 27): 1..4 pick the program's
        // icons, 5 and above the picture at `warningIcon` (a path on this service, field 25).
        int warningLevel = 0;
        std::string warningIcon;
    };
    State get() const {
        std::lock_guard lock(mutex_);
        return state_;
    }
    void set(State state) {
        std::lock_guard lock(mutex_);
        state_ = std::move(state);
    }

private:
    mutable std::mutex mutex_;
    State state_;
};

bool isKnownSkin(const std::string& name);

// The design reply ("52807" and its 85 fields, with links and tabs) for a skin, its pictures
// served from `base`/Skins/<skin>/ and their sizes read from `skinFolder`/<skin>/. The tab
// pages' addresses carry `placeQuery` ("ZipCode=10001&StationID=KNYC&Units=0", or empty), the
// place the design was asked for, so that the weather tabs show that place.
std::string designReplyText(const std::string& base, const DesignScenario::State& scenario,
                            const std::string& skinFolder, const std::string& placeQuery = "");

// The place fields of a design request as a query for the tab pages: only a ZIP code of digits,
// a station id of letters and digits and a units digit are kept, so nothing of the request can
// break out of the design's fields or the address.
std::string tabPlaceQuery(const std::string& zip, const std::string& stationId,
                          const std::string& units);

// The announcement record the design points at. Its page is /Announce/page.html?id=n, with the
// place the program fills in ($$ZIPCODE$$).
std::string announcementReplyText(const std::string& base, const DesignScenario::State& scenario,
                                  int id);

// The announcement page: a heading and three links, one that opens outside and leaves the popup
// open, one that closes it and one that opens outside and closes it.
std::string announcementPageText(const std::string& base, const DesignScenario::State& scenario,
                                 int id);

} // namespace vederiv
