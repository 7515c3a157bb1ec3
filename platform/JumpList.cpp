#include "platform/JumpList.h"

#include "platform/Paths.h"
#include "platform/SafeFile.h"

namespace platform {

namespace {

constexpr size_t kMaxTitle = 49; // the list's titles hold 50 characters with the terminator

// Keeps whole UTF-8 characters: at most `limit` of them, no control characters.
std::string OneLine(const std::string& text, size_t limit) {
    std::string out;
    size_t characters = 0;
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        size_t length = lead < 0x80    ? 1
                        : lead >= 0xF0 ? 4
                        : lead >= 0xE0 ? 3
                        : lead >= 0xC0 ? 2
                                       : 1;
        if (i + length > text.size())
            break;
        if (lead < 0x20 || lead == 0x7F) {
            ++i;
            continue;
        }
        if (characters == limit)
            break;
        out.append(text, i, length);
        ++characters;
        i += length;
    }
    return out;
}

// A string value of a desktop entry: backslashes doubled.
std::string EntryValue(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

// One argument of an Exec line: always in double quotes, with the characters that stay special
// inside them escaped, and '%' doubled so that it is not taken for a field code.
std::string ExecArgument(const std::string& argument) {
    std::string out = "\"";
    for (char c : OneLine(argument, std::string::npos)) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            out += '\\';
        if (c == '%')
            out += '%';
        out += c;
    }
    return out + "\"";
}

std::string ExecLine(const std::string& programPath, const std::vector<std::string>& arguments) {
    std::string line = ExecArgument(programPath);
    for (const std::string& argument : arguments)
        line += " " + ExecArgument(argument);
    return EntryValue(line);
}

} // namespace

std::string JumpListDesktopEntry(const std::string& programPath,
                                 const std::vector<JumpListCategory>& categories,
                                 const std::string& iconPath) {
    std::string actions;
    std::string sections;
    int n = 0;
    for (const JumpListCategory& category : categories) {
        for (const JumpListTask& task : category.tasks) {
            const std::string id = "Task" + std::to_string(n++);
            actions += id + ";";
            sections += "\n[Desktop Action " + id + "]\n";
            sections += "Name=" + EntryValue(OneLine(task.title, kMaxTitle)) + "\n";
            sections += "Exec=" + ExecLine(programPath, task.arguments) + "\n";
        }
    }
    std::string entry = "[Desktop Entry]\n"
                        "Type=Application\n"
                        "Name=Nimbolt\n"
                        "Comment=Live local weather\n"
                        "Exec=" +
                        ExecLine(programPath, {}) +
                        "\n"
                        // Launchers leave the entry out once the program is gone (removed).
                        "TryExec=" +
                        EntryValue(OneLine(programPath, std::string::npos)) +
                        "\n"
                        "Terminal=false\n"
                        "Categories=Utility;\n";
    // X11 launchers match a window to its entry by the window's class, the program's name.
    const std::string programName = programPath.substr(programPath.rfind('/') + 1);
    if (!programName.empty())
        entry += "StartupWMClass=" + EntryValue(OneLine(programName, std::string::npos)) + "\n";
    if (!iconPath.empty())
        entry += "Icon=" + EntryValue(OneLine(iconPath, std::string::npos)) + "\n";
    if (!actions.empty())
        entry += "Actions=" + actions + "\n";
    return entry + sections;
}

std::string JumpListPath(const std::string& appId) {
    return DataHome() + "/applications/" + appId + ".desktop";
}

bool CommitJumpList(const std::string& appId, const std::string& programPath,
                    const std::vector<JumpListCategory>& categories, const std::string& iconPath,
                    std::string* error) {
    const std::string path = JumpListPath(appId);
    if (!MakeDirs(DirName(path), 0700)) {
        if (error)
            *error = "cannot create " + DirName(path);
        return false;
    }
    return WriteFileSafely(path, JumpListDesktopEntry(programPath, categories, iconPath), 0644,
                           error);
}

} // namespace platform
