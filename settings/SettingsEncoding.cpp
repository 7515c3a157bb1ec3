#include "settings/SettingsEncoding.h"

#include <algorithm>
#include <utility>

namespace settings {

namespace {

constexpr size_t kMaxEncodedText = 4095;

// Swap neighbours 0/1, 2/3, ...; an odd last character stays.
void swapNeighbours(std::string& text) {
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        std::swap(text[i], text[i + 1]);
}

// Average code of the printable characters (32..126 as signed bytes), or 'A' when none.
char checkCharacter(std::string_view payload) {
    long sum = 0;
    long count = 0;
    for (char c : payload) {
        const int code = static_cast<signed char>(c);
        if (code >= 32 && code != 127) {
            sum += code;
            ++count;
        }
    }
    return count == 0 ? 'A' : static_cast<char>(sum / count);
}

} // namespace

bool EncodeSettingValue(std::string_view text, std::string& out, int minute, int second) {
    if (text.empty() || text.size() > kMaxEncodedText)
        return false;
    const int k1 = minute / 10 + 3;
    const int k2 = second / 10 + 2;
    std::string work(text);
    swapNeighbours(work);
    std::reverse(work.begin(), work.end());
    for (char& c : work) {
        int x = static_cast<signed char>(c);
        if (x >= 32 && x <= 78) {
            x += k1;
            if (x > 78)
                x -= 47;
        } else if (x >= 79 && x <= 126) {
            x += k2;
            if (x > 126)
                x -= 48;
        }
        c = static_cast<char>(x);
    }
    out.clear();
    out += checkCharacter(work);
    out += static_cast<char>('0' + (k1 + k2) / 2);
    out += static_cast<char>('0' + k1);
    out += work;
    out += static_cast<char>('0' + k2);
    return true;
}

bool DecodeSettingValue(std::string& out, std::string_view encoded) {
    const size_t n = encoded.size();
    if (n < 3 || n > kMaxEncodedText + 1)
        return false;
    const std::string_view payload = n > 4 ? encoded.substr(3, n - 4) : std::string_view();
    if (encoded[0] != checkCharacter(payload))
        return false;
    const int k1 = encoded[2] - '0';
    const int k2 = encoded[n - 1] - '0';
    if (encoded[1] != static_cast<char>('0' + (k1 + k2) / 2))
        return false;
    std::string work(payload);
    for (char& c : work) {
        int g = static_cast<signed char>(c);
        if (g >= 32 && g <= 78) {
            g -= k1;
            if (g < 32)
                g += 47;
        } else if (g >= 79 && g <= 126) {
            g -= k2;
            if (g < 79)
                g += 48;
        }
        c = static_cast<char>(g);
    }
    std::reverse(work.begin(), work.end());
    swapNeighbours(work);
    out = std::move(work);
    return true;
}

} // namespace settings
