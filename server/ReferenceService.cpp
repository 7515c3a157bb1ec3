#include "server/ReferenceService.h"

#include "server/control/ControlEndpoint.h"
#include "server/control/OverrideBoard.h"
#include "server/control/RequestLog.h"
#include "server/control/SocketTable.h"
#include "server/handlers/KindHandler.h"
#include "server/http/ConnectionGate.h"
#include "server/http/OnDemandPool.h"
#include "server/http/RequestKind.h"
#include "server/source/UnknownPlaces.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <pthread.h>
#include <thread>

#include <sys/socket.h>
#include <unistd.h>

namespace vederiv {

namespace {

struct SplitTarget {
    std::string path;
    std::string query;
};

SplitTarget splitTarget(const std::string& target) {
    std::size_t mark = target.find('?');
    if (mark == std::string::npos)
        return {target, {}};
    return {target.substr(0, mark), target.substr(mark + 1)};
}

// Sends the body through a content provider of known length: the reply goes out as it is (never
// re-encoded for the client), and a truncated one announces its full length, sends the first
// bytes and drops the connection.
void sendReply(httplib::Response& res, const ServiceReply& reply,
               std::optional<std::size_t> truncateBytes) {
    res.status = reply.status;
    if (reply.body.empty()) {
        res.set_header("Content-Length", "0");
        return;
    }
    std::size_t limit =
        truncateBytes ? std::min(*truncateBytes, reply.body.size()) : reply.body.size();
    bool cut = limit < reply.body.size();
    res.set_content_provider(reply.body.size(), reply.contentType,
                             [body = reply.body, limit, cut](std::size_t offset, std::size_t length,
                                                             httplib::DataSink& sink) {
                                 if (offset >= limit)
                                     return !cut;
                                 std::size_t count = std::min(length, limit - offset);
                                 sink.write(body.data() + offset, count);
                                 return true;
                             });
}

// A reply that never completes: headers announce a body that is not sent, then the connection
// is dropped. Used for hung and delayed requests when the service stops under them.
void abandonReply(httplib::Response& res) {
    res.status = 503;
    res.set_content_provider(1, "text/plain",
                             [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
}

std::string skinFolderOf(const ReferenceService::Options& options) {
    if (!options.skinFolder.empty())
        return options.skinFolder;
    char path[4096];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return "Skins";
    std::string program(path, static_cast<size_t>(n));
    return program.substr(0, program.rfind('/')) + "/Skins";
}

constexpr int kListenQueue = 256;

// The library serves a connection only from its own accept loop, which gives a worker to every
// connection as soon as it is accepted; its per-connection entry point is private. An explicit
// instantiation may name a private member, which lets the gate hand connections to it.
struct ServeConnectionTag {
    using Member = bool (httplib::Server::*)(socket_t);
    friend Member serveConnectionMember(ServeConnectionTag);
};
template <ServeConnectionTag::Member member> struct ServeConnectionAccess {
    friend ServeConnectionTag::Member serveConnectionMember(ServeConnectionTag) { return member; }
};
template struct ServeConnectionAccess<&httplib::Server::process_and_close_socket>;

// The HTTP library's request handling, fed by the gate's connections.
class GatedServer final : public httplib::Server {
public:
    int listeningSocket() const { return svr_sock_; }
    void serveConnection(int fd) {
        // As the library's own loop does: no single read or write waits for ever.
        timeval read{static_cast<time_t>(read_timeout_sec_),
                     static_cast<suseconds_t>(read_timeout_usec_)};
        timeval write{static_cast<time_t>(write_timeout_sec_),
                      static_cast<suseconds_t>(write_timeout_usec_)};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &read, sizeof read);
        setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &write, sizeof write);
        (this->*serveConnectionMember(ServeConnectionTag{}))(fd); // serves, then closes
    }
    // Connections handed on later are closed unanswered.
    void closeListening() {
        const socket_t sock = svr_sock_.exchange(INVALID_SOCKET);
        if (sock != INVALID_SOCKET) {
            ::shutdown(sock, SHUT_RDWR);
            ::close(sock);
        }
    }
};

} // namespace

struct ReferenceService::Impl {
    explicit Impl(Options opts)
        : options(std::move(opts)), places(options.placeDataFolder, options.keepPlaceTables),
          source(makeUnknownPlacesSource(makeSource(options))), context{places, *source, &scenarios,
                                                                        design,
                                                                        skinFolderOf(options)} {}

