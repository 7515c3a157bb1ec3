#pragma once

#include <cstdint>
#include <string>

namespace update {

// Deletes the files in `folder` whose names match `pattern` (a shell pattern such as "*.jpg",
// compared without regard to case) and whose last access lies more than `ageDays` days before
// `nowSeconds`; with 0 days every file accessed before the current second goes. Subfolders are
// searched the same way and, with `removeFolders`, removed afterwards together with `folder`
// itself. Symbolic links are never followed nor removed. Errors are ignored.
void DeleteMatching(const std::string& folder, const std::string& pattern, bool removeFolders,
                    int ageDays, int64_t nowSeconds);

// The program's picture caches ("Nimbolt" under the configuration and the data folders): JPEG
// and BMP files not read for more than kCachedImageDays days go. Run when the program ends.
constexpr int kCachedImageDays = 10;
void CleanUpCachedImages(int64_t nowSeconds);

} // namespace update
