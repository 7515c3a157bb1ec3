#include "ui/AltoviewDlg.h"

#include "app/CommandLine.h"
#include "app/ProcessValues.h"
#include "data/Autodial.h"
#include "data/ProxySettings.h"
#include "platform/Messages.h"

#include "platform/Trace.h"
#include <cstdio>

namespace ui {

CAltoviewDlg::CAltoviewDlg(platform::EventLoop& loop, app::Profile& profile)
    : loop_(loop), profile_(profile) {}

CAltoviewDlg::~CAltoviewDlg() {
    data::DetachAutodialStore();
    if (id_)
        loop_.removeTarget(id_);
}

bool CAltoviewDlg::Create() {
    id_ = loop_.addTarget(this);
    if (!OnInitDialog()) {
        loop_.removeTarget(id_);
        id_ = 0;
        return false;
    }
    return true;
}

intptr_t CAltoviewDlg::RunModalLoop() {
    return loop_.runModal(modal_);
}

bool CAltoviewDlg::exiting() const {
    return app::Process().exitTicks > 0;
}

bool CAltoviewDlg::OnInitDialog() {
    profile_.WriteProfileInt("Options", "Start",
                             static_cast<int>(static_cast<uint32_t>(loop_.clock().wallSeconds())));
    LoadSettings();
    if (!CreateDataObjects())
        return false;
    PassAddresses();
    weatherData->ApplyRefreshMode();
    checkConnection->StartChecking();
    profile_.WriteProfileInt("Options", "CheckInstance", 1);
    return true;
}

bool CAltoviewDlg::CreateDataObjects() {
    commandData = std::make_unique<data::CCommandData>(loop_, id_, profile_);
    weatherData = std::make_unique<data::CWeatherDataLogger>(loop_, id_, profile_);
    checkConnection = std::make_unique<data::CCheckConnection>(loop_, id_);
    if (!commandData->CreateDataWindow() || !weatherData->CreateDataWindow() ||
        !checkConnection->CreateDataWindow()) {
        std::fprintf(stderr, "Nimbolt can't create its data objects\n");
        return false;
    }
    addExitWaitSource([this] { return std::vector<platform::Worker>{weatherData->fetchWorker()}; });
    return true;
}

// Hands the directory's addresses to every data object.
void CAltoviewDlg::PassAddresses() {
    commandData->SetCommandUrl();
    checkConnection->SetCheckUrl();
    weatherData->dataRequestUrl = commandData->urls.dataUrl;
    weatherData->compactRequestUrl = commandData->urls.compactDataUrl;
    weatherData->BuildRequestUrls();
}

void CAltoviewDlg::OnLocationChange() {
    // The starting copy wrote the new location; take it up and ask at once.
    LoadSettings();
    weatherData->BuildRequestUrls();
    weatherData->FetchNow();
}

void CAltoviewDlg::OnLiveData() {
    platform::Trace("main window: live data " + weatherData->texts.values[2] + " at " +
                    weatherData->texts.cityState);
}

void CAltoviewDlg::OnConnectionStatus() {
    const int status = checkConnection->connectionStatus;
    platform::Trace("main window: connection status " + std::to_string(status));
    if (status == 0 && !directoryRefreshed)
        commandData->FetchNow();
    if (status == 0 && !exiting())
        weatherData->GoOnline();
}

void CAltoviewDlg::LoadSettings() {
    settings_ = app::LoadMainWindowSettings(profile_);
}

intptr_t CAltoviewDlg::handleMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    if (msg != platform::kMsgTimer)
        platform::Trace("main window: message " + std::to_string(msg) + " " +
                        std::to_string(wParam) + " " + std::to_string(lParam));
    switch (msg) {
    case platform::kMsgCommand:
        OnCommand(static_cast<uint32_t>(wParam & 0xFFFF));
        return 0;
    case platform::kMsgTimer:
        OnTimer(static_cast<uint32_t>(wParam));
        return 0;
    case platform::kMsgEndSession:
        if (lParam == kEndSessionCloseApp)
            RunExitSequence();
        return 0;
    case data::kMsgCheckDone:
        if (wParam == 1)
            OnConnectionStatus();
        return 0;
    case data::kMsgDirectoryArrived:
        directoryRefreshed = true;
        PassAddresses();
        return 0;
    case app::kMsgExitProgram:
        RunExitSequence();
        return 0;
    case app::kMsgLocationChange:
        OnLocationChange();
        return 0;
    case data::kMsgLiveData:
        if (wParam == 1)
            OnLiveData();
        return 0;
    default:
        return 0;
    }
}

void CAltoviewDlg::OnCommand(uint32_t command) {
    if (command == kCmdExitProgram)
        RunExitSequence();
}

void CAltoviewDlg::OnTimer(uint32_t timerId) {
    if (timerId == kTimerExit)
        OnExitTick();
}

void CAltoviewDlg::RunExitSequence() {
    app::ProcessValues& process = app::Process();
    if (process.exitTicks > 0)
        return; // already on its way out
    process.exitTicks = 1;
    if (checkConnection)
        checkConnection->StopChecking();
    if (weatherData) {
        weatherData->GoOffline();
        loop_.killTimer(weatherData->hwnd(), data::kTimerLiveRefresh);
    }
    loop_.setTimer(id_, kTimerExit, kExitTickMs);
    profile_.WriteProfileInt("Options", "CheckInstance", 0);
}

bool CAltoviewDlg::fetchThreadsRunning() const {
    for (const auto& source : exitWaitSources_)
        for (const auto& worker : source())
            if (worker && !worker->finished())
                return true;
    return false;
}

void CAltoviewDlg::OnExitTick() {
    app::ProcessValues& process = app::Process();
    ++process.exitTicks;
    if (process.exitTicks > kMaxExitTicks || !fetchThreadsRunning()) {
        loop_.killTimer(id_, kTimerExit);
        platform::Trace("main window: exit after " + std::to_string(process.exitTicks) + " ticks");
        loop_.endModal(modal_, 1);
    }
}

} // namespace ui
