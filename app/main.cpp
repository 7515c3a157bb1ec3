// Vederiv: the Nimbolt desktop program.
#include "app/AltoviewApp.h"
#include "data/Transport.h"
#include "platform/Clock.h"
#include "platform/EventLoop.h"
#include "platform/Paths.h"
#include "platform/TerminationSignals.h"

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
    app::CAltoviewApp application(loop, std::move(options));
    return application.InitInstance();
}
