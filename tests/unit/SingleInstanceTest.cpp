#include "platform/SingleInstance.h"
#include "tests/support/RawSocket.h"
#include "tests/support/TaskEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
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
    int rawConnect(int flags = 0) {
        const int fd = testing_support::ConnectUnixSocket(dir.path() + "/instance.sock", flags);
        EXPECT_GE(fd, 0);
        return fd;
    }
    // Serves, taking every message whose position `accepts` allows and noting the rest.
    void serve(SingleInstance& primary, std::function<bool(int)> accepts = {}) {
        primary.serve(
            [this, accepts](const HandOverMessage& m, int position) {
                if (accepts && !accepts(position))
                    return SingleInstance::Delivery::Refused;
                std::lock_guard lock(mutex);
                delivered.push_back(m);
                return SingleInstance::Delivery::Queued;
            },
            [this](const std::string& line) {
                std::lock_guard lock(mutex);
                dropped.push_back(line);
            });
    }
    std::vector<HandOverMessage> deliveredSoFar() {
        std::lock_guard lock(mutex);
        return delivered;
    }
    std::vector<std::string> droppedSoFar() {
        std::lock_guard lock(mutex);
        return dropped;
    }
    // Everything the peer answers until it closes.
    static std::string answers(int fd) { return testing_support::ReadUntilClosed(fd); }

    // Whether the other side closed the connection (false when it stays silent for 15 s).
    static bool closedByOtherSide(int fd) {
        ::fcntl(fd, F_SETFL, 0);
        timeval wait{15, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        char c;
        const ssize_t n = ::read(fd, &c, 1);
        return n == 0 || (n < 0 && errno == ECONNRESET);
    }
    static size_t threadCount() {
        return static_cast<size_t>(
            std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                          std::filesystem::directory_iterator()));
    }

    testing_support::TempDir dir;
    std::mutex mutex;
    std::vector<HandOverMessage> delivered;
    std::vector<std::string> dropped;
};

TEST_F(SingleInstanceTest, SilentOrRudePeersDoNotBlockLaterStarts) {
    SingleInstance primary(dir.path());
    ASSERT_EQ(primary.claim(1000), SingleInstance::Role::Primary);
    serve(primary);
    int silent = rawConnect(); // says nothing at all
    int rude = rawConnect();
    const std::string tooLong = "MSG " + std::string(500, '1') + " 0 0\n";
    ASSERT_EQ(::write(rude, tooLong.data(), tooLong.size()), static_cast<ssize_t>(tooLong.size()));

    SingleInstance second(dir.path());
    ASSERT_EQ(second.claim(1000), SingleInstance::Role::Secondary);
    EXPECT_EQ(second.handOver({{273, 8012, 0}, {32929, 0, 0}}, 10000),
              SingleInstance::HandOverResult::Taken);
    EXPECT_EQ(deliveredSoFar(), (std::vector<HandOverMessage>{{273, 8012, 0}, {32929, 0, 0}}));
    EXPECT_EQ(answers(rude), ""); // closed (or reset) without an acknowledgement
    EXPECT_EQ(droppedSoFar().size(), 1u);
    ::close(silent);
    ::close(rude);
}

TEST_F(SingleInstanceTest, ManySilentPeersNeitherHoldUpAStartNorAddThreads) {
    SingleInstance primary(dir.path());
    ASSERT_EQ(primary.claim(1000), SingleInstance::Role::Primary);
    serve(primary);
    const size_t threads = threadCount();

    // More silent peers than are served at once; none of them waits to connect.
    std::vector<int> silent;
    for (int i = 0; i < SingleInstance::kMaxPeers + 4; ++i)
        silent.push_back(rawConnect(SOCK_NONBLOCK));
    // An honest peer whose line comes in two pieces, around a whole hand-over.
    const int slow = rawConnect();
    ASSERT_EQ(::write(slow, "MSG 273 ", 8), 8);

    SingleInstance second(dir.path());
    ASSERT_EQ(second.claim(1000), SingleInstance::Role::Secondary);
    EXPECT_EQ(second.handOver({{273, 8012, 0}, {32929, 0, 0}}, 10000),
              SingleInstance::HandOverResult::Taken);
    ASSERT_EQ(::write(slow, "8012 0\n", 7), 7);
    EXPECT_EQ(answers(slow), "OK\n"); // then closed at its deadline
    EXPECT_EQ(deliveredSoFar(),
              (std::vector<HandOverMessage>{{273, 8012, 0}, {32929, 0, 0}, {273, 8012, 0}}));
    EXPECT_EQ(threadCount(), threads); // one serving thread for everyone

    // Each silent peer is let go: pushed out by newer ones, or at its deadline.
    for (size_t i = 0; i < silent.size(); ++i) {
        EXPECT_TRUE(closedByOtherSide(silent[i])) << i;
        ::close(silent[i]);
    }
    ::close(slow);
    EXPECT_TRUE(droppedSoFar().empty());
}

