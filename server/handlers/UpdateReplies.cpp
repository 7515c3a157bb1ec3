#include "server/handlers/KindHandler.h"
#include "server/update/UpdateFeed.h"

namespace vederiv {

// Update list (any path under /Updates/; the query's Magic and RegNum are not checked): signed
// for the version the design offers (7.1 while it offers none), valid for a week from now.
ServiceReply replyUpdateList(const ServiceRequest& request, const ServiceContext& context) {
    const std::string offered = context.design.get().offeredVersion;
    return ServiceReply{200,
                        SignedUpdateList(request.selfBase, request.now,
                                         offered.empty() ? std::string(kOfferedVersion) : offered)};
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

namespace {

// The query's NewVersion, digits and dots only, so nothing from the query becomes markup.
std::string OfferedVersionOf(const ServiceRequest& request) {
    std::string version;
    for (char c : fieldOr(request.query, "NewVersion"))
        if ((c >= '0' && c <= '9') || c == '.')
            version += c;
    return version;
}

// Where a build that installs no update sends the user who takes the offer.
ServiceReply replyDownloadPage(const ServiceRequest& request) {
    return ServiceReply{200,
                        "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                        "<title>Download Nimbolt</title></head><body><h2>Download Nimbolt " +
                            OfferedVersionOf(request) +
                            "</h2><p>Get the new version from your distribution or from the "
                            "publisher's site.</p></body></html>",
                        "text/html; charset=utf-8"};
}

} // namespace

// The upgrade offer page (/Upgrade/...): the offered version and an "Upgrade now" button that
// closes the page, which the program takes as the user's yes when the user clicked it. The
// button stands at a fixed place (40, 150; 240 × 56) whatever the fonts, so a test's click
// finds it. /Download/... is the download page; other pages are the design's.
ServiceReply replyPage(const ServiceRequest& request, const ServiceContext& context) {
    if (startsWithIgnoringCase(request.rawPath, "/Download/"))
        return replyDownloadPage(request);
    if (!startsWithIgnoringCase(request.rawPath, "/Upgrade/"))
        return replyDesignPage(request, context);
    std::string page =
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
        "<title>Nimbolt upgrade offer</title></head><body style=\"font-family:sans-serif\">"
        "<h2 id=\"offer\">Nimbolt " +
        OfferedVersionOf(request);
    page += " is available</h2><p>You use version " NIMBOLT_VERSION
            ". The new version brings new features.</p><button id=\"accept\" "
            "style=\"position:fixed;left:40px;top:150px;"
            "width:240px;height:56px;font-size:18px\" onclick=\"window.close()\">Upgrade now"
            "</button></body></html>";
    return ServiceReply{200, std::move(page), "text/html; charset=utf-8"};
}

} // namespace vederiv
