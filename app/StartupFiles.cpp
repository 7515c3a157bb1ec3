#include "app/StartupFiles.h"

#include "platform/Paths.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>

namespace app {

namespace {

constexpr size_t kPromoCodeChars = 9;

bool isBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The next decimal integer after blanks, read as formatted input reads it in the C locale
// whatever the user's locale; nothing when there is none or it does not fit.
std::optional<int> nextInteger(std::string_view text, size_t& at) {
    while (at < text.size() && isBlank(text[at]))
        ++at;
    size_t start = at;
    if (start < text.size() && text[start] == '+')
        ++start; // from_chars takes a minus but not a plus
    int value = 0;
    const auto [end, error] =
        std::from_chars(text.data() + start, text.data() + text.size(), value);
    if (error != std::errc())
        return std::nullopt;
    at = static_cast<size_t>(end - text.data());
    return value;
}

} // namespace

DownloadInfo ReadDownloadInfo(const std::string& path) {
    DownloadInfo info;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return info;
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    size_t at = 0;
    const std::optional<int> id = nextInteger(text, at);
    if (!id)
        return info;
    info.downloadId = *id;
    // The line end: one character, or both of CR LF.
    if (text.compare(at, 2, "\r\n") == 0)
        at += 2;
    else if (at < text.size())
        ++at;
    if (at >= text.size())
        return info;
    // The promotion code: its line, without a CR, of which the first 9 characters count.
    const size_t lineEnd = std::min(text.find('\n', at), text.size());
    std::string line = text.substr(at, lineEnd - at);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    info.promoCode = line.substr(0, kPromoCodeChars);
    at = lineEnd;
    const std::optional<int> skipped1 = nextInteger(text, at);
    const std::optional<int> skipped2 = skipped1 ? nextInteger(text, at) : std::nullopt;
    const std::optional<int> allUsers = skipped2 ? nextInteger(text, at) : std::nullopt;
    if (allUsers)
        info.allUsersInstall = *allUsers;
    return info;
}

bool HasPlainSettingsMarker(const std::string& programPath) {
    const size_t slash = programPath.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : programPath.substr(0, slash);
    return platform::FileExists(folder + "/weather.adm");
}

} // namespace app
