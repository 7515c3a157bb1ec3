// The server directory and the connection check, against a real reference service.
#include "data/CheckConnection.h"
#include "data/CommandData.h"
#include "data/ConnectionStatus.h"
#include "data/ServerHosts.h"
#include "platform/Messages.h"
#include "tests/support/RecordingTarget.h"
#include "tests/support/StoreFixture.h"
#include "tests/support/TaskEnvironment.h"
#include "tests/support/TestServer.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using data::CCheckConnection;
using data::CCommandData;
using data::DirectoryUrls;
using data::ParseCheckReply;
using data::ParseDirectoryReply;
using testing_support::RecordingTarget;

// Compares all seven address fields, so the rejection tests below can show that a refused reply
// left every one of them exactly as it was.
bool operator==(const DirectoryUrls& a, const DirectoryUrls& b) {
    return a.stationUrl == b.stationUrl && a.designUrl == b.designUrl && a.dataUrl == b.dataUrl &&
           a.compactDataUrl == b.compactDataUrl && a.forecastUrl == b.forecastUrl &&
           a.warningUrl == b.warningUrl && a.designAspUrl == b.designAspUrl;
}

std::string directoryReply(const std::string& host = "http://h:1") {
    std::string reply = "44";
    for (const char* path : {"/s?", "/d?", "/da?", "/c?", "/f?", "/w?", "/a?"})
        reply += "|" + host + path;
    return reply;
}

// Each malformed case must come back neither accepted nor changed, with urls still equal to inUse.
// The cases are: six addresses, a reply cut inside an address, fields with no scheme, an ftp
// scheme, an empty host, tag "45" and an empty reply.
TEST(DirectoryReplyTest, ARejectedReplyLeavesTheAddressesInUse) {
    const DirectoryUrls inUse{"http://o/s?", "http://o/d?", "http://o/da?", "http://o/c?",
                              "http://o/f?", "http://o/w?", "http://o/a?"};
    const std::string good = directoryReply();
    const char* cases[] = {
        "44|http://h/s?|http://h/d?|http://h/da?|http://h/c?|http://h/f?|http://h/w?", // six
        "44|http://h/s?|http://h/d?|http://127.0.0", // cut inside the third address
        "44|x0|x1|x2|x3|x4|x5|x6",                   // no addresses at all
        "44|http://h/s?|http://h/d?|http://h/da?|http://h/c?|http://h/f?|http://h/w?|http://h",
        "44|http://h/s?|ftp://h/d?|http://h/da?|http://h/c?|http://h/f?|http://h/w?|http://h/a?",
        "44|http://h/s?|http:///d?|http://h/da?|http://h/c?|http://h/f?|http://h/w?|http://h/a?",
        "45|http://h/s?|http://h/d?|http://h/da?|http://h/c?|http://h/f?|http://h/w?|http://h/a?",
        "",
    };
    for (const char* reply : cases) {
        // A fresh copy for each case, so a partial write left by one case cannot hide behind the
        // next comparison.
        DirectoryUrls urls = inUse;
        const auto parse = ParseDirectoryReply(reply, urls);
        EXPECT_FALSE(parse.accepted) << reply;
        EXPECT_FALSE(parse.changed) << reply;
        EXPECT_TRUE(urls == inUse) << reply;
    }
    DirectoryUrls urls = inUse;
    // The good reply, by contrast, is accepted and overwrites the addresses in use.
    EXPECT_TRUE(ParseDirectoryReply(good, urls).accepted);
    EXPECT_EQ(urls.designAspUrl, "http://h:1/a?");
    // Shows that the scheme is matched in any letter case, that https is taken as well as http,
    // and that a port in the host is allowed.
    EXPECT_TRUE(ParseDirectoryReply("44|HTTPS://h/s|http://h:8/d?|https://h/da?|http://h/c?|"
                                    "http://h/f?|http://h/w?|http://h/a?",
                                    urls)
                    .accepted);
}

