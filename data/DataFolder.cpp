/*
 * Returns the program's data folder, created on demand, or "./" when creation fails.
 */
#include "data/DataFolder.h"

#include "platform/Paths.h"

namespace data {

std::string DataFolder() {
    const std::string folder = platform::DataHome() + "/Nimbolt";
    return platform::MakeDirs(folder) ? folder + "/" : "./";
}

} // namespace data
