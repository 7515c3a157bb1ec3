#include "tests/support/CommaLocale.h"

#include "tests/support/TaskEnvironment.h"

#include <clocale>
#include <cstdlib>
#include <locale>
#include <memory>

namespace testing_support {

namespace {

class CommaNumbers : public std::numpunct<char> {
protected:
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

// A folder holding de_DE.UTF-8 built by localedef, made once per process; empty when it could
// not be built.
const std::string& builtLocales() {
    static std::unique_ptr<TempDir> folder;
    static std::string path;
    static bool tried = false;
    if (!tried) {
        tried = true;
        folder = std::make_unique<TempDir>();
        const std::string command = "localedef -i de_DE -f UTF-8 '" +
                                    folder->file(CommaLocale::kName) + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != -1)
            path = folder->path();
    }
    return path;
}

} // namespace

CommaLocale::CommaLocale() {
    if (const char* old = std::getenv("LOCPATH")) {
        hadLocPath_ = true;
        savedLocPath_ = old;
    }
    available_ = std::setlocale(LC_ALL, kName) != nullptr;
    if (!available_ && !builtLocales().empty()) {
        setenv("LOCPATH", builtLocales().c_str(), 1);
        available_ = std::setlocale(LC_ALL, kName) != nullptr;
    }
    // An unnamed locale: installing it leaves the C library's locale as it is.
    std::locale::global(std::locale(std::locale::classic(), new CommaNumbers));
}

CommaLocale::~CommaLocale() {
    std::locale::global(std::locale::classic()); // the C library's back to "C" as well
    std::setlocale(LC_ALL, "C");
    if (hadLocPath_)
        setenv("LOCPATH", savedLocPath_.c_str(), 1);
    else
        unsetenv("LOCPATH");
}

std::map<std::string, std::string> CommaLocale::environment() const {
    std::map<std::string, std::string> env{{"LC_ALL", kName}, {"LANG", kName}};
    if (const char* path = std::getenv("LOCPATH"))
        env["LOCPATH"] = path;
    return env;
}

} // namespace testing_support