// The stored design and data addresses differ from the reply only in letter case, and the station
// address moves from s to s2. The reply is accepted and reported unchanged, yet the station
// address is still updated.
TEST(DirectoryReplyTest, ChangedIgnoresLetterCaseAndTheStationUrl) {
    DirectoryUrls urls{"http://s/", "http://a/D?", "http://a/d?", "http://c/",
                       "http://f/", "http://w/",   "http://x/"};
    auto same = ParseDirectoryReply(
        "44|http://s2/|HTTP://A/d?|http://A/D?|http://C/|http://F/|http://W/|http://X/", urls);
    EXPECT_TRUE(same.accepted);
    EXPECT_FALSE(same.changed);
    EXPECT_EQ(urls.stationUrl, "http://s2/");
    // Here the third field's host moves from A to b, which counts as a change even though the
    // letter-case differences still do not.
    auto moved = ParseDirectoryReply(
        "44|http://s2/|HTTP://A/d?|http://b/D?|http://C/|http://F/|http://W/|http://X/", urls);
    EXPECT_TRUE(moved.changed);
}

TEST(DirectoryReplyTest, RejectsWrongTagAndOverlongFields) {
    DirectoryUrls urls;
    // Replacing the first two characters gives the tag "444" with the same seven valid addresses,
    // so only the tag can cause the rejection.
    EXPECT_FALSE(ParseDirectoryReply("444" + directoryReply().substr(2), urls).accepted);
    const std::string tooLong = "http://h/" + std::string(1025, 'u');
    // The tooLong field is 9 + 1025 characters. The substr(12) call keeps the tail "1/s?" of the
    // first address and the other six whole, so the reply still has seven fields, and only the
    // first one is overlong.
    EXPECT_FALSE(ParseDirectoryReply("44|" + tooLong + directoryReply().substr(12), urls).accepted);
    // The last field runs to the end of the text, with no limit of its own.
    EXPECT_TRUE(ParseDirectoryReply(directoryReply() + tooLong, urls).accepted);
}

// The tag must be exactly "22" and be followed by "|" and a number. A number past the int range,
// such as 12345678901, is clamped to INT_MAX rather than rejected.
TEST(CheckReplyTest, Table) {
    struct Case {
        const char* reply;
        bool accepted;
        int status;
    } cases[] = {{"22|0", true, 0},  {"22|600", true, 600}, {"22|-1", true, -1},
                 {"23|0", false, 0}, {"", false, 0},        {"22", false, 0},
                 {"2|0", false, 0},  {"222|0", false, 0},   {"22|12345678901", true, INT_MAX}};
    for (const auto& c : cases) {
        // The value 42 is a sentinel, so an accepted case can only pass if the parser really wrote
        // the status.
        int status = 42;
        EXPECT_EQ(ParseCheckReply(c.reply, status), c.accepted) << c.reply;
        // A rejected reply makes no promise about status, so it is checked only for accepted rows.
        if (c.accepted) {
            EXPECT_EQ(status, c.status) << c.reply;
        }
    }
}

TEST(ServerHostsTest, IniKindsAndOverride) {
    const auto hosts = data::ParseHostsIni("[hosts]\n# comment\ncommand = http://c:1/\n"
                                           "data=http://d:2\nforecast_images=http://i\n"
                                           "unknown=http://x\npages=http://p\n");
    EXPECT_EQ(hosts.command, "http://c:1");
    EXPECT_EQ(hosts.data, "http://d:2");
    EXPECT_EQ(hosts.forecastImages, "http://i");
    EXPECT_EQ(hosts.design, "");
    EXPECT_FALSE(hosts.complete());

    testing_support::TempDir dir;
    testing_support::WriteFile(dir.file("hosts.ini"), "command=http://from-file\n");
    // ConfiguredHosts reads hosts.ini from the given directory.
    EXPECT_EQ(data::ConfiguredHosts(dir.path()).command, "http://from-file");
    // With NIMBOLT_SERVER set, every host kind is filled, which makes the result complete. The
    // variable is unset straight after the call so later tests do not see it.
    setenv("NIMBOLT_SERVER", "http://127.0.0.1:8470/", 1);
    const auto all = data::ConfiguredHosts(dir.path());
    unsetenv("NIMBOLT_SERVER");
    EXPECT_TRUE(all.complete());
    EXPECT_EQ(all.website, "http://127.0.0.1:8470");
}

