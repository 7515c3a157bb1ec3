#include "platform/SerialDevices.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <linux/serial.h>
#include <map>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace platform {

namespace {

// The names in a folder (no "." and ".."), empty when it cannot be read.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return names;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(dir);
    return names;
}

// "ttyUSB2" before "ttyUSB10": the text before the trailing number, then the number.
bool NaturalLess(const std::string& a, const std::string& b) {
    const auto split = [](const std::string& s) {
        size_t digits = s.size();
        while (digits > 0 && std::isdigit(static_cast<unsigned char>(s[digits - 1])))
            --digits;
        const std::string number = s.substr(digits);
        return std::make_pair(s.substr(0, digits),
                              number.empty() || number.size() > 9 ? -1 : std::stoi(number));
    };
    const auto [headA, numberA] = split(a);
    const auto [headB, numberB] = split(b);
    if (headA != headB)
        return headA < headB;
    if (numberA != numberB)
        return numberA < numberB;
    return a < b;
}

std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end(), NaturalLess);
    return names;
}

// The file a path names, all links followed; empty when there is none.
std::string Resolved(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

bool IsCharacterDevice(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

} // namespace

SerialDeviceRoots SystemSerialDeviceRoots() {
    SerialDeviceRoots roots;
    if (const char* extra = std::getenv("NIMBOLT_EXTRA_SERIAL_DIR"); extra && extra[0] == '/')
        roots.extra = extra;
    return roots;
}

bool PortHasUart(const std::string& path) {
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    termios tio{};
    serial_struct serial{};
    const bool uart = tcgetattr(fd, &tio) == 0 && ioctl(fd, TIOCGSERIAL, &serial) == 0 &&
                      serial.type != PORT_UNKNOWN;
    close(fd);
    return uart;
}

std::vector<std::string> ListSerialDevices(const SerialDeviceRoots& roots,
                                           const std::function<bool(const std::string&)>& hasUart) {
    // Each device's by-id link, by the file it names (the first link by name when several do).
    std::vector<std::string> links;
    std::map<std::string, std::string> linkOf;
    for (const std::string& name : Sorted(Names(roots.byId))) {
        const std::string link = roots.byId + "/" + name;
        const std::string target = Resolved(link);
        if (target.empty())
            continue;
        links.push_back(link);
        linkOf.emplace(target, link);
    }
    std::vector<std::string> out;
    const auto add = [&](const std::string& path) {
        const auto link = linkOf.find(Resolved(path));
        const std::string shown = link != linkOf.end() ? link->second : path;
        if (std::find(out.begin(), out.end(), shown) == out.end())
            out.push_back(shown);
    };
    const std::vector<std::string> devices = Sorted(Names(roots.dev));
    for (const std::string& name : devices)
        if (name.starts_with("ttyS") && name.size() > 4 && hasUart(roots.dev + "/" + name))
            add(roots.dev + "/" + name);
    for (const char* prefix : {"ttyUSB", "ttyACM"})
        for (const std::string& name : devices)
            if (name.starts_with(prefix) && name.size() > std::string(prefix).size())
                add(roots.dev + "/" + name);
    for (const std::string& link : links)
        add(link);
    if (!roots.extra.empty())
        for (const std::string& name : Sorted(Names(roots.extra)))
            if (IsCharacterDevice(roots.extra + "/" + name))
                add(roots.extra + "/" + name);
    return out;
}

} // namespace platform
