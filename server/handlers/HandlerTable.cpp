#include "server/handlers/KindHandler.h"

namespace vederiv {

KindHandler handlerFor(RequestKind kind) {
    switch (kind) {
    case RequestKind::Directory:
        return replyDirectory;
    case RequestKind::Check:
        return replyCheck;
    default:
        return replyNotFound;
    }
}

ServiceReply replyNotFound(const ServiceRequest& /*request*/, const ServiceContext& /*context*/) {
    return ServiceReply{404, "not found\n"};
}

} // namespace vederiv
