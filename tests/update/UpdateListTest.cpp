// The update list reply, the checksum and the signature that lets a list run an installer.
#include "update/UpdateList.h"
#include "server/update/UpdateFeed.h"
#include "update/StartProgram.h"

#include <gtest/gtest.h>

namespace {

using update::ParseUpdateList;

TEST(UpdateListTest, AcceptsAndRefusesReplies) {
    const std::string files = "http://h/a/one.bin|10|65535|http://h/two.bin|0|0|";
    struct Case {
        std::string reply;
        bool good;
    };
    const Case cases[] = {
        {"47|setup.exe|1|2|" + files, true},
        {"47x|setup.exe|1|2|" + files, true}, // only two characters are compared
        {"4|setup.exe|1|2|" + files, false},
        {"48|setup.exe|1|2|" + files, false},
        {"47|setup.exe|1|2|http://h/a/one.bin|10|65535|http://h/two.bin|0|0", false}, // no "|"
        {"47|setup.exe|1|2|http://h/a/one.bin|10|65535|", false}, // a file short
        {"47|setup.exe|1|0|", false},                             // n = 0 needs one more field
        {"47|setup.exe|1|0|anything|", true},
        {"47|setup.exe|x|2|" + files, false},
        {"47|setup.exe|1|21|" + files, false},
        {"47|setup.exe|1|1|http://h/a|1|65536|", false},
        {"47|setup.exe|1|1|http://h/a|-1|0|", false},
        {"47|setup.exe|1|1|http://h/..|1|0|", false},               // leaves the folder
        {"47|setup.exe|1|1|..\\..\\evil|1|0|", false},              // a name with separators
        {"47|setup.exe|1|1|http://h/.hidden|1|0|", false},          // hides in the folder
        {"47|setup.exe|1|1|http://h/a%2F..|1|0|", false},           // encoded separator
        {"47|setup.exe|1|2|http://h/x|1|0|http://g/x|1|0|", false}, // one name twice
        {"47|" + std::string(81, 'p') + "|1|2|" + files, false},
        {"47|setup.exe " + std::string(50, 'q') + "|1|2|" + files, false},
        {"47|setup.exe|1|1|http://h/" + std::string(1020, 'a') + "|1|0|", false},
        {"47|setup.exe|1|2|" + files + "sha256:" + std::string(64, 'a') + "|", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseUpdateList(c.reply).has_value(), c.good) << c.reply.substr(0, 120);

    const auto list = ParseUpdateList("47|setup.exe|3|2|" + files + "ignored|");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->runMode, 3);
    ASSERT_EQ(list->files.size(), 2u);
    EXPECT_EQ(list->files[0].localName, "one.bin");
    EXPECT_EQ(list->files[0].size, 10);
    EXPECT_EQ(list->files[0].checksum, 65535);
    EXPECT_EQ(list->files[1].localName, "two.bin");
    EXPECT_TRUE(list->signature.empty());
}

TEST(UpdateListTest, ProgramFieldSplitsAtABlankFromPositionFive) {
    struct Case {
        const char* field;
        const char* program;
        const char* parameters;
    };
    const Case cases[] = {
        {"setup.exe /quiet", "setup.exe", "/quiet"},
        {"a.ex /q", "a.ex /q", ""},
        {"setup", "setup", ""},
        {"setup /a /b", "setup", "/a /b"},
    };
    for (const Case& c : cases) {
        std::string program, parameters;
        update::SplitProgramField(c.field, program, parameters);
        EXPECT_EQ(program, c.program) << c.field;
        EXPECT_EQ(parameters, c.parameters) << c.field;
    }
    EXPECT_EQ(update::SplitParameters("  /a  b\t'c d' "),
              (std::vector<std::string>{"/a", "b", "'c", "d'"}));
}

TEST(UpdateListTest, Crc16ArcCheckValue) {
    EXPECT_EQ(update::Crc16Arc("123456789"), 0xBB3D);
    EXPECT_EQ(update::Crc16Arc(""), 0);
    EXPECT_EQ(update::Crc16Arc("6789", update::Crc16Arc("12345")), 0xBB3D);
}

TEST(UpdateListTest, OnlyTheServiceKeySignsAList) {
    const std::string text = vederiv::UnsignedUpdateList("http://127.0.0.1:9", 1780315200);
    const auto verified = [](const std::string& reply) {
        const auto list = ParseUpdateList(reply);
        return list && !list->signature.empty() &&
               update::VerifyListSignature(list->signedPart, list->signature,
                                           update::PublisherKey());
    };
    const std::string signedList = vederiv::SignUpdateList(text);
    EXPECT_TRUE(verified(signedList));
    const auto list = ParseUpdateList(signedList);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->files[1].sha256,
              vederiv::UpdateSha256(vederiv::UpdateFileContents(vederiv::kInstallerName)));

