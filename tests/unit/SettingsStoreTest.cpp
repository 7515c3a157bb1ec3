#include "platform/Paths.h"
#include "platform/Registry.h"
#include "settings/Profile.h"
#include "settings/RegistryHelpers.h"
#include "settings/SettingsEncoding.h"
#include "tests/support/TaskEnvironment.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {

using platform::Hive;
using platform::RegType;
using platform::RegValue;
using testing_support::IsolatedDesktop;

class SettingsStoreTest : public ::testing::Test {
protected:
    IsolatedDesktop desktop;
    platform::ManualClock clock{1780315200};
    platform::Registry registry{platform::Registry::defaultLocations()};
    settings::Profile profile{registry, clock};
};

TEST_F(SettingsStoreTest, SectionsAndKeysIgnoreLetterCase) {
    ASSERT_TRUE(profile.WriteProfileString("OPtions", "Version", "7.0"));
    EXPECT_EQ(profile.GetProfileString("Options", "version", ""), "7.0");
    ASSERT_TRUE(profile.WriteProfileInt("options", "VERSION", 5)); // same value, new type
    EXPECT_EQ(profile.GetProfileInt("Options", "Version", 0), 5);
    EXPECT_EQ(registry.listValues(Hive::CurrentUser, "software\\orvex\\vederiv\\OPTIONS").size(),
              1u);
    EXPECT_EQ(registry.listSubkeys(Hive::CurrentUser, "Software\\Orvex\\Vederiv"),
              std::vector<std::string>{"OPtions"});
}

TEST_F(SettingsStoreTest, ValuesKeepTheirTypes) {
    const std::string key = "Software\\Orvex\\Vederiv\\Test";
    ASSERT_TRUE(registry.setValue(Hive::CurrentUser, key, "d", RegValue::dword(0xFFFFFFFF)));
    ASSERT_TRUE(registry.setValue(Hive::CurrentUser, key, "b",
                                  RegValue::binary(std::string("\x01\x00\x00\x00", 4))));
    ASSERT_TRUE(registry.setValue(Hive::CurrentUser, key, "s", RegValue::sz("°F")));
    EXPECT_EQ(profile.GetProfileInt("Test", "d", 0), -1);
    EXPECT_EQ(registry.query(Hive::CurrentUser, key, "b")->type, RegType::Binary);
    EXPECT_EQ(registry.query(Hive::CurrentUser, key, "b")->asDword(), 1u);
    EXPECT_EQ(profile.GetProfileString("Test", "s"), "°F");
    // A value of another type reads as missing.
    EXPECT_EQ(profile.GetProfileInt("Test", "s", 9), 9);
    EXPECT_EQ(profile.GetProfileString("Test", "d", "none"), "none");
}

TEST_F(SettingsStoreTest, KeysAndDeletion) {
    EXPECT_FALSE(registry.keyExists(Hive::CurrentUser, "A\\B"));
    ASSERT_TRUE(registry.createKey(Hive::CurrentUser, "A\\B\\C"));
    EXPECT_TRUE(registry.keyExists(Hive::CurrentUser, "a\\b"));
    ASSERT_TRUE(registry.setValue(Hive::CurrentUser, "A\\B\\C", "v", RegValue::sz("x")));
    ASSERT_TRUE(registry.setValue(Hive::CurrentUser, "A\\B_", "v", RegValue::sz("y")));
    EXPECT_TRUE(registry.deleteKey(Hive::CurrentUser, "A\\B"));
    EXPECT_FALSE(registry.keyExists(Hive::CurrentUser, "A\\B\\C"));
    EXPECT_FALSE(registry.query(Hive::CurrentUser, "A\\B\\C", "v"));
    // A sibling whose name only starts alike stays.
    EXPECT_EQ(registry.query(Hive::CurrentUser, "A\\B_", "v")->data, "y");
    EXPECT_FALSE(registry.deleteValue(Hive::CurrentUser, "A\\B_", "missing"));
}

