#pragma once

#include "platform/Registry.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace tools {

// `vederiv-reg query|set|delete ...` over a settings store; returns the exit status.
int RunRegTool(platform::Registry& registry, const std::vector<std::string>& args,
               std::ostream& out, std::ostream& err);

} // namespace tools
