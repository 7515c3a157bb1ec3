/*
 * Shortens place and station descriptions to fit byte-limited reply fields. A description is split
 * at ", " into parts, and placeParts peels off a trailing country and a two-letter state code. The
 * remaining names are then joined whole when they fit, or else trimmed part by part and cut at a
 * word. Every cut result goes through fitField last, so it stays within the limit, splits no UTF-8
 * character and holds no "|".
 */
#include "server/model/PlaceText.h"

#include <vector>

namespace vederiv {

namespace {

bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// When the byte at `limit` continues a multi-byte character, steps back to that character's lead
// byte. For example, with "é" in bytes 2 and 3, a limit of 3 gives 2, so the character is dropped
// whole.
std::size_t utf8Boundary(std::string_view text, std::size_t limit) {
    if (limit >= text.size())
        return text.size();
    while (limit > 0 && isContinuationByte(text[limit]))
        --limit;
    return limit;
}

std::string_view trimSeparators(std::string_view text) {
    while (!text.empty() &&
           (text.back() == ' ' || text.back() == ',' || text.back() == '/' || text.back() == '-'))
        text.remove_suffix(1);
    return text;
}

// Only ", " separates: a bare comma stays inside its part. Empty text gives one empty part, so
// callers may take front() safely.
std::vector<std::string_view> splitParts(std::string_view text) {
    std::vector<std::string_view> parts;
    while (true) {
        std::size_t comma = text.find(", ");
        parts.push_back(text.substr(0, comma));
        if (comma == std::string_view::npos)
            return parts;
        text.remove_prefix(comma + 2);
    }
}

std::string join(const std::vector<std::string_view>& parts) {
    std::string out;
    for (std::string_view part : parts) {
        if (!out.empty())
            out += ", ";
        out += part;
    }
    return out;
}

bool isStateCode(std::string_view part) {
    return part.size() == 2 && part[0] >= 'A' && part[0] <= 'Z' && part[1] >= 'A' && part[1] <= 'Z';
}

// The parts without a trailing country; the state, when the last part is one, goes apart.
struct PlaceParts {
    std::vector<std::string_view> names;
    std::string_view state;
};

// Each peel needs at least two parts, so a lone "US" or "NY" stays as the name. Otherwise names
// would be empty and front() would fail.
PlaceParts placeParts(std::string_view description) {
    PlaceParts out;
    out.names = splitParts(description);
    if (out.names.size() >= 2 && (out.names.back() == "US" || out.names.back() == "United States"))
        out.names.pop_back();
    if (out.names.size() >= 2 && isStateCode(out.names.back())) {
        out.state = out.names.back();
        out.names.pop_back();
    }
    return out;
}

std::string withoutParenthesis(std::string_view text) {
    std::size_t open = text.find(" (");
    // The search for ")" starts at " (", so an earlier ")" is ignored. Text after the ")" is kept:
    // "New York (Manhattan)" gives "New York".
    std::size_t close = text.find(')', open == std::string_view::npos ? 0 : open);
    if (open == std::string_view::npos || close == std::string_view::npos)
        return std::string(text);
    return std::string(text.substr(0, open)) + std::string(text.substr(close + 1));
}

} // namespace

std::string fitField(std::string_view text, std::size_t limit) {
    std::string out(text.substr(0, utf8Boundary(text, limit)));
    for (char& c : out) {
        if (c == '|')
            c = '/';
    }
    return out;
}

std::string cutAtWord(std::string_view text, std::size_t limit) {
    if (text.size() <= limit)
        return std::string(text);
    std::size_t cut = utf8Boundary(text, limit);
    // The window includes the byte at `cut`, so a space exactly at the limit still counts. For
    // example, "Phoenix Sky Harbor" with a limit of 11 finds the space at 11 and gives "Phoenix
    // Sky". A space at index 0 is ignored, which leaves a mid-word cut.
    std::size_t space = text.substr(0, cut + 1).find_last_of(' ');
    if (space != std::string_view::npos && space > 0)
        cut = space;
    return std::string(trimSeparators(text.substr(0, cut)));
}

std::string shortenPlace(std::string_view description, std::size_t limit) {
    PlaceParts parts = placeParts(description);
    std::vector<std::string_view> all = parts.names;
    if (!parts.state.empty())
        all.push_back(parts.state);
    std::string whole = join(all);
    if (whole.size() <= limit)
        return whole;
    // Without a state there is nothing to keep apart, so the joined text is just cut.
    if (parts.state.empty())
        return fitField(cutAtWord(whole, limit), limit);

    const std::string stateTail = ", " + std::string(parts.state);
    // When even ", NY" would fill the field, only the first name is kept, without the state.
    if (stateTail.size() >= limit)
        return fitField(cutAtWord(parts.names.front(), limit), limit);
    // For example, the header's description at a limit of 30: the tail is 4 bytes, leaving 26
    // bytes of room. "New York (Manhattan)" has 20 bytes and fits, which gives "New York
    // (Manhattan), NY".
    const std::size_t room = limit - stateTail.size();
    std::string first(parts.names.front());
    if (first.size() > room)
        first = withoutParenthesis(first);
    if (first.size() > room)
        first = cutAtWord(first, room);
    return fitField(first + stateTail, limit);
}

std::string stationName(std::string_view description, std::size_t limit) {
    return fitField(cutAtWord(join(placeParts(description).names), limit), limit);
}

} // namespace vederiv
