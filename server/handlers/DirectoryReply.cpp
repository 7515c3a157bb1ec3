#include "server/handlers/KindHandler.h"

namespace vederiv {

// The server directory: "44" and seven URL prefixes, all pointing back at this service, in the
// order station, design, data, compact data, forecast, warnings, design (ASP).
ServiceReply replyDirectory(const ServiceRequest& request, const ServiceContext& /*context*/) {
    const std::string& base = request.selfBase;
    const std::string design = base + "/GetDesign60.aspx?";
    std::string body = "44";
    for (const std::string& url : {
             base + "/AltoWx/GetStations.asp?",
             design,
             base + "/WxDataIsapi/WxDataIsapi.cgi?GetData60&",
             base + "/WxDataIsapi/WxDataIsapi.cgi?GetCData60&",
             base + "/ForecastIsapi/ForecastIsapi.cgi?GetForecast60&",
             base + "/WxAlerttIsapi/WxAlertIsapi.cgi?GetAlert60&",
             design,
         }) {
        body += '|';
        body += url;
    }
    return ServiceReply{200, body};
}

} // namespace vederiv
