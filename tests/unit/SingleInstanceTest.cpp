#include "platform/SingleInstance.h"
#include "tests/support/TaskEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using platform::HandOverMessage;
using platform::ParseHandOver;
using platform::SingleInstance;

TEST(HandOverWireTest, ParsesOnlyWellFormedLines) {
    EXPECT_EQ(ParseHandOver("MSG 273 8012 0"), (HandOverMessage{273, 8012, 0}));
    EXPECT_EQ(ParseHandOver("MSG 32930 0 -1\n"), (HandOverMessage{32930, 0, -1}));
    for (const char* bad : {"", "MSG", "MSG 1 2", "MSG 1 2 3 4", "MSG a 2 3", "MSG -1 2 3",
                            "msg 1 2 3", "MSG 1  2 3", "MSG 99999999999 0 0", "MSG 1 2 3x"})
        EXPECT_FALSE(ParseHandOver(bad)) << bad;
    const HandOverMessage m{32877, 18446744073709551615ull, -9223372036854775807ll};
    EXPECT_EQ(ParseHandOver(platform::FormatHandOver(m)), m);
}

class SingleInstanceTest : public ::testing::Test {
protected:
    int rawConnect() {
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s/instance.sock", dir.path().c_str());
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        return fd;
    }
    testing_support::TempDir dir;
    std::mutex mutex;
    std::vector<HandOverMessage> delivered;
};

TEST_F(SingleInstanceTest, SilentOrRudePeersDoNotBlockLaterStarts) {
    SingleInstance primary(dir.path());
    ASSERT_EQ(primary.claim(1000), SingleInstance::Role::Primary);
    primary.serve([&](const HandOverMessage& m) {
        std::lock_guard lock(mutex);
        delivered.push_back(m);
    });
    int silent = rawConnect(); // says nothing at all
    int rude = rawConnect();
    const std::string tooLong = "MSG " + std::string(500, '1') + " 0 0\n";
    ASSERT_EQ(::write(rude, tooLong.data(), tooLong.size()), static_cast<ssize_t>(tooLong.size()));

    SingleInstance second(dir.path());
    ASSERT_EQ(second.claim(1000), SingleInstance::Role::Secondary);
    EXPECT_TRUE(second.handOver({{273, 8012, 0}, {32929, 0, 0}}, 10000));
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(delivered, (std::vector<HandOverMessage>{{273, 8012, 0}, {32929, 0, 0}}));
    }
    char c;
    EXPECT_LE(::read(rude, &c, 1), 0); // closed (or reset) without an acknowledgement
    ::close(silent);
    ::close(rude);
}

TEST_F(SingleInstanceTest, LockFreedByTheRunningCopyLetsTheNextOneRun) {
    {
        SingleInstance first(dir.path());
        ASSERT_EQ(first.claim(1000), SingleInstance::Role::Primary);
    }
    SingleInstance next(dir.path());
    EXPECT_EQ(next.claim(1000), SingleInstance::Role::Primary);
}

TEST_F(SingleInstanceTest, RefusesAFolderOthersCanEnter) {
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    SingleInstance instance(dir.path());
    EXPECT_EQ(instance.claim(1000), SingleInstance::Role::Primary);
    struct stat st {};
    ::stat(dir.path().c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0700u); // made private before use
}

} // namespace
