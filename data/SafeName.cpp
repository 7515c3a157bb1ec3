#include "data/SafeName.h"

namespace data {

bool IsSafeFileName(std::string_view name) {
    if (name.empty() || name.front() == '.')
        return false; // also "." and ".."
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F)
            return false;
    }
    return true;
}

std::string SafePathIn(const std::string& folder, std::string_view name) {
    if (!IsSafeFileName(name))
        return {};
    return folder + std::string(name);
}

} // namespace data
