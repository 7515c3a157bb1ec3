#include "tools/RegTool.h"
#include "platform/Registry.h"
#include "tests/support/TaskEnvironment.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

class RegToolTest : public ::testing::Test {
protected:
    // Exit status; what it printed is in `out` and `err`.
    int run(const std::vector<std::string>& args) {
        out.str("");
        err.str("");
        return tools::RunRegTool(registry, args, out, err);
    }
    testing_support::IsolatedDesktop desktop;
    platform::Registry registry{platform::Registry::defaultLocations()};
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(RegToolTest, SetQueryAndDeleteEachType) {
    const std::string key = "HKCU\\Software\\Orvex\\Vederiv\\Setup";
    EXPECT_EQ(run({"set", key, "UNIT", "1", "--dword"}), 0);
    EXPECT_EQ(run({"set", key, "Raw", "0100ff00", "--binary"}), 0);
    EXPECT_EQ(run({"set", key, "ZIPCode", "10001", "--encoded"}), 0);
    EXPECT_EQ(run({"set", key, "x", "-5", "--dword"}), 0);
    EXPECT_EQ(run({"query", key}), 0);
    const std::string listing = out.str();
    EXPECT_NE(listing.find("UNIT\tREG_DWORD\t1\n"), std::string::npos);
    EXPECT_NE(listing.find("Raw\tREG_BINARY\t0100FF00\n"), std::string::npos);
    EXPECT_NE(listing.find("x\tREG_DWORD\t4294967291\n"), std::string::npos);
    EXPECT_EQ(listing.find("ZIPCode\tREG_SZ\t10001\n"), std::string::npos); // shown encoded
    EXPECT_EQ(run({"query", "hkcu\\software\\orvex\\vederiv\\setup", "zipcode", "--decoded"}), 0);
    EXPECT_EQ(out.str(), "zipcode\tREG_SZ\t10001\n");
    EXPECT_EQ(run({"delete", key, "UNIT"}), 0);
    EXPECT_EQ(run({"query", key, "UNIT"}), 1);
    EXPECT_EQ(run({"delete", key}), 0);
    EXPECT_EQ(run({"query", key}), 1);
    EXPECT_EQ(run({"delete", key}), 1);
}

// --decoded shows a value as the program reads it: an encoded key decoded, a plain key as it is
// stored even when its text would decode.
TEST_F(RegToolTest, DecodedFollowsTheKeyTables) {
    const std::string options = "HKCU\\Software\\Orvex\\Vederiv\\Options";
    ASSERT_EQ(run({"set", options, "ProxyAddress", "proxy.example", "--encoded"}), 0);
    ASSERT_EQ(run({"set", options, "WeatherSource", "nws", "--encoded"}), 0);
    ASSERT_EQ(run({"query", options, "WeatherSource"}), 0);
    const std::string stored = out.str();
    ASSERT_EQ(stored.find("\tnws\n"), std::string::npos);

    EXPECT_EQ(run({"query", options, "ProxyAddress", "--decoded"}), 0);
    EXPECT_EQ(out.str(), "ProxyAddress\tREG_SZ\tproxy.example\n");
    EXPECT_EQ(run({"query", options, "WeatherSource", "--decoded"}), 0);
    EXPECT_EQ(out.str(), stored);
    EXPECT_EQ(run({"query", options, "--decoded"}), 0);
    EXPECT_NE(out.str().find("ProxyAddress\tREG_SZ\tproxy.example\n"), std::string::npos);
    EXPECT_NE(out.str().find(stored), std::string::npos);
}

// The numbered and named families of keys are shown in their own form too: a plain forecast
// period stays as stored, an encoded recent place or page value is decoded.
TEST_F(RegToolTest, DecodedFollowsTheKeyFamilies) {
    const std::string root = "HKCU\\Software\\Orvex\\Vederiv\\";
    const struct {
        const char* section;
        const char* name;
        bool decoded;
    } cases[] = {
        {"Forecast", "Title2", false},   {"Forecast", "CondText1_0", false},
        {"WeatherData", "Data7", false}, {"MyLocations", "zip0", true},
        {"Local", "Max2", true},         {"Web", "anything", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.name);
        ASSERT_EQ(run({"set", root + c.section, c.name, "Sunny", "--encoded"}), 0);
        ASSERT_EQ(run({"query", root + c.section, c.name}), 0);
        const std::string stored = out.str();
        ASSERT_EQ(stored.find("\tSunny\n"), std::string::npos);
        EXPECT_EQ(run({"query", root + c.section, c.name, "--decoded"}), 0);
        EXPECT_EQ(out.str(), c.decoded ? std::string(c.name) + "\tREG_SZ\tSunny\n" : stored);
    }
}

TEST_F(RegToolTest, RejectsBadInput) {
    const std::string key = "HKLM\\Software\\Orvex\\Vederiv\\Reg";
    EXPECT_EQ(run({"set", key, "v", "12x", "--dword"}), 2);
    EXPECT_EQ(run({"set", key, "v", "4294967296", "--dword"}), 2);
    EXPECT_EQ(run({"set", key, "v", "abc", "--binary"}), 2);
    EXPECT_EQ(run({"query", "HKXX\\Software"}), 2);
    EXPECT_EQ(run({"frobnicate", key}), 2);
    EXPECT_EQ(run({}), 2);
    EXPECT_FALSE(err.str().empty());
}

} // namespace
