// The page window of the Qt desktop (the announcement popup's window): made and sent to a page
// while hidden it keeps the web engine out of the process; shown, its panes load, the hidden one
// too; its close box and size changes go to the program.
#include "DesktopFixture.h"
#include "GuiHelpers.h"

#include "platform/qt/QtPageWindow.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <fstream>

namespace {

using namespace platform;
using gui_test::waitUntil;

struct Log : BrowserPaneListener, PageWindowListener {
    std::vector<std::string> events;
    void documentComplete(const std::string& url) override { events.push_back("done " + url); }
    void titleChanged(const std::string& title) override { events.push_back("title " + title); }
    void closeRequested() override { events.push_back("close box"); }
    void resized(Size s) override {
        events.push_back("resized " + std::to_string(s.width) + "x" + std::to_string(s.height));
    }
    bool has(const std::string& e) const {
        return std::find(events.begin(), events.end(), e) != events.end();
    }
};

class PageWindowTest : public gui_test::DesktopFixture {
protected:
    void page(const char* name, const char* html) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(html);
    }
    std::string url(const char* name) const {
        return QUrl::fromLocalFile(dir.filePath(name)).toString().toStdString();
    }
    QTemporaryDir dir;
};

TEST_F(PageWindowTest, HiddenItCostsNoEngineShownItsPanesLoad) {
    page("news.html", "<title>#@ SP=1; @#</title><body style='background:#1f6fb2'>news</body>");
    page("track.html", "<title>track</title><body>t</body>");
    Log windowLog, pageLog, trackLog;
    std::unique_ptr<PageWindow> window = desktop->createPageWindow({508, 400});
    ASSERT_TRUE(window);
    window->setListener(&windowLog);
    window->setTitle("Nimbolt news");
    auto web = window->createPane({1, 1, 499, 399});
    auto tracking = window->createPane({1, 1, 1, 1});
    web->setListener(&pageLog);
    tracking->setListener(&trackLog);
    web->show();
    web->navigate(url("news.html"), 0); // asked for early, while the window is hidden
    waitUntil([] { return false; }, 300);
    EXPECT_FALSE(gui_test::LibraryLoaded("libQt6WebEngineCore"));
    EXPECT_FALSE(pageLog.has("done " + url("news.html")));

    window->move({60, 70});
    window->resize({500, 400});
    window->show();
    ASSERT_TRUE(waitUntil([&] { return window->isVisible(); }));
    tracking->navigate(url("track.html"), 0); // a hidden pane still loads its page
    ASSERT_TRUE(waitUntil([&] { return pageLog.has("done " + url("news.html")); }, 60000));
    EXPECT_TRUE(pageLog.has("title #@ SP=1; @#"));
    EXPECT_TRUE(waitUntil([&] { return trackLog.has("done " + url("track.html")); }, 30000));
    EXPECT_EQ(window->title(), "Nimbolt news");
    EXPECT_FALSE(tracking->isVisible());

    // The close box is the program's to answer: the window stays until it is hidden.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* w = qobject_cast<qt::PageWindowWidget*>(top))
            w->close();
    EXPECT_TRUE(windowLog.has("close box"));
    EXPECT_TRUE(window->isVisible());
    window->resize({640, 300});
    EXPECT_TRUE(waitUntil([&] { return windowLog.has("resized 640x300"); }));
    window->hide();
    EXPECT_FALSE(window->isVisible());
    tracking.reset();
    web.reset();
}

} // namespace
