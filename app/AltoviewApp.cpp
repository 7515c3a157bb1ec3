#include "app/AltoviewApp.h"

#include "app/CommandLine.h"
#include "app/EarlierServiceAddresses.h"
#include "app/ProgramTermination.h"
#include "app/StartupFiles.h"
#include "data/ServerHosts.h"
#include "dlgkit/KitDialogLauncher.h"
#include "platform/HeadlessDesktop.h"
#include "platform/Messages.h"
#include "platform/Paths.h"
#include "platform/SingleInstance.h"
#include "platform/Trace.h"
#include "server/ReferenceService.h"
#include "settings/Keys.h"
#include "settings/ProgramFolder.h"
#include "settings/RegistryHelpers.h"
#include "ui/AltoviewDlg.h"
#include "update/OldInstallCleanup.h"
#include "update/PackagedInstall.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>
#include <unistd.h>

namespace app {

namespace {

// The built-in service's weather: $NIMBOLT_WEATHER_SOURCE, else "Options" "WeatherSource"
// ("model", "nws" or "auto"; "auto" when unset: the National Weather Service when the machine
// is online and the ZIP code has a station, the labelled demo model otherwise).
vederiv::SourceKind ChosenWeatherSource(settings::Profile& profile) {
    std::string name = settings::keys::kWeatherSource.Read(profile);
    if (const char* forced = std::getenv("NIMBOLT_WEATHER_SOURCE"); forced && *forced)
        name = forced;
    if (auto kind = vederiv::sourceKindFromName(name))
        return *kind;
    std::fprintf(stderr, "Nimbolt: unknown weather source \"%s\"; choosing by itself\n",
                 name.c_str());
    return vederiv::SourceKind::Automatic;
}

// Where the API's replies are kept between runs.
std::string WeatherCacheFolder() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    const std::string base =
        cache && *cache == '/' ? std::string(cache) : platform::HomeDir() + "/.cache";
    return base + "/Nimbolt/nws";
}

} // namespace

CAltoviewApp::CAltoviewApp(platform::EventLoop& loop, Options options)
    : loop_(loop), options_(std::move(options)) {}

CAltoviewApp::~CAltoviewApp() = default;

bool CAltoviewApp::openStore() {
    try {
        platform::Registry::Locations locations = platform::Registry::defaultLocations();
        // The window must not freeze while another process holds the store: a write waits
        // briefly, then is kept and tried again later.
        locations.busyTimeoutMs = kStoreWaitMs;
        registry_ = std::make_unique<platform::Registry>(locations);
    } catch (const platform::StoreError& e) {
        std::fprintf(stderr, "Nimbolt can't open its settings: %s\n", e.what());
        // No window exists yet: a desktop user learns of it only from a message box.
        desktop_ =
            options_.makeDesktop ? options_.makeDesktop() : platform::CreateHeadlessDesktop();
        platform::Trace(std::string("store: ") + e.what());
        desktop_->messageBox().show(
            std::string("Nimbolt can't open its settings file.\n\n") + e.what(), "Nimbolt",
            platform::MessageButtons::Ok, platform::MessageIcon::Error);
        return false;
    }
    profile_ = std::make_unique<settings::Profile>(*registry_, loop_.clock());
    storeNotice_ = std::make_unique<StoreNotice>(loop_, *profile_);
    return true;
}

bool CAltoviewApp::writeLocationSwitch(const StartCommand& command) {
    if (!command.writesLocation)
        return true;
    // The ZIP code and its station land together or not at all: a half-written switch would
    // show one place's readings under another's name.
    settings::Profile::Batch both(*profile_, settings::Profile::Batch::Mode::AllOrNothing);
    bool stored = true;
    if (command.zipCode)
        stored = settings::keys::kZipCode.Write(*profile_, *command.zipCode);
    stored = settings::keys::kStationId.Write(*profile_, command.stationId) && stored;
    return both.end() && stored;
}

