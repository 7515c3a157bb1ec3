// fake-nws-upstream: the test stand-in for the National Weather Service API as a program, for
// end-to-end tests. Serves New York's observation, grid, daily and hourly forecasts, warnings
// (times around the present) and the loop of its radar (as the radar pictures' server does) on
// 127.0.0.1, prints "listening on URL" and runs until SIGTERM or SIGINT. A first argument names
// another fixture for the warnings ("alerts-10001-floods.json"), a second one for the
// observation ("observation-knyc-stale.json"). With --hostile (before the names), every other
// reply is a hostile one, and every station and point gets New York's replies.
#include "tests/support/FakeNwsUpstream.h"

#include <csignal>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    const bool hostile = argc > 1 && std::string(argv[1]) == "--hostile";
    if (hostile) {
        --argc;
        ++argv;
    }
    testing_support::FakeNwsUpstream upstream;
    upstream.setHostile(hostile);
    upstream.serveFile(hostile ? "/stations/*" : "/stations/KNYC/observations/latest",
                       argc > 2 ? argv[2] : "observation-knyc.json");
    upstream.serveFile("/points/*", "points-10001.json");
    upstream.serveFile("/gridpoints/OKX/33,36/forecast", "forecast-tonight.json");
    upstream.serveFile("/gridpoints/OKX/33,36/forecast/hourly", "forecast-hourly.json");
    upstream.serveFile("/alerts/active*", argc > 1 ? argv[1] : "alerts-10001.json");
    upstream.serveFile("/ridge/standard/KDIX_loop.gif", "radar-kdix-loop.gif");
    std::cout << "listening on " << upstream.baseUrl() << std::endl;

    int received = 0;
    sigwait(&stopSignals, &received);
    upstream.stop();
    return 0;
}
