#pragma once

#include <string>

namespace platform {

// Appends one line to the file named by $NIMBOLT_TRACE, when set: a record of what the program
// handled, for diagnosing a running copy and for end-to-end tests.
void Trace(const std::string& line);

// Notes a step of the start, once per run: "start: PHASE +MS (EPOCH_MS)", MS counted from the
// first step noted (the program's entry) and EPOCH_MS the wall clock in milliseconds, so that a
// benchmark can place the steps against its own launch. A step noted again is left out.
void TraceStartPhase(const std::string& phase);

} // namespace platform