// Runs this copy, or hands its command line to the one that runs. A copy that is ending takes
// nothing: then this start waits for it to go and runs in its place (unless it asked for the
// exit, which is already on its way). Returns the exit code when this copy ends here.
std::optional<int> CAltoviewApp::handOverToRunningCopy(platform::SingleInstance& instance,
                                                       const StartCommand& command,
                                                       bool locationStored) {
    using Role = platform::SingleInstance::Role;
    using HandOverResult = platform::SingleInstance::HandOverResult;
    Role role = instance.claim();
    std::optional<std::chrono::steady_clock::time_point> endingSince;
    // A location that was not saved is not announced: the running copy would read the old one.
    std::vector<platform::HandOverMessage> messages = HandOverMessages(command);
    if (!locationStored && messages.size() > 1)
        messages.erase(messages.begin() + 1, messages.end());
    while (role == Role::Secondary) {
        const HandOverResult result = instance.handOver(messages);
        if (result == HandOverResult::Taken && !locationStored) {
            std::fprintf(stderr, "Nimbolt could not save the new location in %s: %s\n",
                         registry_->locations().currentUserFile.c_str(),
                         registry_->lastError(platform::Hive::CurrentUser).c_str());
            return 1;
        }
        if (result == HandOverResult::Taken)
            return 0;
        if (result == HandOverResult::Failed) {
            std::fprintf(stderr, "Nimbolt is already running but did not take the request.\n");
            return 1;
        }
        // The running copy is on its way out: an exit has nothing left to do; anything else
        // runs once that copy has gone (here, or in a copy that started meanwhile). A copy
        // told to end stops waiting.
        if (command.message == kMsgExitProgram || termination_->requested())
            return 0;
        const auto now = std::chrono::steady_clock::now();
        if (!endingSince) {
            endingSince = now;
            platform::Trace("instance: waiting for the copy that ends");
        }
        const auto left = std::chrono::milliseconds(kWaitForEndingCopyMs) - (now - *endingSince);
        if (left <= std::chrono::milliseconds(0)) {
            std::fprintf(stderr, "Nimbolt is still closing; start it again in a moment.\n");
            return 1;
        }
        std::this_thread::sleep_for(kEndingCopyPollMs);
        role = instance.claim(
            static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(left).count()));
    }
    if (role == Role::Failed && endingSince) {
        std::fprintf(stderr, "Nimbolt is still closing; start it again in a moment.\n");
        return 1;
    }
    if (role == Role::Failed) {
        std::fprintf(stderr, "Nimbolt can't tell whether it is already running: %s\n",
                     instance.error().c_str());
        return 1;
    }
    // An exit asked for while no copy runs (the launcher's "Exit Nimbolt" task, say) has
    // nothing to end; starting a copy would do the opposite of what was asked.
    if (command.message == kMsgExitProgram) {
        platform::Trace("instance: exit asked, no copy runs");
        return 0;
    }
    return std::nullopt;
}

