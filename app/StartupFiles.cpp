#include "app/StartupFiles.h"

#include <fstream>

namespace app {

DownloadInfo ReadDownloadInfo(const std::string& path) {
    DownloadInfo info;
    std::ifstream in(path);
    if (!in)
        return info;
    int id = 0;
    if (!(in >> id))
        return info;
    info.downloadId = id;
    in.get(); // the line end
    char promo[10] = {};
    if (!in.getline(promo, sizeof promo))
        return info; // a longer line stops the reading here
    info.promoCode = promo;
    int skipped1 = 0;
    int skipped2 = 0;
    int allUsers = 0;
    if (in >> skipped1 >> skipped2 >> allUsers)
        info.allUsersInstall = allUsers;
    return info;
}

} // namespace app
