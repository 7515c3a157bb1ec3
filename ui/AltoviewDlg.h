#pragma once

#include "app/MainWindowSettings.h"
#include "app/Profile.h"
#include "data/CheckConnection.h"
#include "data/CommandData.h"
#include "data/WeatherDataLogger.h"
#include "platform/EventLoop.h"

#include <functional>
#include <memory>
#include <vector>

namespace ui {

constexpr uint32_t kCmdExitProgram = 8005;
constexpr uint32_t kTimerExit = 9999;
constexpr int64_t kExitTickMs = 3000;
constexpr int kMaxExitTicks = 10;
constexpr intptr_t kEndSessionCloseApp = 1;

// The main window. Owns the program's objects and runs the program's only message loop.
class CAltoviewDlg : public platform::MessageTarget {
public:
    CAltoviewDlg(platform::EventLoop& loop, app::Profile& profile);
    ~CAltoviewDlg() override;
    CAltoviewDlg(const CAltoviewDlg&) = delete;
    CAltoviewDlg& operator=(const CAltoviewDlg&) = delete;

    // Registers the window and initialises it; false when initialisation failed.
    bool Create();
    // Runs the modal loop until the window ends; returns its result.
    intptr_t RunModalLoop();
    intptr_t DoModal() { return Create() ? RunModalLoop() : -1; }

    platform::TargetId id() const { return id_; }
    const app::MainWindowSettings& settings() const { return settings_; }
    bool exiting() const;

    // Fetch threads the exit sequence waits for (each object adds its own).
    using FetchThreadSource = std::function<std::vector<platform::Worker>()>;
    void addExitWaitSource(FetchThreadSource source) { exitWaitSources_.push_back(source); }

    intptr_t handleMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;

private:
    bool OnInitDialog();
    void LoadSettings();
    void OnCommand(uint32_t command);
    void OnTimer(uint32_t timerId);
    void RunExitSequence();
    void OnExitTick();
    bool fetchThreadsRunning() const;
    bool CreateDataObjects();
    void PassAddresses();
    void OnConnectionStatus();
    void OnLocationChange();
    void OnLiveData();

    platform::EventLoop& loop_;
    app::Profile& profile_;
    platform::TargetId id_ = 0;
    platform::ModalRun modal_;
    app::MainWindowSettings settings_;
    std::vector<FetchThreadSource> exitWaitSources_;

public:
    std::unique_ptr<data::CCommandData> commandData;
    std::unique_ptr<data::CCheckConnection> checkConnection;
    std::unique_ptr<data::CWeatherDataLogger> weatherData;
    bool directoryRefreshed = false; // a directory refresh succeeded in this run
};

} // namespace ui
