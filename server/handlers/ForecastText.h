#pragma once

#include "server/model/UnitText.h"
#include "server/model/WeatherModel.h"

#include <cstdint>
#include <string>

namespace vederiv {

// A condition code of the program's pictures and two short lines for one day.
struct Outlook {
    int code;
    const char* line1;
    const char* line2;
};

Outlook outlookText(const DayOutlook& day);
std::string whole(double celsius, Units units); // whole degrees in the units asked for
std::string clockText(double hour);             // local hour of the day as "6:05 AM"
// The local clock time of an instant to the minute, "10:59 AM" (seconds are dropped, never
// rounded up into the next minute).
std::string clockTimeText(std::int64_t time, int utcOffsetSeconds);
// "Today" for index 0, else the weekday of the local day that starts at dayStart.
std::string dayName(std::int64_t dayStart, int offset, int index);

} // namespace vederiv
