// The temperature icon as real pixels, drawn by the Qt desktop's canvas (offscreen).
#include "platform/Clock.h"
#include "platform/EventLoop.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtDesktop.h"
#include "ui/tray/TemperatureIcon.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using platform::Color;

struct Glyph {
    const char* character;
    int x;
};

struct IconCase {
    int t;
    bool large;
    Color textColour; // expected
    std::vector<Glyph> glyphs;
};

class TemperatureIconGuiTest : public ::testing::TestWithParam<IconCase> {
protected:
    TemperatureIconGuiTest() {
        static int argc = 0;
        desktop = platform::qt::createQtDesktop(argc, nullptr, loop);
    }

    platform::SystemClock clock;
    platform::EventLoop loop{clock};
    std::unique_ptr<platform::Desktop> desktop;
};

constexpr Color kWhite = 0xFFFFFF;
constexpr Color kKey = 0x969696;

TEST_P(TemperatureIconGuiTest, CharactersSitAtTheirPlacesOnTheKeyColour) {
    const IconCase& c = GetParam();
    const auto icon = ui::tray::BuildTemperatureIcon(*desktop, c.t, kWhite, c.large);
    ASSERT_TRUE(icon);
    const int size = c.large ? 48 : 32;
    ASSERT_EQ(icon->image->width(), size);
    ASSERT_EQ(icon->image->height(), size);

    // The same characters one by one at the stated places: Arial bold with a 19-pixel cell
    // (17-pixel em) on 32 × 32, a 28-pixel cell (25-pixel em) two pixels lower on 48 × 48.
    auto expected = desktop->createCanvas({size, size});
    expected->fillRect(expected->bounds(), kKey);
    platform::FontSpec font;
    font.pixelSize = c.large ? 25 : 17;
    font.weight = 700;
    for (const Glyph& g : c.glyphs)
        expected->drawText({g.x, c.large ? 2 : 0}, g.character, font, c.textColour,
                           platform::TextAnchor::LeftTop);

    int textPixels = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Color px = icon->image->pixel(x, y);
            ASSERT_EQ(px, expected->pixel(x, y)) << c.t << " at " << x << "," << y;
            // See-through exactly where the key colour remains.
            ASSERT_EQ(icon->mask->pixel(x, y) != 0, px == kKey) << x << "," << y;
            textPixels += px == c.textColour;
        }
    EXPECT_GT(textPixels, 20) << "solid strokes in the text colour";
}

INSTANTIATE_TEST_SUITE_P(
    Temperatures, TemperatureIconGuiTest,
    ::testing::Values(IconCase{72, false, kWhite, {{"7", -1}, {"2", 11}, {"°", 23}}},
                      IconCase{-5, false, kWhite, {{"-", -1}, {"5", 11}, {"°", 23}}},
                      // Three characters: narrow spacing and no degree sign.
                      IconCase{-12, false, kWhite, {{"-", -1}, {"1", 7}, {"2", 19}}},
                      IconCase{104, false, 0x0000FF, {{"1", -1}, {"0", 7}, {"4", 19}}},
                      IconCase{72, true, kWhite, {{"7", -1}, {"2", 18}, {"°", 36}}},
                      IconCase{-12, true, kWhite, {{"-", -1}, {"1", 13}, {"2", 31}}}));

TEST_F(TemperatureIconGuiTest, TheDegreeSignIsUpAndSmall) {
    // Ink right of the second digit: only the degree ring, in the upper half.
    const auto icon = ui::tray::BuildTemperatureIcon(*desktop, 72, kWhite, false);
    ASSERT_TRUE(icon);
    int upper = 0, lower = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 24; x < 32; ++x)
            if (icon->image->pixel(x, y) != kKey)
                (y < 10 ? upper : lower)++;
    EXPECT_GT(upper, 4);
    EXPECT_EQ(lower, 0);
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    auto app = platform::qt::startApplication(argc, argv);
    return RUN_ALL_TESTS();
}