    static std::unique_ptr<WeatherSource> makeSource(const Options& options) {
        switch (options.source) {
        case SourceKind::Nws:
            return makeNwsSource(options.nws);
        case SourceKind::Automatic:
            return makeAutomaticSource(makeNwsSource(options.nws), makeModelSource(),
                                       options.online ? options.online : hasDefaultRoute);
        case SourceKind::Model:
            break;
        }
        return makeModelSource();
    }

    Options options;
    std::unique_ptr<GatedServer> server;
    std::unique_ptr<OnDemandPool> workers;
    std::unique_ptr<ConnectionGate> gate;
    std::thread listener;
    std::string host;
    std::atomic<int> port{-1}; // read by callers on any thread while stop() clears it

    PlaceDirectory places;
    std::unique_ptr<WeatherSource> source;
    Scenarios scenarios;
    DesignScenario design;
    ServiceContext context;
    OverrideBoard overrides;
    RequestLog log;

    std::mutex stopMutex;
    std::condition_variable stopSignal;
    bool stopping = false;

    std::int64_t now() const {
        return options.clock ? options.clock() : static_cast<std::int64_t>(std::time(nullptr));
    }

    std::string baseUrl() const {
        std::string shown = host == "0.0.0.0" || host.empty() ? "127.0.0.1" : host;
        if (shown.find(':') != std::string::npos)
            shown = "[" + shown + "]";
        return "http://" + shown + ":" + std::to_string(port.load());
    }

    // Waits up to the given time; false when the service began stopping meanwhile.
    bool waitUnlessStopping(std::chrono::milliseconds delay) {
        std::unique_lock lock(stopMutex);
        return !stopSignal.wait_for(lock, delay, [this] { return stopping; });
    }

    // Holds a hung request until the service stops, the overrides are reset or the client
    // hangs up, so hung requests cannot pile up and take every worker.
    void holdHungRequest(const httplib::Request& req) {
        const unsigned resetsAtStart = overrides.resets();
        const Endpoint own{req.local_addr, req.local_port};
        const Endpoint peer{req.remote_addr, req.remote_port};
        while (waitUnlessStopping(std::chrono::milliseconds(100))) {
            if (overrides.resets() != resetsAtStart)
                return;
            auto socket = lookupSocket(own, peer);
            if (!socket || socket->state == kTcpCloseWait)
                return;
        }
    }

    void serve(const httplib::Request& req, httplib::Response& res) {
        SplitTarget target = splitTarget(req.target);
        if (options.testControl) {
            if (target.path.starts_with(kControlPrefix)) {
                serveControl(req, target, res);
                return;
            }
            log.record(req.method + " " + req.target);
        }
        RequestKind kind = classifyRequest(target.path, target.query);
        std::optional<Override> override = overrides.take(kind);
        if (override && override->delayMs > 0 &&
            !waitUnlessStopping(std::chrono::milliseconds(override->delayMs))) {
            abandonReply(res);
            return;
        }
        if (override && override->hang) {
            holdHungRequest(req);
            abandonReply(res);
            return;
        }
        ServiceRequest request{req.method,    target.path,
                               target.query,  parseQueryText(target.query),
                               selfBase(req), now()};
        ServiceReply reply = handlerFor(kind)(request, context);
        if (override)
            applyOverride(*override, reply);
        sendReply(res, reply, override ? override->truncateBytes : std::nullopt);
    }

    void serveControl(const httplib::Request& req, const SplitTarget& target,
                      httplib::Response& res) {
        const bool isForm =
            req.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded");
        ControlRequest request{req.method, target.path, target.query, isForm ? req.body : "",
                               req.remote_addr};
        sendReply(res, answerControl(request, overrides, log, scenarios, design, now()),
                  std::nullopt);
    }

