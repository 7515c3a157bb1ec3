#include "server/http/RequestKind.h"

#include <gtest/gtest.h>

namespace vederiv {
namespace {

struct KindCase {
    const char* path;
    const char* query;
    RequestKind expected;
};

TEST(RequestKind, ClassifiesThePathsTheProgramRequests) {
    const KindCase cases[] = {
        {"/command/Commandv6.07.asp", "Key=&t=17", RequestKind::Directory},
        {"/connection/connectionv6.07.htm", "t=3", RequestKind::Check},
        {"/WxDataIsapi/WxDataIsapi.cgi", "GetData60&Magic=63514&ZipCode=10001", RequestKind::Data},
        {"/WxDataIsapi/WxDataIsapi.cgi", "GetCData60&Magic=63514", RequestKind::Compact},
        // The bare word decides, not a field that merely contains it.
        {"/WxDataIsapi/WxDataIsapi.cgi", "GetData60&Note=GetCData60", RequestKind::Data},
        {"/wxdataisapi/wxdataisapi.cgi", "getcdata60&Magic=1", RequestKind::Compact},
        {"/ForecastIsapi/ForecastIsapi.cgi", "GetForecast60&Magic=1", RequestKind::Forecast},
        {"/ForecastIsapi/ForecastIcons/Cond157.bmp", "", RequestKind::Icon},
        {"/WxAlerttIsapi/WxAlertIsapi.cgi", "GetAlert60&Magic=1", RequestKind::Warnings},
        {"/GetDesign60.aspx", "Magic=52807", RequestKind::Design},
        {"/Skins/back.jpg", "", RequestKind::Image},
        {"/Announce/Announce.aspx", "Magic=617&ID=4", RequestKind::Announcement},
        {"/Updates/update.txt", "", RequestKind::Updates},
        {"/Files/Vederiv.bin", "", RequestKind::File},
        {"/Upgrade/Upgrade.aspx", "", RequestKind::Page},
        {"/AltoWx/GetStations.asp", "", RequestKind::Page},
        {"/", "", RequestKind::Page},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kindName(classifyRequest(c.path, c.query)), kindName(c.expected))
            << c.path << "?" << c.query;
    }
}

TEST(RequestKind, EveryKindNameRoundTrips) {
    for (RequestKind kind : kAllRequestKinds)
        EXPECT_EQ(kindFromName(kindName(kind)), kind) << kindName(kind);
    EXPECT_FALSE(kindFromName("Directory")); // names are exact
    EXPECT_FALSE(kindFromName(""));
}

} // namespace
} // namespace vederiv