// CheckHostUrl returns an empty string when it accepts an address. Only an http or https scheme,
// in any case, followed by a non-empty host passes.
TEST(ServerHostsTest, OnlyHttpAddressesWithAHostAreTaken) {
    const struct {
        const char* url;
        bool accepted;
    } cases[] = {{"http://weather.example.net", true},
                 {"HTTPS://127.0.0.1:8470/base", true},
                 {"ftp://weather.example.net", false},
                 {"junk//weather.example.net", false},
                 {"xhttp://weather.example.net", false},
                 {"http://", false},
                 {"http:///path", false},
                 {"weather.example.net", false}};
    for (const auto& c : cases)
        EXPECT_EQ(data::CheckHostUrl(c.url).empty(), c.accepted) << c.url;

    const auto refused = data::ParseHostsIni("command=http://c\ndata = ftp://d\n");
    // A refused ini line is quoted word for word in the error text.
    EXPECT_NE(refused.error.find("data = ftp://d"), std::string::npos) << refused.error;
    testing_support::TempDir dir;
    setenv("NIMBOLT_SERVER", "ftp://127.0.0.1:8470", 1);
    const auto fromEnvironment = data::ConfiguredHosts(dir.path());
    unsetenv("NIMBOLT_SERVER");
    // A refused environment value is reported as name=value in the error, and none of it is filled
    // in.
    EXPECT_NE(fromEnvironment.error.find("NIMBOLT_SERVER=ftp://127.0.0.1:8470"), std::string::npos);
    EXPECT_FALSE(fromEnvironment.complete()); // nothing of it is used
}

// The objects on virtual time, talking to a real service; `main` stands in for the main window.
class DirectoryObjectsTest : public testing_support::StoreFixture {
protected:
    // Resets the global connection status and the global host table, then points every missing
    // host at the local service, so each test starts from the same shared state.
    void SetUp() override {
        data::PublishConnectionStatus(data::kStatusUnknown);
        data::Hosts() = {};
        data::Hosts().fillMissing(server.baseUrl());
    }

    testing_support::TestServer server;
    RecordingTarget main{env.loop};
};

// One fetch saves the seven Command keys. The first request carries an empty Key and a t
// parameter.
TEST_F(DirectoryObjectsTest, DirectoryRefreshSavesTheSevenKeysAndTellsTheMainWindow) {
    CCommandData command(env.loop, main.id, profile);
    ASSERT_EQ(command.CreateDataWindow(), 1);
    command.SetCommandUrl();
    command.FetchNow();
    ASSERT_TRUE(env.runUntilIdle());
    EXPECT_EQ(command.directoryStatus(), 1);
    EXPECT_EQ(main.count(data::kMsgDirectoryArrived, 1), 1u);
    // The saved compact-data address is built from the service's base URL.
    EXPECT_EQ(profile.GetProfileString("Command", "GetCompactDataURL6"),
              server.baseUrl() + "/WxDataIsapi/WxDataIsapi.cgi?GetCData60&");
    EXPECT_EQ(registry.listValues(platform::Hive::CurrentUser, "Software\\Orvex\\Vederiv\\Command")
                  .size(),
              7u);
    const auto log = server.requests();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rfind("GET /command/Commandv6.07.asp?Key=&t=", 0), 0u) << log[0];
}

// The first directory exchange is held for 1000 ms. The three later FetchNow calls fall inside it,
// so they send nothing and only one request and one message result.
TEST_F(DirectoryObjectsTest, OneDirectoryExchangeAtATime) {
    CCommandData command(env.loop, main.id, profile);
    ASSERT_EQ(command.CreateDataWindow(), 1);
    command.SetCommandUrl();
    ASSERT_TRUE(server.override({{"kind", "directory"}, {"delay_ms", "1000"}, {"times", "1"}}));
    for (int i = 0; i < 4; ++i)
        command.FetchNow();
    ASSERT_TRUE(env.runUntilIdle());
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(main.count(data::kMsgDirectoryArrived, 1), 1u);
}

