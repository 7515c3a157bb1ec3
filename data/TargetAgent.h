#pragma once

#include "data/DesignData.h"
#include "data/ForecastReplies.h"
#include "data/InstallValues.h"
#include "data/Observation.h"
#include "data/RequestContext.h"
#include "data/WarningReplies.h"
#include "platform/Clock.h"
#include "settings/Profile.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

namespace data {

// What a keyword's value comes from: stored under "Reg" (0), under "Web" (1), or computed (2).
struct CKeyItem {
    int type = 0;
    int index = 0;
};

// The moon phase number for a time (seconds since 1970): the lit percentage, negative while the
// moon waxes.
int MoonPhase(int64_t now);

// Rewrites addresses before the program sends or opens them: stores and recalls the named values
// pages embed in addresses ("_KWS_name=value_KWE_", "_KRS_name_KRE_") and replaces "$$NAME$$" by
// current values (client number, place, live readings, forecast figures, usage counters).
// Values enter an address URL-escaped. An address that is or would grow longer than
// kMaxAddress is refused: it becomes empty, which nothing sends or opens.
class CTargetAgent {
public:
    static constexpr size_t kMaxAddress = 8192;
    // What a page may store: a name of letters, digits and "_", a value this long at most
    // (after its escapes are read). Anything else is not stored.
    static constexpr size_t kMaxStoredName = 32;
    static constexpr size_t kMaxStoredValue = 256;

    CTargetAgent(settings::Profile& profile, const platform::Clock& clock,
                 InstallValues install = {});

    // The client number and the place the values name; the main window hands a new copy
    // whenever they change.
    void SetRequestContext(const RequestContext& context) { context_ = context; }

    // Both steps below; true when either changed something (a refused address included).
    bool SubstituteKeywords(std::string& address);
    bool ProcessKeywordMarkers(std::string& text);
    bool ReplaceKeywordPlaceholders(std::string& text);
    // The value of "$$NAME$$" (or of the bare name).
    std::string KeywordValue(const std::string& placeholder);

    // Where the computed values come from; any left unset reads as nothing.
    const Observation* observation = nullptr;
    const ForecastValues* forecast = nullptr;
    const CDesignData* design = nullptr;
    const WarningList* warnings = nullptr;
    std::function<std::string()> fips; // the design reply's field 29
    std::function<int()> level;        // the last level the design object received
    std::function<int()> userActive;   // the main window's flag
    int screenWidth = 800, screenHeight = 600;

    const std::unordered_map<std::string, CKeyItem>& keywords() const { return map_; }

private:
    std::string ComputedValue(int index, const std::string& name);
    std::string DaysSince(const std::string& key, int64_t unit);

    settings::Profile& profile_;
    const platform::Clock& clock_;
    const InstallValues install_;
    RequestContext context_;
    std::unordered_map<std::string, CKeyItem> map_;
};

} // namespace data
