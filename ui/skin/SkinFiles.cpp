#include "ui/skin/SkinFiles.h"

#include "app/ProcessValues.h"

namespace ui::skin {

std::string ProgramFile(const std::string& name) {
    if (name.empty() || name.front() == '/')
        return name;
    const std::string& dir = app::Process().programDir;
    return dir.empty() ? name : dir + "/" + name;
}

std::string ResourceFile(int resourceId) {
    if (resourceId == kBuiltInMaskResource)
        return ProgramFile(kBuiltInMaskFile);
    return ProgramFile("res/bitmap" + std::to_string(resourceId) + ".png");
}

} // namespace ui::skin
