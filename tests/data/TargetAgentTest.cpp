// The target agent rewriting addresses: stored and recalled markers, placeholders, and the
// computed values.
#include "data/TargetAgent.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/StoreFixture.h"
#include "tests/support/TaskEnvironment.h"

#include <gtest/gtest.h>

namespace {

class TargetAgentTest : public testing_support::StoreFixture {
protected:
    std::string rewrite(std::string address) {
        agent.SubstituteKeywords(address);
        return address;
    }

    data::CTargetAgent agent{profile, env.clock};
};

TEST_F(TargetAgentTest, StoredMarkersAreRecalledInLaterAddresses) {
    std::string first = "http://h/p?_KWS_color=blue_KWE_&a=1";
    EXPECT_TRUE(agent.SubstituteKeywords(first));
    EXPECT_EQ(first, "http://h/p?&a=1");
    EXPECT_EQ(profile.GetProfileStringDecoded("Web", "color"), "blue");

    const std::pair<const char*, const char*> cases[] = {
        {"http://h/?c=_KRS_color_KRE_", "http://h/?c=blue"},
        {"http://h/?_KWS_size%3Dbig_KWE_s=_KRS_size_KRE_", "http://h/?s=big"}, // encoded sign
        {"http://h/?c=_KRS_unknown_KRE_", "http://h/?c="},
        {"http://h/?_KWS_novalue_KWE_", "http://h/?novalue"}, // no sign: only the words go
        {"http://h/?_KWS_open=1", "http://h/?open=1"},        // no end: only the words go
        {"http://h/?_KRS__KRE_x", "http://h/?x"},             // empty name: nothing recalled
        {"http://h/plain", "http://h/plain"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(rewrite(in), out) << in;
    EXPECT_EQ(profile.GetProfileStringDecoded("Web", "novalue"), "");
}

TEST_F(TargetAgentTest, PlaceholdersTakeComputedAndStoredValues) {
    data::RequestContext request;
    request.clientNumber = "12345";
    request.stationId = "KNYC";
    agent.SetRequestContext(request);
    data::Observation observation;
    observation.setTextAt(2, "72.5F");
    observation.setTextAt(10, "40%");
    observation.setTextAt(12, "60");
    agent.observation = &observation;
    data::ForecastValues forecast;
    forecast.periods[1].condition = 27;
    forecast.periods[2].high = "81";
    forecast.extraText2 = "7:45 PM";
    agent.forecast = &forecast;
    data::WarningList warnings;
    warnings.count = 2;
    warnings.ids = {901, 902};
    warnings.types = {14, 3};
    agent.warnings = &warnings;
    profile.WriteProfileStringEncoded("Reg", "A1", "regvalue");
    profile.WriteProfileStringEncoded("Reg", "Only", "fromreg");
    profile.WriteProfileStringEncoded("Web", "Only", "fromweb");
    profile.WriteProfileStringEncoded("Web", "WebOnly", "fromweb");
    const int64_t now = env.clock.wallSeconds();
    profile.WriteProfileStringEncoded("Reg", "UA1", std::to_string(now - 3 * 86400 - 5));
    profile.WriteProfileStringEncoded("Reg", "A2", std::to_string(now - 5 * 3600));
    profile.WriteProfileStringEncoded("Reg", "SP4", std::to_string(now + 100)); // future
    profile.WriteProfileStringEncoded("Reg", "SP5", "garbage");

    const std::pair<const char*, std::string> cases[] = {
        {"$$ZIPCODE$$", "-1"}, // no ZIP code known
        {"$$REGID$$/$$N$$", "12345/12345"},
        {"$$WS$$", "KNYC"},
        {"$$TEMP$$", "72.5F"},
        {"$$WO1$$", "72.50"},
        {"$$WO4$$", "40.00"},
        {"$$HITEMP$$", "60"},
        {"$$COND2$$ $$FC2$$", "27 27"},
        {"$$FC9$$", "81"},
        {"$$SUNSET$$", "7%3A45%20PM"}, // values enter the address escaped
        {"$$WO3$$", "14"},
        {"$$ALERTID$$", "901%7C902"},
        {"$$A1$$", "regvalue"},
        {"$$Only$$", "fromreg"}, // not in the map: "Reg" first
        {"$$WebOnly$$", "fromweb"},
        {"$$Nothing$$x", "x"},
        {"$$UA1$$", "3"},
        {"$$A2$$", "5"},
        {"$$SP4$$ $$SP5$$ $$SP6$$", "-1 -1 -1"},
        {"$$V$$", "6.07"},
        {"$$FC11$$|$$WO9$$", "|"},
        {"$$CTIME$$", std::to_string(now)},
        {"a$$b", "ab"}, // a lone "$$" is dropped
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(rewrite(in), out) << in;

    warnings.count = 0;
    EXPECT_EQ(agent.KeywordValue("$$ALERTID$$"), "0");
    request.zipCode = "10001";
    agent.SetRequestContext(request);
    EXPECT_EQ(agent.KeywordValue("$$Z3$$"), "10001");
}

TEST_F(TargetAgentTest, ReadingsKeepTheirDecimalPointInAUsersLocale) {
    data::Observation observation;
    observation.setTextAt(9, "29.92 in");
    agent.observation = &observation;
    testing_support::CommaLocale comma;
    if (!comma.available())
        GTEST_SKIP() << "no locale with a decimal comma";
    EXPECT_EQ(rewrite("p=$$WO6$$"), "p=29.92");
}

TEST_F(TargetAgentTest, MalformedTextEndsWithinTheRoundLimit) {
    // Every round makes two markers or placeholders out of each it replaces: the rounds stop,
    // and the text stays address-sized instead of doubling a hundred times.
    profile.WriteProfileStringEncoded("Web", "loop", "_KRS_loop_KRE__KRS_loop_KRE_");
    std::string recall = "_KRS_loop_KRE_";
    EXPECT_TRUE(agent.ProcessKeywordMarkers(recall));
    EXPECT_EQ(recall.find("_KRS_"), std::string::npos);
    EXPECT_LT(recall.size(), 100000u);

    profile.WriteProfileStringEncoded("Reg", "self", "$$self$$$$self$$");
    std::string placeholder = "$$self$$";
    EXPECT_TRUE(agent.ReplaceKeywordPlaceholders(placeholder));
    EXPECT_EQ(placeholder.find("$$"), std::string::npos);
    EXPECT_LT(placeholder.size(), 100000u);

    std::string open = std::string(300, '_') + "_KWS_a_KWS_b_KWS_";
    agent.ProcessKeywordMarkers(open);
    EXPECT_EQ(open.find("_KWS_"), std::string::npos);
}

TEST(MoonPhaseTest, NewWaxingAndWaningMoon) {
    const int64_t newMoon = 811961700; // 1995-09-24 16:55 UTC
    EXPECT_EQ(data::MoonPhase(newMoon), 0);
    EXPECT_EQ(data::MoonPhase(newMoon + 7 * 86400), -45); // waxing: negative
    EXPECT_EQ(data::MoonPhase(newMoon + 22 * 86400), 51); // waning
}

// What pages store is bounded, and so is every address the agent builds: an address that
// would outgrow the limit is refused (emptied) instead of built.
TEST_F(TargetAgentTest, StoredValuesAndAddressesHaveLimits) {
    const std::string fits(data::CTargetAgent::kMaxStoredValue, 'v');
    const std::pair<std::string, std::string> stores[] = {
        {"fits", fits},
        {"toolong", fits + "v"},
        {"escaped", "a%20b%3Bc"}, // stored as read: "a b;c"
        {"bad/name", "x"},
        {"Reg/A1", "x"},
        {std::string(data::CTargetAgent::kMaxStoredName + 1, 'n'), "x"},
    };
    for (const auto& [name, value] : stores)
        rewrite("http://h/?_KWS_" + name + "=" + value + "_KWE_");
    EXPECT_EQ(profile.GetProfileStringDecoded("Web", "fits"), fits);
    EXPECT_EQ(profile.GetProfileStringDecoded("Web", "toolong"), "");
    EXPECT_EQ(profile.GetProfileStringDecoded("Web", "escaped"), "a b;c");
    EXPECT_EQ(rewrite("http://h/?e=_KRS_escaped_KRE_"), "http://h/?e=a%20b%3Bc");
    EXPECT_EQ(profile.GetProfileStringDecoded("Web", "bad/name"), "");

    // A large value from before, repeated: refused without being built.
    profile.WriteProfileStringEncoded("Web", "B", std::string(200 * 1024, 'B'));
    std::string repeated = "http://h/?";
    for (int i = 0; i < 1000; ++i)
        repeated += "$$B$$";
    EXPECT_TRUE(agent.SubstituteKeywords(repeated));
    EXPECT_EQ(repeated, "");
    std::string recalled = "http://h/?_KRS_B_KRE_";
    EXPECT_TRUE(agent.SubstituteKeywords(recalled));
    EXPECT_EQ(recalled, "");
    std::string huge = "http://h/?" + std::string(data::CTargetAgent::kMaxAddress, 'x');
    EXPECT_TRUE(agent.SubstituteKeywords(huge));
    EXPECT_EQ(huge, "");
    // Up to the limit an address is built.
    profile.WriteProfileStringEncoded("Web", "B", "bb");
    EXPECT_EQ(rewrite("http://h/?$$B$$$$B$$"), "http://h/?bbbb");
}

} // namespace
