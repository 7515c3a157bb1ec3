#pragma once

#include <string>
#include <string_view>

namespace data {

// Whether a file name that came from a server reply may be used inside the data folder: not
// empty, not "." or "..", not starting with a dot, and free of "/", "\", NUL and control
// characters (so it can neither leave the folder nor hide in it).
bool IsSafeFileName(std::string_view name);

// `folder` followed by `name` when the name is safe; empty otherwise (nothing may be written).
std::string SafePathIn(const std::string& folder, std::string_view name);

} // namespace data