TEST_F(SingleInstanceTest, MessageNobodyIsLeftToTakeIsAnsweredEnding) {
    SingleInstance primary(dir.path());
    ASSERT_EQ(primary.claim(1000), SingleInstance::Role::Primary);
    primary.serve([](const HandOverMessage&, int) { return SingleInstance::Delivery::Ending; });
    SingleInstance next(dir.path());
    ASSERT_EQ(next.claim(1000), SingleInstance::Role::Secondary);
    EXPECT_EQ(next.handOver({{273, 8012, 0}}, 10000), SingleInstance::HandOverResult::Ending);
}

TEST_F(SingleInstanceTest, RefusedOrMalformedLinesEndTheConversationAndAreReported) {
    SingleInstance primary(dir.path());
    ASSERT_EQ(primary.claim(1000), SingleInstance::Role::Primary);
    serve(primary, [](int position) { return position == 0; }); // takes the first only
    struct Case {
        std::string sent;
        std::string answered;
        std::string dropped;
    };
    const Case cases[] = {
        {"MSG 273 8012 0\nMSG 32910 0 1\nMSG 273 8012 0\n", "OK\nREFUSED\n", "MSG 32910 0 1"},
        {"MSG 1 2\nMSG 273 8012 0\n", "REFUSED\n", "MSG 1 2"},
        {std::string("MSG \x01\xff 0\n"), "REFUSED\n", "MSG ?? 0"},
    };
    size_t expectedDelivered = 0;
    for (const Case& c : cases) {
        int fd = rawConnect();
        ASSERT_EQ(::write(fd, c.sent.data(), c.sent.size()), static_cast<ssize_t>(c.sent.size()));
        EXPECT_EQ(answers(fd), c.answered) << c.dropped;
        ::close(fd);
        expectedDelivered += c.answered.starts_with("OK") ? 1 : 0;
        EXPECT_EQ(deliveredSoFar().size(), expectedDelivered) << c.dropped;
        EXPECT_EQ(droppedSoFar().back(), c.dropped);
    }

    // A start whose message is refused learns it at once.
    SingleInstance second(dir.path());
    ASSERT_EQ(second.claim(1000), SingleInstance::Role::Secondary);
    EXPECT_EQ(second.handOver({{273, 8012, 0}, {32929, 5, 0}}, 10000),
              SingleInstance::HandOverResult::Failed);
}

TEST_F(SingleInstanceTest, EndingCopyTakesNothingAndTheNextStartRunsOnceItHasGone) {
    auto primary = std::make_unique<SingleInstance>(dir.path());
    ASSERT_EQ(primary->claim(1000), SingleInstance::Role::Primary);
    serve(*primary);
    primary->refuseHandOvers();

    SingleInstance next(dir.path());
    ASSERT_EQ(next.claim(1000), SingleInstance::Role::Secondary);
    EXPECT_EQ(next.handOver({{273, 8012, 0}}, 10000), SingleInstance::HandOverResult::Ending);
    EXPECT_TRUE(deliveredSoFar().empty());

    // Still ending, with its socket already gone: asked again, the start waits for the lock.
    primary->stopServing();
    EXPECT_EQ(next.claim(100), SingleInstance::Role::Failed);
    primary.reset();
    EXPECT_EQ(next.claim(1000), SingleInstance::Role::Primary);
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

// Without XDG_RUNTIME_DIR, another local user may have created the folder a fixed name in /tmp
// would use (here: something in its place that is not this user's folder). The program still
// finds out whether it runs, in a folder of its own user.
TEST(DefaultInstanceFolder, WithoutARuntimeFolderNoOtherUserCanTakeItFirst) {
    testing_support::IsolatedDesktop desktop;
    ::unsetenv("XDG_RUNTIME_DIR"); // the desktop puts it back
    const std::string planted = "/tmp/nimbolt-runtime-" + std::to_string(::getuid());
    bool plantedHere = false;
    if (::geteuid() == 0) {
        // As another user would: a folder open to all, with "nimbolt" inside of their own.
        plantedHere = ::mkdir(planted.c_str(), 0777) == 0;
        if (plantedHere) {
            ::chmod(planted.c_str(), 0777);
            ::mkdir((planted + "/nimbolt").c_str(), 0777);
            (void)!::chown((planted + "/nimbolt").c_str(), 65534, 65534);
            (void)!::chown(planted.c_str(), 65534, 65534);
        }
    } else {
        plantedHere = ::close(::open(planted.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0644)) == 0;
    }
    const std::string folder = SingleInstance::defaultFolder();
    EXPECT_NE(folder.rfind(planted, 0), 0u) << folder;
    SingleInstance instance(folder);
    EXPECT_EQ(instance.claim(1000), SingleInstance::Role::Primary) << instance.error();
    struct stat st {};
    ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, ::getuid());
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    if (plantedHere) {
        std::error_code ignored;
        std::filesystem::remove_all(planted, ignored);
    }
}

} // namespace
