// Vederiv: the Nimbolt desktop program.
#ifdef NIMBOLT_HAVE_QT
#include "platform/qt/QtDesktop.h"
#endif
#include "app/AltoviewApp.h"
#include "app/CommandLine.h"
#include "data/Transport.h"
#include "platform/Clock.h"
#include "platform/EventLoop.h"
#include "platform/HeadlessDesktop.h"
#include "platform/Paths.h"
#include "platform/TerminationSignals.h"
#include "platform/Trace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <string>
#include <unistd.h>
#include <vector>

#ifdef NIMBOLT_HAVE_QT
namespace {

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

} // namespace
#endif

int main(int argc, char** argv) {
    // Help and version touch nothing: no settings, no running copy.
    const std::vector<std::string> args(argv + 1, argv + argc);
    const app::StartCommand command = app::ParseCommandLine(args);
    if (command.showHelp) {
        std::fputs(app::UsageText().c_str(), stdout);
        return 0;
    }
    if (command.showVersion) {
        std::printf("Nimbolt %s\n", NIMBOLT_VERSION);
        return 0;
    }

    platform::TraceStartPhase("program entered");
    // Pictures (the window's face is 2.6 MB) come from the system and go back to it when freed,
    // so the heap never keeps what a hidden window let go; few threads allocate, so two arenas.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    mallopt(M_ARENA_MAX, 2);
    platform::TerminationSignals::Block(); // before any thread starts
    data::InitTransport();
    platform::SystemClock clock;
    platform::EventLoop loop(clock);
    app::CAltoviewApp::Options options;
    options.args = args;
    options.programPath = platform::ExecutablePath();
    // A termination signal ends the program within a few seconds, whatever it is doing.
    options.forceEndAfter = std::chrono::milliseconds(4500);
    options.makeDesktop = [&]() -> std::unique_ptr<platform::Desktop> {
#ifdef NIMBOLT_HAVE_QT
        if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY") && !isSet("QT_QPA_PLATFORM")) {
            // No screen to show on: run with an invisible one rather than not at all.
            std::fprintf(stderr, "Nimbolt: no display; running without a visible window\n");
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        }
        return platform::qt::createQtDesktop(argc, argv, loop);
#else
        return platform::CreateHeadlessDesktop();
#endif
    };
    int status = 0;
    {
        app::CAltoviewApp application(loop, std::move(options));
        status = application.InitInstance();
    }
    // Everything is saved. A worker still inside a fetch (a reply that hangs) has nothing left
    // to bring: the process ends now rather than waiting for it in the loop's end.
    if (loop.workersInFlight() > 0) {
        std::fflush(nullptr);
        _exit(status);
    }
    return status;
}
