#pragma once

namespace platform {
class Registry;
}

namespace data {

// The system's autodial switches live in the current user's hive under this key, as two 4-byte
// binary values. Exchanges zero them while they run so that no dial-up starts behind the user.
constexpr const char* kInternetSettingsKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";

// The same for the whole program, as the system's dial-up is, and read by every exchange's
// worker: whether the system dials up on its own (DetectAutodial's result) and whether the
// user allows the program to dial ("Options"/"EnableAutoDial"). The main window sets both when
// it loads its settings.
bool AutodialActive();
bool AutodialAllowed();
void SetAutodialActive(bool active);
void SetAutodialAllowed(bool allowed);

// Reads "EnableAutodial" and "NoNetAutodial" (4 raw bytes each, a missing value counts as 0)
// and keeps both for RestoreAutodial; 1 when any of the eight bytes is 1. The store is kept
// for SuspendAutodial and RestoreAutodial, which exchanges call from their workers.
int DetectAutodial(platform::Registry& registry);
// Writes four zero bytes to both values, each only when the key exists.
void SuspendAutodial();
// Writes the values kept by DetectAutodial back the same way.
void RestoreAutodial();
// Forgets the store kept by DetectAutodial; suspend and restore do nothing afterwards.
void DetachAutodialStore();

} // namespace data
