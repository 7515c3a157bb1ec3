#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vederiv {

// Whole content of a gzip-compressed (or plain) text file; empty optional when unreadable.
std::optional<std::string> readCompressedText(const std::string& path);

// Walks "[section]" headers and "key = value" lines; "#" starts a comment line.
using TableEntryVisitor =
    std::function<void(std::string_view section, std::string_view key, std::string_view value)>;
void forEachTableEntry(std::string_view text, const TableEntryVisitor& visit);

// "(0.7112330, -1.2914965)" in radians, as the tables write positions, to degrees.
struct Position {
    double latitude = 0;  // degrees north
    double longitude = 0; // degrees east
};
std::optional<Position> parseRadianPair(std::string_view text);

// "('knyc', 0.0006995)": the quoted name of a nearest-item pair.
std::string parseQuotedName(std::string_view text);

} // namespace vederiv
