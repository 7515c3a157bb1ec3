#include "platform/Paths.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
std::string envOr(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::string(value) : fallback;
}
} // namespace

std::string HomeDir() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* pw = getpwuid(getuid()))
        return pw->pw_dir;
    return "/tmp";
}

std::string ConfigHome() {
    return envOr("XDG_CONFIG_HOME", HomeDir() + "/.config");
}

std::string FirstConfigDir() {
    std::string dirs = envOr("XDG_CONFIG_DIRS", "/etc/xdg");
    auto colon = dirs.find(':');
    return colon == std::string::npos ? dirs : dirs.substr(0, colon);
}

std::string DataHome() {
    return envOr("XDG_DATA_HOME", HomeDir() + "/.local/share");
}

std::string CacheHome() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    return cache && *cache == '/' ? std::string(cache) : HomeDir() + "/.cache";
}

std::string RuntimeDir() {
    if (const char* dir = std::getenv("XDG_RUNTIME_DIR"); dir && *dir)
        return dir;
    // The session's own folder, when only the variable was lost on the way (su, cron).
    const std::string session = "/run/user/" + std::to_string(getuid());
    struct stat st {};
    if (lstat(session.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
        (st.st_mode & 0077) == 0)
        return session;
    // Not a fixed name in a shared folder such as /tmp, which another user could create first:
    // a folder inside the user's own.
    return CacheHome() + "/nimbolt-runtime";
}

std::string ExecutablePath() {
    char buffer[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return {};
    return std::string(buffer, static_cast<size_t>(n));
}

bool MakeDirs(const std::string& path, unsigned mode) {
    if (path.empty())
        return false;
    struct stat st {};
    if (stat(path.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    auto slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !MakeDirs(path.substr(0, slash), mode))
        return false;
    return mkdir(path.c_str(), static_cast<mode_t>(mode)) == 0 || errno == EEXIST;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

std::string DirName(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace platform
