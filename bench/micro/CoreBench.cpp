// What the program's own hot paths cost on the real desktop canvas (Qt, offscreen): composing
// the back buffer, the tray's temperature icon, the window region from the skin mask, and the
// parsers of the replies it polls (fed with the reference service's own replies).
#include "data/ConnectionStatus.h"
#include "data/DesignData.h"
#include "data/DirectoryReplies.h"
#include "data/ObservationReplies.h"
#include "data/WeatherDataLogger.h"
#include "platform/Clock.h"
#include "platform/EventLoop.h"
#include "platform/Messages.h"
#include "platform/Registry.h"
#include "platform/qt/QtDesktop.h"
#include "server/handlers/KindHandler.h"
#include "server/http/QueryText.h"
#include "settings/Profile.h"
#include "settings/ProgramFolder.h"
#include "ui/drawing/WindowFace.h"
#include "ui/skin/RegionFromMask.h"
#include "ui/skin/SkinFiles.h"
#include "ui/skin/SkinPicture.h"
#include "ui/tray/TemperatureIcon.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr std::int64_t kNoon = 1780315200; // 2026-06-01 12:00 UTC

class NoTarget : public platform::MessageTarget {
public:
    intptr_t handleMessage(uint32_t, uintptr_t, intptr_t) override { return 0; }
};

