// What one reply costs the reference service: the weather model and the compact and full
// replies as the program polls them.
#include "server/handlers/KindHandler.h"
#include "server/http/QueryText.h"
#include "server/model/WeatherModel.h"

#include <benchmark/benchmark.h>

namespace {

constexpr std::int64_t kNoon = 1780315200; // 2026-06-01 12:00 UTC

vederiv::Place newYork() {
    vederiv::PlaceDirectory places("/usr/share/weather-util");
    return places.resolve("10001", "");
}

void ObserveOneStation(benchmark::State& state) {
    const vederiv::WeatherSite site = vederiv::siteOf(newYork());
    std::int64_t now = kNoon;
    for (auto _ : state) {
        benchmark::DoNotOptimize(vederiv::observe(site, now));
        now += 2; // the program polls every two seconds
    }
}
BENCHMARK(ObserveOneStation);

void ResolvePlace(benchmark::State& state) {
    vederiv::PlaceDirectory places("/usr/share/weather-util");
    for (auto _ : state)
        benchmark::DoNotOptimize(places.resolve("10001", ""));
}
BENCHMARK(ResolvePlace);

void CompactReply(benchmark::State& state) {
    vederiv::PlaceDirectory places("/usr/share/weather-util");
    vederiv::DesignScenario design;
    auto source = vederiv::makeModelSource();
    vederiv::ServiceContext context{places, *source, nullptr, design, ""};
    const std::string query = "GetCData60&Magic=63514&RegNum=0&ZipCode=10001&Units=0";
    std::int64_t now = kNoon;
    for (auto _ : state) {
        vederiv::ServiceRequest request{"GET",
                                        "/WxDataIsapi/WxDataIsapi.cgi",
                                        query,
                                        vederiv::parseQueryText(query),
                                        "http://127.0.0.1",
                                        now};
        benchmark::DoNotOptimize(vederiv::replyCompactObservation(request, context));
        now += 2;
    }
}
BENCHMARK(CompactReply);

} // namespace

BENCHMARK_MAIN();
