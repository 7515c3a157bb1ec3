#pragma once

// Pieces the weather pages share: the place a page is about, its heading, table rows and the
// texts of readings in the units asked for.
#include "server/handlers/KindHandler.h"
#include "server/model/UnitText.h"
#include "server/model/WeatherModel.h"
#include "server/source/WeatherRecords.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

namespace vederiv {

inline constexpr const char* kDemoMark = " (demo)";

const char* temperatureUnit(Units units);
const char* speedUnit(Units units);
const char* rainUnit(Units units);
const char* pressureUnit(Units units);

// "NNE 12 mph", "Calm", or a dash when the speed is missing.
std::string windText(const WindReading& wind, Units units);
// The local clock hour of an instant, "3 PM".
// How long ago something was made: "just now", "12 min ago", "2 h 5 min ago".
std::string ageText(std::int64_t seconds);
std::string hourText(std::int64_t time, int utcOffsetSeconds);
// A reading with its unit, or a dash when it is missing.
std::string readingText(const Reading& value, std::string (*text)(double, Units), Units units,
                        const char* unit);

// The place a page is about, from the query the design gave its addresses. Without a ZIP code
// or station the directory's default place stands in, and the page says so.
struct PagePlace {
    Place place;
    Units units = Units::Imperial;
    bool asked = false;   // the query named a ZIP code or station
    std::string askedZip; // as the query has it
    bool demo = false;    // set by the page once it knows its source
};

PagePlace pagePlace(const ServiceRequest& request, const ServiceContext& context);

// The current observation of the page's place; marks the page "demo" when the source is.
LiveRecord pageLive(PagePlace& where, const ServiceRequest& request, const ServiceContext& context);

// The place's name for a heading, with its ZIP code, cut to `limit` bytes before the ZIP.
std::string placeTitle(const PagePlace& where, std::size_t limit);

// Heading of a weather page: what it shows, for where, where the weather comes from, and notes
// on a missing or unusable place.
std::string pageTop(const std::string& what, const PagePlace& where);

// A table row; the first cell is left-aligned. Cells are HTML already.
std::string row(std::initializer_list<std::string> cells, const char* tag = "td");

// A source's coming hours as a table with the given id: the hour on the clock the source wrote it
// on, temperature, wind and the chance of rain; a missing value as a dash.
std::string hoursTable(const HourlyRecord& hourly, Units units, const char* id);

// The page reply for a body that starts with pageHead.
ServiceReply htmlReply(const std::string& body);

// The link of a page action: "<page>?_TARGET:<action>", relative to the page.
std::string actionLink(const std::string& page, const std::string& action, const std::string& label,
                       const std::string& id);

// One local day of the model's forecast, as the forecast reply gives it (a test's forecast
// change moves its temperatures alike).
DayOutlook modelDay(const WeatherSite& site, std::int64_t dayStart, const ServiceContext& context);

// A day's sunrise and sunset as "7:05 AM", or, far north where the sun stays up or down all
// day, "Up all day" / "Down all day" and a dash.
std::pair<std::string, std::string> sunTexts(const DayOutlook& day);

// The number of warnings still in force, or -1 when they cannot be known now.
int warningsCount(const ServiceRequest& request, const ServiceContext& context);

} // namespace vederiv
