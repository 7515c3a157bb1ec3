/*
 * Tests NextToken, which splits a writable text on a separator in place: each call returns the
 * next field and advances a cursor, and a null return ends a walk. The table cases walk whole
 * replies with '|' and a length limit. The single tests check that an over-limit field leaves both
 * cursor and text as they were, that separators become NUL, that the cursor turns null after the
 * last field, and that null cursors and a NUL separator give null or stop at the text's end.
 */
#include "data/NextToken.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using data::NextToken;

// Walks a whole text with one limit; nullopt marks a null result, after which the walk stops.
std::vector<std::optional<std::string>> Walk(std::string text, int maxLength, char separator) {
    std::vector<std::optional<std::string>> tokens;
    // text is a by-value copy, so NextToken may write NULs into this buffer without touching the
    // caller's string.
    char* cursor = text.data();
    for (;;) {
        char* token = NextToken(&cursor, maxLength, separator);
        // Copying each token into a string right away lets the whole walk be compared with the
        // expected list in one step.
        tokens.push_back(token ? std::optional<std::string>(token) : std::nullopt);
        if (!token)
            return tokens;
    }
}

struct WalkCase {
    const char* name;
    std::string text;
    int maxLength;
    std::vector<std::optional<std::string>> tokens;
};

class NextTokenWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(NextTokenWalk, YieldsFieldsInTurnThenNull) {
    const WalkCase& c = GetParam();
    EXPECT_EQ(Walk(c.text, c.maxLength, '|'), c.tokens);
}

// In FieldOverLimitStopsTheWalk, limit 2 admits "a", then "bcd" has 3 characters, so the call
// returns null and "e" is never reached. LastFieldHasNoLimit shows that the final field is exempt
// from the limit.
INSTANTIATE_TEST_SUITE_P(
    Replies, NextTokenWalk,
    ::testing::Values(
        WalkCase{"EmptyFieldInTheMiddle", "44|a||b", 10, {"44", "a", "", "b", std::nullopt}},
        WalkCase{"TrailingSeparatorEndsWithoutEmptyField", "44|a|", 10, {"44", "a", std::nullopt}},
        WalkCase{"LeadingSeparatorGivesEmptyField", "|x", 10, {"", "x", std::nullopt}},
        WalkCase{"EmptyText", "", 10, {std::nullopt}},
        WalkCase{"FieldOfExactlyMaxLength", "ab|c", 2, {"ab", "c", std::nullopt}},
        WalkCase{"LastFieldHasNoLimit",
                 "a|longer than the limit",
                 2,
                 {"a", "longer than the limit", std::nullopt}},
        WalkCase{"FieldOverLimitStopsTheWalk", "a|bcd|e", 2, {"a", std::nullopt}}),
    [](const auto& info) { return info.param.name; });

TEST(NextToken, FieldOverLimitLeavesCursorAtItsStart) {
    std::string text = "abc|d";
    char* cursor = text.data();
    EXPECT_EQ(NextToken(&cursor, 2, '|'), nullptr);
    // The failed call leaves the cursor where it was, so the caller can retry the same field with
    // a larger limit.
    EXPECT_EQ(cursor, text.data());
    EXPECT_EQ(text, "abc|d"); // nothing cut
    // A larger limit then reads the same field.
    EXPECT_STREQ(NextToken(&cursor, 3, '|'), "abc");
    EXPECT_STREQ(cursor, "d");
}

TEST(NextToken, CutsTheTextInPlaceAndEndsWithNullCursor) {
    std::string text = "44|a";
    char* cursor = text.data();
    char* first = NextToken(&cursor, 5, '|');
    EXPECT_EQ(first, text.data());
    // The separator at index 2 is overwritten with NUL, so first reads as "44".
    EXPECT_EQ(text[2], '\0');
    char* last = NextToken(&cursor, 5, '|');
    EXPECT_EQ(last, text.data() + 3);
    // A null cursor after the last field is what makes the next call return null.
    EXPECT_EQ(cursor, nullptr);
    EXPECT_EQ(NextToken(&cursor, 5, '|'), nullptr);
}

TEST(NextToken, NullCursorsGiveNull) {
    EXPECT_EQ(NextToken(nullptr, 5, '|'), nullptr);
    char* cursor = nullptr;
    EXPECT_EQ(NextToken(&cursor, 5, '|'), nullptr);
}

TEST(NextToken, NulSeparatorNeverStepsPastTheText) {
    std::string text = "abc";
    char* cursor = text.data();
    EXPECT_STREQ(NextToken(&cursor, 10, '\0'), "abc");
    EXPECT_EQ(cursor, nullptr);
}

} // namespace
