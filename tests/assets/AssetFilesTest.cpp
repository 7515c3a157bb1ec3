// The generated files: present, decodable, the right size and format, drawn where expected.
#include "AssetFiles.h"
#include "ResourceNames.h"

#include <QFileInfo>
#include <QImageReader>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace assets_test;
using nimbolt::assets::ResourceFile;
using nimbolt::assets::ResourceKind;

namespace {

int CountAlphaAtLeast(const QImage& img, int alpha) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += qAlpha(img.pixel(x, y)) >= alpha;
    return n;
}

// Pixels that differ clearly from the reference (JPEG noise stays below the threshold).
int Differing(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            n += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                     std::abs(qBlue(p) - qBlue(q)) >
                 60;
        }
    return n;
}

} // namespace

TEST(AssetFiles, EveryFileExistsWithItsFormatAndSize) {
    for (const Expected& e : ExpectedFiles()) {
        SCOPED_TRACE(e.name.toStdString());
        const QString path = ProgramDir() + "/" + e.name;
        ASSERT_TRUE(QFileInfo(path).isFile());
        if (e.format.isEmpty())
            continue; // sounds: SoundTest; pages: LocalPagesTest
        QImageReader reader(path);
        EXPECT_EQ(reader.format(), e.format);
        const QImage img = reader.read();
        ASSERT_FALSE(img.isNull()) << reader.errorString().toStdString();
        EXPECT_EQ(img.size(), QSize(e.width, e.height));
        if (e.alpha) {
            // Transparent around the shape, and a shape there at all.
            EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);
            EXPECT_EQ(qAlpha(img.pixel(img.width() - 1, img.height() - 1)), 0);
            EXPECT_GT(CountAlphaAtLeast(img, 1), img.width() * img.height() / 20);
        } else {
            EXPECT_EQ(CountAlphaAtLeast(img, 255), img.width() * img.height());
        }
    }
}

TEST(AssetFiles, ResourceNamesAreRelativeToTheProgramFolder) {
    struct Case {
        std::string got;
        std::string want;
    };
    const Case cases[] = {
        {ResourceFile(ResourceKind::Icon, 297), "res/icon297.png"},
        {ResourceFile(ResourceKind::Cursor, 170), "res/cursor170.png"},
        {ResourceFile(ResourceKind::Mask, 299), "res/mask299.bmp"},
        {ResourceFile(ResourceKind::Wave, 1417), "res/wave1417.wav"},
        {ResourceFile(ResourceKind::Animation, 1016), "res/animation1016.png"},
        {nimbolt::assets::ConditionBitmapFile(0), "res/bitmap5000.png"},
        {nimbolt::assets::ConditionBitmapFile(157), "res/bitmap5157.png"},
        {nimbolt::assets::ConditionBitmapFile(158), ""}, // downloaded, no built-in picture
        {nimbolt::assets::ConditionBitmapFile(-1), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want);
}

TEST(AssetFiles, CursorHotSpotsLieOnThePointer) {
    for (int id : {170, 176}) {
        SCOPED_TRACE(id);
        const QImage img = Load(QString::fromStdString(ResourceFile(ResourceKind::Cursor, id)));
        const auto spot = nimbolt::assets::CursorHotSpot(id);
        // The tip's outline covers the hot spot; nothing is drawn above or left of the tip.
        EXPECT_GT(qAlpha(img.pixel(spot.x, spot.y)), 100);
        EXPECT_EQ(qAlpha(img.pixel(spot.x, spot.y - 2)), 0);
        EXPECT_EQ(qAlpha(img.pixel(spot.x - 2, spot.y - 2)), 0);
    }
}

TEST(ConditionPictures, EveryCodeShowsWeatherOnTheCardAndNightDiffersFromDay) {
    const QImage bg = Load(nimbolt::assets::kBackgroundFile);
    const QImage card = bg.copy(354, 176, 50, 42); // the first forecast day's picture place
    std::vector<QImage> pics;
    for (int code = 0; code < nimbolt::assets::kConditionCodeCount; ++code)
        pics.push_back(Load(QString::fromStdString(nimbolt::assets::ConditionBitmapFile(code))));
    for (int code = 0; code < nimbolt::assets::kConditionCodeCount; ++code) {
        SCOPED_TRACE(code);
        // Drawn over the card it sits on: the corners are the card's own colour.
        for (QPoint corner : {QPoint(0, 0), QPoint(49, 0), QPoint(0, 41), QPoint(49, 41)})
            EXPECT_EQ(Differing(pics[code].copy(QRect(corner, QSize(1, 1))),
                                card.copy(QRect(corner, QSize(1, 1)))),
                      0);
        EXPECT_GT(Differing(pics[code], card), 150);
        if (code < 79) {
            EXPECT_GT(Differing(pics[code], pics[code + 79]), 20);
        }
    }
}
