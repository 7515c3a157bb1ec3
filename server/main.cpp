// vederiv-server: the reference weather service as a program of its own.
#include "server/ReferenceService.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <malloc.h>
#include <string>

namespace {

void printUsage() {
    std::cerr
        << "usage: vederiv-server [--host ADDRESS] [--port N] [--control] [--source KIND]\n"
           "                      [--nws-base URL] [--nws-contact TEXT] [--cache-dir DIR]\n"
           "  --host         address to listen on (default 127.0.0.1)\n"
           "  --port         port to listen on; 0 picks a free one (default 0)\n"
           "  --control      open the test control API and the request log under /_control/\n"
           "                 (loopback clients only)\n"
           "  --source       where the weather comes from: model (synthetic, labelled \"(demo)\";\n"
           "                 the default), nws (the National Weather Service API) or auto (nws\n"
           "                 when online and the ZIP code has a station, else model)\n"
           "  --nws-base     the API's address (default https://api.weather.gov)\n"
           "  --radar-base   where the API's operators publish the radar loops (default\n"
           "                 https://radar.weather.gov)\n"
           "  --nws-contact  an e-mail address or web page the API's operators can reach you at;\n"
           "                 sent in the User-Agent, as the API asks\n"
           "  --cache-dir    where the API's replies are kept between runs (default\n"
           "                 $XDG_CACHE_HOME/vederiv-server)\n";
}

bool parsePort(const char* text, int& port) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0 || value > 65535)
        return false;
    port = static_cast<int>(value);
    return true;
}

std::string defaultCacheFolder() {
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache == '/')
        return std::string(cache) + "/vederiv-server";
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return std::string(home) + "/.cache/vederiv-server";
    return {};
}

} // namespace

int main(int argc, char** argv) {
    std::string host = "127.0.0.1";
    int port = 0;
    vederiv::ReferenceService::Options options;
    bool cacheChosen = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--port" && i + 1 < argc) {
            if (!parsePort(argv[++i], port)) {
                std::cerr << "vederiv-server: bad port: " << argv[i] << "\n";
                return 2;
            }
        } else if (arg == "--host" && i + 1 < argc) {
            host = argv[++i];
        } else if (arg == "--control") {
            options.testControl = true;
        } else if (arg == "--source" && i + 1 < argc) {
            auto kind = vederiv::sourceKindFromName(argv[++i]);
            if (!kind) {
                std::cerr << "vederiv-server: unknown source: " << argv[i] << "\n";
                return 2;
            }
            options.source = *kind;
        } else if (arg == "--nws-base" && i + 1 < argc) {
            options.nws.base = argv[++i];
            if (!options.nws.base.starts_with("http://") &&
                !options.nws.base.starts_with("https://")) {
                std::cerr << "vederiv-server: --nws-base takes an http:// or https:// address\n";
                return 2;
            }
        } else if (arg == "--radar-base" && i + 1 < argc) {
            options.nws.radarBase = argv[++i];
            if (!options.nws.radarBase.starts_with("http://") &&
                !options.nws.radarBase.starts_with("https://")) {
                std::cerr << "vederiv-server: --radar-base takes an http:// or https:// address\n";
                return 2;
            }
        } else if (arg == "--nws-contact" && i + 1 < argc) {
            options.nws.contact = argv[++i];
        } else if (arg == "--cache-dir" && i + 1 < argc) {
            options.nws.cacheFolder = argv[++i];
            cacheChosen = true;
        } else if (arg == "--help" || arg == "-h") {
            printUsage();
            return 0;
        } else {
            printUsage();
            return 2;
        }
    }

    if (!cacheChosen)
        options.nws.cacheFolder = defaultCacheFolder();

    // Replies from the upstream may be megabytes (a hostile one up to its limit), read and
    // parsed on worker threads. With the allocator's moving threshold, such buffers come from
    // the threads' heaps once one was freed, and stay in them: the service's memory would rise
    // with every big reply. A fixed threshold gives each back to the system when it is freed.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);

    // Block the stop signals before any thread starts, so every thread inherits the mask and
    // sigwait below is the only receiver.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    vederiv::ReferenceService service(options);
    if (service.start(host, port) < 0) {
        std::cerr << "vederiv-server: cannot listen on " << host << ":" << port << "\n";
        return 1;
    }
    std::cout << "listening on " << service.baseUrl() << std::endl;

    int received = 0;
    sigwait(&stopSignals, &received);
    service.stop();
    return 0;
}
