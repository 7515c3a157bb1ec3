#include "server/handlers/KindHandler.h"

namespace vederiv {

namespace {

std::string escapeHtml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

// The pages a design names (/Pages/<name>.html: the bottom banner, tab pages, links): small
// pages of this service, so that every address of its designs opens something.
ServiceReply replyDesignPage(const ServiceRequest& request, const ServiceContext& context) {
    const std::string prefix = "/Pages/";
    if (!startsWithIgnoringCase(request.rawPath, prefix))
        return replyNotFound(request, context);
    std::string name = decodeUrlComponent(request.rawPath.substr(prefix.size()));
    if (const size_t dot = name.rfind('.'); dot != std::string::npos)
        name.resize(dot);
    const bool bottom = name == "bottom";
    std::string body =
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Nimbolt</title><style>"
        "body{margin:0;font:13px 'Liberation Sans',Arial,sans-serif;color:#33507a;"
        "background:linear-gradient(#f3f8fe,#e2ecf8);}"
        "div{padding:" +
        std::string(bottom ? "30px" : "16px") + ";text-align:center}</style></head><body><div>";
    body += bottom ? "Nimbolt &middot; live weather, forecasts and alerts"
                   : "Nimbolt &middot; " + escapeHtml(name);
    body += "</div></body></html>\n";
    return ServiceReply{200, body, "text/html; charset=utf-8"};
}

} // namespace vederiv
