#include "tests/support/TaskEnvironment.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>

namespace testing_support {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nimbolt-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

IsolatedDesktop::IsolatedDesktop() {
    const char* names[6] = {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME",
                            "XDG_RUNTIME_DIR", "XDG_CACHE_HOME",  "NIMBOLT_WEATHER_SOURCE"};
    const std::string values[6] = {configHome(), systemConfig(), dataHome(),
                                   runtimeDir(), cacheHome(),    "model"};
    for (int i = 0; i < 6; ++i) {
        const char* old = std::getenv(names[i]);
        saved_[i] = {names[i], old != nullptr, old ? old : ""};
        if (i < 5) {
            std::filesystem::create_directories(values[i]);
            ::chmod(values[i].c_str(), 0700);
        }
        ::setenv(names[i], values[i].c_str(), 1);
    }
}

IsolatedDesktop::~IsolatedDesktop() {
    for (const auto& s : saved_) {
        if (s.had)
            ::setenv(s.name.c_str(), s.value.c_str(), 1);
        else
            ::unsetenv(s.name.c_str());
    }
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

} // namespace testing_support
