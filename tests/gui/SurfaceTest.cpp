#include "DesktopFixture.h"
#include "GuiHelpers.h"

#include "platform/MemoryCanvas.h"
#include "platform/qt/QtSurface.h"

#include <algorithm>

#include <QPaintEvent>
#include <QTest>
#include <QToolTip>

namespace {

using namespace platform;
using gui_test::waitUntil;

constexpr Size kWindow{940, 715};

struct RecordingListener : SurfaceListener {
    std::vector<std::string> log;
    MouseEvent last;
    void mouseMoved(const MouseEvent& e) override { note("move", e); }
    void leftPressed(const MouseEvent& e) override { note("left-down", e); }
    void leftReleased(const MouseEvent& e) override { note("left-up", e); }
    void rightPressed(const MouseEvent& e) override { note("right-down", e); }
    void closeRequested() override { log.push_back("close"); }
    void keyPressed(SurfaceKey k) override {
        log.push_back(k == SurfaceKey::Help ? "help" : k == SurfaceKey::Enter ? "enter" : "escape");
    }
    void note(const char* what, const MouseEvent& e) {
        log.push_back(what);
        last = e;
    }
};

class SurfaceTest : public gui_test::DesktopFixture {
protected:
    SurfaceTest() : surface(desktop->createSurface(kWindow)), back(desktop->createCanvas(kWindow)) {
        widget = static_cast<qt::QtSurface&>(*surface).widget();
        surface->setListener(&listener);
    }
    QImage screen() { return widget->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    static QRgb qrgbOf(Color c) { return qRgb(redOf(c), greenOf(c), blueOf(c)); }

    std::unique_ptr<Surface> surface;
    std::unique_ptr<Canvas> back;
    qt::SurfaceWidget* widget;
    RecordingListener listener;
};

TEST_F(SurfaceTest, IsAFramelessWindowOfTheRequestedSizeHiddenUntilShown) {
    EXPECT_FALSE(surface->isVisible());
    surface->show();
    ASSERT_TRUE(waitUntil([&] { return widget->isVisible(); }));
    EXPECT_EQ(surface->size(), kWindow);
    EXPECT_EQ(widget->size(), QSize(940, 715));
    EXPECT_TRUE(widget->isWindow());
    EXPECT_TRUE(widget->windowFlags() & Qt::FramelessWindowHint);
    surface->hide();
    EXPECT_FALSE(surface->isVisible());
}

// The icon goes out again only when its picture changed: going back to an earlier picture and a
// mask that changes alone are changes too.
TEST_F(SurfaceTest, TheWindowIconShowsEachNewPictureAndItsMask) {
    const MemoryCanvas red(16, 16, rgb(200, 0, 0)), blue(16, 16, rgb(0, 0, 200));
    MemoryCanvas corner(16, 16, rgb(0, 0, 0));
    corner.setPixel(0, 0, rgb(255, 255, 255)); // marked pixels show nothing
    struct Step {
        const MemoryCanvas* picture;
        const MemoryCanvas* mask;
        QRgb middle;
        bool cornerSeeThrough;
    };
    const Step steps[] = {
        {&red, nullptr, qRgb(200, 0, 0), false},  {&red, nullptr, qRgb(200, 0, 0), false},
        {&blue, nullptr, qRgb(0, 0, 200), false}, {&red, nullptr, qRgb(200, 0, 0), false},
        {&red, &corner, qRgb(200, 0, 0), true},   {&red, nullptr, qRgb(200, 0, 0), false},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        surface->setIcon(*steps[i].picture, steps[i].mask);
        const QImage icon =
            widget->windowIcon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(icon.size(), QSize(16, 16)) << "step " << i;
        EXPECT_EQ(icon.pixel(8, 8), steps[i].middle) << "step " << i;
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)) == 0, steps[i].cornerSeeThrough) << "step " << i;
    }
}

