// The skin as the window uses it: the mask's shape, the background laid out around the places
// the program draws into, and the navigation sheets lined up with the background.
#include "AssetFiles.h"
#include "ResourceNames.h"

#include <QColor>
#include <QFile>
#include <gtest/gtest.h>

#include <cstdlib>
#include <tuple>

using namespace assets_test;

namespace {

bool White(QRgb p) {
    return qRed(p) == 255 && qGreen(p) == 255 && qBlue(p) == 255;
}

double MeanDifference(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

} // namespace

TEST(SkinMask, RoundedBodyIsInsideAndEverythingElseOutside) {
    const QImage mask = Load(nimbolt::assets::kSkinMaskFile);
    const QImage builtIn = Load(QString::fromStdString(
        nimbolt::assets::ResourceFile(nimbolt::assets::ResourceKind::Mask, 299)));
    ASSERT_EQ(mask.size(), QSize(940, 715));
    struct Case {
        QPoint at;
        bool inside;
    };
    const Case cases[] = {
        {{0, 0}, false},     {{939, 714}, false}, {{900, 300}, false},
        {{400, 650}, false}, {{15, 15}, false},   // the rounded corner is cut away
        {{400, 13}, false},  {{400, 14}, true},   // top edge
        {{793, 300}, true},  {{794, 300}, false}, // right edge
        {{35, 35}, true},    {{450, 300}, true},  {{779, 45}, true}, // the close button
        {{413, 510}, true},                                          // the bottom pane
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y());
        EXPECT_EQ(!White(mask.pixel(c.at)), c.inside);
    }
    // Two colours only, and the built-in mask has the same shape.
    ASSERT_EQ(builtIn.size(), mask.size());
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x) {
            const QRgb p = mask.pixel(x, y);
            ASSERT_TRUE(White(p) || qGray(p) == 0) << x << "," << y;
            ASSERT_EQ(p, builtIn.pixel(x, y)) << x << "," << y;
        }
}

TEST(SkinBackground, PanelsSitWhereTheProgramDraws) {
    const QImage bg = Load(nimbolt::assets::kBackgroundFile);
    enum Look { Face, Light, Red };
    struct Case {
        const char* what;
        QPoint at;
        Look look;
    };
    const Case cases[] = {
        {"body face", {20, 300}, Face},
        {"face between the bars", {100, 460}, Face},
        {"centre pane", {700, 400}, Light},
        {"live values", {300, 345}, Light},
        {"empty thermometer bar", {198, 230}, Light},
        {"thermometer bulb", {198, 311}, Red},
        {"compass centre", {285, 267}, Light},
        {"compass ring", {285, 221}, Light},
        {"forecast card", {380, 300}, Light},
        {"bottom pane", {700, 540}, Light},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QColor p = bg.pixelColor(c.at);
        switch (c.look) {
        case Face:
            EXPECT_GT(p.blue(), p.red() + 50);
            EXPECT_LT(p.lightness(), 160);
            break;
        case Light:
            EXPECT_GT(p.lightness(), 200);
            break;
        case Red:
            EXPECT_GT(p.red(), 180);
            EXPECT_LT(p.green(), 90);
            break;
        }
    }
}

TEST(SkinBackground, SwappedAreasDifferFromWhatTheyReplace) {
    const QImage bg = Load(nimbolt::assets::kBackgroundFile);
    struct Case {
        const char* what;
        QRect source;
        QPoint target;
        bool same;
    };
    const Case cases[] = {
        {"location link, copied on every draw", {332, 474, 89, 13}, {448, 106}, true},
        {"live badge", {152, 474, 160, 16}, {169, 131}, false},
        {"wind chill label", {442, 474, 58, 11}, {240, 327}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double diff =
            MeanDifference(bg.copy(c.source), bg.copy(QRect(c.target, c.source.size())));
        if (c.same)
            EXPECT_LT(diff, 4);
        else
            EXPECT_GT(diff, 8);
    }
}

TEST(SkinNavbars, NormalStateMatchesTheBackgroundAndOtherStatesStandOut) {
    const QImage bg = Load(nimbolt::assets::kBackgroundFile);
    const QImage left = Load(nimbolt::assets::kLeftNavbarFile);
    const QImage top = Load(nimbolt::assets::kTopNavbarFile);
    const QRect leftBar(36, 125, 115, 220), topBar(152, 69, 406, 16);
    EXPECT_LT(MeanDifference(left.copy(0, 0, 115, 220), bg.copy(leftBar)), 3);
    EXPECT_LT(MeanDifference(top.copy(0, 0, 406, 16), bg.copy(topBar)), 3);
    // The rows below the top bar that a tab also covers are the plain face in the normal state.
    EXPECT_LT(MeanDifference(top.copy(0, 16, 406, 4), bg.copy(152, 85, 406, 4)), 3);
    for (int x : {117, 235, 354}) {
        SCOPED_TRACE(x);
        EXPECT_GT(MeanDifference(left.copy(x, 0, 115, 200), left.copy(0, 0, 115, 200)), 6);
    }
    for (int y : {20, 40}) {
        SCOPED_TRACE(y);
        EXPECT_GT(MeanDifference(top.copy(0, y, 406, 16), top.copy(0, 0, 406, 16)), 6);
    }
}

namespace {

// The service's skins: its default is the program's own; the dusk one is cut rounder, so a
// change of skin changes the window's shape, while the buttons stay inside.
TEST(ServiceSkins, DefaultIsTheProgramsOwnAndDuskIsRounder) {
    const QString folder = nimbolt::assets::kServiceSkinFolder;
    QFile local(ProgramDir() + "/" + nimbolt::assets::kSkinMaskFile);
    QFile served(ProgramDir() + "/" + folder + "/default/default_mask.bmp");
    ASSERT_TRUE(local.open(QIODevice::ReadOnly) && served.open(QIODevice::ReadOnly));
    EXPECT_TRUE(local.readAll() == served.readAll());
    const QImage dusk = Load(folder + "/dusk/dusk_mask.bmp");
    const QImage standard = Load(folder + "/default/default_mask.bmp");
    for (const auto& [at, insideDefault, insideDusk] :
         {std::tuple{QPoint(24, 30), true, false}, std::tuple{QPoint(779, 45), true, true},
          std::tuple{QPoint(30, 400), true, true}, std::tuple{QPoint(790, 570), false, false}}) {
        SCOPED_TRACE(testing::Message() << at.x() << "," << at.y());
        EXPECT_EQ(!White(standard.pixel(at)), insideDefault);
        EXPECT_EQ(!White(dusk.pixel(at)), insideDusk);
    }
    EXPECT_NE(Load(folder + "/dusk/dusk_background.jpg").pixel(400, 30),
              Load(folder + "/default/default_background.jpg").pixel(400, 30));
}

} // namespace
