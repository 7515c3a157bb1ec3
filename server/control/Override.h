#pragma once

#include "server/http/QueryText.h"
#include "server/http/RequestKind.h"

#include <cstddef>
#include <optional>
#include <string>

namespace vederiv {

// How a test wants the next requests of one kind answered. Unset fields keep normal behaviour.
struct Override {
    std::optional<int> status;                // HTTP status to send
    std::optional<std::string> body;          // reply text instead of the normal one
    std::size_t repeat = 1;                   // the body this many times over (long replies)
    int delayMs = 0;                          // wait before answering
    bool hang = false;                        // never answer while the service runs
    std::optional<std::size_t> truncateBytes; // send only this many bytes of the body
    std::optional<int> times;                 // requests served; unset = unlimited
};

struct OverrideOrder {
    RequestKind kind = RequestKind::Page;
    Override override;
};

struct ParsedOverride {
    std::optional<OverrideOrder> order;
    std::string error; // why the form was refused, when order is empty
};

// Reads the form of POST /_control/override: kind, status, body, repeat, delay_ms, hang,
// truncate, times. Unknown kinds, unknown fields and numbers out of range are refused.
ParsedOverride parseOverrideForm(const QueryFields& form);

} // namespace vederiv
