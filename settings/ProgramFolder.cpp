#include "settings/ProgramFolder.h"

namespace settings {

namespace {
std::string& folder() {
    static std::string value;
    return value;
}
} // namespace

const std::string& ProgramFolder() {
    return folder();
}

void SetProgramFolder(std::string value) {
    folder() = std::move(value);
}

} // namespace settings
