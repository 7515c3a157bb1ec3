#include "app/EarlierServiceAddresses.h"

#include "settings/Profile.h"
#include "settings/SettingsEncoding.h"

#include <algorithm>
#include <cctype>

namespace app {

namespace {

std::string lowerCase(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool isLoopbackHost(std::string_view host) {
    return host.starts_with("127.") || host == "localhost" || host.ends_with(".localhost") ||
           host == "[::1]" || host == "0.0.0.0" || host == "[::]" ||
           host.starts_with("[::ffff:127.") || host.starts_with("[0:0:0:0:0:0:0:1]");
}

// The host of the address that starts at `at` (just after "://"), without port or user.
std::string_view hostAt(std::string_view text, std::size_t at) {
    std::string_view rest = text.substr(at);
    rest = rest.substr(0, rest.find_first_of("/?#\\ \t\r\n\"'<>|&"));
    if (const std::size_t user = rest.rfind('@'); user != std::string_view::npos)
        rest.remove_prefix(user + 1);
    if (rest.starts_with('['))
        return rest.substr(0, rest.find(']') == std::string_view::npos ? rest.size()
                                                                       : rest.find(']') + 1);
    return rest.substr(0, rest.find(':'));
}

// Addresses the user typed in, not ones a service gave: a proxy on this machine is common.
bool isUsersOwnAddress(const std::string& name) {
    return name == "ProxyAddress";
}

void forgetIn(platform::Registry& registry, const std::string& key,
              const std::vector<std::string>& kept, int& forgotten) {
    for (const platform::NamedValue& value :
         registry.listValues(platform::Hive::CurrentUser, key)) {
        if (value.value.type != platform::RegType::Sz || isUsersOwnAddress(value.name))
            continue;
        std::string decoded;
        const bool named = NamesForeignLoopbackAddress(value.value.data, kept) ||
                           (settings::DecodeSettingValue(decoded, value.value.data) &&
                            NamesForeignLoopbackAddress(decoded, kept));
        if (named && registry.deleteValue(platform::Hive::CurrentUser, key, value.name))
            ++forgotten;
    }
    for (const std::string& child : registry.listSubkeys(platform::Hive::CurrentUser, key))
        forgetIn(registry, key + "\\" + child, kept, forgotten);
}

} // namespace

bool NamesForeignLoopbackAddress(std::string_view text, const std::vector<std::string>& kept) {
    const std::string lower = lowerCase(text);
    for (std::size_t mark = lower.find("://"); mark != std::string::npos;
         mark = lower.find("://", mark + 3)) {
        const std::size_t schemeStart = lower.rfind("http", mark);
        if (schemeStart == std::string::npos ||
            (lower.substr(schemeStart, mark - schemeStart) != "http" &&
             lower.substr(schemeStart, mark - schemeStart) != "https"))
            continue;
        if (!isLoopbackHost(hostAt(lower, mark + 3)))
            continue;
        const std::string_view address = std::string_view(lower).substr(schemeStart);
        const bool underKept = std::any_of(kept.begin(), kept.end(), [&](const std::string& base) {
            const std::string keptBase = lowerCase(base);
            return !keptBase.empty() && address.starts_with(keptBase) &&
                   (address.size() == keptBase.size() ||
                    std::string_view("/?#").find(address[keptBase.size()]) !=
                        std::string_view::npos);
        });
        if (!underKept)
            return true;
    }
    return false;
}

int ForgetEarlierServiceAddresses(platform::Registry& registry,
                                  const std::vector<std::string>& kept) {
    int forgotten = 0;
    platform::Registry::Batch batch(registry); // one durable step, not one for each address
    forgetIn(registry, settings::kProfileRoot, kept, forgotten);
    return forgotten;
}

} // namespace app