// The desktop, a private settings store and the program folder beside this executable.
struct World {
    World() {
        folder = std::filesystem::temp_directory_path() /
                 ("nimbolt-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
        std::filesystem::create_directories(folder / "run");
        std::filesystem::permissions(folder / "run", std::filesystem::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", (folder / "run").c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        settings::SetProgramFolder(std::filesystem::canonical("/proc/self/exe").parent_path());
        registry = std::make_unique<platform::Registry>(platform::Registry::defaultLocations());
        profile = std::make_unique<settings::Profile>(*registry, clock);
        static int argc = 0;
        desktop = platform::qt::createQtDesktop(argc, nullptr, loop);
        owner = loop.addTarget(&ownerTarget);
    }
    ~World() {
        desktop.reset();
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path folder;
    platform::SystemClock clock;
    platform::EventLoop loop{clock};
    std::unique_ptr<platform::Registry> registry;
    std::unique_ptr<settings::Profile> profile;
    std::unique_ptr<platform::Desktop> desktop;
    NoTarget ownerTarget;
    platform::TargetId owner = 0;
};

World& world() {
    static World w;
    return w;
}

// A reply of the reference service, as the program receives it.
std::string serviceReply(vederiv::KindHandler handler, const std::string& path,
                         const std::string& query) {
    static vederiv::PlaceDirectory places("/usr/share/weather-util");
    static vederiv::DesignScenario design;
    static auto source = vederiv::makeModelSource();
    static vederiv::ServiceContext context{places, *source, nullptr, design, ""};
    vederiv::ServiceRequest request{
        "GET", path, query, vederiv::parseQueryText(query), "http://127.0.0.1", kNoon};
    return handler(request, context).body;
}

void ParseFullObservation(benchmark::State& state) {
    const std::string reply =
        serviceReply(vederiv::replyObservation, "/WxDataIsapi/WxDataIsapi.cgi",
                     "GetData60&Magic=63514&RegNum=0&ZipCode=10001&Units=0");
    const data::ObservationContext context{"12:00:00 PM", "06/01/26", false};
    for (auto _ : state) {
        data::Observation observation;
        benchmark::DoNotOptimize(data::ParseObservation(reply, observation, context));
    }
}
BENCHMARK(ParseFullObservation);

void ParseCompactObservation(benchmark::State& state) {
    const std::string reply =
        serviceReply(vederiv::replyCompactObservation, "/WxDataIsapi/WxDataIsapi.cgi",
                     "GetCData60&Magic=63514&RegNum=0&ZipCode=10001&Units=0");
    for (auto _ : state) {
        data::CompactReply out;
        benchmark::DoNotOptimize(data::ParseCompactData(reply, out));
    }
}
BENCHMARK(ParseCompactObservation);

void ParseDirectory(benchmark::State& state) {
    const std::string reply = serviceReply(vederiv::replyDirectory, "/command/", "");
    for (auto _ : state) {
        data::DirectoryUrls urls;
        benchmark::DoNotOptimize(data::ParseDirectoryReply(reply, urls));
    }
}
BENCHMARK(ParseDirectory);

void TemperatureIcon(benchmark::State& state) {
    World& w = world();
    int t = -20;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ui::tray::BuildTemperatureIcon(*w.desktop, t, 0xFFFFFF, false));
        t = t >= 110 ? -20 : t + 1; // one, two and three characters
    }
}
BENCHMARK(TemperatureIcon);

void WindowRegionFromMask(benchmark::State& state) {
    World& w = world();
    const auto mask = w.desktop->images().decodeFile(ui::skin::ProgramFile(data::kLocalMaskFile));
    if (!mask) {
        state.SkipWithError("no skin mask beside the executable (build the assets)");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(ui::skin::RegionFromMask(*mask));
}
BENCHMARK(WindowRegionFromMask);

// The main window's face over the built skin, with one observation of the service.
struct Face {
    Face()
        : design(world().loop, world().owner, *world().profile),
          backBuffer(world().desktop->createCanvas({940, 715})),
          background(world().desktop->images()),
          face(world().loop, world().owner, world().desktop->images()) {
        data::PublishConnectionStatus(0);
        design.LoadFromSettings();
        const std::string reply =
            serviceReply(vederiv::replyObservation, "/WxDataIsapi/WxDataIsapi.cgi",
                         "GetData60&Magic=63514&RegNum=0&ZipCode=10001&Units=0");
        data::ParseObservation(reply, observation, {"12:00:00 PM", "06/01/26", false});
        face.Create();
        face.backBuffer = backBuffer.get();
        face.background = &background;
        face.observation = &observation;
        face.screenPositions = &screenPositions;
        face.samples = &samples;
        face.design = &design.record();
        data::RequestContext shown;
        shown.fullDisplayActive = true;
        face.SetRequestContext(shown);
        ready = face.ReloadBackground();
    }
    ~Face() { data::PublishConnectionStatus(-9); }
    data::CDesignData design;
    // What the live object holds: the face draws from them.
    data::Observation observation;
    data::ScreenPositions screenPositions = data::FixedScreenPositions();
    data::CLiveSamples samples;
    std::unique_ptr<platform::Canvas> backBuffer;
    ui::skin::CSkinPicture background;
    ui::drawing::CWindowFace face;
    bool ready = false;
};

// Whether the face could be built; the benchmark is skipped when it could not.
bool Ready(const Face& f, benchmark::State& state) {
    if (!f.ready)
        state.SkipWithError("no skin background beside the executable (build the assets)");
    return f.ready;
}

// The whole face as the window shows it: skin, readings, compass, forecast strip, title line.
void ComposeBackBuffer(benchmark::State& state) {
    Face f;
    if (!Ready(f, state))
        return;
    for (auto _ : state)
        f.face.FullRepaint();
}
BENCHMARK(ComposeBackBuffer);

// What a compact poll (every 2 s while the window is shown) draws: the readings' area.
void RepaintForAPoll(benchmark::State& state) {
    Face f;
    if (!Ready(f, state))
        return;
    f.face.FullRepaint();
    for (auto _ : state)
        f.face.RepaintLiveValues(false);
}
BENCHMARK(RepaintForAPoll);

// The whole compass drawn again: the arrow, its speed, units, feels-like text and the clock.
void CompassWhole(benchmark::State& state) {
    Face f;
    if (!Ready(f, state))
        return;
    f.face.FullRepaint();
    for (auto _ : state) {
        f.face.windArrow.currentAngle += 0.018f;
        f.face.windArrow.Repaint();
    }
}
BENCHMARK(CompassWhole);

// One step of the compass replay (four times a second while live samples turn it), as its timer
// runs it: the arrow a little further round, and what that changes.
void CompassStep(benchmark::State& state) {
    Face f;
    if (!Ready(f, state))
        return;
    f.face.FullRepaint();
    ui::drawing::CBoltDrawingWindArrow& arrow = f.face.windArrow;
    arrow.samples = &f.samples;
    f.samples.fromFullRecord = 0;
    arrow.owner = 0; // nobody to ask for the region: the loop is not run here
    arrow.targetAngle = 0;
    arrow.remaining = 0;
    arrow.angularStep = 0.018f;
    arrow.steps = 1 << 30;
    arrow.stepsDone = 0;
    for (auto _ : state)
        arrow.handleMessage(platform::kMsgTimer, ui::drawing::CBoltDrawingWindArrow::kTimerId, 0);
}
BENCHMARK(CompassStep);

// The download counter's tick (every 5 s while the window is shown): a new count, so a line of
// text never drawn before.
void CounterTick(benchmark::State& state) {
    Face f;
    if (!Ready(f, state))
        return;
    f.face.FullRepaint();
    ui::drawing::CBoltDrawingTotalDownload& counter = f.face.downloadCounter;
    counter.startCount = 1000000;
    counter.endCount = 2000000;
    counter.Draw(*f.backBuffer);
    int start = 1000000;
    for (auto _ : state) {
        counter.startCount = ++start;
        counter.Paint();
    }
}
BENCHMARK(CounterTick);

} // namespace

BENCHMARK_MAIN();