TEST_F(SettingsStoreTest, HiveFilesArePrivateAndSeparate) {
    ASSERT_TRUE(registry.setValue(Hive::LocalMachine, "K", "v", RegValue::sz("machine")));
    EXPECT_FALSE(registry.query(Hive::CurrentUser, "K", "v"));
    struct stat st {};
    ASSERT_EQ(stat(registry.locations().currentUserFile.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(registry.locations().localMachineFile,
              desktop.systemConfig() + "/Nimbolt/machine.db");
}

TEST_F(SettingsStoreTest, StoreThatCannotBeOpenedIsReportedWithItsPathAndReason) {
    testing_support::WriteFile(desktop.root().file("not-a-folder"), "x");
    testing_support::WriteFile(desktop.root().file("garbage.db"), std::string(4096, 'g'));
    const std::string folderInPlace = desktop.root().file("folder.db");
    ASSERT_EQ(mkdir(folderInPlace.c_str(), 0700), 0);
    const std::string readOnly = desktop.root().file("read-only.db");
    { platform::Registry made({readOnly, ""}); }
    ASSERT_EQ(chmod(readOnly.c_str(), 0400), 0);
    const std::pair<std::string, std::string> cases[] = {
        {desktop.root().file("not-a-folder") + "/user.db", "cannot make its folder"},
        {desktop.root().file("garbage.db"), "file is not a database"},
        {folderInPlace, "Is a directory"},
        {readOnly, "read-only"},
    };
    for (const auto& [path, reason] : cases) {
        try {
            platform::Registry opened({path, ""});
            ADD_FAILURE() << path << " opened";
        } catch (const platform::StoreError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(path), std::string::npos) << what;
            EXPECT_NE(what.find(reason), std::string::npos) << what;
        }
    }
    // A read-only store is still read where only reading is asked for.
    platform::Registry::Locations reading{readOnly, ""};
    reading.currentUserReadOnly = true;
    platform::Registry reader(reading);
    EXPECT_TRUE(reader.listValues(Hive::CurrentUser, "x").empty());
    EXPECT_FALSE(reader.setValue(Hive::CurrentUser, "x", "y", platform::RegValue::sz("z")));
}

TEST_F(SettingsStoreTest, AWriteBlockedByAnotherProcessIsKeptAndWrittenLater) {
    platform::Registry::Locations quick = registry.locations();
    quick.busyTimeoutMs = 100;
    platform::Registry program(quick);
    settings::Profile programProfile(program, clock);
    std::vector<settings::WriteFailure> failures;
    programProfile.setWriteFailureHandler(
        [&](const settings::WriteFailure& failure) { failures.push_back(failure); });
    {
        platform::Registry::Batch otherProcess(registry); // holds the store's write lock
        ASSERT_TRUE(otherProcess.begun());
        EXPECT_FALSE(programProfile.WriteProfileString("Setup", "ZIPCode", "90210"));
        {
            settings::Profile::Batch batch(programProfile);
            programProfile.WriteProfileInt("Options", "ObTime", 5);
        }
        ASSERT_EQ(failures.size(), 2u);
        EXPECT_EQ(failures[0].key, "Setup\\ZIPCode");
        EXPECT_TRUE(failures[0].busy);
        EXPECT_NE(failures[0].reason.find("locked"), std::string::npos) << failures[0].reason;
        EXPECT_EQ(failures[1].key, "Options\\ObTime");
        // The program goes on with the values it could not store yet.
        EXPECT_EQ(programProfile.GetProfileString("setup", "zipcode"), "90210");
        EXPECT_EQ(programProfile.GetProfileInt("Options", "ObTime", 0), 5);
        EXPECT_TRUE(programProfile.hasPending());
    }
    // A later write, once the store is free again, takes the kept ones along.
    clock.advanceMs(60000);
    EXPECT_TRUE(programProfile.WriteProfileInt("Options", "Other", 1));
    EXPECT_FALSE(programProfile.hasPending());
    EXPECT_EQ(profile.GetProfileString("Setup", "ZIPCode"), "90210");
    EXPECT_EQ(profile.GetProfileInt("Options", "ObTime", 0), 5);
}

TEST_F(SettingsStoreTest, EncodedStringsReadBackDecodedAndPlainOnesUnchanged) {
    ASSERT_TRUE(profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001"));
    EXPECT_EQ(profile.GetProfileString("Setup", "ZIPCode").size(), 9u);
    EXPECT_EQ(profile.GetProfileStringDecoded("Setup", "ZIPCode"), "10001");
    ASSERT_TRUE(profile.WriteProfileString("Setup", "Plain", "12345"));
    EXPECT_EQ(profile.GetProfileStringDecoded("Setup", "Plain"), "12345");
    // The empty text is stored plain.
    ASSERT_TRUE(profile.WriteProfileStringEncoded("Setup", "Empty", ""));
    EXPECT_EQ(profile.GetProfileString("Setup", "Empty", "default"), "");
    // Same text, another minute: stored differently, read the same.
    const std::string first = profile.GetProfileString("Setup", "ZIPCode");
    clock.advanceMs(10 * 60 * 1000);
    profile.WriteProfileStringEncoded("Setup", "ZIPCode", "10001");
    EXPECT_NE(profile.GetProfileString("Setup", "ZIPCode"), first);
    EXPECT_EQ(profile.GetProfileStringDecoded("Setup", "ZIPCode"), "10001");
}

TEST_F(SettingsStoreTest, WithEncodingOffValuesAreStoredAndReadRaw) {
    profile.WriteProfileStringEncoded("Options", "SoundName", "/home/me/alarm.wav");
    const std::string encoded = profile.GetProfileString("Options", "SoundName");
    profile.setEncodeValues(false);
    EXPECT_EQ(profile.GetProfileStringDecoded("Options", "SoundName"), encoded);
    profile.WriteProfileStringEncoded("Options", "Other", "plain now");
    EXPECT_EQ(profile.GetProfileString("Options", "Other"), "plain now");
}

struct ZipCase {
    const char* name;
    std::optional<std::string> stored; // written plain
    bool encodeStored;
    std::optional<std::string> olderEdition;
    std::string expected;
};

class ZipCodeTest : public SettingsStoreTest, public ::testing::WithParamInterface<ZipCase> {};

TEST_P(ZipCodeTest, ReadZipCode) {
    const ZipCase& c = GetParam();
    if (c.stored) {
        if (c.encodeStored)
            profile.WriteProfileStringEncoded("Setup", "ZIPCode", *c.stored);
        else
            profile.WriteProfileString("Setup", "ZIPCode", *c.stored);
    }
    if (c.olderEdition)
        registry.setValue(Hive::CurrentUser, settings::kOlderEditionSetupKey, "Zip",
                          RegValue::sz(*c.olderEdition));
    EXPECT_EQ(settings::ReadZipCode(profile), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ZipCodeTest,
    ::testing::Values(ZipCase{"plain", "12345", false, std::nullopt, "12345"},
                      ZipCase{"encoded", "10001", true, std::nullopt, "10001"},
                      ZipCase{"fourCharsFallsBack", "1234", false, "55555", "55555"},
                      ZipCase{"sixCharsFallsBack", "123456", false, "55555", "55555"},
                      ZipCase{"olderEditionCut", std::nullopt, false, "9876543", "98765"},
                      ZipCase{"nothingAnywhere", "1234", false, std::nullopt, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsStoreTest, ClientNumberSwitchesBetweenPlainAndEncoded) {
    profile.WriteProfileString("Reg", "WXID", "123456789012345678");
    EXPECT_EQ(settings::ReadClientNumber(profile, false), "1234567890123456"); // 16 at most
    EXPECT_EQ(profile.GetProfileInt("Reg", "Dec", 1), 1); // digits read fine through decoding

    // '9' is shifted past the digits, so the stored form is not all digits.
    profile.WriteProfileStringEncoded("Reg", "WXID", "9797");
    profile.WriteProfileInt("Reg", "Dec", 0); // says plain, but the store holds the encoded form
    EXPECT_EQ(settings::ReadClientNumber(profile, false), "9797");
    EXPECT_EQ(profile.GetProfileInt("Reg", "Dec", 0), 1);
}

TEST_F(SettingsStoreTest, AllUsersClientNumberComesFromTheMachine) {
    registry.setValue(Hive::LocalMachine, settings::kMachineRegKey, "WXID",
                      RegValue::sz("77777777777777777777")); // longer than a client number
    EXPECT_EQ(settings::ReadClientNumber(profile, true), "7777777777777777");
    EXPECT_EQ(profile.GetProfileString("Reg", "WXID"), "7777777777777777");
    EXPECT_EQ(profile.GetProfileInt("Reg", "Dec", 1), 0);
}

TEST(HiveWritableTest, DecidedByTheBitsOfTheUsersClassAlone) {
    constexpr uid_t kOwner = 1000, kOther = 1001, kRoot = 0;
    constexpr gid_t kStaff = 50;
    const struct {
        mode_t mode;
        uid_t owner, user;
        std::vector<gid_t> groups;
        bool writable;
    } cases[] = {
        {0644, kOwner, kOwner, {}, true},        {0444, kOwner, kOwner, {}, false},
        {0464, kOwner, kOwner, {kStaff}, false}, // the owner's bits decide for the owner
        {0444, kRoot, kRoot, {0}, false},        // root too, when nobody may write it
        {0664, kOwner, kOther, {kStaff}, true},  {0644, kOwner, kOther, {kStaff}, false},
        {0646, kOwner, kOther, {}, true},        {0664, kOwner, kOther, {}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::ModeAllowsWriting(c.mode, c.owner, kStaff, c.user, c.groups),
                  c.writable)
            << std::oct << c.mode << std::dec << " owner " << c.owner << " user " << c.user;
}

TEST_F(SettingsStoreTest, MachineHiveThatMayNotBeWrittenIsReadWhereItIs) {
    // The administrator's machine hive, then made unwritable by its mode.
    const std::string machineFile = desktop.systemConfig() + "/Nimbolt/machine.db";
    {
        platform::HiveFile admin(machineFile);
        ASSERT_TRUE(admin.setValue(settings::kMachineRegKey, "WXID", RegValue::sz("424242")));
    }
    ASSERT_EQ(::chmod(machineFile.c_str(), 0444), 0);

    platform::Registry store{platform::Registry::defaultLocations()};
    EXPECT_EQ(store.locations().localMachineFile, machineFile);
    settings::Profile user{store, clock};
    EXPECT_EQ(settings::ReadClientNumber(user, true), "424242");
    EXPECT_FALSE(
        store.setValue(Hive::LocalMachine, settings::kMachineRegKey, "WXID", RegValue::sz("1")));
    EXPECT_EQ(store.query(Hive::LocalMachine, settings::kMachineRegKey, "WXID")->data, "424242");
    // No stand-in beside the user's hive.
    EXPECT_FALSE(platform::FileExists(desktop.configHome() + "/Nimbolt/machine.db"));
}

TEST_F(SettingsStoreTest, AutoStartFollowsTheSettingInBothPlaces) {
    const auto places = settings::AutoStartPlaces::fromEnvironment("/opt/nim bolt/Vederiv");
    const std::string userEntry = places.userAutostartDir + "/Vederiv.desktop";
    registry.setValue(Hive::LocalMachine, settings::kRunKey, settings::kRunValue,
                      RegValue::sz("stale"));

    settings::SetAutoStart(registry, places, true, false);
    EXPECT_EQ(registry.query(Hive::CurrentUser, settings::kRunKey, settings::kRunValue)->data,
              "/opt/nim bolt/Vederiv 1");
    EXPECT_FALSE(registry.query(Hive::LocalMachine, settings::kRunKey, settings::kRunValue));
    EXPECT_NE(testing_support::ReadFile(userEntry).find("Exec=\"/opt/nim bolt/Vederiv\" 1\n"),
              std::string::npos);
    EXPECT_NE(testing_support::ReadFile(userEntry).find("\nTryExec=/opt/nim bolt/Vederiv\n"),
              std::string::npos);

    settings::SetAutoStart(registry, places, true, true); // an all-users install moves it
    EXPECT_FALSE(registry.query(Hive::CurrentUser, settings::kRunKey, settings::kRunValue));
    EXPECT_TRUE(registry.query(Hive::LocalMachine, settings::kRunKey, settings::kRunValue));
    EXPECT_FALSE(platform::FileExists(userEntry));
    EXPECT_TRUE(platform::FileExists(places.systemAutostartDir + "/Vederiv.desktop"));

    settings::SetAutoStart(registry, places, false, false);
    EXPECT_FALSE(registry.query(Hive::CurrentUser, settings::kRunKey, settings::kRunValue));
    EXPECT_FALSE(registry.query(Hive::LocalMachine, settings::kRunKey, settings::kRunValue));
    EXPECT_FALSE(platform::FileExists(places.systemAutostartDir + "/Vederiv.desktop"));
}

// The autostart entry names an icon the desktop can find: the theme's, when the package
// installed it under the program's prefix, else the program folder's own icon file.
TEST_F(SettingsStoreTest, TheAutoStartEntryNamesAnIconThatIsInstalled) {
    testing_support::TempDir prefix;
    const std::string programDir = prefix.path() + "/lib/nimbolt";
    const std::string themed = prefix.path() + "/share/icons/hicolor/128x128/apps";
    const struct {
        const char* what;
        bool themeIcon;
        std::string icon;
    } cases[] = {
        {"a build folder", false, programDir + "/res/icon128.png"},
        {"installed with its theme icon", true, "nimbolt"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(platform::MakeDirs(programDir + "/res", 0755));
        testing_support::WriteFile(programDir + "/res/icon128.png", "png");
        if (c.themeIcon) {
            ASSERT_TRUE(platform::MakeDirs(themed, 0755));
            testing_support::WriteFile(themed + "/nimbolt.png", "png");
        }
        const auto places = settings::AutoStartPlaces::fromEnvironment(programDir + "/Vederiv");
        settings::SetAutoStart(registry, places, true, false);
        const std::string entry =
            testing_support::ReadFile(places.userAutostartDir + "/Vederiv.desktop");
        EXPECT_NE(entry.find("\nIcon=" + c.icon + "\n"), std::string::npos) << c.what << entry;
    }
}

TEST_F(SettingsStoreTest, ReadRegistryValueCopiesAtMostTheAskedBytes) {
    std::string out = "junk";
    EXPECT_FALSE(settings::ReadRegistryValue(registry, Hive::CurrentUser, "No\\Such", "v", out, 4));
    registry.setValue(Hive::CurrentUser, "Some\\Key", "v", RegValue::sz("abcdefgh"));
    ASSERT_TRUE(settings::ReadRegistryValue(registry, Hive::CurrentUser, "Some\\Key", "v", out, 5));
    EXPECT_EQ(out, "abcde");
    ASSERT_TRUE(
        settings::ReadRegistryValue(registry, Hive::CurrentUser, "Some\\Key", "none", out, 5));
    EXPECT_EQ(out, "");
}

} // namespace

namespace {

TEST_F(SettingsStoreTest, BatchedWritesLandTogetherAndReadBackInside) {
    {
        platform::Registry::Batch batch(registry);
        for (int i = 0; i < 40; ++i)
            ASSERT_TRUE(profile.WriteProfileString("WeatherData", "Data" + std::to_string(i),
                                                   std::to_string(i)));
        EXPECT_EQ(profile.GetProfileString("WeatherData", "Data39"), "39"); // seen inside
        platform::Registry outside(registry.locations()); // as another process sees it
        EXPECT_TRUE(
            outside.listValues(Hive::CurrentUser, "Software\\Orvex\\Vederiv\\WeatherData").empty());
        platform::Registry::Batch nested(registry);
        EXPECT_TRUE(profile.WriteProfileInt("Options", "ObTime", 7));
    }
    // Another connection (as another process would) sees every write once the batch ended.
    platform::Registry other(registry.locations());
    EXPECT_EQ(other.listValues(Hive::CurrentUser, "Software\\Orvex\\Vederiv\\WeatherData").size(),
              40u);
    EXPECT_EQ(
        other.query(Hive::CurrentUser, "Software\\Orvex\\Vederiv\\Options", "ObTime")->asDword(),
        7u);
}

} // namespace

namespace {

// The store refuses any write of a value of this name, as a full disk refuses the page it needs:
// a trigger put in by a second connection, as another process could.
void RefuseWritesOf(const std::string& storeFile, const std::string& name) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(storeFile.c_str(), &db), SQLITE_OK);
    for (const char* when : {"INSERT", "UPDATE"}) {
        const std::string sql = std::string("CREATE TRIGGER refuse_") + when + "_" + name +
                                " BEFORE " + when + " ON vals WHEN NEW.name = '" + name +
                                "' BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
    }
    sqlite3_close(db);
}

TEST_F(SettingsStoreTest, AnAllOrNothingBatchLeavesNoHalfOfAPair) {
    using Mode = settings::Profile::Batch::Mode;
    struct Case {
        const char* name;
        bool nestedInOrdinaryBatch;
        Mode mode;
        bool zipLands;
    };
    const Case cases[] = {
        {"all or nothing", false, Mode::AllOrNothing, false},
        {"all or nothing inside an ordinary batch", true, Mode::AllOrNothing, false},
        {"an ordinary batch keeps what landed", false, Mode::KeepWhatLanded, true},
    };
    ASSERT_TRUE(profile.WriteProfileString("Setup", "ZIPCode", "10001"));
    ASSERT_TRUE(profile.WriteProfileString("CurrentStation", "StationID", "KNYC"));
    RefuseWritesOf(registry.locations().currentUserFile, "StationID");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(profile.WriteProfileString("Setup", "ZIPCode", "10001"));
        platform::Registry program(registry.locations()); // the starting copy's connection
        settings::Profile programProfile(program, clock);
        std::vector<settings::WriteFailure> failures;
        programProfile.setWriteFailureHandler(
            [&](const settings::WriteFailure& failure) { failures.push_back(failure); });
        bool outerLanded = false;
        {
            std::optional<settings::Profile::Batch> outer;
            if (c.nestedInOrdinaryBatch)
                outer.emplace(programProfile);
            settings::Profile::Batch pair(programProfile, c.mode);
            EXPECT_TRUE(programProfile.WriteProfileString("Setup", "ZIPCode", "90210"));
            EXPECT_FALSE(programProfile.WriteProfileString("CurrentStation", "StationID", "KLAX"));
            EXPECT_FALSE(pair.end()) << "a failed write is reported by its batch";
            if (outer) {
                EXPECT_TRUE(programProfile.WriteProfileInt("Options", "ObTime", 9));
                outer->end();
                outerLanded = true;
            }
        }
        // The user is told the store's own reason, not a blank one.
        ASSERT_FALSE(failures.empty());
        EXPECT_NE(failures.back().reason.find("full"), std::string::npos) << failures.back().reason;
        platform::Registry other(registry.locations()); // as another process sees the store
        settings::Profile stored(other, clock);
        EXPECT_EQ(stored.GetProfileString("Setup", "ZIPCode"), c.zipLands ? "90210" : "10001");
        EXPECT_EQ(stored.GetProfileString("CurrentStation", "StationID"), "KNYC");
        if (outerLanded) { // the writes around the pair are not undone with it
            EXPECT_EQ(stored.GetProfileInt("Options", "ObTime", 0), 9);
        }
    }
}

// A value written again as it is stored needs no write: on a store that refuses every write of
// the name (as a full disk does), it still succeeds; any difference still writes, and so fails.
TEST_F(SettingsStoreTest, AValueWrittenAgainUnchangedNeedsNoWrite) {
    ASSERT_TRUE(profile.WriteProfileString("Setup", "ZIPCode", "10001"));
    ASSERT_TRUE(profile.WriteProfileInt("Warning", "WarningInterval", 60));
    RefuseWritesOf(registry.locations().currentUserFile, "ZIPCode");
    RefuseWritesOf(registry.locations().currentUserFile, "WarningInterval");
    struct Case {
        const char* what;
        std::function<bool()> write;
        bool lands;
    };
    const Case cases[] = {
        {"the same text", [&] { return profile.WriteProfileString("Setup", "ZIPCode", "10001"); },
         true},
        {"the same number",
         [&] { return profile.WriteProfileInt("Warning", "WarningInterval", 60); }, true},
        {"another text", [&] { return profile.WriteProfileString("Setup", "ZIPCode", "90210"); },
         false},
        {"another number",
         [&] { return profile.WriteProfileInt("Warning", "WarningInterval", 300); }, false},
        {"the same digits as text",
         [&] { return profile.WriteProfileString("Warning", "WarningInterval", "60"); }, false},
        {"the name in other letters",
         [&] { return profile.WriteProfileString("Setup", "ZIPCODE", "10001"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.write(), c.lands);
    }
    platform::Registry other(registry.locations()); // as another process sees the store
    settings::Profile stored(other, clock);
    EXPECT_EQ(stored.GetProfileString("Setup", "ZIPCode"), "10001");
    EXPECT_EQ(stored.GetProfileInt("Warning", "WarningInterval", 0), 60);
}

} // namespace

// A store open for a whole day takes many small writes: its files on disk stay small.
TEST_F(SettingsStoreTest, AStoreKeptOpenStaysSmallOnDisk) {
    const std::string key = "Software\\Orvex\\Vederiv\\Test";
    for (int i = 0; i < 1200; ++i)
        ASSERT_TRUE(registry.setValue(Hive::CurrentUser, key, "n", RegValue::dword(i)));
    const std::string file = registry.locations().currentUserFile;
    struct stat db {
    }, log{};
    ASSERT_EQ(::stat(file.c_str(), &db), 0);
    const off_t logSize = ::stat((file + "-wal").c_str(), &log) == 0 ? log.st_size : 0;
    EXPECT_LT(db.st_size + logSize, 1024 * 1024) << "file " << db.st_size << ", log " << logSize;
}
