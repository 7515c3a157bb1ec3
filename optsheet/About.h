#pragma once

// The About page of the sheet and the separate About dialog without their widgets: the versions,
// user and client number they show, the update-notification choice and the upgrade page link.

#include "optsheet/Store.h"

#include <string>

namespace optsheet {

enum class AboutView { Page, Dialog };

struct AboutValues {
    std::string version;
    std::string newestVersion;
    std::string userName;
    std::string clientNumber;
    int updateChoice = 0; // page: box checked (1) or not; dialog: radio index 0 or 1
};

// The stored "Web"/"UPDN" text as each view shows it, and what each writes for its control.
int UpdateChoiceOf(AboutView view, const std::string& updn);
std::string UpdnOf(AboutView view, int choice);

// Read at construction: the versions (the newest never shown below the installed one, compared
// as text, without regard to case), user name, client number and update choice.
AboutValues LoadAbout(const Store& store, AboutView view);
// OK: "Web"/"UPDN" from the view's control.
void SaveAbout(const Store& store, AboutView view, const AboutValues& values);

// Where the upgrade pages and the product's web site live; NIMBOLT_PAGES_URL and
// NIMBOLT_WEBSITE_URL name others.
std::string PagesBase();
std::string WebsiteBase();
// "Check Now" / "Check for Update": the upgrade page for this client and these versions.
std::string UpgradePageLink(const Store& store, const AboutValues& values);
std::string PrivacyPolicyLink();

} // namespace optsheet