TEST_F(SurfaceTest, ShowsOnlyThePresentedPartsOfTheBackBuffer) {
    const Color sky = rgb(30, 90, 200), grass = rgb(20, 160, 40);
    back->fillRect(back->bounds(), sky);
    surface->present(*back, back->bounds());
    surface->show();

    // Change the whole buffer but present one region: the rest of the window keeps the old face.
    back->fillRect(back->bounds(), grass);
    const Rect region{150, 125, 350, 448};
    surface->present(*back, region);
    const QImage shot = screen();
    EXPECT_EQ(shot.pixel(150, 125), qrgbOf(grass));
    EXPECT_EQ(shot.pixel(349, 447), qrgbOf(grass));
    EXPECT_EQ(shot.pixel(350, 447), qrgbOf(sky));
    EXPECT_EQ(shot.pixel(149, 300), qrgbOf(sky));
    EXPECT_EQ(shot.pixel(939, 714), qrgbOf(sky));
}

// Presenting a large region in which little changed paints only the changed pixels again, and
// a region that did not change at all paints nothing.
TEST_F(SurfaceTest, PresentingPaintsOnlyWhatChangedInTheRegion) {
    struct PaintRecorder : QObject {
        QRegion painted;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint)
                painted += static_cast<QPaintEvent*>(e)->region();
            return false;
        }
    } recorder;
    const Color sky = rgb(30, 90, 200);
    back->fillRect(back->bounds(), sky);
    surface->show();
    surface->present(*back, back->bounds());
    ASSERT_TRUE(waitUntil([&] { return widget->paintedSinceShown; }));
    widget->installEventFilter(&recorder);

    const Rect compass{230, 190, 343, 338};
    const QRect whole(0, 0, widget->width(), widget->height());
    // The X server may expose the whole window late on a busy machine: a round whose paint is
    // the whole window is measured again (a present that paints everything fails every round).
    int round = 0;
    for (; round < 3; ++round) {
        recorder.painted = QRegion();
        surface->present(*back, compass); // the same pixels: nothing to paint
        back->fillRect({300, 200, 305, 203}, rgb(255, round, 0));
        back->setPixel(240, 330, rgb(round, 255, 0));
        back->setPixel(500, 500, rgb(0, 0, 255)); // outside the region: not shown
        surface->present(*back, compass);
        ASSERT_TRUE(waitUntil([&] { return !recorder.painted.isEmpty(); }));
        QCoreApplication::processEvents();
        if (recorder.painted.boundingRect() != whole)
            break;
    }
    EXPECT_EQ(recorder.painted.boundingRect(), QRect(QPoint(240, 200), QPoint(304, 330)));
    const QImage shot = screen();
    const int last = std::min(round, 2);
    EXPECT_EQ(shot.pixel(302, 201), qRgb(255, last, 0));
    EXPECT_EQ(shot.pixel(240, 330), qRgb(last, 255, 0));
    EXPECT_EQ(shot.pixel(500, 500), qrgbOf(sky));
    widget->removeEventFilter(&recorder);
}

TEST_F(SurfaceTest, AHiddenWindowKeepsNoPixelsAndShowsWhatIsPresentedOnceShownAgain) {
    const Color sky = rgb(30, 90, 200), grass = rgb(20, 160, 40);
    back->fillRect(back->bounds(), sky);
    surface->show();
    surface->present(*back, back->bounds());
    surface->hide();
    EXPECT_TRUE(widget->screen.isNull());

    back->fillRect(back->bounds(), grass);
    surface->show();
    surface->present(*back, back->bounds());
    ASSERT_TRUE(waitUntil([&] { return widget->isVisible(); }));
    const QImage shot = screen();
    EXPECT_EQ(shot.pixel(0, 0), qrgbOf(grass));
    EXPECT_EQ(shot.pixel(939, 714), qrgbOf(grass));
}

TEST_F(SurfaceTest, MaskCutsTheWindowToTheUnionOfItsRectangles) {
    surface->setMask({{0, 0, 940, 10}, {100, 10, 200, 11}, {0, 11, 940, 715}});
    const QRegion mask = widget->mask();
    EXPECT_TRUE(mask.contains(QPoint(5, 5)));
    EXPECT_TRUE(mask.contains(QPoint(150, 10)));
    EXPECT_FALSE(mask.contains(QPoint(50, 10)));
    EXPECT_TRUE(mask.contains(QPoint(939, 714)));

    // An empty region hides every pixel of the window rather than removing the mask.
    surface->setMask({});
    EXPECT_FALSE(widget->mask().isEmpty());
    EXPECT_FALSE(widget->mask().intersects(QRect(0, 0, 940, 715)));

    surface->clearMask();
    EXPECT_TRUE(widget->mask().isEmpty());
}

