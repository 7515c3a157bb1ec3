// What each forecast condition code 0..157 shows. Codes 0..78 are day pictures; 79..157 show the
// same weather at night (code - 79), with the moon in place of the sun.
#pragma once

#include <QString>

namespace gen {

enum class Sky { None, Clear, MostlyClear, Partly, MostlyCloudy, Overcast };

enum class Precip {
    None,
    Drizzle,
    LightRain,
    Rain,
    HeavyRain,
    Showers,
    Thunder,
    SevereThunder,
    Flurries,
    LightSnow,
    Snow,
    HeavySnow,
    BlowingSnow,
    Sleet,
    FreezingRain,
    FreezingDrizzle,
    RainSnow,
    RainSleet,
    Hail,
    DryThunder,
};

enum class Extra {
    None,
    Fog,
    Haze,
    Smoke,
    Dust,
    Wind,
    Hot,
    Cold,
    Tornado,
    TropicalStorm,
    Hurricane,
    Frost,
};

struct Condition {
    Sky sky = Sky::Clear;
    Precip precip = Precip::None;
    Extra extra = Extra::None;
    bool chance = false; // "chance of": lighter, fewer marks
    bool night = false;
};

inline constexpr int kDayKinds = 79;

Condition ConditionFor(int code);
QString ConditionName(int code);

} // namespace gen
