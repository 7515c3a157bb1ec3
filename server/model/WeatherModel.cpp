/*
 * Makes up plausible weather for a station from deterministic noise. Each instantaneous quantity
 * is a function of the site (its position and a seed from its station id) and the time in seconds.
 * Pressure feeds wetness, wetness feeds rain and cloud, and these, with latitude, season and solar
 * hour, shape temperature, dew point and wind. observe gathers one instant's readings and the
 * local day's extremes and rain; a process-wide, per-seed day summary advances the day in
 * five-minute steps, so repeated polls add little work. outlookOf sums up a whole day in half-hour
 * steps.
 */
#include "server/model/WeatherModel.h"

#include "server/model/SmoothNoise.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <mutex>
#include <numbers>
#include <unordered_map>

namespace vederiv {

namespace {

constexpr double kHour = 3600;
constexpr double kDay = 86400;
constexpr double kYearDays = 365.2425;
constexpr double kPi = std::numbers::pi;

// One independent noise stream per quantity.
enum Channel : std::uint64_t {
    kTemperatureSlow = 1,
    kTemperatureFast,
    kDiurnalRange,
    kWetSlow,
    kWetFast,
    kPressureSlow,
    kPressureFast,
    kDewSpread,
    kDirectionSlow,
    kDirectionMid,
    kDirectionFast,
    kSpeedSlow,
    kGustSlow,
    kGustFast,
    kIndoor,
};

// `period` is in seconds: knots lie one period apart, so larger periods give slower changes. Each
// channel has its own seed, so the quantities vary independently.
double noise(const WeatherSite& site, Channel channel, double t, double period) {
    return smoothNoise(channelSeed(site.seed, channel), t / period);
}

double positiveMod(double value, double modulus) {
    double r = std::fmod(value, modulus);
    return r < 0 ? r + modulus : r;
}

double radians(double degrees) {
    return degrees * kPi / 180.0;
}

// Shifts by 240 seconds (4 minutes) per degree of longitude. At longitude -74, 12:00 UTC gives a
// solar hour of about 7.07.
double localSolarHour(const WeatherSite& site, double t) {
    return positiveMod((t + site.position.longitude * 240.0) / kHour, 24.0);
}

// Counted from the epoch, which `time` is (it goes to gmtime_r below). Day 0 therefore lies near 1
// January, and the year length is an average, with no calendar.
double dayOfYear(double t) {
    return positiveMod(t / kDay, kYearDays);
}

// -1 in the coldest days of the year (late January in the north), +1 in the warmest.
double seasonPhase(const WeatherSite& site, double t) {
    // At day 20 the cosine is 1, which gives -1. The southern hemisphere is flipped so its winter
    // falls in the middle of the year.
    double phase = -std::cos(2 * kPi * (dayOfYear(t) - 20.0) / kYearDays);
    return site.position.latitude < 0 ? -phase : phase;
}

// -1 at 06:00 local solar time, +1 at 15:00: warming for 9 hours, cooling for 15.
double diurnalShape(double hour) {
    if (hour >= 6.0 && hour <= 15.0)
        return -std::cos(kPi * (hour - 6.0) / 9.0);
    // After 15:00 the curve falls from +1 over 15 hours to -1 at the next 06:00, joining the
    // rising branch. For example, 03:00 is 12 hours in and gives cos(0.8π), about -0.81.
    return std::cos(kPi * positiveMod(hour - 15.0, 24.0) / 15.0);
}

double pressureAt(const WeatherSite& site, double t) {
    double hour = localSolarHour(site, t);
    // Stays within about 999.5 to 1026.5 hPa. The last term is a small twice-daily swing peaking
    // at 10:00 and 22:00 solar time.
    return 1013.0 + 10.0 * noise(site, kPressureSlow, t, 2.5 * kDay) +
           3.0 * noise(site, kPressureFast, t, 9 * kHour) +
           0.5 * std::cos(4 * kPi * (hour - 10.0) / 24.0);
}

// It rains above a threshold (rainThreshold); low pressure makes it wetter.
double wetnessAt(const WeatherSite& site, double t) {
    // Pressure 25 hPa below 1013 adds 1. For example, 1000 hPa adds 0.52, while 1026 hPa subtracts
    // 0.52.
    return 0.65 * noise(site, kWetFast, t, 5 * kHour) + 0.35 * noise(site, kWetSlow, t, 2 * kDay) -
           (pressureAt(site, t) - 1013.0) / 25.0;
}

// The desert south-west gets showers less often.
double rainThreshold(const WeatherSite& site) {
    bool arid = site.position.longitude < -103.0 && site.position.longitude > -125.0 &&
                site.position.latitude > 25.0 && site.position.latitude < 40.0;
    return arid ? 0.78 : 0.6;
}

double rainRateAt(const WeatherSite& site, double t) {
    // For example, a wetness of 0.8 against the usual threshold of 0.6 gives 2 mm/h. Anything at
    // or below the threshold gives 0.
    return std::max(0.0, wetnessAt(site, t) - rainThreshold(site)) * 10.0;
}

double cloudinessAt(const WeatherSite& site, double t) {
    // A wetness of -0.83 or less gives clear sky (0); 0.83 or more gives full cover (1).
    return std::clamp(0.5 + 0.6 * wetnessAt(site, t), 0.0, 1.0);
}

// Warm and even near the tropics, colder with wider seasons towards the pole.
struct Climate {
    double meanC;
    double seasonAmplitudeC;
};

Climate climateOf(const WeatherSite& site) {
    double lat = std::fabs(site.position.latitude);
    // At the equator the mean is 28 °C with a swing of ±2. At 40° it is about 15.5 °C ±11. At 60°
    // it is about 3.4 °C, with the swing capped at ±12.
    double mean = -10.0 + 38.0 * std::pow(std::cos(radians(lat)), 1.5);
    double amplitude = std::min(12.0, 2.0 + 0.45 * std::max(0.0, lat - 20.0));
    return {mean, amplitude};
}

// Cloud halves the daily swing at full cover. Rain cools by up to 2.5 °C, reached at 4 mm/h.
double temperatureAt(const WeatherSite& site, double t) {
    Climate climate = climateOf(site);
    double cloud = cloudinessAt(site, t);
    double halfRange = 4.5 + 1.5 * noise(site, kDiurnalRange, t, 4 * kDay);
    return climate.meanC + climate.seasonAmplitudeC * seasonPhase(site, t) +
           halfRange * (1.0 - 0.5 * cloud) * diurnalShape(localSolarHour(site, t)) +
           4.0 * noise(site, kTemperatureSlow, t, 3 * kDay) +
           1.2 * noise(site, kTemperatureFast, t, 7 * kHour) -
           2.5 * std::min(1.0, rainRateAt(site, t) / 4.0);
}

double dewPointAt(const WeatherSite& site, double t, double temperatureC) {
    double cloud = cloudinessAt(site, t);
    // The spread runs from 1.5 to 10.5 °C, widest under clear sky in the afternoon. Rain caps it
    // at 1, so humidity nears saturation while it rains.
    double spread =
        1.5 + 7.0 * (0.5 + 0.5 * noise(site, kDewSpread, t, 36 * kHour)) * (1.0 - 0.6 * cloud) +
        2.0 * (diurnalShape(localSolarHour(site, t)) + 1.0) / 2.0;
    if (rainRateAt(site, t) > 0)
        spread = std::min(spread, 1.0);
    return temperatureC - spread;
}

double humidityOf(double temperatureC, double dewPointC) {
    auto vapour = [](double c) { return std::exp(17.625 * c / (243.04 + c)); };
    // The ratio of vapour pressures at dew point and at temperature. For example, 20 °C with a 10
    // °C dew point gives about 52 %.
    return std::clamp(100.0 * vapour(dewPointC) / vapour(temperatureC), 1.0, 100.0);
}

Wind windAt(const WeatherSite& site, double t) {
    // Centred on 230° with swings of up to ±189°, wrapped below. The fast term has a period of 1.7
    // s, so direction flickers between the 2 s gust samples.
    double direction = 230.0 + 140.0 * noise(site, kDirectionSlow, t, 30 * kHour) +
                       35.0 * noise(site, kDirectionMid, t, 45 * 60) +
                       14.0 * noise(site, kDirectionFast, t, 1.7);
    double base = 11.0 + 9.0 * noise(site, kSpeedSlow, t, 20 * kHour) +
                  4.0 * (diurnalShape(localSolarHour(site, t)) + 1.0) / 2.0 +
                  10.0 * std::max(0.0, wetnessAt(site, t) - 0.3);
    double gustiness =
        0.5 * std::max(0.0, noise(site, kGustSlow, t, 20)) + 0.3 * noise(site, kGustFast, t, 1.3);
    // The base speed is held to at least 1 km/h, and gustiness ranges from -0.3 to 0.8. The speed
    // is therefore multiplied by a factor from 0.7 to 1.8.
    return Wind{positiveMod(direction, 360.0),
                std::max(0.0, std::max(base, 1.0) * (1.0 + gustiness))};
}

double toFahrenheit(double c) {
    return c * 9.0 / 5.0 + 32.0;
}
double toCelsius(double f) {
    return (f - 32.0) * 5.0 / 9.0;
}

// Rothfusz regression, from 80 °F and 40 % up; the temperature below that.
double heatIndexOf(double temperatureC, double humidity) {
    double f = toFahrenheit(temperatureC);
    // Below 80 °F or 40 %, the regression is not used.
    if (f < 80.0 || humidity < 40.0)
        return temperatureC;
    double r = humidity;
    double hi = -42.379 + 2.04901523 * f + 10.14333127 * r - 0.22475541 * f * r -
                0.00683783 * f * f - 0.05481717 * r * r + 0.00122874 * f * f * r +
                0.00085282 * f * r * r - 0.00000199 * f * f * r * r;
    // The max keeps the heat index from ever reading below the air temperature.
    return toCelsius(std::max(hi, f));
}

// The North American formula, from 50 °F and 3 mph down; the temperature otherwise.
double windChillOf(double temperatureC, double windKmh) {
    // 10 °C is 50 °F and 4.8 km/h is about 3 mph. The min below keeps the chill from exceeding the
    // temperature.
    if (temperatureC > 10.0 || windKmh < 4.8)
        return temperatureC;
    double v = std::pow(windKmh, 0.16);
    return std::min(temperatureC,
                    13.12 + 0.6215 * temperatureC - 11.37 * v + 0.3965 * temperatureC * v);
}

double solarElevationSine(const WeatherSite& site, double t) {
    // The declination is lowest, at -23.44°, ten days before the start of the count, near the
    // December solstice.
    double declination = radians(-23.44 * std::cos(2 * kPi * (dayOfYear(t) + 10.0) / 365.25));
    double hourAngle = radians(15.0 * (localSolarHour(site, t) - 12.0));
    double latitude = radians(site.position.latitude);
    return std::sin(latitude) * std::sin(declination) +
           std::cos(latitude) * std::cos(declination) * std::cos(hourAngle);
}

// Strongest moment of the last ten minutes, sampled every two seconds.
Wind gustBefore(const WeatherSite& site, double t) {
    // Checks 300 samples two seconds apart, plus the instant itself.
    Wind gust = windAt(site, t);
    for (double s = t - 600.0; s < t; s += 2.0) {
        Wind w = windAt(site, s);
        if (w.speedKmh > gust.speedKmh)
            gust = w;
    }
    return gust;
}

// Two-minute mean: mean speed and the direction of the mean wind vector.
Wind sustainedBefore(const WeatherSite& site, double t) {
    // Takes 24 samples five seconds apart, reaching 115 s back. Averaging vectors makes 350° and
    // 10° average to north, not south.
    double east = 0, north = 0, speed = 0;
    constexpr int kSamples = 24;
    for (int i = 0; i < kSamples; ++i) {
        Wind w = windAt(site, t - 5.0 * i);
        east += w.speedKmh * std::sin(radians(w.directionDegrees));
        north += w.speedKmh * std::cos(radians(w.directionDegrees));
        speed += w.speedKmh;
    }
    double direction = positiveMod(std::atan2(east, north) * 180.0 / kPi, 360.0);
    return Wind{direction, speed / kSamples};
}

int utcOffsetOf(const WeatherSite& site) {
    // Rounded to whole hours by longitude, with no real time zones: -74° gives -4.93, then -5,
    // which is -18000 seconds.
    return static_cast<int>(std::lround(site.position.longitude / 15.0)) * 3600;
}

std::int64_t localDayStart(std::int64_t time, int offset) {
    std::int64_t local = time + offset;
    // Floor division, so times before the epoch land on the right day: a local time of -1 gives
    // day -1, starting at -86400.
    std::int64_t day = local >= 0 ? local / 86400 : (local - 86399) / 86400;
    return day * 86400 - offset;
}

int localDayOfMonth(std::int64_t time, int offset) {
    std::time_t local = static_cast<std::time_t>(time + offset);
    std::tm parts{};
    // gmtime_r on the shifted time reads the local calendar day without touching the process time
    // zone.
    gmtime_r(&local, &parts);
    return parts.tm_mday;
}

constexpr std::int64_t kStep = 300; // the day's extremes and rain are taken in these steps

// The local day of one station summed up over its first `stepsCovered` whole steps, and the
// rain of the earlier days that the month and yesterday need.
struct DaySummary {
    std::int64_t dayStart = 0;
    std::int64_t stepsCovered = 0;
    double highC = 0, lowC = 0;
    double highHumidity = 0, lowHumidity = 0;
    double highPressure = 0, lowPressure = 0;
    double maxRainRate = 0, maxGust = 0;
    double rainMm = 0;
    double rainEarlierThisMonthMm = 0;
    double rainYesterdayMm = 0;
};

// Adds the step that starts at `s` and ends at `end` (at most one step later).
void addStep(const WeatherSite& site, std::int64_t s, std::int64_t end, DaySummary& day) {
    const double st = static_cast<double>(s);
    const double temperature = temperatureAt(site, st);
    const double humidity = humidityOf(temperature, dewPointAt(site, st, temperature));
    const double pressure = pressureAt(site, st);
    const double rain = rainRateAt(site, st);
    // The first step of the day overwrites the zeroed fields. The default zeros would otherwise
    // count as a low or a high.
    if (s == day.dayStart) {
        day.highC = day.lowC = temperature;
        day.highHumidity = day.lowHumidity = humidity;
        day.highPressure = day.lowPressure = pressure;
        day.maxRainRate = rain;
        day.maxGust = 0;
    }
    day.highC = std::max(day.highC, temperature);
    day.lowC = std::min(day.lowC, temperature);
    day.highHumidity = std::max(day.highHumidity, humidity);
    day.lowHumidity = std::min(day.lowHumidity, humidity);
    day.highPressure = std::max(day.highPressure, pressure);
    day.lowPressure = std::min(day.lowPressure, pressure);
    day.maxRainRate = std::max(day.maxRainRate, rain);
    // A step cut short by `end` counts only its own length: a 120 s partial step at 4 mm/h adds
    // 0.133 mm.
    day.rainMm += rain * static_cast<double>(std::min(kStep, end - s)) / kHour;
    const double t = static_cast<double>(end);
    // Gusts are sampled every 30 s within the step and never past `end`, unlike gustBefore's 2 s
    // samples.
    for (double g = st; g < st + static_cast<double>(kStep) && g < t; g += 30.0)
        day.maxGust = std::max(day.maxGust, windAt(site, g).speedKmh);
}

DaySummary startDay(const WeatherSite& site, std::int64_t dayStart, std::int64_t time,
                    int utcOffset) {
    DaySummary day;
    day.dayStart = dayStart;
    // The month starts that many local days before `dayStart`, counted from the day of the month
    // of `time`.
    const std::int64_t monthStart =
        dayStart - static_cast<std::int64_t>(localDayOfMonth(time, utcOffset) - 1) * 86400;
    // Each hour's rate counts as a full hour's millimetres.
    for (std::int64_t s = monthStart; s < dayStart; s += 3600)
        day.rainEarlierThisMonthMm += rainRateAt(site, static_cast<double>(s));
    for (std::int64_t s = dayStart - 86400; s < dayStart; s += 3600)
        day.rainYesterdayMm += rainRateAt(site, static_cast<double>(s));
    return day;
}

// The summaries of the stations asked for lately, brought up to the last whole step before
// `time`. Polls of one station every few seconds then cost one partial step each.
DaySummary daySummary(const WeatherSite& site, std::int64_t dayStart, std::int64_t time,
                      int utcOffset) {
    // Static, so every PlaceDirectory and thread shares one cache, keyed by seed. The lock is
    // released while steps are computed, so two callers may compute the same station, and the last
    // store wins.
    static std::mutex mutex;
    static std::unordered_map<std::uint64_t, DaySummary> summaries;
    constexpr std::size_t kStationsKept = 512;

    std::unique_lock lock(mutex);
    auto found = summaries.find(site.seed);
    DaySummary day = found != summaries.end() && found->second.dayStart == dayStart ? found->second
                                                                                    : DaySummary{};
    lock.unlock();
    if (day.dayStart != dayStart)
        day = startDay(site, dayStart, time, utcOffset);
    const std::int64_t wholeSteps = (time - dayStart) / kStep;
    // wholeSteps counts only completed steps. For example, 1000 s into the day gives 3 steps (900
    // s), and observe adds the last 100 s as a partial step.
    if (day.stepsCovered > wholeSteps) // an earlier instant than the summary's: start over
        day = startDay(site, dayStart, time, utcOffset);
    for (; day.stepsCovered < wholeSteps; ++day.stepsCovered) {
        const std::int64_t s = dayStart + day.stepsCovered * kStep;
        addStep(site, s, s + kStep, day);
    }
    lock.lock();
    // Once 512 stations are held, the whole cache is dropped rather than one entry being evicted.
    if (summaries.size() >= kStationsKept)
        summaries.clear();
    summaries[site.seed] = day;
    return day;
}

} // namespace

WeatherSite siteOf(const Place& place) {
    return WeatherSite{place.position, seedOf(place.stationId)};
}

Observation observe(const WeatherSite& site, std::int64_t time) {
    const double t = static_cast<double>(time);
    Observation o;
    o.time = time;
    o.utcOffsetSeconds = utcOffsetOf(site);

    o.temperatureC = temperatureAt(site, t);
    o.dewPointC = dewPointAt(site, t, o.temperatureC);
    o.humidityPercent = humidityOf(o.temperatureC, o.dewPointC);
    o.pressureHpa = pressureAt(site, t);
    // The rate is the change over the past hour, in hPa per hour.
    o.pressureRateHpaPerHour = o.pressureHpa - pressureAt(site, t - kHour);
    o.rainRateMmPerHour = rainRateAt(site, t);
    o.wind = windAt(site, t);
    o.gust = gustBefore(site, t);
    o.sustained = sustainedBefore(site, t);

    // The local day so far in five-minute steps, then the current instant. Whole steps come
    // from the station's day summary, so a poll computes only the step it falls in.
    const std::int64_t dayStart = localDayStart(time, o.utcOffsetSeconds);
    DaySummary day = daySummary(site, dayStart, time, o.utcOffsetSeconds);
    // In the first five minutes no step is covered, and at the exact start of the day no partial
    // step follows. The current reading seeds the extremes so the zeros do not count.
    if (day.stepsCovered == 0) {
        day.highC = day.lowC = o.temperatureC;
        day.highHumidity = day.lowHumidity = o.humidityPercent;
        day.highPressure = day.lowPressure = o.pressureHpa;
    }
    const std::int64_t partial = dayStart + day.stepsCovered * kStep;
    if (partial < time)
        addStep(site, partial, time, day);
    o.highC = std::max(day.highC, o.temperatureC);
    o.lowC = std::min(day.lowC, o.temperatureC);
    o.highHumidityPercent = std::max(day.highHumidity, o.humidityPercent);
    o.lowHumidityPercent = std::min(day.lowHumidity, o.humidityPercent);
    o.highPressureHpa = std::max(day.highPressure, o.pressureHpa);
    o.lowPressureHpa = std::min(day.lowPressure, o.pressureHpa);
    o.maxRainRateTodayMmPerHour = std::max(day.maxRainRate, o.rainRateMmPerHour);
    o.maxGustTodayKmh = std::max(day.maxGust, o.gust.speedKmh);
    o.rainTodayMm = day.rainMm;
    o.rainMonthMm = o.rainTodayMm + day.rainEarlierThisMonthMm;
    o.rainYesterdayMm = day.rainYesterdayMm;

    o.heatIndexC = heatIndexOf(o.temperatureC, o.humidityPercent);
    o.windChillC = windChillOf(o.temperatureC, o.sustained.speedKmh);
    // Wind chill applies when the heat index equals the temperature. When neither applies, both
    // equal the temperature.
    o.feelsLikeC = o.heatIndexC != o.temperatureC ? o.heatIndexC : o.windChillC;

    double cloud = cloudinessAt(site, t);
    double sun = std::max(0.0, solarElevationSine(site, t));
    // A sun overhead under clear sky gives 1000 W/m². Full cloud keeps a quarter of that. The UV
    // index is about 11 at 1000 W/m².
    o.solarRadiationWm2 = 1000.0 * sun * (1.0 - 0.75 * cloud * cloud);
    o.uvIndex = std::round(o.solarRadiationWm2 * 0.011);
    // 125 m per degree of spread: a spread of 8 °C puts the base at 1000 m.
    o.cloudBaseM = 125.0 * (o.temperatureC - o.dewPointC);
    // Heavy rain (8 mm/h or more) takes off 12 km, and each 10 % of humidity above 90 % takes off
    // up to 4 km. The result is floored at 0.5 km.
    o.visibilityKm = std::max(0.5, 16.0 - 12.0 * std::min(1.0, o.rainRateMmPerHour / 8.0) -
                                       4.0 * std::max(0.0, (o.humidityPercent - 90.0) / 10.0));
    o.indoorTemperatureC = 21.5 + 0.8 * noise(site, kIndoor, t, 6 * kHour);
    o.indoorHumidityPercent = std::clamp(35.0 + 0.3 * (o.humidityPercent - 50.0), 25.0, 60.0);
    return o;
}

std::vector<Wind> windSamples(const WeatherSite& site, std::int64_t time, int intervalSeconds,
                              int count) {
    std::vector<Wind> samples;
    // `count` samples are spread evenly over the interval, with the last at `time` itself. A count
    // of 0 or less gives no samples, and the max only guards the division.
    const double step = static_cast<double>(intervalSeconds) / std::max(count, 1);
    const double start = static_cast<double>(time) - intervalSeconds;
    for (int i = 1; i <= count; ++i)
        samples.push_back(windAt(site, start + step * i));
    return samples;
}

} // namespace vederiv

