// Starting the real program: one copy runs, later starts hand their command line over.
#include "app/AltoviewApp.h"
#include "app/CommandLine.h"
#include "platform/Clock.h"
#include "platform/EventLoop.h"
#include "platform/Registry.h"
#include "platform/SingleInstance.h"
#include "tests/support/ProgramProcess.h"
#include "tests/support/RawSocket.h"
#include "tests/support/TaskEnvironment.h"
#include "tests/support/TestServer.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

using testing_support::BuiltProgram;
using testing_support::ProgramProcess;
using testing_support::ReadFile;
using testing_support::RunProgram;
using testing_support::WaitUntil;
using testing_support::WriteFile;

class StartupProcessesTest : public ::testing::Test {
protected:
    // Starts the program (`program`, the built one unless given) with the test's trace and an
    // invisible screen, plus `env`. A shell `setup` runs first when given (to remove variables,
    // or to send standard error to a file).
    std::unique_ptr<ProgramProcess> start(const std::vector<std::string>& args,
                                          std::map<std::string, std::string> env = {},
                                          const std::string& setup = "",
                                          const std::string& program = BuiltProgram("Vederiv")) {
        env["NIMBOLT_TRACE"] = trace();
        env.emplace("QT_QPA_PLATFORM", "offscreen");
        if (setup.empty())
            return std::make_unique<ProgramProcess>(program, args, env);
        std::vector<std::string> shell{"-c", setup + "; exec \"$0\" \"$@\"", program};
        shell.insert(shell.end(), args.begin(), args.end());
        return std::make_unique<ProgramProcess>("/bin/sh", shell, env);
    }
    std::string trace() const { return desktop.root().file("trace.log"); }
    size_t traced(const std::string& line) const {
        const std::string text = ReadFile(trace());
        size_t n = 0;
        for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
            ++n;
        return n;
    }
    // A hand-over is answered once queued: the running copy notes the messages soon after.
    bool tracedSoon(const std::string& line, size_t times) const {
        return WaitUntil([&] { return traced(line) == times; }, 15000);
    }
    // The running copy says in its trace when it takes hand-overs (the n-th copy so far), and
    // when the values its start wrote are in the store for other programs to read.
    void waitUntilServing(size_t copies = 1) {
        ASSERT_TRUE(WaitUntil([&] { return traced("instance: serving") == copies; }, 15000));
        ASSERT_TRUE(WaitUntil(
            [&] { return traced("settings: the start's values landed") == copies; }, 15000));
    }
    // Ends the running copy as a user would.
    void endRunningCopy(ProgramProcess& running) {
        EXPECT_EQ(start({"EXIT"})->waitFor(15000), 0);
        EXPECT_EQ(running.waitFor(40000), 0);
    }
    // A raw connection to the running copy, as any local program could make.
    int connectToRunningCopy() {
        const int fd =
            testing_support::ConnectUnixSocket(desktop.runtimeDir() + "/nimbolt/instance.sock");
        EXPECT_GE(fd, 0);
        return fd;
    }
    // Everything the running copy answers until it closes the connection.
    static std::string answers(int fd) { return testing_support::ReadUntilClosed(fd); }
    // What `vederiv-reg` prints for one value, as a user would see it.
    std::string query(const std::string& key, const std::string& value) {
        auto result = testing_support::RunProgram(
            BuiltProgram("vederiv-reg"),
            {"query", "HKCU\\Software\\Orvex\\Vederiv\\" + key, value, "--decoded"});
        return result.status == 0 ? result.out
                                  : "(status " + std::to_string(result.status.value_or(-1)) + ")";
    }

    // The value as stored, not decoded.
    std::string stored(const std::string& key, const std::string& value) {
        auto result =
            testing_support::RunProgram(BuiltProgram("vederiv-reg"),
                                        {"query", "HKCU\\Software\\Orvex\\Vederiv\\" + key, value});
        return result.status == 0 ? result.out : "";
    }

    testing_support::IsolatedDesktop desktop;
};

TEST_F(StartupProcessesTest, ExitWithNoCopyRunningEndsWithoutStartingOne) {
    EXPECT_EQ(start({"EXIT"})->waitFor(15000), 0);
    EXPECT_EQ(traced("instance: exit asked, no copy runs"), 1u);
    EXPECT_EQ(traced("instance: serving"), 0u);
    // The next start is an ordinary first start.
    auto running = start({});
    waitUntilServing();
    endRunningCopy(*running);
}

