#pragma once

#include <string>

namespace app {

// Values the installer leaves in "download.txt" beside the program.
struct DownloadInfo {
    int downloadId = 0;
    std::string promoCode;
    int allUsersInstall = 0;
};

// Reads the file as formatted input: a number, a line of at most 9 characters, then three
// numbers of which the third is kept. A missing or short file leaves the rest at 0 or empty.
DownloadInfo ReadDownloadInfo(const std::string& path);

} // namespace app