namespace vederiv {

std::int64_t localDayStartOf(const WeatherSite& site, std::int64_t time) {
    return localDayStart(time, utcOffsetOf(site));
}

DayOutlook outlookOf(const WeatherSite& site, std::int64_t dayStart) {
    DayOutlook day;
    day.utcOffsetSeconds = utcOffsetOf(site);
    day.highC = -1e9;
    day.lowC = 1e9;
    double cloud = 0;
    int steps = 0;
    // 48 half-hour steps cover the day. Each step's rate counts for half an hour, and the wind is
    // the highest speed among the steps.
    for (std::int64_t s = dayStart; s < dayStart + 86400; s += 1800, ++steps) {
        const double t = static_cast<double>(s);
        const double temperature = temperatureAt(site, t);
        day.highC = std::max(day.highC, temperature);
        day.lowC = std::min(day.lowC, temperature);
        day.rainMm += rainRateAt(site, t) * 0.5;
        cloud += cloudinessAt(site, t);
        day.windKmh = std::max(day.windKmh, windAt(site, t).speedKmh);
    }
    day.cloudiness = cloud / steps;
    // Day length from the sun's declination at noon; solar time stands in for clock time.
    const double noon = static_cast<double>(dayStart) + 43200;
    const double declination =
        radians(-23.44 * std::cos(2 * kPi * (dayOfYear(noon) + 10) / 365.25));
    const double cosine =
        std::clamp(-std::tan(radians(site.position.latitude)) * std::tan(declination), -1.0, 1.0);
    // At the equator the tangent is 0, so the half day is 6 hours. Beyond the polar circles the
    // clamp gives 0 or 12 hours, for polar night or midnight sun.
    const double halfDayHours = std::acos(cosine) * 12.0 / kPi;
    // Converts solar time to the site's whole-hour clock. At longitude -74 with a -5 hour offset,
    // the shift is 0.067 hours, so a 6-hour half day rises at about 05:56.
    const double solarShift = site.position.longitude / 15.0 - day.utcOffsetSeconds / 3600.0;
    day.sunriseHour = positiveMod(12.0 - halfDayHours - solarShift, 24.0);
    day.sunsetHour = positiveMod(12.0 + halfDayHours - solarShift, 24.0);
    day.daylightHours = 2 * halfDayHours;
    return day;
}

// The same rate that observe reports, for callers needing rain alone.
double rainRateNow(const WeatherSite& site, std::int64_t time) {
    return rainRateAt(site, static_cast<double>(time));
}

} // namespace vederiv
