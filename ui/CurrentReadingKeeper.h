#pragma once

#include "data/ForecastReplies.h"
#include "data/Observation.h"
#include "data/WarningReplies.h"
#include "settings/CurrentReading.h"
#include "settings/Profile.h"

#include <cstdint>

namespace ui {

// The record of the reading on show, made from what the data objects hold. `nowSeconds`
// counts the warnings that have not expired.
settings::CurrentReading ComposeCurrentReading(const data::Observation& observation,
                                               const data::ForecastValues& forecast,
                                               const data::WarningList& warnings, int units,
                                               int refreshSeconds, int64_t nowSeconds);

// Keeps the store's record of the reading on show (settings::CurrentReading) for the status bar
// feed. A new reading is written when something it shows changed, or when the stored one is a
// refresh period old, so the feed can tell a reading that stopped coming from one that stays
// the same; never more often than readings arrive. The live mark and the connection's state are
// written when they change.
class CurrentReadingKeeper {
public:
    explicit CurrentReadingKeeper(settings::Profile& profile);

    // Live data arrived at monotonic time `nowMs` (live or not, as `reading.live` says: a
    // reply without readings is not).
    void ReadingArrived(settings::CurrentReading reading, int64_t nowMs);
    // The data on show stopped being live.
    void LiveLost();
    // The connection check answered (0) or failed (anything else).
    void ConnectionChecked(int status);

private:
    void store();

    settings::Profile& profile_;
    settings::CurrentReading stored_;
    int64_t storedAtMs_ = 0;
    bool readingStored_ = false; // a reading of this run is in the store
};

} // namespace ui
