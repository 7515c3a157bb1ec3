#include "update/ImageCleanup.h"

#include "platform/Paths.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace update {

namespace {

constexpr int64_t kSecondsPerDay = 86400;

std::vector<std::string> entriesOf(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

} // namespace

void DeleteMatching(const std::string& folder, const std::string& pattern, bool removeFolders,
                    int ageDays, int64_t nowSeconds) {
    for (const std::string& name : entriesOf(folder)) {
        const std::string path = folder + "/" + name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            DeleteMatching(path, pattern, removeFolders, ageDays, nowSeconds);
            continue; // removed by its own call when asked to
        }
        if (!S_ISREG(st.st_mode) || ::fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) != 0)
            continue;
        if (nowSeconds - static_cast<int64_t>(st.st_atime) > ageDays * kSecondsPerDay)
            ::unlink(path.c_str());
    }
    if (removeFolders)
        ::rmdir(folder.c_str());
}

void CleanUpCachedImages(int64_t nowSeconds) {
    for (const std::string& base : {platform::ConfigHome(), platform::DataHome()}) {
        const std::string folder = base + "/Nimbolt";
        if (base.empty() || !platform::MakeDirs(folder))
            continue;
        DeleteMatching(folder, "*.jpg", false, kCachedImageDays, nowSeconds);
        DeleteMatching(folder, "*.Bmp", false, kCachedImageDays, nowSeconds);
    }
}

} // namespace update
