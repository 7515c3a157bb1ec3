// Numbers in replies, settings and files are read and written the C way, whatever the user's
// locale says.
#include "settings/Numbers.h"
#include "server/model/UnitText.h"
#include "settings/MainWindowSettings.h"
#include "tests/support/CommaLocale.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

namespace {

class CommaLocaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!locale.available())
            GTEST_SKIP() << testing_support::CommaLocale::kName
                         << " is not installed and could not be built with localedef";
    }
    testing_support::CommaLocale locale;
};

TEST_F(CommaLocaleTest, LeadingNumbersAreReadTheCWay) {
    const struct {
        const char* text;
        std::optional<double> value;
        size_t used;
    } cases[] = {{"45.7", 45.7, 4},
                 {" +7", 7, 3},
                 {"-3.5e2x", -350, 6},
                 {".5", 0.5, 2},
                 {"1,5", 1, 1},
                 {"1.234,5", 1.234, 5},
                 {"0x1A", 0, 1},
                 {"inf", std::nullopt, 0},
                 {"nan", std::nullopt, 0},
                 {"-", std::nullopt, 0},
                 {"", std::nullopt, 0},
                 {"1e999", std::nullopt, 0}};
    for (const auto& c : cases) {
        size_t used = 0;
        EXPECT_EQ(settings::LeadingDecimal(c.text, &used), c.value) << c.text;
        if (c.value) {
            EXPECT_EQ(used, c.used) << c.text;
        }
    }
    EXPECT_EQ(settings::IntegerOrZero(" -17 apples"), -17);
    EXPECT_EQ(settings::IntegerOrZero("1.234"), 1); // no grouping of thousands
    EXPECT_EQ(settings::IntegerOrZero("99999999999999999999"), LLONG_MAX);
    EXPECT_EQ(settings::IntOrZero("-99999999999"), INT_MIN);
    EXPECT_EQ(settings::IntOrZero("x"), 0);
}

TEST_F(CommaLocaleTest, OlderVersionIsSeenAsOlder) {
    for (auto [stored, older] : {std::pair{"6.05", true},
                                 {"5.1", true},
                                 {"6.07", false},
                                 {"6.1", false},
                                 {"0", false},
                                 {"7.0", false}})
        EXPECT_EQ(settings::IsOlderVersion(stored), older) << stored;
}

TEST_F(CommaLocaleTest, BuiltInServiceWritesPoints) {
    // The reference service runs inside the program, under the user's locale.
    EXPECT_EQ(vederiv::temperatureText(7.61, vederiv::Units::Metric), "7.6");
    EXPECT_EQ(vederiv::temperatureText(-0.01, vederiv::Units::Metric), "0.0");
    EXPECT_EQ(vederiv::temperatureText(7.61, vederiv::Units::Imperial), "45.7");
}

TEST(WholeNumbersTest, RoundHalfAwayFromZeroAndCutTowardZero) {
    const struct {
        double value;
        int rounded, cut;
    } cases[] = {{72.5, 73, 72},   {-72.5, -73, -72},         {-0.4, 0, 0},
                 {99.5, 100, 99},  {1e300, 1000000, 1000000}, {-1e300, -1000000, -1000000},
                 {247.9, 248, 247}};
    for (const auto& c : cases) {
        EXPECT_EQ(settings::RoundedWhole(c.value), c.rounded) << c.value;
        EXPECT_EQ(settings::TruncatedWhole(c.value), c.cut) << c.value;
    }
}

} // namespace
