#include "AssetFiles.h"

#include "ResourceNames.h"

#include <QDir>

namespace assets_test {

using nimbolt::assets::ResourceFile;
using nimbolt::assets::ResourceKind;

namespace {
QString Name(ResourceKind kind, int id) {
    return QString::fromStdString(ResourceFile(kind, id));
}
} // namespace

std::vector<Expected> ExpectedFiles() {
    std::vector<Expected> all = {
        {nimbolt::assets::kBackgroundFile, "jpeg", 940, 715, false},
        {nimbolt::assets::kSkinMaskFile, "bmp", 940, 715, false},
        {nimbolt::assets::kLeftNavbarFile, "jpeg", 470, 220, false},
        {nimbolt::assets::kTopNavbarFile, "jpeg", 406, 60, false},
        {Name(ResourceKind::Mask, 299), "bmp", 940, 715, false},
        {Name(ResourceKind::Bitmap, 295), "png", 320, 72, false},
        {Name(ResourceKind::Bitmap, 5158), "png", 240, 160, false},
        {Name(ResourceKind::Animation, 1016), "png",
         nimbolt::assets::kAnimationFrameSize * nimbolt::assets::kAnimationFrameCount,
         nimbolt::assets::kAnimationFrameSize, true},
        {Name(ResourceKind::Wave, 1017), {}, 0, 0, false},
        {Name(ResourceKind::Wave, 1018), {}, 0, 0, false},
        {Name(ResourceKind::Wave, 1417), {}, 0, 0, false},
    };
    for (int id : {128, 297, 169, 180, 181, 182, 290, 300, 303})
        all.push_back({Name(ResourceKind::Icon, id), "png", 32, 32, true});
    for (int id : {170, 176})
        all.push_back({Name(ResourceKind::Cursor, id), "png", 32, 32, true});
    for (const QString skin : {"default", "dusk"}) {
        const QString at = QString(nimbolt::assets::kServiceSkinFolder) + "/" + skin + "/" + skin;
        all.push_back({at + "_background.jpg", "jpeg", 940, 715, false});
        all.push_back({at + "_mask.bmp", "bmp", 940, 715, false});
        all.push_back({at + "_LeftNavbar.jpg", "jpeg", 470, 220, false});
        all.push_back({at + "_TopNavbar.jpg", "jpeg", 406, 60, false});
        all.push_back({at + "_brand.png", "png", 91, 34, false});
        all.push_back({at + "_affiliate.png", "png", 101, 95, false});
    }
    for (int code = 0; code < nimbolt::assets::kConditionCodeCount; ++code)
        all.push_back({QString::fromStdString(nimbolt::assets::ConditionBitmapFile(code)), "png",
                       50, 42, false});
    for (const QString page : {"center_loading", "center_failed", "alert_failed", "bot_default",
                               "bot_loading", "bot_failed2", "WxWindow_loading", "WxWindow_Failed"})
        all.push_back({"Local/" + page + ".html", {}, 0, 0, false});
    return all;
}

QString ProgramDir() {
    return QStringLiteral(NIMBOLT_PROGRAM_DIR);
}

QImage Load(const QString& relative, const QString& dir) {
    return QImage(QDir(dir).filePath(relative));
}

} // namespace assets_test
