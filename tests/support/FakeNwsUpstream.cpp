#include "tests/support/FakeNwsUpstream.h"

#include "tests/support/HostileNwsReplies.h"

#include <httplib.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <sstream>
#include <thread>

namespace testing_support {

struct FakeNwsUpstream::Impl {
    std::function<std::int64_t()> clock;
    httplib::Server server;
    std::thread listener;
    int port = -1;

    mutable std::mutex mutex;
    std::condition_variable stopped;
    bool stopping = false;
    std::map<std::string, Reply> replies;
    std::vector<std::string> log;
    std::string userAgent;
    bool hostile = false;
    std::chrono::milliseconds stallUnit{1000};
    // Replies of the JSON kinds served in hostile mode, and hostile ones of each kind.
    std::size_t turn = 0;
    std::map<NwsReplyKind, std::size_t> variantTurns;
    std::vector<Served> served;

    std::int64_t now() const {
        return clock ? clock() : static_cast<std::int64_t>(std::time(nullptr));
    }

    // "@NOW@", "@NOW-600@", "@NOW+7200@" to ISO times.
    std::string withTimes(const std::string& body) const {
        std::string out;
        std::size_t at = 0;
        while (true) {
            std::size_t mark = body.find("@NOW", at);
            std::size_t end = mark == std::string::npos ? mark : body.find('@', mark + 4);
            if (mark == std::string::npos || end == std::string::npos) {
                out += body.substr(at);
                return out;
            }
            out += body.substr(at, mark - at);
            std::int64_t offset = 0;
            std::string shift = body.substr(mark + 4, end - mark - 4);
            // "@NOW+14340 -04:00@": the time written on a clock of that zone.
            std::string zone;
            if (const std::size_t blank = shift.find(' '); blank != std::string::npos) {
                zone = shift.substr(blank + 1);
                shift.resize(blank);
            }
            if (!shift.empty())
                offset = std::stoll(shift);
            out += zone.empty() ? isoTime(now() + offset) : localIsoTime(now() + offset, zone);
            at = end + 1;
        }
    }
};

FakeNwsUpstream::FakeNwsUpstream(std::function<std::int64_t()> clock)
    : impl_(std::make_unique<Impl>()) {
    impl_->clock = std::move(clock);
    impl_->server.Get(".*", [impl = impl_.get()](const httplib::Request& req,
                                                 httplib::Response& res) {
        Reply reply;
        bool known = false;
        {
            std::lock_guard lock(impl->mutex);
            if (req.target == "/_requests") { // the log, for scripts
                std::string lines;
                for (const auto& target : impl->log)
                    lines += target + "\n";
                res.set_content(lines, "text/plain");
                return;
            }
            if (req.target == "/_hostile") { // what the hostile mode served, for scripts
                std::string lines;
                for (const auto& one : impl->served)
                    lines += one.target + "\t" + one.variant + "\t" +
                             (one.usable ? "usable" : "refused") + "\n";
                res.set_content(lines, "text/plain");
                return;
            }
            impl->log.push_back(req.target);
            impl->userAgent = req.get_header_value("User-Agent");
            auto found = impl->replies.find(req.target);
            if (found == impl->replies.end()) // "/points/*": any target with this start
                for (auto it = impl->replies.begin(); it != impl->replies.end(); ++it)
                    if (it->first.ends_with('*') &&
                        req.target.starts_with(it->first.substr(0, it->first.size() - 1)))
                        found = it;
            if (found != impl->replies.end()) {
                reply = found->second;
                known = true;
            }
        }
        if (!known) {
            res.status = 404;
            res.set_content(R"({"status":404,"title":"Not Found"})", "application/problem+json");
            return;
        }
        if (reply.hang) {
            std::unique_lock lock(impl->mutex);
            impl->stopped.wait(lock, [impl] { return impl->stopping; });
            res.status = 503;
            return;
        }
        std::string body = impl->withTimes(reply.body);
        std::chrono::milliseconds stall{0};
        const NwsReplyKind kind = nwsReplyKindOf(req.target);
        if (reply.status == 200 && kind != NwsReplyKind::Other) {
            // Every other reply is the next of its kind's hostile variants: never two hostile
            // ones in a row, so a service that waits after a refused reply waits the least.
            bool hostile = false;
            std::size_t variant = 0;
            {
                std::lock_guard lock(impl->mutex);
                hostile = impl->hostile && impl->turn++ % 2 == 1;
                if (hostile)
                    variant = impl->variantTurns[kind]++;
            }
            if (hostile) {
                HostileReply bad = hostileReply(kind, variant, body);
                reply.status = bad.status;
                if (!bad.retryAfter.empty())
                    reply.headers["Retry-After"] = bad.retryAfter;
                body = std::move(bad.body);
                std::lock_guard lock(impl->mutex);
                stall = impl->stallUnit * bad.stallSeconds;
                impl->served.push_back({req.target, bad.variant, bad.usable});
            } else {
                std::lock_guard lock(impl->mutex);
                if (impl->hostile)
                    impl->served.push_back({req.target, "good", true});
            }
        }
        if (stall.count() > 0) {
            std::unique_lock lock(impl->mutex);
            impl->stopped.wait_for(lock, stall, [impl] { return impl->stopping; });
        }
        res.status = reply.status;
        for (const auto& [name, value] : reply.headers)
            res.set_header(name, value);
        res.set_content(body, "application/geo+json");
    });
    impl_->port = impl_->server.bind_to_any_port("127.0.0.1");
    impl_->listener = std::thread([impl = impl_.get()] { impl->server.listen_after_bind(); });
    while (!impl_->server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeNwsUpstream::~FakeNwsUpstream() {
    stop();
}

void FakeNwsUpstream::stop() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->stopped.notify_all();
    impl_->server.stop();
    if (impl_->listener.joinable())
        impl_->listener.join();
}

std::string FakeNwsUpstream::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(impl_->port);
}

int FakeNwsUpstream::port() const {
    return impl_->port;
}

void FakeNwsUpstream::serve(const std::string& target, Reply reply) {
    std::lock_guard lock(impl_->mutex);
    impl_->replies[target] = std::move(reply);
}

void FakeNwsUpstream::serveFile(const std::string& target, const std::string& name, int status) {
    serve(target, Reply{status, fixture(name), {}, false});
}

void FakeNwsUpstream::setHostile(bool hostile, std::chrono::milliseconds stallUnit) {
    std::lock_guard lock(impl_->mutex);
    impl_->hostile = hostile;
    impl_->stallUnit = stallUnit;
    impl_->turn = 0;
    impl_->variantTurns.clear();
}

std::vector<FakeNwsUpstream::Served> FakeNwsUpstream::served() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->served;
}

std::vector<std::string> FakeNwsUpstream::requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->log;
}

std::size_t FakeNwsUpstream::requestsTo(const std::string& prefix) const {
    std::size_t count = 0;
    for (const auto& target : requests())
        count += target.starts_with(prefix) ? 1 : 0;
    return count;
}

std::string FakeNwsUpstream::lastUserAgent() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->userAgent;
}

std::string FakeNwsUpstream::fixture(const std::string& name) {
    std::ifstream in(std::string(NIMBOLT_NWS_FIXTURES) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string FakeNwsUpstream::localIsoTime(std::int64_t seconds, const std::string& zone) {
    // "-04:00": sign, hours, minutes.
    const int sign = zone.starts_with("-") ? -1 : 1;
    const int shift =
        sign * (std::stoi(zone.substr(1, 2)) * 3600 + std::stoi(zone.substr(4, 2)) * 60);
    std::string text = isoTime(seconds + shift);
    return text.substr(0, 19) + zone;
}

std::string FakeNwsUpstream::isoTime(std::int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm parts{};
    gmtime_r(&t, &parts);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S+00:00", &parts);
    return text;
}

} // namespace testing_support
