/*
 * Reading helpers for the gzip-compressed place tables. readCompressedText inflates a whole file
 * into memory, and forEachTableEntry walks its sectioned "key = value" lines. parseRadianPair and
 * parseQuotedName then turn single values into positions and names.
 */
#include "server/model/TableFile.h"

#include <zlib.h>

#include <charconv>
#include <cmath>
#include <numbers>

namespace vederiv {

namespace {

// A trailing '\r' is dropped too, so tables with CRLF line ends parse alike.
std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

std::optional<double> parseNumber(std::string_view text) {
    text = trim(text);
    double value = 0;
    // from_chars accepts neither blanks nor a leading '+', hence the trim. The whole text must be
    // consumed, so "1.5x" is rejected.
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<std::string> readCompressedText(const std::string& path) {
    gzFile file = gzopen(path.c_str(), "rb");
    if (!file)
        return std::nullopt;
    // gzread returns 0 at the end of the data and a negative count on error. A read error
    // therefore discards everything read so far.
    gzbuffer(file, 1 << 17);
    std::string text;
    char chunk[1 << 16];
    int count = 0;
    while ((count = gzread(file, chunk, sizeof chunk)) > 0)
        text.append(chunk, static_cast<std::size_t>(count));
    bool failed = count < 0;
    gzclose(file);
    if (failed)
        return std::nullopt;
    return text;
}

void forEachTableEntry(std::string_view text, const TableEntryVisitor& visit) {
    std::string_view section;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = trim(text.substr(0, end));
        // A last line without '\n' is still visited, after which the text is emptied.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty() || line.front() == '#')
            continue;
        // Lines before the first header, and lines without '=', are skipped. A value may itself
        // contain '=', since the split is at the first one.
        if (line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || section.empty())
            continue;
        visit(section, trim(line.substr(0, equals)), trim(line.substr(equals + 1)));
    }
}

std::optional<Position> parseRadianPair(std::string_view text) {
    text = trim(text);
    if (text.size() < 2 || text.front() != '(' || text.back() != ')')
        return std::nullopt;
    text = text.substr(1, text.size() - 2);
    std::size_t comma = text.find(',');
    if (comma == std::string_view::npos)
        return std::nullopt;
    auto latitude = parseNumber(text.substr(0, comma));
    auto longitude = parseNumber(text.substr(comma + 1));
    if (!latitude || !longitude)
        return std::nullopt;
    // For example, "(0.7112330, -1.2914965)" becomes about 40.75° north and -74.00° east.
    constexpr double kDegrees = 180.0 / std::numbers::pi;
    return Position{*latitude * kDegrees, *longitude * kDegrees};
}

std::string parseQuotedName(std::string_view text) {
    // Takes the text between the first two single quotes: "('knyc', 0.0006995)" gives "knyc". A
    // missing quote gives an empty name.
    std::size_t open = text.find('\'');
    if (open == std::string_view::npos)
        return {};
    std::size_t close = text.find('\'', open + 1);
    if (close == std::string_view::npos)
        return {};
    return std::string(text.substr(open + 1, close - open - 1));
}

} // namespace vederiv
