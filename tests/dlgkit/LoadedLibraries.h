#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace dlgkit_test {

// Whether a shared object whose file name contains `name` is mapped into this process.
inline bool isLoaded(const std::string& name) {
    std::ifstream maps("/proc/self/maps");
    std::stringstream text;
    text << maps.rdbuf();
    return text.str().find(name) != std::string::npos;
}

} // namespace dlgkit_test
