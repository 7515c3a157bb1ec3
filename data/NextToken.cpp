#include "data/NextToken.h"

#include <cstring>

namespace data {

char* NextToken(char** cursor, int maxLength, char separator) {
    if (!cursor || !*cursor || **cursor == '\0')
        return nullptr;
    char* field = *cursor;
    // A '\0' separator would "find" the terminator and step past the end of the text.
    char* end = separator != '\0' ? std::strchr(field, separator) : nullptr;
    if (!end) {
        *cursor = nullptr;
        return field;
    }
    if (end - field > maxLength)
        return nullptr;
    *end = '\0';
    *cursor = end + 1;
    return field;
}

} // namespace data
