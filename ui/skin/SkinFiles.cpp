#include "ui/skin/SkinFiles.h"

#include "settings/ProgramFolder.h"

namespace ui::skin {

std::string ProgramFile(const std::string& name) {
    if (name.empty() || name.front() == '/')
        return name;
    const std::string& dir = settings::ProgramFolder();
    return dir.empty() ? name : dir + "/" + name;
}

std::string ResourceFile(int resourceId) {
    using nimbolt::assets::ResourceKind;
    const ResourceKind kind =
        resourceId == kBuiltInMaskResource ? ResourceKind::Mask : ResourceKind::Bitmap;
    return ProgramFile(nimbolt::assets::ResourceFile(kind, resourceId));
}

} // namespace ui::skin
