#pragma once

#include "platform/Clock.h"
#include "platform/EventLoop.h"

#include <cstdint>
#include <string>

namespace testing_support {

// Owns the loop and a manual clock: tests fast-forward virtual time instead of sleeping.
class TaskEnvironment {
public:
    explicit TaskEnvironment(int64_t startWallSeconds = 1780315200)
        : clock(startWallSeconds), loop(clock) {}

    // Drain messages and due timers; wait (real time, bounded) for workers to finish.
    bool runUntilIdle(int64_t realTimeoutMs = 10000) { return loop.runUntilIdle(realTimeoutMs); }
    // Run everything that comes due within `ms` of virtual time, in order.
    bool fastForwardBy(int64_t ms, int64_t realTimeoutMs = 10000) {
        return loop.fastForwardBy(ms, realTimeoutMs);
    }

    platform::ManualClock clock;
    platform::EventLoop loop;
};

// A private folder that is removed with everything in it at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Points every XDG folder (config, data, runtime, system config, cache) into a fresh TempDir for
// the life of the object, so the settings store, sockets and autostart entries stay in the test;
// the built-in service's weather comes from the model, so no test reaches the internet.
class IsolatedDesktop {
public:
    IsolatedDesktop();
    ~IsolatedDesktop();
    const TempDir& root() const { return root_; }
    std::string configHome() const { return root_.file("config"); }
    std::string systemConfig() const { return root_.file("etc-xdg"); }
    std::string dataHome() const { return root_.file("data"); }
    std::string runtimeDir() const { return root_.file("run"); }
    std::string cacheHome() const { return root_.file("cache"); }

private:
    TempDir root_;
    struct Saved {
        std::string name;
        bool had;
        std::string value;
    };
    Saved saved_[6];
};

// Text of a whole file ("" when missing).
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);

} // namespace testing_support
