#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vederiv {

// The program's warning types: the codes its alert settings name (level presets, per-type quiet
// times). Every alert is given exactly one; an event no setting names is kAlertTypeOther.
inline constexpr int kAlertTypeOther = 101;

// The type of an event by its code, phenomenon and significance as a VTEC string carries them
// ("FA.A": flood watch); 0 when the code is not one of the program's.
int warningTypeOfCode(std::string_view phenomenonDotSignificance);

// The type of an event by its exact name ("Flash Flood Watch"), without regard to case;
// kAlertTypeOther for names no setting names.
int warningTypeOfEvent(std::string_view eventName);

// The event code ("FA.A") of a VTEC string ("/O.NEW.KOKX.FA.A.0003.240101T1200Z-240102T0000Z/");
// empty when it is not an operational one or announces the end of its event (cancelled,
// expired, upgraded into another).
std::string vtecEventCode(std::string_view vtec);

// The type of one alert: by the code of its VTEC strings when one is in force, else by its
// event's name.
int warningTypeOfAlert(std::string_view eventName, const std::vector<std::string>& vtec);

// The name the alert settings give a type ("Tornado Watch" for 181), or empty for a code that
// is none of theirs.
std::string_view warningTypeName(int type);

} // namespace vederiv
