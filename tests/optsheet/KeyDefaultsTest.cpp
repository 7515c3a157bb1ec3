// The preferences sheet and the program read every key they share with the same type, storage
// and default: each key of the sheet's and the main window's tables is the key of the program's
// tables (settings/Keys.h), on every system version a default depends on.
#include "data/CustomAlerts.h"
#include "optsheet/About.h"
#include "optsheet/AlertPages.h"
#include "optsheet/MyAlertsPage.h"
#include "optsheet/SettingsPages.h"
#include "platform/WindowsVersion.h"
#include "settings/Keys.h"
#include "settings/MainWindowSettings.h"
#include "tests/optsheet/SheetStore.h"

#include <gtest/gtest.h>

namespace {

template <class Record>
void ExpectTheProgramsKeys(const char* owner, const settings::KeyTable<Record>& table) {
    for (const auto& entry : table.entries()) {
        SCOPED_TRACE(std::string(owner) + ": " + entry.section() + "/" + entry.name());
        if (const auto* key = std::get_if<settings::IntKey>(&entry.key)) {
            const settings::IntKey* program = settings::FindIntKey(key->section, key->name);
            ASSERT_NE(program, nullptr) << "not in the program's tables as a number";
            EXPECT_EQ(key->defaultValue(), program->defaultValue());
        } else {
            const auto& text = std::get<settings::TextKey>(entry.key);
            const settings::TextKey* program = settings::FindTextKey(text.section, text.name);
            ASSERT_NE(program, nullptr) << "not in the program's tables as a text";
            EXPECT_EQ(text.defaultValue(), program->defaultValue());
            EXPECT_EQ(text.storage, program->storage);
        }
    }
}

TEST(KeyDefaults, TheSheetAndTheProgramReadTheSameDefaults) {
    const platform::SystemVersion saved = platform::CurrentSystemVersion();
    for (const platform::SystemVersion version :
         {platform::SystemVersion{5, 1}, {6, 0}, {6, 1}, {10, 0}}) {
        SCOPED_TRACE(std::to_string(version.major) + "." + std::to_string(version.minor));
        platform::CurrentSystemVersion() = version;
        ExpectTheProgramsKeys("general", optsheet::GeneralKeys());
        ExpectTheProgramsKeys("forecast", optsheet::ForecastKeys());
        ExpectTheProgramsKeys("connection", optsheet::ConnectionKeys());
        ExpectTheProgramsKeys("alert manager", optsheet::AlertManagerKeys());
        ExpectTheProgramsKeys("main window", settings::MainWindowKeys());
    }
    platform::CurrentSystemVersion() = saved;
}

// A stored time the time controls cannot hold is shown as the quiet hours' default.
TEST(KeyDefaults, TheSheetsFallbackTimesAreTheKeysDefaults) {
    namespace k = settings::keys;
    const struct {
        const char* what;
        const settings::IntKey &hour, &minute, &second;
        optsheet::ClockTime fallback;
    } cases[] = {
        {"forecast start", k::kFcstOffStartTimeH, k::kFcstOffStartTimeM, k::kFcstOffStartTimeS,
         optsheet::kQuietStart},
        {"forecast end", k::kFcstOffEndTimeH, k::kFcstOffEndTimeM, k::kFcstOffEndTimeS,
         optsheet::kQuietEnd},
        {"warnings start", k::kStartTimeHPrivate, k::kStartTimeMPrivate, k::kStartTimeSPrivate,
         optsheet::kQuietStart},
        {"warnings end", k::kEndTimeHPrivate, k::kEndTimeMPrivate, k::kEndTimeSPrivate,
         optsheet::kQuietEnd},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ((optsheet::ClockTime{c.hour.defaultValue(), c.minute.defaultValue(),
                                       c.second.defaultValue()}),
                  c.fallback);
    }
}

// Readers outside the tables above, from an empty store: the sheet's pages and views, the
// program's settings and data objects agree on what a key that was never written means.
class SharedReaders : public optsheet_test::SheetStore {};

TEST_F(SharedReaders, EveryReaderOfAMissingKeySeesTheSameValue) {
    optsheet::MyAlertsPage myAlerts(store);
    myAlerts.load();
    data::CCustomAlerts alerts(profile);
    alerts.LoadAlertSettings();
    const settings::MainWindowSettings window = settings::LoadMainWindowSettings(profile);
    EXPECT_EQ(window.localSound, myAlerts.sound) << "custom-alert sound: window and sheet";
    EXPECT_EQ(alerts.alertSound, myAlerts.sound) << "custom-alert sound: alerts and sheet";
    EXPECT_EQ(window.localDefaultSound, settings::keys::kLocalDefaultSound.defaultValue());

    const optsheet::AboutValues page = optsheet::LoadAbout(store, optsheet::AboutView::Page);
    const optsheet::AboutValues dialog = optsheet::LoadAbout(store, optsheet::AboutView::Dialog);
    EXPECT_EQ(page.version, dialog.version) << "the About page and the About dialog";
    EXPECT_EQ(page.newestVersion, dialog.newestVersion);

    for (const optsheet::AlertNode& node : myAlerts.nodes) {
        SCOPED_TRACE(node.name);
        const data::CLocalAlertNode read = alerts.ReadNode(node.number);
        EXPECT_EQ(read.minValue, node.minimum);
        EXPECT_EQ(read.maxValue, node.maximum);
    }
}

// Every key sits in the table of its own section, once.
TEST(KeyDefaults, EachSectionTableHoldsItsOwnKeysOnce) {
    for (const settings::KeySection& section : settings::KeySections())
        for (const auto& entry : section.keys) {
            const auto [name, ownSection] = std::visit(
                [](const auto* key) {
                    return std::pair{key->name, key->section};
                },
                entry);
            SCOPED_TRACE(section.name + "/" + name);
            EXPECT_EQ(ownSection, section.name);
            const bool isInt = std::holds_alternative<const settings::IntKey*>(entry);
            EXPECT_EQ(
                isInt ? static_cast<const void*>(settings::FindIntKey(section.name, name))
                      : static_cast<const void*>(settings::FindTextKey(section.name, name)),
                std::visit([](const auto* key) { return static_cast<const void*>(key); }, entry));
        }
}

} // namespace
