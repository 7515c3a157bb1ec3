#include "ui/tray/IconLibrary.h"

#include "platform/MemoryCanvas.h"

namespace ui::tray {

ResourceIconLibrary::ResourceIconLibrary(platform::ImageDecoder& decoder, std::string resourceDir)
    : decoder_(decoder), resourceDir_(std::move(resourceDir)) {}

std::string ResourceIconLibrary::iconPath(const std::string& resourceDir, int id) {
    return resourceDir + "/icon" + std::to_string(id) + ".png";
}

TrayImagePtr ResourceIconLibrary::icon(int id) {
    if (auto it = loaded_.find(id); it != loaded_.end())
        return it->second;
    TrayImagePtr loaded = iconFile(iconPath(resourceDir_, id));
    if (loaded)
        loaded_[id] = loaded; // a missing icon is looked for again next time
    return loaded;
}

TrayImagePtr ResourceIconLibrary::iconFile(const std::string& path) {
    auto picture = decoder_.decodeFile(path);
    if (!picture || picture->width() <= 0 || picture->height() <= 0)
        return nullptr;
    auto mask = std::make_unique<platform::MemoryCanvas>(picture->width(), picture->height());
    for (int y = 0; y < picture->height(); ++y)
        for (int x = 0; x < picture->width(); ++x)
            if (picture->pixel(x, y) == 0)
                mask->setPixel(x, y, 0xFFFFFF);
    auto icon = std::make_shared<TrayImage>();
    icon->image = std::move(picture);
    icon->mask = std::move(mask);
    return icon;
}

} // namespace ui::tray
