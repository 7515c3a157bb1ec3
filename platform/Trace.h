#pragma once

#include <string>

namespace platform {

// Appends one line to the file named by $NIMBOLT_TRACE, when set: a record of what the program
// handled, for diagnosing a running copy and for end-to-end tests.
void Trace(const std::string& line);

} // namespace platform
