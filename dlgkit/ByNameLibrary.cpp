#include "dlgkit/ByNameLibrary.h"

#include <dlfcn.h>

#include <vector>

namespace dlgkit {

namespace {

// The folder that holds this library (where the kit's companions are installed).
std::string ownFolder() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&ownFolder), &info) || !info.dli_fname)
        return {};
    const std::string path = info.dli_fname;
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

} // namespace

void* findByName(const std::string& library, const char* symbol, std::string& error) {
    std::vector<std::string> candidates;
    if (library.find('/') == std::string::npos) {
        if (const std::string folder = ownFolder(); !folder.empty())
            candidates.push_back(folder + "/" + library);
    }
    candidates.push_back(library);

    error = library + " is not installed";
    for (const auto& candidate : candidates) {
        dlerror();
        void* handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            if (why && std::string(why).find("No such file") == std::string::npos)
                error = "cannot load " + candidate + ": " + why;
            continue;
        }
        if (void* found = dlsym(handle, symbol)) {
            error.clear();
            return found;
        }
        error = candidate + " has no entry point " + symbol;
    }
    return nullptr;
}

} // namespace dlgkit