TEST_F(StartupProcessesTest, SecondStartHandsPreferencesSwitchToTheRunningCopy) {
    auto running = start({});
    waitUntilServing();
    for (const char* spelling : {"SP", "sp", "/sp"}) {
        auto second = start({spelling});
        EXPECT_EQ(second->waitFor(15000), 0) << spelling;
    }
    auto ignored = start({"cl"});
    EXPECT_EQ(ignored->waitFor(15000), 0);
    // Each start shows the full display first, then passes its switch; "cl" passes none.
    EXPECT_TRUE(tracedSoon("message 273 8012 0", 4u));
    EXPECT_TRUE(tracedSoon("message 32929 0 0", 3u));
    EXPECT_EQ(traced("message 32928"), 0u);
    const std::string text = ReadFile(trace());
    EXPECT_LT(text.find("message 273 8012"), text.find("message 32929"));
    EXPECT_TRUE(running->running());
}

TEST_F(StartupProcessesTest, ExitSwitchEndsTheRunningCopyThroughTheExitSequence) {
    auto running = start({});
    waitUntilServing();
    auto second = start({"-EXIT"});
    EXPECT_EQ(second->waitFor(15000), 0);
    EXPECT_EQ(running->waitFor(40000), 0);
    EXPECT_EQ(traced("message 32930 0 0"), 1u);
    EXPECT_EQ(traced("main window: exit after"), 1u);
}

TEST_F(StartupProcessesTest, TerminationSignalRunsTheExitSequence) {
    auto running = start({});
    waitUntilServing();
    running->kill(SIGTERM);
    EXPECT_EQ(running->waitFor(40000), 0);
    EXPECT_EQ(traced("message 22 1 1"), 1u);
}

TEST_F(StartupProcessesTest, LocationSwitchIsStoredBeforeTheHandOver) {
    auto running = start({});
    waitUntilServing();
    auto second = start({"ZS", "12345", "KXYZ"});
    EXPECT_EQ(second->waitFor(15000), 0);
    EXPECT_EQ(query("Setup", "ZIPCode"), "ZIPCode\tREG_SZ\t12345\n");
    EXPECT_EQ(query("CurrentStation", "StationID"), "StationID\tREG_SZ\tKXYZ\n");
    EXPECT_TRUE(tracedSoon("message 32877 0 0", 1u));

    auto zipOnly = start({"ZS", "54321"});
    EXPECT_EQ(zipOnly->waitFor(15000), 0);
    EXPECT_EQ(query("Setup", "ZIPCode"), "ZIPCode\tREG_SZ\t54321\n");
    EXPECT_EQ(query("CurrentStation", "StationID"), "StationID\tREG_SZ\t\n");

    auto exit = start({"EXIT"});
    EXPECT_EQ(exit->waitFor(15000), 0);
    EXPECT_EQ(running->waitFor(40000), 0);
    EXPECT_EQ(query("Options", "CheckInstance"), "CheckInstance\tREG_DWORD\t0\n");
}

TEST_F(StartupProcessesTest, StoreHeldByAnotherProcessDoesNotHoldUpASecondStart) {
    auto running = start({});
    waitUntilServing();
    {
        platform::Registry other(platform::Registry::defaultLocations());
        platform::Registry::Batch holding(other); // another process in the middle of writing
        ASSERT_TRUE(holding.begun());
        // Each used to wait out the store's 15 s busy time, and more.
        auto preferences = start({"SP"});
        EXPECT_EQ(preferences->waitFor(10000), 0);
        // A location that could not be saved is an error the caller hears of.
        auto location = start({"ZS", "90210"});
        EXPECT_EQ(location->waitFor(10000), 1);
    }
    EXPECT_NE(query("Setup", "ZIPCode"), "ZIPCode\tREG_SZ\t90210\n");
    EXPECT_EQ(traced("message 32877 0 0"), 0u); // the old place stays in use
    auto exit = start({"EXIT"});
    EXPECT_EQ(exit->waitFor(15000), 0);
    EXPECT_EQ(running->waitFor(40000), 0);
}

TEST_F(StartupProcessesTest, LocationSwitchWithNoCopyRunningStartsNormally) {
    auto first = start({"ZS", "12345"});
    waitUntilServing();
    EXPECT_TRUE(first->running());
    EXPECT_EQ(query("Setup", "ZIPCode"), "ZIPCode\tREG_SZ\t12345\n");
    EXPECT_EQ(query("Options", "CheckInstance"), "CheckInstance\tREG_DWORD\t1\n");
}

