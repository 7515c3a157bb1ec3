// Skin pictures and the window's shape, from pictures a test provides by file name.
#include "DrawingFixture.h"

#include "tests/support/fakes/FakeDesktop.h"
#include "ui/skin/SkinFiles.h"
#include "ui/skin/SkinLoader.h"
#include "ui/skin/SkinPicture.h"

namespace {

using drawing_test::InkBox;
using platform::MemoryCanvas;
using platform::rgb;
using ui::skin::CSkinPicture;

constexpr platform::Color kWhite = rgb(255, 255, 255);

class SkinTest : public drawing_test::StoreFixture {
protected:
    // A picture of one colour at a file of the program folder (or an absolute path).
    void provide(const std::string& name, int w, int h, platform::Color colour) {
        desktop.imageDecoder.add(ui::skin::ProgramFile(name), MemoryCanvas(w, h, colour));
    }
    // A mask whose left `blackWidth` columns belong to the window.
    void provideMask(const std::string& path, int blackWidth) {
        MemoryCanvas mask(940, 715, kWhite);
        mask.fillRect({0, 0, blackWidth, 715}, 0);
        desktop.imageDecoder.add(path, mask);
    }
    bool applyRegion() {
        ui::skin::WindowShape shape{*surface, desktop.images(), desktop.messageBox(), design.get()};
        shape.maskUsed = [this](const std::string& name) { design->maskImageFile = name; };
        return ui::skin::ApplyWindowRegion(shape, false);
    }

    fakes::FakeDesktop desktop;
    std::unique_ptr<platform::Surface> surface = desktop.createSurface({940, 715});
    fakes::FakeSurface& fakeSurface = desktop.surface();
    std::unique_ptr<data::DesignRecord> design = loadDesign();
};

TEST_F(SkinTest, PictureKeepsItsLastGoodImageButStopsShowingItWhenALoadFails) {
    provide("Local/a.jpg", 30, 20, rgb(1, 2, 3));
    CSkinPicture picture(desktop.images());
    picture.rect = {5, 5, 35, 25};
    ASSERT_EQ(picture.LoadFromFile("Local/a.jpg"), 1);
    EXPECT_TRUE(picture.shown);
    EXPECT_TRUE(picture.loaded);
    EXPECT_EQ(picture.width, 30);
    EXPECT_EQ(picture.height, 20);
    EXPECT_EQ(picture.fileName, "Local/a.jpg");
    EXPECT_EQ(desktop.imageDecoder.requests.back(), "/opt/nimbolt/Local/a.jpg");

    MemoryCanvas target(60, 40);
    picture.Draw(target);
    EXPECT_EQ(InkBox(target, rgb(1, 2, 3)), (platform::Rect{5, 5, 35, 25}));

    for (const std::string& bad : {std::string("Local/missing.jpg"), std::string()}) {
        picture.shown = true;
        EXPECT_EQ(picture.LoadFromFile(bad), 0) << bad;
        EXPECT_FALSE(picture.shown);
        EXPECT_TRUE(picture.loaded);
        EXPECT_EQ(picture.fileName, "Local/a.jpg");
        MemoryCanvas untouched(60, 40);
        picture.Draw(untouched);
        EXPECT_FALSE(InkBox(untouched, rgb(1, 2, 3)));
    }
}

TEST_F(SkinTest, BackgroundFallsBackToTheLocalFileAndHidesWhenNeitherDecodes) {
    CSkinPicture background(desktop.images());
    EXPECT_FALSE(ui::skin::ReloadBackground(background, nullptr));

    provide("Local/background60.jpg", 940, 715, rgb(9, 9, 9));
    design->backgroundImageFile = "/home/u/.local/share/Nimbolt/skin.jpg";
    ASSERT_TRUE(ui::skin::ReloadBackground(background, design.get()));
    EXPECT_TRUE(background.shown);
    EXPECT_EQ(background.fileName, "Local/background60.jpg");

    provide("/home/u/.local/share/Nimbolt/skin.jpg", 940, 715, rgb(7, 7, 7));
    ui::skin::ReloadBackground(background, design.get());
    EXPECT_EQ(background.fileName, "/home/u/.local/share/Nimbolt/skin.jpg");

    desktop.imageDecoder.pictures.clear();
    ui::skin::ReloadBackground(background, design.get());
    EXPECT_FALSE(background.shown);
}

TEST_F(SkinTest, LogosAreDrawnAtOnceAndDisappearWhenTheDesignDropsThem) {
    MemoryCanvas backBuffer(940, 715);
    CSkinPicture brand(desktop.images()), affiliate(desktop.images());
    provide("/data/brand.gif", 91, 34, rgb(0, 200, 0));
    design->brandImageFile = "/data/brand.gif";
    ui::skin::ReloadLogos(brand, affiliate, *design, &backBuffer);
    EXPECT_EQ(InkBox(backBuffer, rgb(0, 200, 0)), ui::skin::kBrandLogoRect);
    EXPECT_TRUE(brand.shown);
    EXPECT_FALSE(affiliate.shown);

    design->brandImageFile.clear();
    ui::skin::ReloadLogos(brand, affiliate, *design, &backBuffer);
    EXPECT_FALSE(brand.shown);
}

TEST_F(SkinTest, WindowRegionComesFromTheFirstMaskThatLoads) {
    const std::string designMask = "/data/skinmask.bmp";
    const std::string localMask = ui::skin::ProgramFile("Local/skinmask60.bmp");
    const std::string builtIn = ui::skin::ResourceFile(299);
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, int>> masks; // path, width of its window part
        int expectedWidth;                              // 0: no region set
        std::string storedName;                         // MaskImageFile afterwards
    };
    const Case cases[] = {
        {"design mask", {{designMask, 100}, {localMask, 200}, {builtIn, 300}}, 100, designMask},
        {"local mask", {{localMask, 200}, {builtIn, 300}}, 200, "Local/skinmask60.bmp"},
        {"built-in mask", {{builtIn, 300}}, 300, ""},
        {"no mask at all", {}, 0, designMask},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        desktop.imageDecoder.pictures.clear();
        fakeSurface.mask.reset();
        design->maskImageFile = designMask;
        for (const auto& [path, width] : c.masks)
            provideMask(path, width);
        EXPECT_EQ(applyRegion(), c.expectedWidth != 0);
        if (c.expectedWidth) {
            ASSERT_TRUE(fakeSurface.mask.has_value());
            EXPECT_EQ(*fakeSurface.mask, (platform::Region{{0, 0, c.expectedWidth, 715}}));
        } else {
            EXPECT_FALSE(fakeSurface.mask.has_value()); // the window keeps its shape
        }
        EXPECT_EQ(design->maskImageFile, c.storedName);
        EXPECT_TRUE(desktop.messages.shown.empty());
    }
}

TEST_F(SkinTest, EmptyMaskNameMeansTheLocalMask) {
    design->maskImageFile.clear();
    provideMask(ui::skin::ProgramFile("Local/skinmask60.bmp"), 50);
    ASSERT_TRUE(applyRegion());
    EXPECT_EQ(*fakeSurface.mask, (platform::Region{{0, 0, 50, 715}}));
}

} // namespace
