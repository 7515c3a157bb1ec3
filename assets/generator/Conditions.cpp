#include "Conditions.h"

#include <array>

namespace gen {
namespace {

struct Kind {
    const char* name;
    Sky sky;
    Precip precip;
    Extra extra;
    bool chance;
};

// The 18 kinds of precipitation that come in three flavours: with sun, under cloud, and chance.
constexpr std::array<std::pair<const char*, Precip>, 18> kPrecip{{
    {"drizzle", Precip::Drizzle},
    {"light rain", Precip::LightRain},
    {"rain", Precip::Rain},
    {"heavy rain", Precip::HeavyRain},
    {"showers", Precip::Showers},
    {"thunderstorms", Precip::Thunder},
    {"severe thunderstorms", Precip::SevereThunder},
    {"flurries", Precip::Flurries},
    {"light snow", Precip::LightSnow},
    {"snow", Precip::Snow},
    {"heavy snow", Precip::HeavySnow},
    {"blowing snow", Precip::BlowingSnow},
    {"sleet", Precip::Sleet},
    {"freezing rain", Precip::FreezingRain},
    {"freezing drizzle", Precip::FreezingDrizzle},
    {"rain and snow", Precip::RainSnow},
    {"rain and sleet", Precip::RainSleet},
    {"hail", Precip::Hail},
}};

std::array<Kind, kDayKinds> BuildKinds() {
    std::array<Kind, kDayKinds> k{};
    int i = 0;
    auto add = [&](const char* name, Sky sky, Precip precip, Extra extra, bool chance) {
        k[i++] = Kind{name, sky, precip, extra, chance};
    };
    add("Clear", Sky::Clear, Precip::None, Extra::None, false);
    add("Mostly clear", Sky::MostlyClear, Precip::None, Extra::None, false);
    add("Partly cloudy", Sky::Partly, Precip::None, Extra::None, false);
    add("Mostly cloudy", Sky::MostlyCloudy, Precip::None, Extra::None, false);
    add("Overcast", Sky::Overcast, Precip::None, Extra::None, false);
    add("Fog", Sky::None, Precip::None, Extra::Fog, false);
    add("Patchy fog", Sky::Partly, Precip::None, Extra::Fog, false);
    add("Haze", Sky::Clear, Precip::None, Extra::Haze, false);
    add("Smoke", Sky::None, Precip::None, Extra::Smoke, false);
    add("Dust", Sky::None, Precip::None, Extra::Dust, false);
    add("Windy", Sky::None, Precip::None, Extra::Wind, false);
    add("Windy, partly cloudy", Sky::Partly, Precip::None, Extra::Wind, false);
    add("Windy, cloudy", Sky::Overcast, Precip::None, Extra::Wind, false);
    for (const auto& [name, precip] : kPrecip) // 13..30
        add(name, Sky::Partly, precip, Extra::None, false);
    add("Hot", Sky::Clear, Precip::None, Extra::Hot, false);               // 31
    add("Cold", Sky::None, Precip::None, Extra::Cold, false);              // 32
    add("Tornado", Sky::None, Precip::None, Extra::Tornado, false);        // 33
    add("Blizzard", Sky::Overcast, Precip::HeavySnow, Extra::Wind, false); // 34
    add("Tropical storm", Sky::None, Precip::None, Extra::TropicalStorm, false);
    add("Hurricane", Sky::None, Precip::None, Extra::Hurricane, false);
    add("Cloudy", Sky::Overcast, Precip::None, Extra::None, false); // 37, the fall-back picture
    for (const auto& [name, precip] : kPrecip)                      // 38..55
        add(name, Sky::Overcast, precip, Extra::None, false);
    for (const auto& [name, precip] : kPrecip) // 56..73
        add(name, Sky::Partly, precip, Extra::None, true);
    add("Frost", Sky::Clear, Precip::None, Extra::Frost, false);                   // 74
    add("Freezing fog", Sky::None, Precip::None, Extra::Frost, false);             // 75
    add("Rain and wind", Sky::Overcast, Precip::Rain, Extra::Wind, false);         // 76
    add("Snow and wind", Sky::Overcast, Precip::Snow, Extra::Wind, false);         // 77
    add("Dry thunder", Sky::MostlyCloudy, Precip::DryThunder, Extra::None, false); // 78
    return k;
}

const std::array<Kind, kDayKinds>& Kinds() {
    static const auto kinds = BuildKinds();
    return kinds;
}

} // namespace

Condition ConditionFor(int code) {
    const bool night = code >= kDayKinds;
    const Kind& k = Kinds()[std::size_t(night ? code - kDayKinds : code) % kDayKinds];
    return Condition{k.sky, k.precip, k.extra, k.chance, night};
}

QString ConditionName(int code) {
    const bool night = code >= kDayKinds;
    const int kind = night ? code - kDayKinds : code;
    QString name = QString::fromLatin1(Kinds()[std::size_t(kind) % kDayKinds].name);
    if (kind >= 13 && kind <= 30)
        name = "Partly cloudy, " + name;
    else if (kind >= 56 && kind <= 73)
        name = "Chance of " + name;
    name[0] = name[0].toUpper();
    return night ? name + " (night)" : name;
}

} // namespace gen
