#include "platform/Trace.h"

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <unistd.h>

namespace platform {

void Trace(const std::string& line) {
    static const char* path = std::getenv("NIMBOLT_TRACE");
    if (!path || !*path)
        return;
    int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const std::string text = line + "\n";
    (void)!::write(fd, text.data(),
                   text.size()); // one write: lines of several processes stay whole
    ::close(fd);
}

void TraceStartPhase(const std::string& phase) {
    static const bool tracing = [] {
        const char* path = std::getenv("NIMBOLT_TRACE");
        return path && *path;
    }();
    if (!tracing)
        return;
    static std::mutex mutex;
    static std::set<std::string> noted;
    static const auto first = std::chrono::steady_clock::now();
    const auto since = std::chrono::steady_clock::now() - first;
    {
        std::lock_guard lock(mutex);
        if (!noted.insert(phase).second)
            return;
    }
    const auto wall = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    Trace("start: " + phase + " +" +
          std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(since).count()) +
          " (" + std::to_string(wall.count()) + ")");
}

} // namespace platform
