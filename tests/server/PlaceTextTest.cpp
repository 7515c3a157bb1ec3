#include "server/model/PlaceText.h"

#include <gtest/gtest.h>

namespace vederiv {
namespace {

TEST(PlaceText, ShortensPlacesToAField) {
    struct Case {
        const char* description;
        const char* expected;
    };
    const Case cases[] = {
        {"Suffolk County, MA, US", "Suffolk County, MA"},
        {"New York (Manhattan), New York County, NY, US", "New York (Manhattan), NY"},
        {"New York City Central Park, NY, United States", "New York City Central Park, NY"},
        {"Phoenix, Phoenix Sky Harbor International Airport, AZ, United States", "Phoenix, AZ"},
        {"Very Long Name (With A Long Parenthesis), Some County, TX, US", "Very Long Name, TX"},
        {"North Douglas County Below 6000 Feet/Denver/West Adams, Douglas County, CO, US",
         "North Douglas County Below, CO"},
        {"Somewhere Without A State At All But Very Long Indeed", "Somewhere Without A State At"},
        {"unknown station in Solomon Islands", "unknown station in Solomon"},
        {"", ""},
    };
    for (const auto& c : cases) {
        std::string shortened = shortenPlace(c.description, 30);
        EXPECT_EQ(shortened, c.expected) << c.description;
        EXPECT_LE(shortened.size(), 30u);
    }
}

TEST(PlaceText, StationNameLeavesOutStateAndCountry) {
    EXPECT_EQ(stationName("New York City Central Park, NY, United States", 30),
              "New York City Central Park");
    EXPECT_EQ(
        stationName("Phoenix, Phoenix Sky Harbor International Airport, AZ, United States", 30),
        "Phoenix, Phoenix Sky Harbor");
    EXPECT_EQ(stationName("Abcdefghijklmnopqrstuvwxyzabcdefgh, AK, United States", 30),
              "Abcdefghijklmnopqrstuvwxyzabcd");
}

TEST(PlaceText, FieldsNeverSplitACharacterNorCarryASeparator) {
    // "Mayagüez": the "ü" takes bytes 5 and 6.
    EXPECT_EQ(fitField("Mayagüez", 6), "Mayag");
    EXPECT_EQ(fitField("Mayagüez", 7), "Mayagü");
    EXPECT_EQ(fitField("a|b", 30), "a/b");
    EXPECT_EQ(shortenPlace("Mayagüez Sur Por La Carretera Larga, PR, US", 30).size() <= 30, true);
}

} // namespace
} // namespace vederiv