TEST_F(StartupProcessesTest, PlainSettingsMarkerHoldsForTheLocationSwitch) {
    // The program in a folder of its own, with "weather.adm" beside it.
    const std::string folder = desktop.root().file("program");
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    const std::string program = folder + "/Vederiv";
    if (::link(BuiltProgram("Vederiv").c_str(), program.c_str()) != 0)
        WriteFile(program, ReadFile(BuiltProgram("Vederiv")));
    ASSERT_EQ(::chmod(program.c_str(), 0755), 0);
    WriteFile(folder + "/weather.adm", "");
    testing_support::TestServer server;
    const std::map<std::string, std::string> env{{"NIMBOLT_SERVER", server.baseUrl()}};
    const auto asksFor = [&](const std::string& zip) {
        return WaitUntil(
            [&] {
                for (const auto& line : server.requests())
                    if (line.find("GetData60&") != std::string::npos &&
                        line.find("ZipCode=" + zip + "&") != std::string::npos)
                        return true;
                return false;
            },
            15000);
    };

    // The first copy stores its place plain, and reads it back.
    auto running = start({"ZS", "12345"}, env, "", program);
    waitUntilServing();
    EXPECT_EQ(stored("Setup", "ZIPCode"), "ZIPCode\tREG_SZ\t12345\n");
    EXPECT_TRUE(asksFor("12345")) << ReadFile(trace());

    // A second start does the same before it hands over.
    auto second = start({"ZS", "60601"}, env, "", program);
    EXPECT_EQ(second->waitFor(15000), 0);
    EXPECT_EQ(stored("Setup", "ZIPCode"), "ZIPCode\tREG_SZ\t60601\n");
    EXPECT_TRUE(asksFor("60601")) << ReadFile(trace());

    EXPECT_EQ(start({"EXIT"}, env, "", program)->waitFor(15000), 0);
    EXPECT_EQ(running->waitFor(40000), 0);
}

TEST_F(StartupProcessesTest, TenSimultaneousStartsLeaveOneRunning) {
    std::vector<std::unique_ptr<ProgramProcess>> copies;
    for (int i = 0; i < 10; ++i)
        copies.push_back(start({}));
    ASSERT_TRUE(WaitUntil(
        [&] {
            int ended = 0;
            for (auto& c : copies)
                ended += !c->running();
            return ended == 9;
        },
        20000));
    int running = 0;
    for (auto& c : copies) {
        if (c->running())
            ++running;
        else
            EXPECT_EQ(c->waitFor(0), 0);
    }
    EXPECT_EQ(running, 1);
    EXPECT_TRUE(tracedSoon("message 273 8012 0", 9u));
}

TEST_F(StartupProcessesTest, StaleSocketOfADeadCopyIsReplaced) {
    // A copy that died leaves its socket file behind, with nobody listening.
    const std::string folder = desktop.runtimeDir() + "/nimbolt";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string path = folder + "/instance.sock";
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);

    auto running = start({});
    waitUntilServing();
    EXPECT_TRUE(running->running());
}

TEST_F(StartupProcessesTest, RunningCopyDropsWhatNoSecondStartSends) {
    auto running = start({});
    waitUntilServing();
    struct Case {
        std::string sent;
        std::string answered;
    };
    const Case cases[] = {
        {"MSG 32910 0 1\n", "REFUSED\n"}, // the window would read a text at address 1
        {"MSG 273 8012 0\nMSG 32910 0 1\n", "OK\nREFUSED\n"},
        {"MSG 273 8012 0\nMSG 32916 0 1\n", "OK\nREFUSED\n"},
        {"MSG 273 8012 0\nMSG 32929 7 0\n", "OK\nREFUSED\n"},
        {"MSG 273 8012 0\nMSG 32929 0 0\nMSG 32930 0 0\n", "OK\nOK\nREFUSED\n"},
    };
    for (const Case& c : cases) {
        const int fd = connectToRunningCopy();
        ASSERT_EQ(::write(fd, c.sent.data(), c.sent.size()), static_cast<ssize_t>(c.sent.size()));
        EXPECT_EQ(answers(fd), c.answered) << c.sent;
        ::close(fd);
    }
    EXPECT_TRUE(running->running());
    EXPECT_EQ(traced("instance: dropped"), 5u);
    EXPECT_TRUE(tracedSoon("message 32929", 1u));
    EXPECT_EQ(traced("message 32910"), 0u);
    EXPECT_EQ(traced("message 32916"), 0u);
    EXPECT_EQ(traced("message 32930"), 0u);
    // A real second start is still served.
    EXPECT_EQ(start({"SP"})->waitFor(15000), 0);
    EXPECT_TRUE(tracedSoon("message 32929 0 0", 2u));
    endRunningCopy(*running);
}

