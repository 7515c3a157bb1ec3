#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace testing_support {

// A stand-in for the National Weather Service API on 127.0.0.1 (random port): serves small JSON
// files in the API's shapes by request target, and notes every request. In a body,
// "@NOW@", "@NOW-600@" and "@NOW+7200@" become ISO times around the fake's clock, so one file
// serves any instant ("@NOW+7200 -04:00@" on the clock of that zone, as the API writes its
// alerts' times). GET /_requests lists the targets asked for, one a line. In its hostile mode,
// every other reply of the JSON kinds is the next of its kind's hostile variants (see
// HostileNwsReplies); GET /_hostile lists what was served: "target<TAB>variant<TAB>usable" or
// "...<TAB>refused", one a line.
class FakeNwsUpstream {
public:
    struct Reply {
        int status = 200;
        std::string body;
        std::map<std::string, std::string> headers; // "Cache-Control", "Retry-After"
        bool hang = false;                          // never answer (until the fake stops)
    };

    // What a hostile reply was, for a test: its target, variant ("good" for a good reply) and
    // whether the good reply's readings were in it.
    struct Served {
        std::string target;
        std::string variant;
        bool usable = true;
    };

    // `clock`: seconds since 1970 for the time marks; empty: the system clock.
    explicit FakeNwsUpstream(std::function<std::int64_t()> clock = {});
    ~FakeNwsUpstream();

    std::string baseUrl() const;
    int port() const;

    // The reply for a request target ("/stations/KNYC/observations/latest", queries included);
    // a target ending in "*" stands for every target that starts with the rest. Unknown
    // targets get 404. A later call replaces the earlier reply.
    void serve(const std::string& target, Reply reply);
    // Serves the named file of tests/support/nws-fixtures.
    void serveFile(const std::string& target, const std::string& fixture, int status = 200);

    // The targets asked for, oldest first; and how many started with this prefix.
    std::vector<std::string> requests() const;
    std::size_t requestsTo(const std::string& prefix) const;
    std::string lastUserAgent() const;

    // Hostile mode on or off; the rotation starts again with a good reply. Stalls last
    // their seconds times `stallUnit` (a test shortens them).
    void setHostile(bool hostile,
                    std::chrono::milliseconds stallUnit = std::chrono::milliseconds(1000));
    std::vector<Served> served() const;

    void stop();

    // The whole text of a fixture file.
    static std::string fixture(const std::string& name);
    // "2026-06-01T12:00:00+00:00"
    static std::string isoTime(std::int64_t seconds);
    // The same instant on the clock of `zone` ("-04:00"): "2026-06-01T08:00:00-04:00".
    static std::string localIsoTime(std::int64_t seconds, const std::string& zone);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace testing_support
