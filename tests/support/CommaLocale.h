#pragma once

#include <map>
#include <string>

namespace testing_support {

// A user's locale with a decimal comma, for the life of the object: "de_DE.UTF-8" for the C
// library (setlocale) and a C++ global locale whose numbers use a comma and group thousands
// with a point. Where the system lacks de_DE.UTF-8 it is built with localedef into a folder
// that LOCPATH names. The C++ side is always set; available() says whether the C side is too.
class CommaLocale {
public:
    static constexpr const char* kName = "de_DE.UTF-8";

    CommaLocale();
    ~CommaLocale();
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    bool available() const { return available_; }
    // For a child process that is to run in this locale: LC_ALL, and LOCPATH when it was built.
    std::map<std::string, std::string> environment() const;

private:
    bool available_ = false;
    bool hadLocPath_ = false;
    std::string savedLocPath_;
};

} // namespace testing_support
