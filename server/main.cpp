// vederiv-server: the reference weather service as a program of its own.
#include "server/ReferenceService.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

void printUsage() {
    std::cerr << "usage: vederiv-server [--host ADDRESS] [--port N] [--control]\n"
                 "  --host     address to listen on (default 127.0.0.1)\n"
                 "  --port     port to listen on; 0 picks a free one (default 0)\n"
                 "  --control  open the test control API and the request log under /_control/\n"
                 "             (loopback clients only)\n";
}

bool parsePort(const char* text, int& port) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0 || value > 65535)
        return false;
    port = static_cast<int>(value);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::string host = "127.0.0.1";
    int port = 0;
    vederiv::ReferenceService::Options options;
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
        } else if (arg == "--help" || arg == "-h") {
            printUsage();
            return 0;
        } else {
            printUsage();
            return 2;
        }
    }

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
