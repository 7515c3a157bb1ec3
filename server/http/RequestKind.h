#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace vederiv {

// What a request asks for. Each kind has one handler and its own queue of test overrides.
enum class RequestKind {
    Directory,
    Check,
    Data,
    Compact,
    Forecast,
    Icon,
    Warnings,
    Design,
    Image,
    Announcement,
    Updates,
    File,
    Page,
};

inline constexpr std::array kAllRequestKinds{
    RequestKind::Directory, RequestKind::Check,        RequestKind::Data,     RequestKind::Compact,
    RequestKind::Forecast,  RequestKind::Icon,         RequestKind::Warnings, RequestKind::Design,
    RequestKind::Image,     RequestKind::Announcement, RequestKind::Updates,  RequestKind::File,
    RequestKind::Page,
};

std::string_view kindName(RequestKind kind); // "directory", "check", ...
std::optional<RequestKind> kindFromName(std::string_view name);

// Classifies by the raw (undecoded) path and query. The data requests differ only in the bare
// first word of the query ("GetData60&..." or "GetCData60&..."). Anything not matched is a page.
RequestKind classifyRequest(std::string_view rawPath, std::string_view rawQuery);

} // namespace vederiv