    std::string selfBase(const httplib::Request& req) const {
        std::string hostHeader = req.get_header_value("Host");
        return hostHeader.empty() ? baseUrl() : "http://" + hostHeader;
    }
};

ReferenceService::ReferenceService() : ReferenceService(Options{}) {}

ReferenceService::ReferenceService(Options options)
    : impl_(std::make_unique<Impl>(std::move(options))) {}

ReferenceService::~ReferenceService() {
    stop();
}

int ReferenceService::start(const std::string& host, int port) {
    if (impl_->server)
        return -1;
    auto server = std::make_unique<GatedServer>();
    // One request per connection: an idle kept-alive connection would hold a worker and delay
    // stop() by the keep-alive time-out.
    server->set_keep_alive_max_count(1);
    // Address reuse for quick restarts, but no port sharing: a second service on the same port
    // must fail rather than take half of the requests.
    server->set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    server->set_keep_alive_timeout(1);
    auto handler = [impl = impl_.get()](const httplib::Request& req, httplib::Response& res) {
        impl->serve(req, res);
    };
    server->Get(".*", handler);
    server->Post(".*", handler);

    int bound =
        port == 0 ? server->bind_to_any_port(host) : (server->bind_to_port(host, port) ? port : -1);
    if (bound <= 0)
        return -1;
    // The library listens with a queue of 5: connections that arrive faster than the accept
    // loop takes them are dropped and wait a second to try again (the load run's whole p99).
    // Listening again on the same socket only sets the queue's length.
    ::listen(server->listeningSocket(), kListenQueue);

    const int threads = impl_->options.workerThreads > 0 ? impl_->options.workerThreads : 1;
    impl_->workers = std::make_unique<OnDemandPool>(
        static_cast<std::size_t>(threads), impl_->options.workerIdleTime,
        impl_->options.workerNiceness, impl_->options.workerSpareIdleTime);
    ConnectionGate::Admit admit;
    if (impl_->options.sameUserOnly) {
        // Other local users may neither read nor change what this user is shown: their
        // connections are closed as they are accepted, before they cost anything.
        admit = [user = static_cast<std::uint32_t>(geteuid())](int fd) {
            return peerOwner(fd) == user;
        };
    }
    ConnectionGate::Limits limits;
    limits.requestDeadline = impl_->options.requestDeadline;
    limits.maxWaiting = impl_->options.maxWaitingConnections;
    impl_->gate = std::make_unique<ConnectionGate>(
        server->listeningSocket(), limits, std::move(admit),
        [srv = server.get(), pool = impl_->workers.get()](int fd, std::function<void()> done) {
            pool->enqueue([srv, fd, done = std::move(done)] {
                srv->serveConnection(fd);
                done();
            });
        });
    {
        std::lock_guard lock(impl_->stopMutex);
        impl_->stopping = false;
    }
    impl_->source->setStopping(false);
    impl_->host = host;
    impl_->port = bound;
    impl_->server = std::move(server);
    // The socket listens already: connections wait in its queue until the gate runs, so the
    // caller (the program's start) goes on at once.
    impl_->listener = std::thread([gate = impl_->gate.get()] {
        (void)pthread_setname_np(pthread_self(), "service-gate");
        gate->run();
    });
    return bound;
}

void ReferenceService::preparePlace(const std::string& zip, const std::string& stationId) {
    if (!impl_->workers)
        return;
    impl_->workers->enqueue(
        [places = &impl_->places, zip, stationId] { places->prepare(zip, stationId); });
}

void ReferenceService::stop() {
    if (!impl_->server)
        return;
    {
        std::lock_guard lock(impl_->stopMutex);
        impl_->stopping = true;
    }
    impl_->stopSignal.notify_all();
    impl_->source->setStopping(true); // an upstream exchange under way ends now
    impl_->gate->stop();
    if (impl_->listener.joinable())
        impl_->listener.join();
    // Requests still queued for a worker are closed unanswered; those under way end.
    impl_->server->closeListening();
    impl_->workers->shutdown();
    impl_->gate.reset();
    impl_->workers.reset();
    impl_->server.reset();
    impl_->port = -1;
}

bool ReferenceService::isRunning() const {
    return impl_->server != nullptr;
}

int ReferenceService::port() const {
    return impl_->port;
}

std::string ReferenceService::baseUrl() const {
    return impl_->baseUrl();
}

} // namespace vederiv
