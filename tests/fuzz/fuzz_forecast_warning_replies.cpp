// The forecast and warnings replies, and the rule for file names from replies. Properties: a
// rejected forecast leaves the held one as it was, an accepted one has a usable interval; an
// accepted warning list holds at most ten, a rejected one holds none; a safe name never leaves
// its folder.
#include "data/ForecastReplies.h"
#include "data/SafeName.h"
#include "data/WarningReplies.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string reply(reinterpret_cast<const char*>(data), size);

    data::ForecastValues held;
    held.periods[0].title = "held";
    const data::ForecastParse parse = data::ParseForecast(reply, held);
    if (!parse.accepted && (parse.changed || held.periods[0].title != "held"))
        __builtin_trap();
    if (parse.accepted && held.intervalSeconds < data::kLeastForecastIntervalSeconds)
        __builtin_trap();

    data::WarningList list;
    list.count = 3;
    const bool accepted = data::ParseWarnings(reply, list);
    if (list.count < 0 || list.count > data::kMaxWarnings)
        __builtin_trap();
    if (!accepted && list.count != 0 && list.count != 3)
        __builtin_trap();

    if (data::IsSafeFileName(reply) &&
        (reply.find('/') != std::string::npos || reply.find('\\') != std::string::npos ||
         reply.empty() || reply[0] == '.'))
        __builtin_trap();
    return 0;
}
