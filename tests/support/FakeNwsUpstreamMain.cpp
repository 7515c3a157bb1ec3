// fake-nws-upstream: the test stand-in for the National Weather Service API as a program, for
// end-to-end tests. Serves New York's observation, grid, forecast and warnings (times around
// the present) on 127.0.0.1, prints "listening on URL" and runs until SIGTERM or SIGINT. An
// argument names another fixture for the warnings ("alerts-10001-floods.json").
#include "tests/support/FakeNwsUpstream.h"

#include <csignal>
#include <iostream>

int main(int argc, char** argv) {
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    testing_support::FakeNwsUpstream upstream;
    upstream.serveFile("/stations/KNYC/observations/latest", "observation-knyc.json");
    upstream.serveFile("/points/*", "points-10001.json");
    upstream.serveFile("/gridpoints/OKX/33,36/forecast", "forecast-tonight.json");
    upstream.serveFile("/alerts/active*", argc > 1 ? argv[1] : "alerts-10001.json");
    std::cout << "listening on " << upstream.baseUrl() << std::endl;

    int received = 0;
    sigwait(&stopSignals, &received);
    upstream.stop();
    return 0;
}
