#include "server/source/AlertTypes.h"

#include <cctype>

namespace vederiv {

namespace {

struct AlertType {
    int type;
    const char* name; // as the alert settings show it
};

// The three that always sound, then the twenty the alert settings list.
constexpr AlertType kTypes[] = {
    {3, "Tornado Warning"},
    {25, "Severe Thunderstorm Warning"},
    {26, "Flash Flood Warning"},
    {2, "Coastal Flood Warning"},
    {28, "Coastal Flood Watch"},
    {29, "Coastal Flood Statement"},
    {21, "Flood Warning"},
    {32, "Flood Statement"},
    {30, "Flash Flood Watch"},
    {31, "Flash Flood Statement"},
    {23, "Marine Advisory/Warning"},
    {24, "Special Marine Warning"},
    {22, "Lakeshore Warning Statement"},
    {122, "Winter Storm Watch"},
    {kAlertTypeOther, "Non-precipitation Advisory"},
    {180, "Civil Emergency Message"},
    {241, "Fire Weather Message"},
    {181, "Tornado Watch"},
    {182, "Severe Thunderstorm Watch"},
    {37, "Severe Weather Statement"},
    {183, "Winter Weather Advisory"},
    {33, "Hurricane Local Statement"},
    {81, "Winter Storm Warning"},
};

struct Named {
    const char* key; // an event code or an event's name in lower case
    int type;
};

// Event codes of the events the settings name. A setting that names a group (marine advisories
// and warnings, fire weather, lakeshore warnings and statements) takes each of its members.
// Look-alikes that no setting names (flood watch, flood advisory, coastal and lakeshore flood
// advisories, lakeshore flood watch) are left out and so count as other events.
constexpr Named kCodes[] = {
    {"TO.W", 3},   {"SV.W", 25},  {"FF.W", 26},  {"CF.W", 2},   {"CF.A", 28},  {"CF.S", 29},
    {"FA.W", 21},  {"FL.W", 21},  {"FF.A", 30},  {"FF.S", 31},  {"MA.W", 24},  {"SC.Y", 23},
    {"SW.Y", 23},  {"RB.Y", 23},  {"SI.Y", 23},  {"GL.W", 23},  {"GL.A", 23},  {"SR.W", 23},
    {"SR.A", 23},  {"HF.W", 23},  {"HF.A", 23},  {"SE.W", 23},  {"SE.A", 23},  {"MA.S", 23},
    {"LS.W", 22},  {"LS.S", 22},  {"WS.A", 122}, {"FW.W", 241}, {"FW.A", 241}, {"TO.A", 181},
    {"SV.A", 182}, {"WW.Y", 183}, {"WS.W", 81},
};

// Events that carry no VTEC string, or whose name is all a reply gives.
constexpr Named kNames[] = {
    {"tornado warning", 3},
    {"severe thunderstorm warning", 25},
    {"flash flood warning", 26},
    {"coastal flood warning", 2},
    {"coastal flood watch", 28},
    {"coastal flood statement", 29},
    {"flood warning", 21},
    {"flood statement", 32},
    {"flash flood watch", 30},
    {"flash flood statement", 31},
    {"special marine warning", 24},
    {"marine weather statement", 23},
    {"small craft advisory", 23},
    {"gale warning", 23},
    {"gale watch", 23},
    {"storm warning", 23},
    {"storm watch", 23},
    {"hurricane force wind warning", 23},
    {"hurricane force wind watch", 23},
    {"hazardous seas warning", 23},
    {"hazardous seas watch", 23},
    {"lakeshore flood warning", 22},
    {"lakeshore flood statement", 22},
    {"winter storm watch", 122},
    {"civil emergency message", 180},
    {"evacuation immediate", 180},
    {"shelter in place warning", 180},
    {"law enforcement warning", 180},
    {"local area emergency", 180},
    {"red flag warning", 241},
    {"fire weather watch", 241},
    {"fire warning", 241},
    {"tornado watch", 181},
    {"severe thunderstorm watch", 182},
    {"severe weather statement", 37},
    {"winter weather advisory", 183},
    {"hurricane local statement", 33},
    {"winter storm warning", 81},
};

std::string upperCase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string lowerCase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

int warningTypeOfCode(std::string_view code) {
    const std::string key = upperCase(code);
    for (const Named& c : kCodes)
        if (key == c.key)
            return c.type;
    return 0;
}

int warningTypeOfEvent(std::string_view eventName) {
    const std::string key = lowerCase(eventName);
    for (const Named& n : kNames)
        if (key == n.key)
            return n.type;
    return kAlertTypeOther;
}

std::string vtecEventCode(std::string_view vtec) {
    // /k.aaa.cccc.pp.s.####.yymmddThhnnZ-yymmddThhnnZ/
    if (!vtec.empty() && vtec.front() == '/')
        vtec.remove_prefix(1);
    std::string_view parts[5];
    for (std::string_view& part : parts) {
        const std::size_t dot = vtec.find('.');
        if (dot == std::string_view::npos)
            return {};
        part = vtec.substr(0, dot);
        vtec.remove_prefix(dot + 1);
    }
    const std::string_view kind = parts[0], action = parts[1];
    const std::string_view phenomenon = parts[3], significance = parts[4];
    if (kind != "O" || action == "CAN" || action == "EXP" || action == "UPG")
        return {};
    if (phenomenon.size() != 2 || significance.size() != 1)
        return {};
    return std::string(phenomenon) + "." + std::string(significance);
}

int warningTypeOfAlert(std::string_view eventName, const std::vector<std::string>& vtec) {
    for (const std::string& line : vtec) {
        const std::string code = vtecEventCode(line);
        if (code.empty())
            continue;
        const int type = warningTypeOfCode(code);
        return type != 0 ? type : kAlertTypeOther;
    }
    return warningTypeOfEvent(eventName);
}

std::string_view warningTypeName(int type) {
    for (const AlertType& t : kTypes)
        if (t.type == type)
            return t.name;
    return {};
}

} // namespace vederiv
