#include "server/http/RequestKind.h"

#include "server/http/QueryText.h"

namespace vederiv {

namespace {

struct KindName {
    RequestKind kind;
    std::string_view name;
};

constexpr std::array<KindName, kAllRequestKinds.size()> kNames{{
    {RequestKind::Directory, "directory"},
    {RequestKind::Check, "check"},
    {RequestKind::Data, "data"},
    {RequestKind::Compact, "compact"},
    {RequestKind::Forecast, "forecast"},
    {RequestKind::Icon, "icon"},
    {RequestKind::Warnings, "warnings"},
    {RequestKind::Design, "design"},
    {RequestKind::Image, "image"},
    {RequestKind::Announcement, "announcement"},
    {RequestKind::Updates, "updates"},
    {RequestKind::File, "file"},
    {RequestKind::Page, "page"},
}};

struct PathPrefix {
    std::string_view prefix;
    RequestKind kind;
};

// Longer prefixes first where one contains another. Matched without regard to case, as the
// program's requests were once answered by a server that ignored case.
constexpr PathPrefix kPrefixes[] = {
    {"/command/", RequestKind::Directory},
    {"/connection/", RequestKind::Check},
    {"/ForecastIsapi/ForecastIcons/", RequestKind::Icon},
    {"/ForecastIsapi/", RequestKind::Forecast},
    {"/WxAlerttIsapi/", RequestKind::Warnings},
    {"/WxAlertIsapi/", RequestKind::Warnings},
    {"/GetDesign60.aspx", RequestKind::Design},
    {"/Skins/", RequestKind::Image},
    {"/Announce/", RequestKind::Announcement},
    {"/Updates/", RequestKind::Updates},
    {"/Files/", RequestKind::File},
};

std::string_view firstQueryWord(std::string_view rawQuery) {
    return rawQuery.substr(0, rawQuery.find_first_of("&="));
}

} // namespace

std::string_view kindName(RequestKind kind) {
    for (const auto& entry : kNames) {
        if (entry.kind == kind)
            return entry.name;
    }
    return "page";
}

std::optional<RequestKind> kindFromName(std::string_view name) {
    for (const auto& entry : kNames) {
        if (entry.name == name)
            return entry.kind;
    }
    return std::nullopt;
}

RequestKind classifyRequest(std::string_view rawPath, std::string_view rawQuery) {
    if (startsWithIgnoringCase(rawPath, "/WxDataIsapi/")) {
        return equalsIgnoringCase(firstQueryWord(rawQuery), "GetCData60") ? RequestKind::Compact
                                                                          : RequestKind::Data;
    }
    for (const auto& entry : kPrefixes) {
        if (startsWithIgnoringCase(rawPath, entry.prefix))
            return entry.kind;
    }
    return RequestKind::Page;
}

} // namespace vederiv
