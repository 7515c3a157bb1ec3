#include "ui/AltoviewDlg.h"

#include "app/CommandLine.h"
#include "app/ProcessValues.h"
#include "platform/Messages.h"
#include "platform/Trace.h"

namespace ui {

CAltoviewDlg::CAltoviewDlg(platform::EventLoop& loop, app::Profile& profile)
    : loop_(loop), profile_(profile) {}

CAltoviewDlg::~CAltoviewDlg() {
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
    profile_.WriteProfileInt("Options", "CheckInstance", 1);
    return true;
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
    case app::kMsgExitProgram:
        RunExitSequence();
        return 0;
    case app::kMsgLocationChange:
        // The starting copy wrote the new location; take it up.
        LoadSettings();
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
