#include "optsheet/About.h"

#include "settings/Numbers.h"

#include <cstdlib>
#include <strings.h>

namespace optsheet {

namespace {

std::string FromEnvironment(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    std::string base = value && *value ? value : fallback;
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base;
}

} // namespace

int UpdateChoiceOf(AboutView view, const std::string& updn) {
    const int number = settings::IntOrZero(updn);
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
    const char* fallback = view == AboutView::Page ? NIMBOLT_VERSION : "7.0";
    AboutValues v;
    v.version = store.readDecoded("Options", "version", fallback);
    v.newestVersion = store.readDecoded("Design", "NewVersion", fallback);
    if (strcasecmp(v.version.c_str(), v.newestVersion.c_str()) > 0)
        v.newestVersion = v.version;
    v.userName = store.readDecoded("Setup", "UserName", "");
    v.clientNumber = store.clientNumber();
    v.updateChoice =
        UpdateChoiceOf(view, store.readPlain("Web", "UPDN", view == AboutView::Page ? "1" : "2"));
    return v;
}

void SaveAbout(const Store& store, AboutView view, const AboutValues& values) {
    store.writePlain("Web", "UPDN", UpdnOf(view, values.updateChoice));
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
    std::string base = store.readPlain("Design", "NewManuVersionURL", "");
    if (base.empty())
        base = store.readPlain("Design", "NewVersionURL", "");
    if (base.empty())
        base = PagesBase() + "/Upgrade/Upgrade.aspx?";
    return base + "RegID=" + values.clientNumber + "&CurVersion=" + values.version +
           "&NewVersion=" + values.newestVersion + "&_cx=565&_cy=224";
}

std::string PrivacyPolicyLink() {
    return WebsiteBase() + "/orvex/privacyPolicy.asp?";
}

} // namespace optsheet