TEST_F(SurfaceTest, RelaysMouseWithWindowAndScreenPointsAndHeldButtons) {
    surface->move({40, 30});
    surface->show();
    ASSERT_TRUE(waitUntil([&] { return widget->isVisible(); }));
    const QPoint origin = widget->mapToGlobal(QPoint(0, 0));

    QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(100, 200));
    ASSERT_FALSE(listener.log.empty());
    EXPECT_EQ(listener.log.back(), "left-down");
    EXPECT_EQ(listener.last.client, (Point{100, 200}));
    EXPECT_EQ(listener.last.screen, (Point{origin.x() + 100, origin.y() + 200}));
    EXPECT_TRUE(listener.last.state.left);

    QMouseEvent drag(QEvent::MouseMove, QPointF(110, 205), widget->mapToGlobal(QPointF(110, 205)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &drag);
    EXPECT_EQ(listener.log.back(), "move");
    EXPECT_TRUE(listener.last.state.left);
    EXPECT_FALSE(listener.last.state.right);

    QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(110, 205));
    EXPECT_EQ(listener.log.back(), "left-up");
    EXPECT_FALSE(listener.last.state.left);

    QTest::mousePress(widget, Qt::RightButton, {}, QPoint(737, 45));
    EXPECT_EQ(listener.log.back(), "right-down");
    EXPECT_TRUE(listener.last.state.right);
}

TEST_F(SurfaceTest, CloseRequestsAndKeysGoToTheProgramAndTheWindowStays) {
    surface->show();
    ASSERT_TRUE(waitUntil([&] { return widget->isVisible(); }));
    widget->close();
    EXPECT_TRUE(surface->isVisible());
    QTest::keyClick(widget, Qt::Key_Escape);
    QTest::keyClick(widget, Qt::Key_Return);
    QTest::keyClick(widget, Qt::Key_F1);
    EXPECT_EQ(listener.log, (std::vector<std::string>{"close", "escape", "enter", "help"}));
    EXPECT_TRUE(surface->isVisible());
}

TEST_F(SurfaceTest, TooltipOfTheRectangleUnderTheMouse) {
    surface->setTooltips(
        {{102, {748, 39, 763, 53}, "Minimize"}, {104, {729, 38, 746, 53}, "Options"}});
    surface->show();
    ASSERT_TRUE(waitUntil([&] { return widget->isVisible(); }));

    auto hover = [&](QPoint p) {
        QHelpEvent help(QEvent::ToolTip, p, widget->mapToGlobal(p));
        QCoreApplication::sendEvent(widget, &help);
    };
    auto shown = [] { return QToolTip::isVisible() ? QToolTip::text().toStdString() : ""; };
    hover({750, 40});
    EXPECT_EQ(shown(), "Minimize");
    hover({730, 50});
    EXPECT_EQ(shown(), "Options");
    hover({400, 400}); // no rectangle: the tip goes away
    EXPECT_TRUE(waitUntil([] { return !QToolTip::isVisible(); }, 3000));
    surface->setTooltipsEnabled(false);
    hover({750, 40});
    EXPECT_EQ(shown(), "");
}

TEST_F(SurfaceTest, MinimiseAndRestoreAreReported) {
    struct StateListener : SurfaceListener {
        int minimisedCount = 0, restoredCount = 0;
        void minimised() override { ++minimisedCount; }
        void restored(Size) override { ++restoredCount; }
    } states;
    surface->setListener(&states);
    surface->show();
    ASSERT_TRUE(waitUntil([&] { return widget->isVisible(); }));
    surface->minimise();
    ASSERT_TRUE(waitUntil([&] { return states.minimisedCount == 1; }));
    EXPECT_TRUE(surface->isMinimised());
    surface->show();
    ASSERT_TRUE(waitUntil([&] { return states.restoredCount == 1; }));
    EXPECT_FALSE(surface->isMinimised());
}

} // namespace