TEST_F(StartupProcessesTest, StartDuringTheExitWaitsForTheEndingCopyAndThenRuns) {
    // A live request that hangs holds the first copy in its exit sequence until the service
    // goes away.
    testing_support::TestServer server;
    ASSERT_TRUE(server.override({{"kind", "data"}, {"hang", "1"}}));
    const std::map<std::string, std::string> env{{"NIMBOLT_SERVER", server.baseUrl()}};
    auto ending = start({"ZS", "10001"}, env);
    waitUntilServing();
    ASSERT_TRUE(WaitUntil(
        [&] { return server.requestsTo("/WxDataIsapi/WxDataIsapi.cgi?GetData60") > 0; }, 15000));
    EXPECT_EQ(start({"EXIT"})->waitFor(15000), 0);
    ASSERT_TRUE(tracedSoon("instance: ending", 1u));
    ASSERT_TRUE(ending->running());

    // A second exit has nothing left to do: it ends without starting a copy of its own.
    EXPECT_EQ(start({"EXIT"})->waitFor(15000), 0);
    EXPECT_EQ(traced("message 32930"), 1u);

    auto next = start({"SP"}, env);
    ASSERT_TRUE(
        WaitUntil([&] { return traced("instance: waiting for the copy that ends") == 1; }, 15000));
    server.stop(); // the hung request fails; the exit goes on
    EXPECT_EQ(ending->waitFor(40000), 0);
    waitUntilServing(2);
    EXPECT_TRUE(next->running());
    EXPECT_EQ(traced("message 32929"), 0u); // handed to nobody: the new copy runs in its place
    endRunningCopy(*next);
}

TEST_F(StartupProcessesTest, SilentConnectionsDoNotHoldUpASecondStart) {
    auto running = start({});
    waitUntilServing();
    // As many connections as the socket queues, each saying nothing.
    std::vector<int> silent;
    for (int i = 0; i < 16; ++i)
        silent.push_back(connectToRunningCopy());
    EXPECT_EQ(start({"SP"})->waitFor(60000), 0);
    EXPECT_TRUE(tracedSoon("message 32929 0 0", 1u));
    for (int fd : silent)
        ::close(fd);
    endRunningCopy(*running);
}

// Preferences that hold the window's thread until let go, as a dialog whose own loop runs none
// of the program's messages would.
class HoldingDialogs : public ui::DialogLauncher {
public:
    bool Preferences(int) override {
        std::unique_lock lock(mutex_);
        open_ = true;
        changed_.wait(lock, [&] { return released_; });
        open_ = false;
        return false;
    }
    bool Locations(const std::string&) override { return false; }
    bool InstallWizard(const std::string&) override { return false; }
    bool UpgradeOffer(const std::string&) override { return false; }

    bool isOpen() {
        std::lock_guard lock(mutex_);
        return open_;
    }
    void release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
    bool released_ = false;
};

// The program in this process (without a screen), its dialogs held by the test.
class ProgramInThisProcess {
public:
    ProgramInThisProcess(const std::string& folder, const std::string& serverUrl)
        : folder_(folder) {
        ::setenv("NIMBOLT_SERVER", serverUrl.c_str(), 1);
        thread_ = std::thread([this] {
            platform::SystemClock clock;
            platform::EventLoop loop(clock);
            app::CAltoviewApp::Options options;
            options.programPath = folder_ + "/Vederiv";
            options.instanceFolder = instanceFolder();
            options.dialogs = &dialogs;
            app::CAltoviewApp application(loop, std::move(options));
            status_ = application.InitInstance();
        });
    }
    ~ProgramInThisProcess() {
        dialogs.release();
        EXPECT_EQ(handOver({"EXIT"}), platform::SingleInstance::HandOverResult::Taken);
        thread_.join();
        EXPECT_EQ(status_, 0);
        ::unsetenv("NIMBOLT_SERVER");
    }
    std::string instanceFolder() const { return folder_ + "/instance"; }
    bool listening() const {
        return ::access((instanceFolder() + "/instance.sock").c_str(), F_OK) == 0;
    }
    // What a later start with `args` does.
    platform::SingleInstance::HandOverResult handOver(const std::vector<std::string>& args) {
        platform::SingleInstance later(instanceFolder());
        if (later.claim(15000) != platform::SingleInstance::Role::Secondary)
            return platform::SingleInstance::HandOverResult::Failed;
        return later.handOver(app::HandOverMessages(app::ParseCommandLine(args)), 15000);
    }

    HoldingDialogs dialogs;

private:
    std::string folder_;
    std::thread thread_;
    int status_ = -1;
};

