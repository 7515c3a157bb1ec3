// Places from the installed tables (or the built-in cities where they are missing): a directory
// that lets the tables go after each new place answers as one that keeps them.
#include "server/model/PlaceDirectory.h"

#include <gtest/gtest.h>

namespace vederiv {
namespace {

TEST(PlaceDirectory, ReleasingTheTablesAnswersAsKeepingThem) {
    const std::string folder = "/usr/share/weather-util"; // the built-in cities without it
    PlaceDirectory keeping(folder), releasing(folder, false);
    const std::pair<const char*, const char*> asked[] = {
        {"10001", ""}, {"60601", ""}, {"10001", "KNYC"}, {"", "kmdw"},
        {"99999", ""}, {"", ""},      {"10001", ""}, // again, from what was remembered
    };
    for (const auto& [zip, station] : asked) {
        const Place kept = keeping.resolve(zip, station);
        const Place released = releasing.resolve(zip, station);
        EXPECT_EQ(released.zip, kept.zip) << zip << "/" << station;
        EXPECT_EQ(released.stationId, kept.stationId) << zip << "/" << station;
        EXPECT_EQ(released.stationDescription, kept.stationDescription) << zip << "/" << station;
        EXPECT_EQ(released.zoneDescription, kept.zoneDescription) << zip << "/" << station;
        EXPECT_EQ(released.position.latitude, kept.position.latitude) << zip << "/" << station;
        EXPECT_EQ(released.position.longitude, kept.position.longitude) << zip << "/" << station;
    }
    EXPECT_FALSE(keeping.resolve("10001", "").stationId.empty());
}

} // namespace
} // namespace vederiv
