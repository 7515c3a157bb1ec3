#pragma once

#include "server/control/OverrideBoard.h"
#include "server/control/RequestLog.h"
#include "server/control/Scenarios.h"
#include "server/handlers/KindHandler.h"

#include <string>
#include <string_view>

namespace vederiv {

inline constexpr std::string_view kControlPrefix = "/_control/";

struct ControlRequest {
    std::string method;
    std::string rawPath;
    std::string rawQuery;
    std::string formBody; // URL-encoded form, empty for other bodies
    std::string remoteAddress;
};

// POST /_control/override, /_control/warnings, /_control/forecast, /_control/reset and GET
// /_control/log, for loopback clients only (403 for others). Fields may come in the form body
// or the query. `now` is the service's clock (warning expiry is relative to it).
ServiceReply answerControl(const ControlRequest& request, OverrideBoard& overrides, RequestLog& log,
                           Scenarios& scenarios, std::int64_t now);

// Puts an override's status and body on the normal reply. A body given without a status is
// sent as 200, whatever the normal reply was.
void applyOverride(const Override& override, ServiceReply& reply);

} // namespace vederiv
