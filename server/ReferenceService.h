#pragma once

#include "server/source/WeatherSource.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vederiv {

// The reference weather service: answers every request the program makes from a synthetic
// weather model or real observations and, when started for tests, lets them make any request kind
// misbehave through
// /_control/ (loopback clients only). Runs its own listening thread and worker pool; one
// instance per port.
class ReferenceService {
public:
    // Seconds since 1970; the weather model reads the instant through it.
    using WallClock = std::function<std::int64_t()>;

    struct Options {
        WallClock clock;                                         // empty: the system clock
        std::string placeDataFolder = "/usr/share/weather-util"; // ZIP, station and zone tables
        // Workers start as requests arrive and end after a while without work, up to this
        // many: enough that a few hung requests do not block the others.
        int workerThreads = 32;
        // How long a worker waits for work before it ends.
        std::chrono::milliseconds workerIdleTime = std::chrono::seconds(30);
        // How long a free worker waits while others run: the workers a burst of requests started
        // end this soon after it, all but one. At most workerIdleTime.
        std::chrono::milliseconds workerSpareIdleTime = std::chrono::seconds(30);
        // Above 0, the workers run at this niceness: the service inside the program gives way
        // to the program's window, whose first frame must not wait for the place tables.
        int workerNiceness = 0;
        // /_control/ and the request log; only for a service that tests drive. Without it
        // those paths are ordinary (unknown) pages and nothing is logged.
        bool testControl = false;
        // Close connections from sockets of other local users as they are accepted: the
        // service inside the program answers only its own user.
        bool sameUserOnly = false;
        // A connection's whole request must arrive within this time from its connection; until
        // it has, the connection holds no worker. At most this many connections wait so (a new
        // one pushes out the oldest).
        std::chrono::milliseconds requestDeadline = std::chrono::seconds(10);
        std::size_t maxWaitingConnections = 64;
        // The skin pictures the design names ("<folder>/<skin>/background.jpg"); empty: the
        // folder "Skins" beside the running program.
        std::string skinFolder;
        // Where the weather comes from: the synthetic model (labelled "(demo)"), the National
        // Weather Service API, or the API when online and the place has a station.
        SourceKind source = SourceKind::Model;
        NwsSettings nws;
        // Whether the machine is online, for SourceKind::Automatic; empty: a default route.
        std::function<bool()> online;
        // Keep the place tables in memory once read (many places asked for); without it each
        // new place reads them and lets them go (the service inside the program, one place).
        bool keepPlaceTables = true;
    };

    ReferenceService();
    explicit ReferenceService(Options options);
    ~ReferenceService(); // stops
    ReferenceService(const ReferenceService&) = delete;
    ReferenceService& operator=(const ReferenceService&) = delete;

    // Binds and starts serving; port 0 picks a free port. Returns the bound port, or -1 when
    // the address cannot be bound or the service already runs.
    int start(const std::string& host = "127.0.0.1", int port = 0);

    // Releases hung and delayed requests, then stops listening and joins the workers.
    void stop();

    // Looks up a place ahead of its first request, on a worker (nicer than the caller, as the
    // requests are): a service for one place, which reads the place tables for each new place,
    // then answers that place's first requests without reading them.
    void preparePlace(const std::string& zip, const std::string& stationId);

    bool isRunning() const;
    int port() const;
    std::string baseUrl() const; // "http://127.0.0.1:PORT" (a wildcard host shows as 127.0.0.1)

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace vederiv
