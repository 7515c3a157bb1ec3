#pragma once

#include "data/ConnectionStatus.h"
#include "data/ServerHosts.h"
#include "platform/Registry.h"
#include "settings/Profile.h"
#include "settings/ProgramFolder.h"
#include "tests/support/StoreFixture.h"
#include "tests/support/TaskEnvironment.h"
#include "tests/support/TestServer.h"
#include "tests/support/fakes/FakeDesktop.h"
#include "ui/AltoviewDlg.h"
#include "ui/AnnounceDlg.h"
#include "ui/DialogLauncher.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// The main window on virtual time, its desktop faked, its settings in a private store and its
// servers a real reference service: what the window tests and the live-data tests share.
class MainWindowFixture : public StoreAndServiceFixture {
protected:
    void SetUp() override {
        settings::SetProgramFolder("/opt/nimbolt");
        data::PublishConnectionStatus(-9);
        data::Hosts() = {};
        data::Hosts().fillMissing(server.baseUrl());
    }
    void TearDown() override {
        window.reset();
        server.stop();
        env.runUntilIdle();
        settings::SetProgramFolder("");
        data::PublishConnectionStatus(-9);
    }
    // Starts the window the way the program does, with this start mode and these dialogs.
    void startWindow(int startMode, ui::DialogLauncher& dialogs) {
        options.startMode = startMode;
        window = std::make_unique<ui::CAltoviewDlg>(env.loop, profile, desktop, &dialogs, options);
        ASSERT_TRUE(window->Create());
    }

    // Addresses the window opens in the user's browser land here (from the next start on).
    void watchBrowser() {
        options.openInBrowser = [this](const std::string& url) {
            opened.push_back(url);
            return true;
        };
    }

    // The panes as the window made them: the centre, the bottom strip, the weather window.
    fakes::FakeBrowserPane& centrePane() const { return *desktop.panes().at(0); }
    fakes::FakeBrowserPane& bottomPane() const { return *desktop.panes().at(1); }
    fakes::FakeBrowserPane& weatherWindowPane() const { return *desktop.panes().at(2); }

    // How many frames the loading spinner showed in the next `ms` of virtual time (each frame
    // presents its square alone).
    size_t spinnerFramesIn(int64_t ms) {
        const std::vector<platform::Rect>& presented = desktop.surface().presented;
        const auto frames = [&] {
            return std::count(presented.begin(), presented.end(), ui::LoadingAnimation::kRect);
        };
        const auto before = frames();
        EXPECT_TRUE(env.fastForwardBy(ms));
        return static_cast<size_t>(frames() - before);
    }

    // Whether live data reached the user: the tray's tip asks for a click once it came.
    bool liveDataShown() const {
        return !desktop.trays().empty() &&
               desktop.tray().tip.starts_with("Live Nimbolt, Click for Details!");
    }

    // The whole degrees the tray icon shows, if it shows a temperature.
    std::optional<int> trayTemperature() const {
        const std::string& text = desktop.tray().iconText;
        if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-'))
            return std::nullopt;
        return std::stoi(text);
    }

    // Fields of a design reply, numbered from 0 after its magic.
    enum DesignField : int {
        kDesignNewVersion = 0,
        kDesignNewVersionUrl = 1,
        kDesignUpgradeMode = 2,
        kDesignMoreObs = 11,
        kDesignCounter = 12, // "start-end[-text]": the download counter
        kDesignShareLink = 14,
        kDesignStationPage = 15,
        kDesignInstallWizard = 24,
    };
    using Links = std::vector<std::pair<std::string, std::string>>;
    // The service answers the window's next design request with its own design for the
    // window's place with these fields changed (numbered from 0 after the magic; `links`, when
    // given, replaces the menu's links), and the window asks for the design at once. (A
    // lasting design override set before would answer in its place.)
    void serveDesignWith(const std::map<int, std::string>& fields,
                         const std::optional<Links>& links = std::nullopt) {
        // The start's own design request goes first (it would take the answer).
        for (int i = 0; i < 100 && server.requestsTo("/GetDesign60.aspx") == 0; ++i)
            ASSERT_TRUE(env.fastForwardBy(100));
        ASSERT_TRUE(env.runUntilIdle());
        httplib::Client client(server.baseUrl());
        const auto reply =
            client.Get("/GetDesign60.aspx?ZipCode=" + window->requestContext().zipCode);
        ASSERT_TRUE(reply && reply->status == 200);
        std::vector<std::string> parts;
        for (size_t from = 0;;) {
            const size_t bar = reply->body.find('|', from);
            parts.push_back(reply->body.substr(from, bar - from));
            if (bar == std::string::npos)
                break;
            from = bar + 1;
        }
        constexpr size_t kLinkCount = 74; // field 73: the number of links, their pairs follow
        ASSERT_GT(parts.size(), kLinkCount);
        if (links) {
            const size_t old = 2 * static_cast<size_t>(std::stoi(parts[kLinkCount]));
            parts.erase(parts.begin() + kLinkCount + 1, parts.begin() + kLinkCount + 1 + old);
            parts[kLinkCount] = std::to_string(links->size());
            size_t at = kLinkCount + 1;
            for (const auto& [name, url] : *links) {
                parts.insert(parts.begin() + at++, name);
                parts.insert(parts.begin() + at++, url);
            }
        }
        for (const auto& [field, value] : fields)
            parts.at(static_cast<size_t>(field) + 1) = value;
        std::string body = parts[0];
        for (size_t i = 1; i < parts.size(); ++i)
            body += "|" + parts[i];
        const size_t asked = server.requestsTo("/GetDesign60.aspx");
        ASSERT_TRUE(server.override({{"kind", "design"}, {"body", body}, {"times", "1"}}));
        // The announcement popup's message asks for the design again (or a request already on
        // its way takes the answer).
        env.loop.send(window->id(), ui::kMsgAnnouncementText, 0, 0);
        for (int i = 0; i < 100 && server.requestsTo("/GetDesign60.aspx") == asked; ++i)
            ASSERT_TRUE(env.fastForwardBy(100));
        ASSERT_GT(server.requestsTo("/GetDesign60.aspx"), asked);
        ASSERT_TRUE(env.runUntilIdle());
    }

    fakes::FakeDesktop desktop;
    ui::WindowOptions options; // what the next start gives the window
    // Runs the forecast's, the warnings' and the live data's refresh periods, then checks that
    // each of the three asked again and that every such request carries `part`.
    void expectEachDataRequestCarries(const std::string& part) {
        const size_t before = server.requests().size();
        ASSERT_TRUE(env.fastForwardBy(601 * 1000));
        const std::vector<std::string> lines = server.requests();
        for (const char* path : {"/ForecastIsapi/ForecastIsapi.cgi?GetForecast60&",
                                 "/WxAlerttIsapi/WxAlertIsapi.cgi?GetAlert60&",
                                 "/WxDataIsapi/WxDataIsapi.cgi?GetData60&"}) {
            SCOPED_TRACE(path);
            size_t asked = 0;
            for (size_t i = before; i < lines.size(); ++i) {
                if (lines[i].find(path) == std::string::npos)
                    continue;
                ++asked;
                EXPECT_NE(lines[i].find(part), std::string::npos) << lines[i];
            }
            EXPECT_GT(asked, 0u);
        }
    }

    std::vector<std::string> opened;
    std::unique_ptr<ui::CAltoviewDlg> window;
};

} // namespace testing_support
