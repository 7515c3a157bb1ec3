#pragma once

#include "data/Observation.h"

#include <cstdint>

namespace ui {

// Whether the live data on show are still live. They stop being so when a live exchange
// fails, when the connection is lost, when nothing new came for the refresh period and a
// margin, or when a reply carries no reading at all (a place the service does not know, a
// station with no observation of the last 90 minutes, which the service sends without
// readings); the next data with readings make them live again.
class LiveFreshness {
public:
    static constexpr int64_t kMarginMs = 60000;

    // A reply of the live service, at this monotonic time; `readings` tells whether it carries
    // any (see CarriesReadings). One without is no live data.
    void Arrived(int64_t nowMs, bool readings = true) {
        lastMs_ = nowMs;
        seen_ = true;
        stale_ = false;
        empty_ = !readings;
    }
    // The data shown stop being live: true when that is news (they were shown as live).
    bool Lost() {
        if (!seen_ || stale_)
            return false;
        stale_ = true;
        return !empty_;
    }
    // How long until the data are overdue with this refresh period: 0 when they are.
    int64_t DueInMs(int64_t nowMs, int64_t periodMs) const;

    // The data on show are live: readings came, and nothing since said they stopped.
    bool live() const { return seen_ && !stale_ && !empty_; }
    // They stopped coming (a failure, a lost connection, overdue).
    bool stale() const { return stale_; }
    bool seen() const { return seen_; }
    // The last reply carried no reading.
    bool empty() const { return seen_ && empty_; }
    // The live mark ("LIVE real-time wind") may show over this observation: the data are live
    // and carry a wind.
    bool liveWind(const data::Observation& observation) const {
        return live() && CarriesWind(observation);
    }

    // Whether an observation carries a reading at all: a number at any position past the
    // time and the date.
    static bool CarriesReadings(const data::Observation& observation) {
        for (int position = 2; position < data::kObservationValues; ++position)
            if (observation.valueAt(position))
                return true;
        return false;
    }
    // Whether it carries a wind: what the live mark's "real-time wind" speaks of.
    static bool CarriesWind(const data::Observation& observation) {
        return observation.windSpeed.value() || observation.sustainedWindSpeed.value();
    }

private:
    int64_t lastMs_ = 0;
    bool seen_ = false; // live data came in this run
    bool stale_ = false;
    bool empty_ = false; // the last reply had no reading
};

} // namespace ui
