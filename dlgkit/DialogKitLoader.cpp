#include "dlgkit/DialogKitLoader.h"

#include "platform/Paths.h"

#include <dlfcn.h>

#include <cstdlib>
#include <mutex>

namespace dlgkit {

namespace {

bool isPath(const std::string& candidate) {
    return candidate.find('/') != std::string::npos;
}

std::string joinPaths(const std::vector<std::string>& paths) {
    std::string text;
    for (const auto& p : paths) {
        if (!isPath(p))
            continue;
        if (!text.empty())
            text += ", ";
        text += p;
    }
    return text;
}

} // namespace

std::vector<std::string> dialogKitCandidates() {
    std::vector<std::string> list;
    if (const char* explicitPath = std::getenv("NIMBOLT_DLGKIT_LIBRARY");
        explicitPath && *explicitPath)
        list.emplace_back(explicitPath);
    const std::string program = platform::ExecutablePath();
    if (!program.empty()) {
        const std::string programDir = platform::DirName(program);
        for (const char* sub : {"", "/../lib", "/../lib/nimbolt"})
            list.push_back(programDir + sub + "/" + kDialogKitLibraryName);
    }
    list.emplace_back(kDialogKitLibraryName);
    return list;
}

const NimboltDialogKit* loadDialogKitFrom(const std::vector<std::string>& candidates,
                                          std::string& error) {
    std::string problem; // the first reason other than "not there"
    for (const auto& candidate : candidates) {
        if (isPath(candidate) && !platform::FileExists(candidate))
            continue;
        dlerror();
        void* handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            const std::string reason = why ? why : "unknown error";
            // A bare name that the loader cannot find is just "not there".
            if (problem.empty() &&
                (isPath(candidate) || reason.find("No such file") == std::string::npos))
                problem = "cannot load " + candidate + ": " + reason;
            continue;
        }
        // Once loaded, the kit (and the toolkit it brings) stays for the life of the process.
        auto entry = reinterpret_cast<NimboltDialogKitEntry>(dlsym(handle, kDialogKitEntryName));
        if (!entry) {
            if (problem.empty())
                problem = candidate + " has no entry point " + kDialogKitEntryName;
            continue;
        }
        const NimboltDialogKit* table = entry();
        if (!table || table->version != kDialogKitVersion) {
            if (problem.empty())
                problem = candidate + " is dialog kit version " +
                          std::to_string(table ? table->version : 0) + ", the program needs " +
                          std::to_string(kDialogKitVersion);
            continue;
        }
        error.clear();
        return table;
    }
    if (!problem.empty()) {
        error = problem;
    } else {
        const std::string places = joinPaths(candidates);
        error = std::string(kDialogKitLibraryName) + " not found (looked in " +
                (places.empty() ? std::string() : places + " and ") + "the library search path)";
    }
    return nullptr;
}

const NimboltDialogKit* loadDialogKit(std::string& error) {
    static std::mutex mutex;
    static const NimboltDialogKit* loaded = nullptr;
    std::lock_guard lock(mutex);
    if (!loaded)
        loaded = loadDialogKitFrom(dialogKitCandidates(), error);
    else
        error.clear();
    return loaded;
}

} // namespace dlgkit
