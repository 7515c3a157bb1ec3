#include "server/handlers/KindHandler.h"

namespace vederiv {

// Connection check: tag "22" and status 0 (servers reachable and normal).
ServiceReply replyCheck(const ServiceRequest& /*request*/, const ServiceContext& /*context*/) {
    return ServiceReply{200, "22|0"};
}

} // namespace vederiv