    std::string flipped = signedList;
    flipped[flipped.find("installer-ran") + 2] ^= 1;
    EXPECT_FALSE(verified(flipped));
    EXPECT_FALSE(verified(vederiv::SignUpdateList(text, std::string(32, '\x42'))));
    EXPECT_FALSE(verified(text));
    std::string badSignature = signedList;
    badSignature[badSignature.size() - 3] =
        badSignature[badSignature.size() - 3] == '0' ? '1' : '0';
    EXPECT_FALSE(verified(badSignature));
}

} // namespace

namespace {

// What a list must carry before anything of it is fetched: the publisher's signature over the
// version it installs and its expiry, digests, and a program of its own.
TEST(UpdateListTest, AListIsTrustedOnlyForItsVersionUntilItExpires) {
    constexpr int64_t kNow = 1780315200;
    const std::string base = "http://127.0.0.1:9";
    const std::string key(update::PublisherKey());
    ASSERT_FALSE(key.empty()) << "test builds trust the reference service's test key";
    struct Case {
        const char* name;
        std::string reply;
        std::string key;
        std::string version;
        const char* why; // a part of the reason; empty: trusted
    };
    const std::string fresh = vederiv::UnsignedUpdateList(base, kNow);
    const Case cases[] = {
        {"the service's list", vederiv::SignUpdateList(fresh), key, "7.1", ""},
        {"an offer of another version", vederiv::SignUpdateList(fresh), key, "9.9", "not the"},
        {"expired", vederiv::SignUpdateList(vederiv::UnsignedUpdateList(base, kNow - 604800)), key,
         "7.1", "expired"},
        {"no version nor expiry", vederiv::SignUpdateList(fresh.substr(0, fresh.find("version:"))),
         key, "7.1", "no version"},
        {"unsigned", fresh, key, "7.1", "not signed"},
        {"another key", vederiv::SignUpdateList(fresh, std::string(32, 'B')), key, "7.1",
         "not the publisher's"},
        {"a build without a key", vederiv::SignUpdateList(fresh), "", "7.1", "no update publisher"},
    };
    for (const Case& c : cases) {
        const auto list = ParseUpdateList(c.reply);
        ASSERT_TRUE(list) << c.name;
        const std::string why = update::WhyListIsUntrusted(*list, c.key, c.version, kNow);
        if (*c.why)
            EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
        else
            EXPECT_EQ(why, "") << c.name;
    }
    // The terms are read as the service writes them, and refused when malformed.
    const auto list = ParseUpdateList(vederiv::SignUpdateList(fresh));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->version, "7.1");
    EXPECT_EQ(list->expires, kNow + vederiv::kUpdateListLifetimeSeconds);
    const std::string head = fresh.substr(0, fresh.find("version:"));
    for (const std::string& terms :
         std::vector<std::string>{"version:7.1<b>|", "version:|", "expires:soon|", "expires:-5|",
                                  "version:" + std::string(17, '7') + "|"})
        EXPECT_FALSE(ParseUpdateList(head + terms)) << terms;
}

} // namespace
