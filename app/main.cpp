// Vederiv: the Nimbolt desktop program.
#ifdef NIMBOLT_HAVE_QT
#include "platform/qt/QtDesktop.h"
#endif
#include "app/AltoviewApp.h"
#include "data/Transport.h"
#include "platform/Clock.h"
#include "platform/EventLoop.h"
#include "platform/HeadlessDesktop.h"
#include "platform/Paths.h"
#include "platform/TerminationSignals.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    platform::TerminationSignals::Block(); // before any thread starts
    data::InitTransport();
    platform::SystemClock clock;
    platform::EventLoop loop(clock);
    app::CAltoviewApp::Options options;
    options.args.assign(argv + 1, argv + argc);
    options.programPath = platform::ExecutablePath();
    options.makeDesktop = [&]() -> std::unique_ptr<platform::Desktop> {
#ifdef NIMBOLT_HAVE_QT
        const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") ||
                             std::getenv("QT_QPA_PLATFORM");
        if (!display) {
            // No screen to show on: run with an invisible one rather than not at all.
            std::fprintf(stderr, "Nimbolt: no display; running without a visible window\n");
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        }
        return platform::qt::createQtDesktop(argc, argv, loop);
#else
        return platform::CreateHeadlessDesktop();
#endif
    };
    app::CAltoviewApp application(loop, std::move(options));
    return application.InitInstance();
}
