#include "update/StartProgram.h"

#include <spawn.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace update {

std::vector<std::string> SplitParameters(const std::string& parameters) {
    std::vector<std::string> words;
    std::string word;
    for (char c : parameters) {
        if (c == ' ' || c == '\t') {
            if (!word.empty())
                words.push_back(std::move(word));
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        words.push_back(std::move(word));
    return words;
}

int StartProgramDirectly(const std::string& path, const std::string& parameters,
                         const std::string& workingDir, std::string* error) {
    auto fail = [error](const std::string& what, int code) {
        if (error)
            *error = what + ": " + std::strerror(code);
        return 0;
    };
    if (::chmod(path.c_str(), 0700) != 0)
        return fail("cannot make " + path + " executable", errno);
    std::vector<std::string> words{path};
    for (std::string& word : SplitParameters(parameters))
        words.push_back(std::move(word));
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_addchdir_np(&actions, workingDir.c_str());
    // Only the standard streams go along: the settings store, the sockets and the lock that
    // marks this program as running stay here, so a start by the installer is not held up.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    const int result =
        ::posix_spawn(&pid, path.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (result != 0)
        return fail("cannot start " + path, result);
    return static_cast<int>(pid);
}

} // namespace update