TEST_F(DirectoryObjectsTest, BadOrFailedDirectoryChangesNothingSaved) {
    CCommandData command(env.loop, main.id, profile);
    ASSERT_EQ(command.CreateDataWindow(), 1);
    command.SetCommandUrl();
    const std::string dataUrl = command.urls().dataUrl;
    // The first body has six fields and the second has seven fields that are not addresses. Each
    // override holds for one exchange only.
    for (const char* bad : {"44|a|b|c|d|e|f", "44|x0|x1|x2|x3|x4|x5|x6"}) {
        ASSERT_TRUE(server.override({{"kind", "directory"}, {"body", bad}, {"times", "1"}}));
        command.FetchNow();
        ASSERT_TRUE(env.runUntilIdle());
        EXPECT_EQ(main.count(data::kMsgDirectoryArrived), 0u) << bad;
        // The "unset" default comes back only if GetDataURL6 was never written.
        EXPECT_EQ(profile.GetProfileString("Command", "GetDataURL6", "unset"), "unset") << bad;
        EXPECT_EQ(command.urls().dataUrl, dataUrl) << bad;
        EXPECT_EQ(command.changed(), 0) << bad;
    }
    // A saved address that cannot be sent is not taken at the next start.
    profile.WriteProfileString("Command", "GetDataURL6", "x2");
    CCommandData next(env.loop, main.id, profile);
    ASSERT_EQ(next.CreateDataWindow(), 1);
    EXPECT_EQ(next.urls().dataUrl, dataUrl);

    // The override is spent, so this fetch gets the service's real directory.
    command.Fetch(); // the service's own directory
    ASSERT_TRUE(env.runUntilIdle());
    ASSERT_EQ(command.directoryStatus(), 1);
    server.stop(); // the next exchange fails
    command.Fetch();
    ASSERT_TRUE(env.runUntilIdle());
    EXPECT_EQ(command.directoryStatus(), 0);
    EXPECT_EQ(command.idle(), 1);
}

// The first check runs at once and publishes status 0 both globally and to main.
TEST_F(DirectoryObjectsTest, CheckRunsAtOnceThenByTheHourOrTheServersPause) {
    CCheckConnection check(env.loop, main.id);
    ASSERT_EQ(check.CreateDataWindow(), 1);
    check.StartChecking();
    ASSERT_TRUE(env.runUntilIdle());
    EXPECT_EQ(check.connectionStatus(), 0);
    EXPECT_EQ(data::ConnectionStatus(), 0);
    EXPECT_EQ(main.count(data::kMsgCheckDone, 1), 1u);
    EXPECT_EQ(server.requestsTo("/connection/connectionv6.07.htm?t="), 1u);

    // The timer was set while the status was still unknown: next check in 5 minutes.
    ASSERT_TRUE(env.fastForwardBy(CCheckConnection::kPeriodWhileUnknownMs));
    // After one unknown-period wait, a second request has gone out. The status is now known, so
    // the timer has switched to the longer period.
    EXPECT_EQ(server.requestsTo("/connection/"), 2u);
    EXPECT_EQ(env.loop.timerPeriod(check.hwnd(), data::kTimerCheck),
              CCheckConnection::kPeriodWhileKnownMs);

    // A server pause holds for one period, then the hour comes back.
    ASSERT_TRUE(server.override({{"kind", "check"}, {"body", "22|600"}, {"times", "1"}}));
    ASSERT_TRUE(env.fastForwardBy(CCheckConnection::kPeriodWhileKnownMs));
    EXPECT_EQ(check.connectionStatus(), 600);
    // The 600 in the reply becomes a 600000 ms timer period, so the number counts seconds. Once
    // the following reply returns 0, the period goes back to the known one.
    EXPECT_EQ(env.loop.timerPeriod(check.hwnd(), data::kTimerCheck), 600000);
    ASSERT_TRUE(env.fastForwardBy(600000));
    EXPECT_EQ(check.connectionStatus(), 0);
    EXPECT_EQ(env.loop.timerPeriod(check.hwnd(), data::kTimerCheck),
              CCheckConnection::kPeriodWhileKnownMs);

    // A failed check loses the connection: the next is five minutes away, not an hour.
    ASSERT_TRUE(server.override({{"kind", "check"}, {"truncate", "0"}, {"times", "1"}}));
    ASSERT_TRUE(env.fastForwardBy(CCheckConnection::kPeriodWhileKnownMs));
    EXPECT_EQ(check.connectionStatus(), data::kStatusUnknown);
    const size_t asked = server.requestsTo("/connection/");
    ASSERT_TRUE(env.fastForwardBy(CCheckConnection::kPeriodWhileUnknownMs));
    EXPECT_EQ(server.requestsTo("/connection/"), asked + 1);
    EXPECT_EQ(check.connectionStatus(), 0);
}

