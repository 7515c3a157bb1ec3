#pragma once

#include <string>

namespace data {

// The program's folder for downloaded files, with a trailing "/": "$XDG_DATA_HOME/Nimbolt/",
// created when missing; "./" when it cannot be created.
std::string DataFolder();

} // namespace data
