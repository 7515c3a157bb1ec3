#pragma once

#include <string>

namespace data {

// What the program read at its start from the files its installer left ("download.txt"): they
// never change while it runs and some requests and page addresses send them.
struct InstallValues {
    int downloadId = 0;           // the download the program was installed from, 0 for none
    std::string promoCode;        // at most 20 characters
    bool allUsersInstall = false; // installed for every user of the machine
};

} // namespace data
