#pragma once

#include <atomic>
#include <string>

namespace settings {

// Values written during start-up and by the main window, read by the request builders and
// the drawing. Those a worker thread may read are atomic.
struct ProcessValues {
    // Start values.
    std::string programDir; // the program file's folder (the current directory)
    std::string programPath;
    int startMode = 1; // 0 logon start ("1"), 2 tray only ("2"), 1 started by the user
    int downloadId = 0;
    std::string promoCode;
    int allUsersInstall = 0;
    int bypassCache = 1;
    int upgradedFromOlder = 0;
    int exitTicks = 0;

    // Request values.
    std::atomic<int> units{0};
    std::string zipCode;   // 5 characters or empty
    std::string stationId; // at most 19 characters
    std::string clientNumber;
    std::atomic<int> level{0};
    std::atomic<int> fullDisplayActive{0};
    std::atomic<int> dormant{0};
    std::atomic<int> connectionStatus{-9};
};

ProcessValues& Process();
// Back to the values of a fresh start (tests).
void ResetProcessValues();

} // namespace settings
