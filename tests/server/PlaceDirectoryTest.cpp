// Places from the installed tables (or the built-in cities where they are missing): a directory
// that lets the tables go after each new place answers as one that keeps them.
#include "server/model/PlaceDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace vederiv {
namespace {

const std::filesystem::path kInstalledTables = "/usr/share/weather-util";

// The installed place tables copied into a folder of the test's own, which it may take away;
// empty when the machine has none.
std::filesystem::path CopyOfThePlaceTables() {
    namespace fs = std::filesystem;
    if (!fs::exists(kInstalledTables / "zctas.gz"))
        return {};
    const fs::path folder = fs::temp_directory_path() / ("places-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    for (const char* name : {"zctas.gz", "stations.gz", "zones.gz"})
        fs::copy_file(kInstalledTables / name, folder / name, fs::copy_options::overwrite_existing);
    return folder;
}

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

// A place prepared ahead (the service's first requests name it) is answered, with the station
// given, without one and with the one the tables give, though the tables are gone by then.
TEST(PlaceDirectory, APreparedPlaceIsAnsweredWithoutReadingTheTablesAgain) {
    namespace fs = std::filesystem;
    const fs::path folder = CopyOfThePlaceTables();
    if (folder.empty())
        GTEST_SKIP() << "no place tables on this machine";
    PlaceDirectory keeping(kInstalledTables.string()), releasing(folder.string(), false);
    releasing.prepare("05401", "");
    fs::remove_all(folder);

    const Place kept = keeping.resolve("05401", "");
    // Burlington is none of the built-in cities: only the tables know its station.
    ASSERT_NE(PlaceDirectory("/nonexistent").resolve("05401", "").stationId, kept.stationId);
    for (const std::string& station : {std::string(), kept.stationId}) {
        const Place released = releasing.resolve("05401", station);
        const Place expected = keeping.resolve("05401", station);
        EXPECT_EQ(released.stationId, expected.stationId) << station;
        EXPECT_EQ(released.stationDescription, expected.stationDescription) << station;
        EXPECT_EQ(released.zoneDescription, expected.zoneDescription) << station;
    }
}

// A place a request resolved before its preparation came is not read again: the preparation
// (asked once the program's window is up) finds it and leaves it as it was.
TEST(PlaceDirectory, APlaceResolvedBeforeItsPreparationIsNotReadAgain) {
    namespace fs = std::filesystem;
    const fs::path folder = CopyOfThePlaceTables();
    if (folder.empty())
        GTEST_SKIP() << "no place tables on this machine";
    PlaceDirectory releasing(folder.string(), false);
    const Place first = releasing.resolve("05401", "");
    fs::remove_all(folder); // read again, only the built-in cities would answer
    releasing.prepare("05401", "");
    ASSERT_NE(PlaceDirectory("/nonexistent").resolve("05401", "").stationId, first.stationId);
    EXPECT_EQ(releasing.resolve("05401", "").stationId, first.stationId);
}

} // namespace
} // namespace vederiv
