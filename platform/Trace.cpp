#include "platform/Trace.h"

#include <cstdlib>
#include <fcntl.h>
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

} // namespace platform
