#include "server/handlers/KindHandler.h"
#include "server/model/DesignLook.h"

#include <fstream>
#include <sstream>

namespace vederiv {

// The design: the look the scenario names, its pictures served by this service.
ServiceReply replyDesign(const ServiceRequest& request, const ServiceContext& context) {
    const std::string place =
        tabPlaceQuery(fieldOr(request.query, "ZipCode"), fieldOr(request.query, "StationID"),
                      fieldOr(request.query, "Units"));
    return ServiceReply{
        200, designReplyText(request.selfBase, context.design.get(), context.skinFolder, place)};
}

// A skin picture: /Skins/<skin>/<file> from the skin folder. Only known skins and plain file
// names, so a request cannot reach outside the folder.
ServiceReply replySkinPicture(const ServiceRequest& request, const ServiceContext& context) {
    const std::string path = decodeUrlComponent(request.rawPath);
    const std::string prefix = "/Skins/";
    if (!startsWithIgnoringCase(path, prefix))
        return replyNotFound(request, context);
    const std::string rest = path.substr(prefix.size());
    const size_t slash = rest.find('/');
    if (slash == std::string::npos)
        return replyNotFound(request, context);
    const std::string skin = rest.substr(0, slash);
    const std::string file = rest.substr(slash + 1);
    if (!isKnownSkin(skin) || file.empty() || file.front() == '.' ||
        file.find_first_of("/\\") != std::string::npos)
        return replyNotFound(request, context);
    std::ifstream in(context.skinFolder + "/" + skin + "/" + file, std::ios::binary);
    if (!in)
        return replyNotFound(request, context);
    std::ostringstream body;
    body << in.rdbuf();
    const bool png = file.ends_with(".png");
    const bool bmp = file.ends_with(".bmp");
    return ServiceReply{200, body.str(), png ? "image/png" : bmp ? "image/bmp" : "image/jpeg"};
}

// The announcement the design asked the program to fetch ("...?Magic=617&ID=n"), and its page
// ("/Announce/page.html?id=n").
ServiceReply replyAnnouncement(const ServiceRequest& request, const ServiceContext& context) {
    const std::string& path = request.rawPath;
    const std::string_view pageName = "/page.html";
    const bool page = path.size() >= pageName.size() &&
                      startsWithIgnoringCase(
                          std::string_view(path).substr(path.size() - pageName.size()), pageName);
    const int id = std::atoi(fieldOr(request.query, page ? "id" : "ID", "0").c_str());
    if (id <= 0 || id > 99999999)
        return replyNotFound(request, context);
    if (page)
        return ServiceReply{200, announcementPageText(request.selfBase, context.design.get(), id),
                            "text/html; charset=utf-8"};
    return ServiceReply{200, announcementReplyText(request.selfBase, context.design.get(), id)};
}

} // namespace vederiv
