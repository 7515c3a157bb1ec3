#include "server/handlers/KindHandler.h"
#include "server/update/UpdateFeed.h"

namespace vederiv {

// Update list (any path under /Updates/; the query's Magic and RegNum are not checked).
ServiceReply replyUpdateList(const ServiceRequest& request, const ServiceContext& /*context*/) {
    return ServiceReply{200, SignedUpdateList(request.selfBase)};
}

// A file the list names: /Files/NAME.
ServiceReply replyUpdateFile(const ServiceRequest& request, const ServiceContext& context) {
    const std::string prefix = "/Files/";
    const std::string name =
        request.rawPath.size() > prefix.size() ? request.rawPath.substr(prefix.size()) : "";
    std::string bytes = UpdateFileContents(name);
    if (bytes.empty())
        return replyNotFound(request, context);
    return ServiceReply{200, std::move(bytes), "application/octet-stream"};
}

// The upgrade offer page (/Upgrade/...): the offered version and an "Upgrade now" button that
// closes the page itself, which the program takes as the user's yes. The button stands at a
// fixed place (40, 150; 240 × 56) whatever the fonts, so a test's click finds it. Other pages
// are the design's.
ServiceReply replyPage(const ServiceRequest& request, const ServiceContext& context) {
    if (!startsWithIgnoringCase(request.rawPath, "/Upgrade/"))
        return replyDesignPage(request, context);
    const std::string version = fieldOr(request.query, "NewVersion");
    std::string page =
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
        "<title>Nimbolt upgrade offer</title></head><body style=\"font-family:sans-serif\">"
        "<h2 id=\"offer\">Nimbolt ";
    for (char c : version) // digits and dots only, so nothing from the query becomes markup
        if ((c >= '0' && c <= '9') || c == '.')
            page += c;
    page += " is available</h2><p>You use version " NIMBOLT_VERSION
            ". The new version brings new features.</p><button id=\"accept\" "
            "style=\"position:fixed;left:40px;top:150px;"
            "width:240px;height:56px;font-size:18px\" onclick=\"window.close()\">Upgrade now"
            "</button></body></html>";
    return ServiceReply{200, std::move(page), "text/html; charset=utf-8"};
}

} // namespace vederiv
