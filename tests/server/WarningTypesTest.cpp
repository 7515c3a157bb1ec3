// Alerts are given the warning types the alert settings name by their event code, or by their
// exact event name when they carry no code; an event no setting names is the "other" type.
#include "server/source/AlertTypes.h"

#include <gtest/gtest.h>

namespace vederiv {
namespace {

TEST(WarningTypes, EventsAndCodesMapToTheTypesTheSettingsName) {
    struct Case {
        const char* event;
        const char* code; // phenomenon.significance, as a VTEC string carries it
        int type;
    };
    // The flood look-alikes: only those a setting names have its type.
    const Case cases[] = {
        {"Flood Watch", "FA.A", 101},
        {"Flood Warning", "FA.W", 21},
        {"Flood Warning", "FL.W", 21},
        {"Flood Advisory", "FA.Y", 101},
        {"Flood Statement", nullptr, 32},
        {"Flash Flood Watch", "FF.A", 30},
        {"Flash Flood Warning", "FF.W", 26},
        {"Flash Flood Statement", "FF.S", 31},
        {"Flash Flood Advisory", nullptr, 101},
        {"Coastal Flood Watch", "CF.A", 28},
        {"Coastal Flood Warning", "CF.W", 2},
        {"Coastal Flood Advisory", "CF.Y", 101},
        {"Coastal Flood Statement", "CF.S", 29},
        {"Lakeshore Flood Watch", "LS.A", 101},
        {"Lakeshore Flood Warning", "LS.W", 22},
        {"Lakeshore Flood Advisory", "LS.Y", 101},
        {"Lakeshore Flood Statement", "LS.S", 22},
        // The rest of the settings' types, and groups a setting names.
        {"Tornado Warning", "TO.W", 3},
        {"Tornado Watch", "TO.A", 181},
        {"Severe Thunderstorm Warning", "SV.W", 25},
        {"Severe Thunderstorm Watch", "SV.A", 182},
        {"Severe Weather Statement", nullptr, 37},
        {"Winter Storm Watch", "WS.A", 122},
        {"Winter Storm Warning", "WS.W", 81},
        {"Winter Weather Advisory", "WW.Y", 183},
        {"Hurricane Local Statement", nullptr, 33},
        {"Special Marine Warning", "MA.W", 24},
        {"Small Craft Advisory", "SC.Y", 23},
        {"Gale Warning", "GL.W", 23},
        {"Red Flag Warning", "FW.W", 241},
        {"Civil Emergency Message", nullptr, 180},
        {"Heat Advisory", "HT.Y", 101},
        {"Blizzard Warning", "BZ.W", 101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        EXPECT_EQ(warningTypeOfEvent(c.event), c.type);
        if (!c.code)
            continue;
        EXPECT_EQ(warningTypeOfCode(c.code) == 0 ? kAlertTypeOther : warningTypeOfCode(c.code),
                  c.type);
        // The code decides, whatever the name says.
        const std::string vtec =
            std::string("/O.NEW.KOKX.") + c.code + ".0003.260601T1200Z-260602T0000Z/";
        EXPECT_EQ(warningTypeOfAlert("Flash Flood Watch", {vtec}), c.type);
    }
    EXPECT_EQ(warningTypeOfEvent("flash FLOOD watch"), 30);
    EXPECT_EQ(warningTypeName(30), "Flash Flood Watch");
    EXPECT_EQ(warningTypeName(181), "Tornado Watch");
    EXPECT_EQ(warningTypeName(7), "");
}

// An upgrade lists the code that ends (UPG) before the new one; test messages and codes that are
// not one's own are passed over for the name.
TEST(WarningTypes, TheCodeInForceDecides) {
    const std::string upgraded = "/O.UPG.KOKX.FA.A.0003.260601T1200Z-260602T0000Z/";
    const std::string issued = "/O.NEW.KOKX.FF.W.0010.260601T1300Z-260601T1900Z/";
    EXPECT_EQ(warningTypeOfAlert("Flash Flood Warning", {upgraded, issued}), 26);
    EXPECT_EQ(warningTypeOfAlert("Flood Watch", {"/T.NEW.KOKX.FF.A.0001.260601T1200Z-/"}), 101);
    EXPECT_EQ(warningTypeOfAlert("Tornado Watch", {"not a code"}), 181);
    EXPECT_EQ(vtecEventCode("/O.CON.KOKX.CF.Y.0007.000000T0000Z-260602T0000Z/"), "CF.Y");
    EXPECT_EQ(vtecEventCode("/O.CAN.KOKX.CF.Y.0007.000000T0000Z-260602T0000Z/"), "");
    EXPECT_EQ(vtecEventCode("/O.NEW"), "");
}

} // namespace
} // namespace vederiv
