// Loading the proxy settings from the settings store.
#include "data/ProxySettings.h"
#include "settings/Profile.h"
#include "tests/support/StoreFixture.h"

#include <gtest/gtest.h>

namespace {

// A text of `length` characters that does not pass for the encoded form.
std::string Text(const std::string& start, size_t length) {
    // Each step appends the last digit of the current length. For example, Text("user-", 8)
    // appends 5, 6 and 7 to give "user-567", a plain text that is read back unchanged apart from
    // the cut.
    std::string text = start;
    while (text.size() < length)
        text += std::to_string(text.size() % 10);
    return text.substr(0, length);
}

class ProxySettingsTest : public testing_support::StoreFixture {
protected:
    // The settings are process-wide, so they are reset to keep one test's values from reaching the
    // next.
    void TearDown() override { data::SetProxySettings({}); }
};

TEST_F(ProxySettingsTest, MissingKeysGiveNoProxyOnPort80) {
    // Leftover values are set first, to show that loading replaces every field and not only the
    // keys that are present.
    data::SetProxySettings({1, "left.over", 3128, "u", "p"});
    data::LoadProxySettings(profile);

    const data::ProxySettings s = data::CurrentProxySettings();
    EXPECT_EQ(s.proxyEnabled, 0);
    EXPECT_EQ(s.proxyAddress, "");
    EXPECT_EQ(s.proxyPort, 80);
    EXPECT_EQ(s.proxyUserName, "");
    EXPECT_EQ(s.proxyPassword, "");
}

TEST_F(ProxySettingsTest, TextsAreCutAtTheirLimits) {
    profile.WriteProfileInt("Options", "CheckProxy", 1);
    profile.WriteProfileInt("Options", "ProxyPort", 0);
    // The lengths run past the limits: the address goes from 450 to 400, and the user name and
    // password from 130 to 120. ProxyPort 0 is kept as is, not replaced by 80.
    profile.WriteProfileString("Options", "ProxyAddress", Text("proxy.example.net/", 450));
    profile.WriteProfileString("Options", "ProxyUserName", Text("user-", 130));
    profile.WriteProfileString("Options", "ProxyPassword", Text("pass-", 130));
    data::LoadProxySettings(profile);

    const data::ProxySettings s = data::CurrentProxySettings();
    EXPECT_EQ(s.proxyEnabled, 1);
    EXPECT_EQ(s.proxyPort, 0);
    EXPECT_EQ(s.proxyAddress, Text("proxy.example.net/", 400));
    EXPECT_EQ(s.proxyUserName, Text("user-", 120));
    EXPECT_EQ(s.proxyPassword, Text("pass-", 120));
}

// The preferences store these three texts in the encoded form.
TEST_F(ProxySettingsTest, EncodedTextsAreReadDecoded) {
    profile.WriteProfileStringEncoded("Options", "ProxyAddress", "proxy.example.net");
    profile.WriteProfileStringEncoded("Options", "ProxyUserName", "weather");
    profile.WriteProfileStringEncoded("Options", "ProxyPassword", "p:a%s@w");
    // This confirms that the stored form differs from the plain text, so a matching result proves
    // that decoding happened.
    ASSERT_NE(profile.GetProfileString("Options", "ProxyPassword"), "p:a%s@w");
    data::LoadProxySettings(profile);

    const data::ProxySettings s = data::CurrentProxySettings();
    EXPECT_EQ(s.proxyAddress, "proxy.example.net");
    EXPECT_EQ(s.proxyUserName, "weather");
    EXPECT_EQ(s.proxyPassword, "p:a%s@w");
}

} // namespace