// A wrong tag or a missing status field leaves the status unknown.
TEST_F(DirectoryObjectsTest, MalformedCheckRepliesChangeNothingAndFailuresAreReported) {
    CCheckConnection check(env.loop, main.id);
    ASSERT_EQ(check.CreateDataWindow(), 1);
    for (const char* body : {"23|0", "22"}) {
        ASSERT_TRUE(server.override({{"kind", "check"}, {"body", body}, {"times", "1"}}));
        check.StartChecking();
        ASSERT_TRUE(env.runUntilIdle());
        EXPECT_EQ(check.connectionStatus(), data::kStatusUnknown) << body;
    }
    // This override has no "times", so it holds for every later check.
    ASSERT_TRUE(server.override({{"kind", "check"}, {"status", "200"}, {"body", ""}}));
    check.StartChecking(); // an empty reply is a failed exchange: reported as unknown
    ASSERT_TRUE(env.runUntilIdle());
    // Exactly one kMsgCheckDone with 1 is counted over the whole test, so the two malformed
    // replies did not send one.
    EXPECT_EQ(main.count(data::kMsgCheckDone, 1), 1u);
    EXPECT_EQ(check.connectionStatus(), data::kStatusUnknown);
}

// StopChecking comes before the 200 ms delayed reply. That reply must post nothing, set no status
// and leave no timer behind.
TEST_F(DirectoryObjectsTest, ReplyAfterStopCheckingIsDropped) {
    CCheckConnection check(env.loop, main.id);
    ASSERT_EQ(check.CreateDataWindow(), 1);
    ASSERT_TRUE(server.override({{"kind", "check"}, {"delay_ms", "200"}}));
    check.StartChecking();
    check.StopChecking();
    ASSERT_TRUE(env.runUntilIdle());
    EXPECT_EQ(main.count(data::kMsgCheckDone), 0u);
    EXPECT_EQ(check.connectionStatus(), data::kStatusUnknown);
    EXPECT_FALSE(env.loop.hasTimer(check.hwnd(), data::kTimerCheck));
}

TEST_F(DirectoryObjectsTest, WatchdogFreesAHungCheck) {
    CCheckConnection check(env.loop, main.id);
    ASSERT_EQ(check.CreateDataWindow(), 1);
    ASSERT_TRUE(server.override({{"kind", "check"}, {"hang", "1"}}));
    check.StartChecking();
    // Each call while busy adds 300; above 50000 the object is idle again.
    for (int i = 0; i < 166; ++i) {
        check.Fetch();
        ASSERT_EQ(check.idle(), 0) << i;
    }
    check.Fetch();
    EXPECT_EQ(check.idle(), 1);
    // Stopping the service before runUntilIdle lets the hung exchange end, so no work is left
    // pending when the test finishes.
    server.stop(); // releases the hung exchange
    ASSERT_TRUE(env.runUntilIdle());
}

} // namespace
