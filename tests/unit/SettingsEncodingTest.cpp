#include "settings/SettingsEncoding.h"

#include <gtest/gtest.h>

namespace {

using settings::DecodeSettingValue;
using settings::EncodeSettingValue;

TEST(SettingsEncoding, AbcInFirstTenMinutesAndSeconds) {
    for (int minute = 0; minute <= 9; ++minute) {
        for (int second = 0; second <= 9; ++second) {
            std::string encoded;
            ASSERT_TRUE(EncodeSettingValue("abc", encoded, minute, second));
            EXPECT_EQ(encoded, "d23ecd2") << minute << ":" << second;
            std::string decoded;
            ASSERT_TRUE(DecodeSettingValue(decoded, encoded));
            EXPECT_EQ(decoded, "abc");
        }
    }
}

TEST(SettingsEncoding, LengthLimits) {
    std::string out;
    EXPECT_FALSE(EncodeSettingValue("", out, 0, 0));
    ASSERT_TRUE(EncodeSettingValue("x", out, 0, 0));
    EXPECT_EQ(out.size(), 5u);
    EXPECT_TRUE(EncodeSettingValue(std::string(4095, 'a'), out, 0, 0));
    EXPECT_EQ(out.size(), 4099u);
    EXPECT_FALSE(EncodeSettingValue(std::string(4096, 'a'), out, 0, 0));
}

TEST(SettingsEncoding, PlainTextIsNotMistakenForEncoded) {
    std::string out;
    for (const char* plain : {"12345", "KNYC", "http://example.invalid/", "ab"})
        EXPECT_FALSE(DecodeSettingValue(out, plain)) << plain;
}

// Every minute and second, odd and even lengths, blanks, controls and UTF-8 bytes.
TEST(SettingsEncoding, RoundTripsEverything) {
    const std::string samples[] = {"a",
                                   "ab",
                                   "abc",
                                   "10001",
                                   "  spaced  out ",
                                   "Orvex Headquarters",
                                   "~}|{zyxwvutsrqponmlkjihgfedcba`_^]\\["
                                   "ZYXWVUTSRQPONMLKJIHGFEDCBA@?>=<;:9876543210/.-,+*)('&%$#\"! ",
                                   "tab\there\x01\x7f",
                                   "Zürich °F",
                                   std::string("\xff\x80\xc3\xa9", 4)};
    for (int minute = 0; minute < 60; ++minute) {
        for (int second = 0; second < 60; ++second) {
            for (const auto& text : samples) {
                std::string encoded;
                ASSERT_TRUE(EncodeSettingValue(text, encoded, minute, second));
                ASSERT_EQ(encoded.size(), text.size() + 4);
                std::string decoded;
                ASSERT_TRUE(DecodeSettingValue(decoded, encoded)) << text;
                ASSERT_EQ(decoded, text) << minute << ":" << second;
            }
        }
    }
}

} // namespace
