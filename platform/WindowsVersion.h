#pragma once

namespace platform {

// The system version the program's behaviour branches on. This desktop reports itself as the
// 6.1 generation ("Windows 7 and later" branches); tests may set others.
struct SystemVersion {
    int major = 6;
    int minor = 1;
    bool atLeast(int maj, int min) const { return major > maj || (major == maj && minor >= min); }
};

// The one the program runs as (tests change it in place).
inline SystemVersion& CurrentSystemVersion() {
    static SystemVersion version;
    return version;
}

} // namespace platform