TEST_F(StartupProcessesTest, HandOverIsAnsweredWhileAHandedOverDialogHoldsTheWindow) {
    testing_support::TestServer server;
    ProgramInThisProcess program(desktop.root().path(), server.baseUrl());
    ASSERT_TRUE(WaitUntil([&] { return program.listening(); }, 15000));
    ASSERT_EQ(program.handOver({"SP"}), platform::SingleInstance::HandOverResult::Taken);
    ASSERT_TRUE(WaitUntil([&] { return program.dialogs.isOpen(); }, 15000));
    // The preferences are still open, and the window's thread is inside them.
    EXPECT_EQ(program.handOver({}), platform::SingleInstance::HandOverResult::Taken);
    EXPECT_EQ(program.handOver({"CL"}), platform::SingleInstance::HandOverResult::Taken);
    EXPECT_TRUE(program.dialogs.isOpen());
}

TEST_F(StartupProcessesTest, HelpAndVersionPrintAndLeaveTheRunningCopyAlone) {
    auto running = start({});
    waitUntilServing();
    for (const char* ask : {"--help", "-h"}) {
        const auto help = RunProgram(BuiltProgram("Vederiv"), {ask});
        EXPECT_EQ(help.status, 0) << ask;
        for (const char* mention : {"Usage: Vederiv", "EXIT", "ZS ZIP", "NIMBOLT_DEBUG",
                                    "NIMBOLT_SERVER", "hosts.ini", "user.db"})
            EXPECT_NE(help.out.find(mention), std::string::npos) << ask << " " << mention;
    }
    const auto version = RunProgram(BuiltProgram("Vederiv"), {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "Nimbolt 6.07\n");
    EXPECT_EQ(traced("message 273"), 0u); // the running copy was not asked to show itself
    EXPECT_TRUE(running->running());
    endRunningCopy(*running);
}

TEST_F(StartupProcessesTest, ToolkitMessagesReachTheTerminalOnlyWhenAskedFor) {
#ifndef NIMBOLT_PROGRAM_HAS_TOOLKIT
    GTEST_SKIP() << "the program was built without its desktop toolkit";
#endif
    size_t copies = 0;
    for (const bool debug : {false, true}) {
        const std::string errors = desktop.root().file(debug ? "debug.err" : "quiet.err");
        std::map<std::string, std::string> env;
        if (debug)
            env["NIMBOLT_DEBUG"] = "1";
        // The window shows at once; the invisible screen complains about its shape. (The exit
        // of the copy before showed its window too.)
        const size_t shownBefore = traced("full display shown");
        auto running = start({}, env, "exec 2>'" + errors + "'");
        waitUntilServing(++copies);
        ASSERT_TRUE(WaitUntil([&] { return traced("full display shown") > shownBefore; }, 15000));
        endRunningCopy(*running);
        const std::string said = ReadFile(errors);
        if (debug)
            EXPECT_NE(said.find("This plugin does not support"), std::string::npos) << said;
        else
            EXPECT_EQ(said, "");
    }
}

TEST_F(StartupProcessesTest, RunWithoutADisplayKeepsTheSavedWindowPosition) {
    for (const auto& [name, value] : {std::pair{"x", "1500"}, {"y", "900"}})
        ASSERT_EQ(
            RunProgram(BuiltProgram("vederiv-reg"),
                       {"set", "HKCU\\Software\\Orvex\\Vederiv\\Setup", name, value, "--dword"})
                .status,
            0);
    auto running = start({}, {}, "unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM");
    waitUntilServing();
    ASSERT_TRUE(WaitUntil([&] { return traced("full display shown") == 1; }, 15000));
    endRunningCopy(*running);
    EXPECT_EQ(query("Setup", "x"), "x\tREG_DWORD\t1500\n");
    EXPECT_EQ(query("Setup", "y"), "y\tREG_DWORD\t900\n");
}

// The HTTP transfer library and the libraries it depends on load with the first exchange, on a
// worker, never with the program itself: a start that only prints the version loads none of it.
TEST(StartupLibraries, TheTransferLibraryIsNotLoadedWithTheProgram) {
    const auto run = RunProgram(
        "/bin/sh", {"-c", "LD_DEBUG=libs exec '" + BuiltProgram("Vederiv") + "' --version 2>&1"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("Nimbolt 6.07"), std::string::npos);
    EXPECT_NE(run.out.find("libc.so.6"), std::string::npos) << "the loader's log is read";
    EXPECT_EQ(run.out.find("libcurl"), std::string::npos);
}

} // namespace
