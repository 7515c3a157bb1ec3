#pragma once

namespace data {

// The reply tokenizer. Returns the text from *cursor up to the next `separator`, cutting the
// text there in place (the separator becomes '\0') and moving *cursor past it. Returns null
// when *cursor is null or at the end of the text, or when the next field is longer than
// `maxLength` (the cursor then stays where it was). The last field (no separator left) has no
// length limit; it is returned and *cursor becomes null.
char* NextToken(char** cursor, int maxLength, char separator);

} // namespace data
