#pragma once

#include <string>
#include <vector>

namespace update {

// The parameters text split at blanks into separate arguments (no quoting, no expansion).
std::vector<std::string> SplitParameters(const std::string& parameters);

// Starts `path` directly (no shell) with `parameters` split into arguments, in its own session
// so it outlives this program, with `workingDir` as its current folder and no open files but
// the standard streams. The file is made
// executable for its owner first. Returns the child's process id, or 0 (reason in `error`).
int StartProgramDirectly(const std::string& path, const std::string& parameters,
                         const std::string& workingDir, std::string* error = nullptr);

} // namespace update
