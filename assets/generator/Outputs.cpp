#include "Outputs.h"

#include "Conditions.h"
#include "Emblem.h"
#include "Icons.h"
#include "Illustrations.h"
#include "LocalPages.h"
#include "Paint.h"
#include "ResourceNames.h"
#include "Skin.h"
#include "Sounds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

#include <cmath>

namespace gen {
namespace {

using nimbolt::assets::ResourceFile;
using nimbolt::assets::ResourceKind;

constexpr int kIcons[] = {128, 297, 169, 180, 181, 182, 290, 300, 303};
constexpr int kCursors[] = {170, 176};

struct Writer {
    QDir root;
    QStringList written;
    QString error;

    bool Ready(const QString& name) {
        if (!error.isEmpty())
            return false;
        if (!root.mkpath(QFileInfo(name).path())) {
            error = "cannot create the folder for " + name;
            return false;
        }
        return true;
    }

    void Image(const QString& name, const QImage& img, const char* format, int quality = -1) {
        if (!Ready(name))
            return;
        QImageWriter w(root.filePath(name), format);
        if (quality >= 0)
            w.setQuality(quality);
        if (!w.write(img)) {
            error = name + ": " + w.errorString();
            return;
        }
        written << name;
    }

    void Bytes(const QString& name, const QByteArray& data) {
        if (!Ready(name))
            return;
        QSaveFile f(root.filePath(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit()) {
            error = name + ": " + f.errorString();
            return;
        }
        written << name;
    }
};

QString Name(ResourceKind kind, int id) {
    return QString::fromStdString(ResourceFile(kind, id));
}

// Two-colour masks keep the files small and the inside/outside test exact.
QImage MaskImage(const QImage& mask) {
    return mask.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
}

// The background with made-up live values where the program draws them, to judge the layout.
QImage Preview(const QImage& background) {
    QImage img = background.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    Smooth(p);
    const QColor data(15, 33, 135), title(253, 253, 253);
    Text(p, 165, 117, "My Vederiv:   New York, NY 10001", UiFont(9, false), title);
    Text(p, 720, 50, "Nimbolt", UiFont(9, true), title, Align::Right);
    Text(p, 670, 117, "1,500,000 downloads", UiFont(7, false), title, Align::Right);
    QFont share = UiFont(7, false);
    share.setUnderline(true);
    Text(p, 758, 117, "Tell a friend", share, title, Align::Right);
    Text(p, 290, 205, "10:42:07 AM", UiFont(9, true), data, Align::Centre);
    Text(p, 192, 205, "06/14/26", UiFont(9, true), data, Align::Centre);
    Text(p, 190, 350, QString::fromUtf8("72\u00b0"), UiFont(20, true), data, Align::Centre);
    const QFont value = UiFont(8, true);
    Text(p, 284, 405, "0.12 in", value, data);
    Text(p, 300, 349, "64%", value, data);
    Text(p, 210, 405, "78", value, data);
    Text(p, 210, 418, "61", value, data);
    Text(p, 300, 362, "58", value, data);
    Text(p, 284, 419, "NW 18 mph", value, data);
    Text(p, 244, 158, "Central Park", value, data, Align::Centre);
    Text(p, 244, 172, "Manhattan", value, data, Align::Centre);
    Text(p, 244, 185, "New York, NY", UiFont(8, false), data, Align::Centre);
    p.fillRect(QRect(QPoint(193, 299 - 54), QPoint(202, 298)), QColor(250, 0, 0));
    const double a = (450 - 315) * 0.0174532;
    const QPointF c(285, 267), t(c.x() + 20 * std::cos(a), c.y() - 20 * std::sin(a));
    const QPointF p1 = t + 30 * QPointF(std::cos(a - 0.18), -std::sin(a - 0.18));
    const QPointF p2 = t + 30 * QPointF(std::cos(a + 0.18), -std::sin(a + 0.18));
    const QPointF p3 = t + 24 * QPointF(std::cos(a), -std::sin(a));
    p.setPen(QPen(QColor(210, 0, 0), 1));
    p.setBrush(QColor(250, 0, 0));
    p.drawPolygon(QPolygonF{t, p2, p3});
    p.setBrush(QColor(170, 0, 0));
    p.drawPolygon(QPolygonF{p1, p2, p3});
    p.setBrush(QColor(210, 0, 0));
    p.drawPolygon(QPolygonF{t, p1, p3});
    Text(p, 285, 277, "12", UiFont(22, true), data, Align::Centre);
    Text(p, 285, 287, "MPH", UiFont(7, true), data, Align::Centre);
    Text(p, 300, 336, "74", value, data);
    const char* days[3] = {"Saturday", "Sat Night", "Sunday"};
    const int codes[3] = {2, 81, 43};
    for (int i = 0; i < 3; ++i) {
        const int top = 176 + 99 * i;
        p.drawImage(354, top, ConditionPicture(background, codes[i]));
        Text(p, 407, top - 12, days[i], value, data, Align::Centre);
        Text(p, 411, top + 16, "High: 78", value, data);
        Text(p, 411, top + 30, "Low: 61", value, data);
        Text(p, 354, top + 54, "Partly cloudy with a", UiFont(7, false), data);
        Text(p, 354, top + 66, "light breeze", UiFont(7, false), data);
    }
    return img;
}

} // namespace

QStringList WriteAll(const QString& dir, QString& error) {
    Writer w{QDir(dir), {}, {}};
    const Skin skin = DrawSkin();
    w.Image(nimbolt::assets::kBackgroundFile, skin.background, "jpeg", 95);
    w.Image(nimbolt::assets::kSkinMaskFile, MaskImage(skin.mask), "bmp");
    w.Image(nimbolt::assets::kLeftNavbarFile, skin.leftNav, "jpeg", 95);
    w.Image(nimbolt::assets::kTopNavbarFile, skin.topNav, "jpeg", 95);
    w.Image(Name(ResourceKind::Mask, nimbolt::assets::kWindowMaskId), MaskImage(skin.mask), "bmp");
    for (int id : kIcons)
        w.Image(Name(ResourceKind::Icon, id), DrawIcon(id), "png");
    for (int id : kCursors)
        w.Image(Name(ResourceKind::Cursor, id), DrawCursor(id), "png");
    for (int code = 0; code < nimbolt::assets::kConditionCodeCount; ++code)
        w.Image(Name(ResourceKind::Bitmap, nimbolt::assets::kFirstConditionBitmap + code),
                ConditionPicture(skin.background, code), "png");
    w.Image(Name(ResourceKind::Bitmap, 295), DrawTrayIllustration(), "png");
    w.Image(Name(ResourceKind::Bitmap, 5158), DrawOverflowIllustration(), "png");
    w.Image(Name(ResourceKind::Animation, nimbolt::assets::kLoadingAnimationId),
            DrawAnimationStrip(), "png");
    // The skins the reference service hands out with its designs.
    for (const auto& [name, look] :
         {std::pair{QString("default"), DefaultLook()}, std::pair{QString("dusk"), DuskLook()}}) {
        const Skin served = name == "default" ? skin : DrawSkin(look);
        // Each file is named after its skin too: the program keeps pictures by their name.
        const QString dir = QString::fromStdString(nimbolt::assets::kServiceSkinFolder) + "/" +
                            name + "/" + name + "_";
        w.Image(dir + "background.jpg", served.background, "jpeg", 95);
        w.Image(dir + "mask.bmp", MaskImage(served.mask), "bmp");
        w.Image(dir + "LeftNavbar.jpg", served.leftNav, "jpeg", 95);
        w.Image(dir + "TopNavbar.jpg", served.topNav, "jpeg", 95);
        w.Image(dir + "brand.png", DrawBrandLogo(look), "png");
        w.Image(dir + "affiliate.png", DrawAffiliateLogo(look), "png");
    }
    w.Bytes(Name(ResourceKind::Wave, 1017), WarningChime());
    w.Bytes(Name(ResourceKind::Wave, 1018), ForecastPing());
    w.Bytes(Name(ResourceKind::Wave, 1417), CustomAlertTone());
    for (const LocalPage& page : LocalPages())
        w.Bytes(page.file, page.html);
    error = w.error;
    return error.isEmpty() ? w.written : QStringList{};
}

QStringList WriteThemeIcons(const QString& dir, QString& error) {
    Writer w{QDir(dir), {}, {}};
    for (int size : kThemeIconSizes) {
        QImage img = NewImage(size, size);
        QPainter p(&img);
        Smooth(p);
        DrawEmblemTile(p, size, false);
        p.end();
        w.Image(QString("%1x%1/apps/nimbolt.png").arg(size), img, "png");
    }
    error = w.error;
    return error.isEmpty() ? w.written : QStringList{};
}

QImage ContactSheet() {
    const Skin skin = DrawSkin();
    const int cols = 16;
    const int cell = 60;
    const int rows = (nimbolt::assets::kConditionCodeCount + cols - 1) / cols;
    QImage sheet = NewImage(1420, 760 + rows * cell + 80, QColor(250, 250, 250));
    QPainter p(&sheet);
    p.drawImage(0, 0, Preview(skin.background));
    p.drawImage(950, 0, skin.leftNav);
    p.drawImage(950, 230, skin.topNav);
    p.drawImage(950, 300, skin.mask.scaled(235, 179));
    int x = 950;
    for (int id : kIcons) {
        p.fillRect(x, 500, 36, 36, QColor(60, 70, 90));
        p.drawImage(x + 2, 502, DrawIcon(id));
        p.drawImage(x, 540,
                    DrawIcon(id).scaled(48, 48, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        x += 52;
    }
    p.drawImage(950, 620, DrawCursor(170));
    p.drawImage(990, 620, DrawCursor(176));
    p.drawImage(1030, 620, DrawAnimationStrip());
    p.drawImage(950, 660, DrawTrayIllustration());
    p.drawImage(1280, 600, DrawOverflowIllustration());
    for (int code = 0; code < nimbolt::assets::kConditionCodeCount; ++code) {
        const int cx = (code % cols) * 88 + 4, cy = 740 + (code / cols) * cell;
        p.drawImage(cx, cy, ConditionPicture(skin.background, code));
        Text(p, cx, cy + 54, QString::number(code) + " " + ConditionName(code).left(12),
             UiFont(6, false), Qt::black);
    }
    return sheet;
}

} // namespace gen
