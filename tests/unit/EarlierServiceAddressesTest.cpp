// Addresses of an earlier run's built-in service leave the settings at start; other addresses,
// and those of servers this run is configured with, stay.
#include "app/EarlierServiceAddresses.h"
#include "tests/support/StoreFixture.h"

#include <gtest/gtest.h>

namespace {

using app::ForgetEarlierServiceAddresses;
using app::NamesForeignLoopbackAddress;

TEST(EarlierServiceAddresses, TellsAddressesOnThisMachineFromOthers) {
    const std::vector<std::string> kept{"http://127.0.0.1:9000"};
    struct Case {
        const char* text;
        bool foreign;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8470/WxDataIsapi/WxDataIsapi.cgi?GetData60&", true},
        {"HTTP://LOCALHOST:8470/Pages/tab0.html", true},
        {"https://[::1]:8470/x", true},
        {"http://127.1.2.3/x", true},
        {"http://0.0.0.0:8470/", true},
        {"see http://user@127.0.0.1:1/ here", true},
        {"http://127.0.0.1:9000/Pages/x.html", false}, // a configured server
        {"http://127.0.0.1:9000", false},
        {"http://127.0.0.1:90001/x", true}, // not under the configured one
        {"http://weather.example.net/127.0.0.1", false},
        {"http://localhost.example.net/", false},
        {"/home/user/Local/bot_loading.html", false},
        {"10001", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NamesForeignLoopbackAddress(c.text, kept), c.foreign) << c.text;
}

class ForgetAddressesTest : public testing_support::StoreFixture {};

TEST_F(ForgetAddressesTest, ForgetsPlainAndEncodedValuesInEveryKey) {
    const std::string earlier = "http://127.0.0.1:8470";
    profile.WriteProfileString("Command", "GetDataURL6", earlier + "/WxDataIsapi/x.cgi?");
    profile.WriteProfileString("Design", "BottomURL", earlier + "/Pages/bottom.html");
    profile.WriteProfileStringEncoded("Download", "URL1", earlier + "/Files/nimbolt-setup");
    profile.WriteProfileString("Links\\Custom", "Link0", earlier + "/Pages/link0.html");
    profile.WriteProfileString("Command", "GetStationURL6", "http://weather.example.net/s?");
    profile.WriteProfileString("Design", "ForecastURL", "http://127.0.0.1:9000/f?");
    profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001");
    profile.WriteProfileStringEncoded("Options", "ProxyAddress", "http://127.0.0.1");

    EXPECT_EQ(ForgetEarlierServiceAddresses(registry, {"http://127.0.0.1:9000", ""}), 4);
    EXPECT_EQ(profile.GetProfileString("Command", "GetDataURL6", "gone"), "gone");
    EXPECT_EQ(profile.GetProfileString("Design", "BottomURL", "gone"), "gone");
    EXPECT_EQ(profile.GetProfileStringDecoded("Download", "URL1", "gone"), "gone");
    EXPECT_EQ(profile.GetProfileString("Links\\Custom", "Link0", "gone"), "gone");
    EXPECT_EQ(profile.GetProfileString("Command", "GetStationURL6"),
              "http://weather.example.net/s?");
    EXPECT_EQ(profile.GetProfileString("Design", "ForecastURL"), "http://127.0.0.1:9000/f?");
    EXPECT_EQ(profile.GetProfileStringDecoded("Setup", "ZIPCode", ""), "10001");
    EXPECT_EQ(profile.GetProfileStringDecoded("Options", "ProxyAddress", ""), "http://127.0.0.1");
}

} // namespace