int CAltoviewApp::InitInstance() {
    // From the first moment: a signal that comes while a box of the start is up closes it.
    termination_ = std::make_unique<ProgramTermination>(
        loop_, [this] { return desktop_.get(); }, options_.forceEndAfter);
    if (!openStore())
        return 1;
    platform::TraceStartPhase("store opened");
    const StartCommand command = ParseCommandLine(options_.args);
    // Decided before anything is written: the location of "ZS" is stored as the running copy,
    // beside the same marker, reads it.
    profile_->setEncodeValues(!HasPlainSettingsMarker(options_.programPath));
    const bool locationStored = writeLocationSwitch(command);

    // Single instance: the copy that holds the lock runs; a later start hands over and ends.
    platform::SingleInstance instance(options_.instanceFolder.empty()
                                          ? platform::SingleInstance::defaultFolder()
                                          : options_.instanceFolder);
    if (const std::optional<int> handedOver =
            handOverToRunningCopy(instance, command, locationStored))
        return *handedOver;
    classRegistered_ = true;
    platform::TraceStartPhase("the only copy");

    // Each write of the store waits for the disk; the values of the start land in one step.
    std::optional<settings::Profile::Batch> startWrites(std::in_place, *profile_);
    std::string programDir = options_.programPath;
    settings::keys::kProgramPath.Write(*profile_, options_.programPath);
    settings::keys::kProgramVersion.Write(*profile_, settings::keys::kProgramVersion.fallback);
    if (auto slash = programDir.find_last_of('/'); slash != std::string::npos) {
        programDir.erase(slash);
        if (::chdir(programDir.empty() ? "/" : programDir.c_str()) != 0)
            std::fprintf(stderr, "Nimbolt: cannot enter %s\n", programDir.c_str());
    }

    const DownloadInfo download = ReadDownloadInfo("download.txt");
    settings::SetProgramFolder(programDir);
    data::InstallValues install;
    install.downloadId = download.downloadId;
    install.promoCode = download.promoCode;
    install.allUsersInstall = download.allUsersInstall != 0;

    settings::SetAutoStart(
        *registry_, settings::AutoStartPlaces::fromEnvironment(options_.programPath),
        settings::keys::kAutoStart.Read(*profile_) != 0, install.allUsersInstall);

    bool bypassCache = true; // pages load past the cache unless "_cache.adm" says otherwise
    if (platform::FileExists("_cache.adm"))
        bypassCache = false;

    // Server hosts: configured, or the reference service inside this process.
    data::ServerHosts hosts = data::ConfiguredHosts(programDir);
    const std::string hostsError = hosts.error;
    if (!hostsError.empty())
        std::fprintf(stderr, "Nimbolt: %s\n", hostsError.c_str());
    // Addresses of an earlier run's built-in service name a port any local user may hold now:
    // they go before anything reads them (configured servers on this machine stay).
    if (const int forgotten = ForgetEarlierServiceAddresses(
            *registry_, {hosts.command, hosts.design, hosts.data, hosts.forecastImages, hosts.pages,
                         hosts.website});
        forgotten > 0)
        platform::Trace("settings: forgot " + std::to_string(forgotten) +
                        " addresses of an earlier built-in service");
    startWrites.reset(); // the start's values and the forgetting land in one step
    platform::TraceStartPhase("settings written");
    if (hostsError.empty() && !hosts.complete()) {
        // Other local users may neither read nor change what this user is shown.
        vederiv::ReferenceService::Options serviceOptions;
        serviceOptions.sameUserOnly = true;
        serviceOptions.workerThreads = 4; // one user's program
        // The program asks every minute (warnings): a worker that waits for the next request
        // costs nothing, one started anew for each costs a thread's start and end.
        serviceOptions.workerIdleTime = std::chrono::minutes(5);
        // The window's panes load their pages together: the workers they start beside it go
        // two seconds after, so that an idle program holds one.
        serviceOptions.workerSpareIdleTime = std::chrono::seconds(2);
        serviceOptions.workerNiceness = 10; // the window's first frame comes first
        serviceOptions.source = ChosenWeatherSource(*profile_);
        serviceOptions.nws.contact = settings::keys::kNwsContact.Read(*profile_);
        serviceOptions.nws.cacheFolder = WeatherCacheFolder();
        if (const char* base = std::getenv("NIMBOLT_NWS_BASE"); base && *base)
            serviceOptions.nws.base = base; // another host that speaks the API
        if (const char* radar = std::getenv("NIMBOLT_RADAR_BASE"); radar && *radar)
            serviceOptions.nws.radarBase = radar; // another host of the radar loops
        serviceOptions.keepPlaceTables = false;   // one place, asked for again and again
        embeddedService_ = std::make_unique<vederiv::ReferenceService>(serviceOptions);
        // A free port of the kernel's choosing, held for the whole run: no earlier run's port,
        // which another user may have taken since.
        if (embeddedService_->start("127.0.0.1", 0) < 0) {
            std::fprintf(stderr, "Nimbolt can't start its built-in weather service\n");
            return 1;
        }
        hosts.fillMissing(embeddedService_->baseUrl());
        platform::Trace("embedded service: " + embeddedService_->baseUrl());
        platform::TraceStartPhase("built-in service up");
    }
    data::Hosts() = hosts;

    desktop_ = options_.makeDesktop ? options_.makeDesktop() : platform::CreateHeadlessDesktop();
    platform::TraceStartPhase("desktop made");
    storeNotice_->showIn(desktop_->messageBox());
    if (!hostsError.empty()) {
        desktop_->messageBox().show(
            "Nimbolt can't use the server address it was given.\n\n" + hostsError, "Nimbolt",
            platform::MessageButtons::Ok, platform::MessageIcon::Error);
        return 1;
    }
    if (termination_->requested())
        return 0; // told to end before the window was made
    // The dialog kit loads on first use; when it cannot, the user hears why once.
    dlgkit::KitDialogLauncher kitDialogs([this] { return profile_.get(); },
                                         [this](const std::string& why) {
                                             desktop_->messageBox().show(
                                                 "Nimbolt can't open this dialog: " + why,
                                                 "Nimbolt", platform::MessageButtons::Ok,
                                                 platform::MessageIcon::Warning);
                                         });
    {
        ui::WindowOptions windowOptions;
        windowOptions.startMode = command.startMode;
        windowOptions.programPath = options_.programPath;
        windowOptions.install = install;
        windowOptions.bypassCache = bypassCache;
        windowOptions.oldInstallCleanup = [this, programDir] {
            // A packaged program's folder and its neighbours belong to the package manager.
            update::CleanUpOldInstall(update::IsPackagedInstall(programDir) ? "" : programDir,
                                      update::TemporaryFolder(), *registry_,
                                      loop_.clock().wallSeconds());
        };
        // The window's values join the start's and land once the window is up.
        windowOptions.landStartWrites = [&startWrites] {
            startWrites.reset();
            platform::Trace("settings: the start's values landed");
        };
        // The place the first requests name is looked up once the first display is decided:
        // reading the place tables took a processor from the window's first frame.
        if (embeddedService_)
            windowOptions.startDecided = [this] {
                embeddedService_->preparePlace(settings::ReadZipCode(*profile_),
                                               settings::keys::kStationId.Read(*profile_));
                platform::TraceStartPhase("place lookup asked");
            };
        // From the start of the exit on, later starts wait for this copy to end instead of
        // handing their command line to a copy that is leaving.
        windowOptions.onExitBegins = [&instance] {
            instance.refuseHandOvers();
            platform::Trace("instance: ending");
        };
        ui::CAltoviewDlg dialog(loop_, *profile_, *desktop_,
                                options_.dialogs ? options_.dialogs : &kitDialogs,
                                std::move(windowOptions));
        startWrites.emplace(*profile_); // the window's values, as above
        const bool created = dialog.Create();
        if (!created)
            return 0;
        runDialog(dialog, instance);
        termination_->setWindow(0); // the window goes: a later signal closes what is open
    }
    startWrites.reset(); // an exit before the first tick
    // The window is gone, so a hand-over still on its way is answered at once.
    instance.stopServing();
    if (!profile_->flushPending())
        std::fprintf(stderr, "Nimbolt: some settings could not be saved before the end: %s\n",
                     registry_->lastError(platform::Hive::CurrentUser).c_str());
    return 0;
}

