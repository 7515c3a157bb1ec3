#include "ui/skin/SkinPicture.h"

#include "ui/skin/SkinFiles.h"

namespace ui::skin {

int CSkinPicture::LoadFromFile(const std::string& name) {
    if (name.empty()) {
        shown = false;
        return 0;
    }
    return take(decoder_->decodeFile(ProgramFile(name)), name);
}

int CSkinPicture::LoadFromResource(int resourceId) {
    return take(decoder_->decodeFile(ResourceFile(resourceId)), std::string());
}

int CSkinPicture::take(std::unique_ptr<platform::Canvas> decoded, const std::string& name) {
    if (!decoded || decoded->width() <= 0 || decoded->height() <= 0) {
        shown = false;
        return 0;
    }
    picture_ = std::move(decoded);
    width = picture_->width();
    height = picture_->height();
    loaded = true;
    shown = true;
    fileName = name;
    return 1;
}

void CSkinPicture::Draw(platform::Canvas& target) const {
    if (shown && loaded && picture_)
        target.copyFrom(*picture_, {0, 0}, rect);
}

void CSkinPicture::DrawPart(platform::Canvas& target, platform::Point source,
                            const platform::Rect& destination) const {
    if (loaded && picture_)
        target.copyFrom(*picture_, source, destination);
}

} // namespace ui::skin
