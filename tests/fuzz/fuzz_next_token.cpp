// Walks arbitrary text with NextToken and checks what every caller relies on: tokens lie inside
// the text, a field over the limit stops the walk without moving the cursor, and the walk ends.
#include "data/NextToken.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size < 2)
        return 0;
    const char separator = static_cast<char>(bytes[0]);
    const int maxLength = static_cast<int>(bytes[1]) - 8; // a few negative limits too
    std::string text(reinterpret_cast<const char*>(bytes + 2), size - 2);
    text.push_back('\0'); // replies are C strings: the walk stops at the first zero
    char* const begin = text.data();
    char* const end = begin + std::strlen(begin);

    char* cursor = begin;
    for (size_t steps = 0;; ++steps) {
        if (steps > text.size())
            std::abort(); // every step consumes a field: the walk must end
        char* const before = cursor;
        char* token = data::NextToken(&cursor, maxLength, separator);
        if (!token) {
            if (cursor != before)
                std::abort();
            break;
        }
        if (token != before || token < begin || token > end)
            std::abort();
        if (cursor == nullptr)
            break; // the last field: no limit
        if (cursor <= token || cursor > end + 1 || cursor[-1] != '\0')
            std::abort();
        if (static_cast<long>(std::strlen(token)) > maxLength)
            std::abort();
    }
    return 0;
}
