#include "settings/ProcessValues.h"

namespace settings {

namespace {
ProcessValues& instance() {
    static ProcessValues values;
    return values;
}
} // namespace

ProcessValues& Process() {
    return instance();
}

void ResetProcessValues() {
    ProcessValues& p = instance();
    p.programDir.clear();
    p.programPath.clear();
    p.startMode = 1;
    p.downloadId = 0;
    p.promoCode.clear();
    p.allUsersInstall = 0;
    p.bypassCache = 1;
    p.upgradedFromOlder = 0;
    p.exitTicks = 0;
    p.units = 0;
    p.zipCode.clear();
    p.stationId.clear();
    p.clientNumber.clear();
    p.level = 0;
    p.fullDisplayActive = 0;
    p.dormant = 0;
    p.connectionStatus = -9;
}

} // namespace settings
