#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vederiv {

// The fields of a query string or URL-encoded form body, in order. A bare word ("GetData60")
// is a field with an empty value.
using QueryFields = std::vector<std::pair<std::string, std::string>>;

// Splits on "&", then on the first "="; decodes "%XX" and "+".
QueryFields parseQueryText(std::string_view text);

// "%XX" escapes and "+" as space; a malformed escape is kept as it is.
std::string decodeUrlComponent(std::string_view text);

// Value of the first field with this name, compared without regard to case.
std::optional<std::string> findField(const QueryFields& fields, std::string_view name);

// findField, or the fallback when the field is absent.
std::string fieldOr(const QueryFields& fields, std::string_view name, std::string fallback = "");

bool equalsIgnoringCase(std::string_view a, std::string_view b);
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix);

} // namespace vederiv
