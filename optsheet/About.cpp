/*
 * Turns stored settings into what the About views show and builds the addresses their buttons
 * open. The page and the dialog keep the same update setting in different numbers, so
 * UpdateChoiceOf() and UpdnOf() round-trip only when both are given the same view.
 */
#include "optsheet/About.h"

#include "settings/Keys.h"
#include "settings/Numbers.h"

#include <cstdlib>
#include <strings.h>

namespace optsheet {

namespace keys = settings::keys;

namespace {

std::string FromEnvironment(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    std::string base = value && *value ? value : fallback;
    // Trailing slashes are dropped so the paths appended later, which start with '/', never give a
    // doubled slash; an unset or empty variable gives the fallback.
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base;
}

} // namespace

int UpdateChoiceOf(AboutView view, const std::string& updn) {
    const int number = settings::IntOrZero(updn);
    // Page: a stored 1 gives a checked box, any other number an unchecked one. Dialog: a stored 3
    // gives choice 1, any other number 0.
    if (view == AboutView::Page)
        return 2 - number == 1 ? 1 : 0;
    return number - 2 == 1 ? 1 : 0;
}

std::string UpdnOf(AboutView view, int choice) {
    if (view == AboutView::Page)
        return choice ? "1" : "2";
    return choice == 0 ? "2" : "3";
}

AboutValues LoadAbout(const Store& store, AboutView view) {
    AboutValues v;
    v.version = store.read(keys::kProgramVersion);
    v.newestVersion = store.read(keys::kOfferedVersion);
    // The versions are compared as text: with "2.1" installed and "2.0" offered, the newest
    // version shown is "2.1".
    if (strcasecmp(v.version.c_str(), v.newestVersion.c_str()) > 0)
        v.newestVersion = v.version;
    v.userName = store.read(keys::kUserName);
    v.clientNumber = store.clientNumber();
    v.updateChoice = UpdateChoiceOf(view, store.read(keys::kUpdateChoice));
    return v;
}

void SaveAbout(const Store& store, AboutView view, const AboutValues& values) {
    store.write(keys::kUpdateChoice, UpdnOf(view, values.updateChoice));
}

std::string PagesBase() {
    return FromEnvironment("NIMBOLT_PAGES_URL", "https://pages.nimbolt.example");
}

std::string WebsiteBase() {
    return FromEnvironment("NIMBOLT_WEBSITE_URL", "https://www.nimbolt.example");
}

std::string UpgradePageLink(const Store& store, const AboutValues& values) {
    // Without an offer's own address, the upgrade page the design named (on the program's page
    // server), else the configured one.
    std::string base = store.read(keys::kOfferedPage);
    if (base.empty())
        base = store.read(keys::kUpgradePage);
    if (base.empty())
        base = PagesBase() + "/Upgrade/Upgrade.aspx?";
    // Items are appended directly, so the base must carry its own '?' or '&' as the default one
    // does; _cx and _cy ask the page box for a 565 by 224 view.
    return base + "RegID=" + values.clientNumber + "&CurVersion=" + values.version +
           "&NewVersion=" + values.newestVersion + "&_cx=565&_cy=224";
}

std::string PrivacyPolicyLink() {
    return WebsiteBase() + "/orvex/privacyPolicy.asp?";
}

} // namespace optsheet
