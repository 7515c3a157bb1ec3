#pragma once

#include "data/NextToken.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace data {

// The "|"-separated fields of a reply, read in turn. The tokenizer works in place on a
// terminated copy of at most `limit` bytes; a field longer than `fieldChars` (or the length
// given to next()) ends the walk.
class ReplyFields {
public:
    ReplyFields(std::string_view reply, size_t limit, int fieldChars)
        : text_(reply.begin(), reply.begin() + std::min(reply.size(), limit)),
          fieldChars_(fieldChars) {
        text_.push_back('\0');
        cursor_ = text_.data();
    }
    const char* next() { return next(fieldChars_); }
    const char* next(int maxLength) { return NextToken(&cursor_, maxLength, '|'); }

private:
    std::vector<char> text_;
    int fieldChars_;
    char* cursor_;
};

} // namespace data
