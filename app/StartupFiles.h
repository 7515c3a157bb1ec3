#pragma once

#include <string>

namespace app {

// Values the installer leaves in "download.txt" beside the program.
struct DownloadInfo {
    int downloadId = 0;
    std::string promoCode;
    int allUsersInstall = 0;
};

// Reads the file as formatted input: a number, a line of which the first 9 characters are
// kept, then three numbers of which the third is kept. Lines may end in CR LF. A missing or
// short file leaves the rest at 0 or empty.
DownloadInfo ReadDownloadInfo(const std::string& path);

// Whether "weather.adm" lies beside the program file at `programPath`: string settings are
// then stored plain.
bool HasPlainSettingsMarker(const std::string& programPath);

} // namespace app