void CAltoviewApp::runDialog(ui::CAltoviewDlg& dialog, platform::SingleInstance& instance) {
    const platform::TargetId window = dialog.id();
    // Logging out ends the program through its exit sequence, as a termination signal does.
    desktop_->setSessionEndHandler([this, window] {
        loop_.post(window, platform::kMsgEndSession, 1, ui::kEndSessionCloseApp);
    });
    instance.serve(
        [this, window](const platform::HandOverMessage& m, int position) {
            using Delivery = platform::SingleInstance::Delivery;
            if (!IsHandOverStep(position, m))
                return Delivery::Refused;
            // Queued in the order of the hand-over, not waited for: a handler that opens a menu
            // or a dialog must not keep later starts waiting.
            if (!loop_.post(window, m.msg, static_cast<uintptr_t>(m.wParam),
                            static_cast<intptr_t>(m.lParam)))
                return Delivery::Ending; // the window is already gone
            return Delivery::Queued;
        },
        [](const std::string& line) {
            std::fprintf(stderr, "Nimbolt: ignored a request from another program: %s\n",
                         line.c_str());
            platform::Trace("instance: dropped " + line);
        });
    platform::Trace("instance: serving");
    // A termination signal runs the exit sequence, as the end of the session does.
    termination_->setWindow(window);
    dialog.RunModalLoop();
    desktop_->setSessionEndHandler({});
}

} // namespace app
