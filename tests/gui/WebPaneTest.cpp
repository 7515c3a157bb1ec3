#include "DesktopFixture.h"
#include "GuiHelpers.h"

#include "platform/qt/PaneStandIn.h"
#include "platform/qt/QtSurface.h"
#include "platform/qt/WebPaneLoader.h"
#include "settings/ProgramFolder.h"
#include "ui/PageActionPopup.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTimer>

#include <QFile>
#include <QPlatformSurfaceEvent>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <QWindow>

#include <fstream>

namespace {

using namespace platform;
using gui_test::waitUntil;

struct PaneLog : BrowserPaneListener {
    std::vector<std::string> events;
    std::vector<NavigationCause> causes;
    std::function<bool(const std::string&)> cancelIf = [](const std::string&) { return false; };
    void beforeNavigate(const std::string& url, bool mainFrame, NavigationCause cause,
                        bool& cancel) override {
        cancel = cancelIf(url);
        events.push_back(std::string(mainFrame ? "before " : "before-frame ") + url);
        causes.push_back(cause);
    }
    void newWindow(const std::string& url, bool userGesture) override {
        events.push_back(std::string(userGesture ? "window-by-click " : "window ") + url);
    }
    void documentComplete(const std::string& url) override { events.push_back("done " + url); }
    void navigateComplete(const std::string& url) override { events.push_back("committed " + url); }
    void titleChanged(const std::string& title) override { events.push_back("title " + title); }
    void windowClosing(bool& cancel) override {
        cancel = true;
        events.push_back("closing");
    }
    void navigateError(const std::string& url, int status) override {
        events.push_back("error " + url + (status < 0 ? " negative" : " http"));
    }
    bool has(const std::string& e) const {
        return std::find(events.begin(), events.end(), e) != events.end();
    }
    long count(const std::string& e) const { return std::count(events.begin(), events.end(), e); }
};

// Counts native windows created for one widget, to catch a window that is mapped twice.
struct SurfaceCreations : QObject {
    QWidget* watched;
    int created = 0;
    explicit SurfaceCreations(QWidget* w) : watched(w) { qApp->installEventFilter(this); }
    ~SurfaceCreations() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::PlatformSurface && watched->windowHandle() == o &&
            static_cast<QPlatformSurfaceEvent*>(e)->surfaceEventType() ==
                QPlatformSurfaceEvent::SurfaceCreated)
            ++created;
        return false;
    }
};

// Stands in for the desktop's opener of addresses.
class DesktopOpener : public QObject {
    Q_OBJECT
public:
    std::vector<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.push_back(url); }
};

class WebPaneTest : public gui_test::DesktopFixture {
protected:
    WebPaneTest() : surface(desktop->createSurface({940, 715})) {
        widget = static_cast<qt::QtSurface&>(*surface).widget();
        page("a.html", "<title>Page A</title><body style='background:#00ff00'>A</body>");
        page("b.html", "<title>Page B</title><body style='background:#0000ff'>B</body>");
        page("hop.html", "<title>Hop</title><body><script>"
                         "setTimeout(function(){location.href='b.html';},50);</script></body>");
        page("closer.html", "<title>Closer</title><body><script>"
                            "setTimeout(function(){window.close();},50);</script></body>");
    }

    void page(const char* name, const char* html) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(html);
    }
    std::string url(const char* name) const {
        return QUrl::fromLocalFile(dir.filePath(name)).toString().toStdString();
    }
    std::unique_ptr<BrowserPane> makePane(PaneLog& log, const Rect& rect) {
        auto pane = desktop->createBrowserPane(*surface, rect);
        pane->setListener(&log);
        return pane;
    }
    static bool isReal(const BrowserPane& pane) {
        return static_cast<const qt::PaneStandIn&>(pane).isReal();
    }
    // Pane pixels as the window shows them.
    QRgb shownAt(int x, int y) { return widget->grab().toImage().pixel(x, y); }

    QTemporaryDir dir;
    std::unique_ptr<Surface> surface;
    qt::SurfaceWidget* widget;
};

TEST_F(WebPaneTest, EngineLoadsOnlyWhenAShownPaneIsOnScreenAndTheWindowIsMappedOnce) {
    if (qt::webPanesLoaded())
        GTEST_SKIP() << "needs a process in which no pane was shown yet";
    PaneLog bottomLog, sideLog;
    auto bottom = makePane(bottomLog, {50, 465, 777, 554});
    auto side = makePane(sideLog, {468, 148, 768, 448});
    bottom->show(); // placed and shown while the window itself is still hidden
    bottom->navigate(url("a.html"), kNavNoHistory | kNavNoReadFromCache | kNavNoWriteToCache);
    EXPECT_EQ(bottomLog.events, (std::vector<std::string>{"before " + url("a.html")}));
    EXPECT_EQ(bottom->location(), url("a.html"));

    // A program living in the tray: nothing of the web engine is in the process.
    waitUntil([] { return false; }, 300);
    EXPECT_FALSE(gui_test::LibraryLoaded("libQt6WebEngineCore"));
    EXPECT_FALSE(gui_test::LibraryLoaded("libNimboltWebPanes"));
    // Nor the GL drivers the engine will share contexts with (on an X server they would be
    // loaded at start if shared contexts were asked for then).
    EXPECT_FALSE(gui_test::LibraryLoaded("_dri.so"));
    EXPECT_FALSE(gui_test::LibraryLoaded("libLLVM"));
    EXPECT_FALSE(isReal(*bottom));

    SurfaceCreations creations(widget);
    surface->show();
    ASSERT_TRUE(waitUntil([&] { return widget->isVisible(); }));
    const WId shownAs = widget->winId();
    ASSERT_TRUE(waitUntil([&] { return bottomLog.has("done " + url("a.html")); }, 60000))
        << qt::lastWebPaneError();
    EXPECT_TRUE(gui_test::LibraryLoaded("libQt6WebEngineCore"));
    EXPECT_TRUE(isReal(*bottom));
    EXPECT_FALSE(isReal(*side)) << "a hidden pane stays a stand-in";
    // The page approved while the pane was a stand-in is not asked about again.
    EXPECT_EQ(bottomLog.count("before " + url("a.html")), 1);
    EXPECT_TRUE(bottomLog.has("title Page A"));

    // Adding the web view did not replace the window that was already on screen.
    EXPECT_EQ(widget->winId(), shownAs);
    EXPECT_LE(creations.created, 1);
    EXPECT_TRUE(waitUntil([&] { return shownAt(100, 500) == qRgb(0, 255, 0); }));
    EXPECT_EQ(bottom->readyState(), ReadyState::Complete);
    EXPECT_FALSE(bottom->busy());

    side->show();
    EXPECT_TRUE(waitUntil([&] { return isReal(*side); }));
    EXPECT_EQ(widget->winId(), shownAs);
}

TEST_F(WebPaneTest, ACancelledNavigationKeepsTheOldPage) {
    PaneLog log;
    log.cancelIf = [&](const std::string& u) { return u == url("b.html"); };
    surface->show();
    auto pane = makePane(log, {154, 125, 767, 447});
    pane->show();
    pane->navigate(url("a.html"), 0);
    ASSERT_TRUE(waitUntil([&] { return log.has("done " + url("a.html")); }, 60000))
        << qt::lastWebPaneError();

    // Asked by the program ...
    pane->navigate(url("b.html"), 0);
    EXPECT_TRUE(waitUntil([&] { return log.has("before " + url("b.html")); }));
    // ... and by a page's own script.
    pane->navigate(url("hop.html"), 0);
    ASSERT_TRUE(waitUntil([&] { return log.has("done " + url("hop.html")); }));
    EXPECT_TRUE(waitUntil([&] { return log.count("before " + url("b.html")) == 2; }));
    waitUntil([] { return false; }, 500);
    EXPECT_FALSE(log.has("done " + url("b.html")));
    EXPECT_FALSE(log.has("committed " + url("b.html")));
    EXPECT_EQ(pane->location(), url("hop.html"));
    EXPECT_TRUE(waitUntil([&] { return shownAt(300, 300) != qRgb(0, 0, 255); }));
}

TEST_F(WebPaneTest, ErrorsAreReportedAndPagesCannotCloseThePane) {
    PaneLog log;
    surface->show();
    auto pane = makePane(log, {50, 465, 777, 554});
    pane->show();
    pane->navigate(url("missing.html"), 14);
    EXPECT_TRUE(
        waitUntil([&] { return log.has("error " + url("missing.html") + " negative"); }, 60000))
        << qt::lastWebPaneError();

    pane->navigate(url("closer.html"), 14);
    EXPECT_TRUE(waitUntil([&] { return log.has("closing"); }));
    waitUntil([] { return false; }, 200);
    EXPECT_TRUE(pane->isVisible());
    EXPECT_EQ(pane->location(), url("closer.html"));
}

// A file shown in a pane reads no other file, and what a page asks the desktop to open (a new
// window, another scheme) is only reported: the pane hands nothing to the desktop itself.
TEST_F(WebPaneTest, APageReadsNoFileAndOpensNothingOnTheDesktop) {
    QFile secret(dir.filePath("secret.txt"));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("root:x:0:0");
    secret.close();
    page("reader.html",
         "<title>Reader</title><body><script>"
         "var x = new XMLHttpRequest();"
         "x.onload = function() { document.title = 'read ' + x.responseText.length; };"
         "x.onerror = function() { document.title = 'refused'; };"
         "try { x.open('GET', 'secret.txt'); x.send(); } catch (e) { document.title = 'refused'; }"
         "</script></body>");
    page("opener.html", "<title>Opener</title><body><script>"
                        "window.open('ssh://host.example/x');"
                        "window.open('http://127.0.0.1:9/popup');"
                        "</script></body>");

    DesktopOpener handler;
    QDesktopServices::setUrlHandler("ssh", &handler, "open");
    QDesktopServices::setUrlHandler("http", &handler, "open");

    PaneLog log;
    surface->show();
    auto pane = makePane(log, {154, 125, 767, 447});
    pane->show();
    pane->navigate(url("reader.html"), 0);
    ASSERT_TRUE(waitUntil([&] { return log.has("done " + url("reader.html")); }, 60000))
        << qt::lastWebPaneError();
    EXPECT_TRUE(waitUntil([&] { return log.has("title refused"); }));
    EXPECT_FALSE(std::any_of(log.events.begin(), log.events.end(), [](const std::string& e) {
        return e.starts_with("title read ");
    })) << testing::PrintToString(log.events);

    pane->navigate(url("opener.html"), 0);
    EXPECT_TRUE(waitUntil([&] { return log.has("window ssh://host.example/x"); }));
    EXPECT_TRUE(waitUntil([&] { return log.has("window http://127.0.0.1:9/popup"); }));
    waitUntil([] { return false; }, 300);
    QDesktopServices::unsetUrlHandler("ssh");
    QDesktopServices::unsetUrlHandler("http");
    EXPECT_TRUE(handler.urls.empty()) << handler.urls.front().toString().toStdString();
    // The program's own navigations are told apart from the page's.
    ASSERT_FALSE(log.causes.empty());
    EXPECT_EQ(log.causes.front(), NavigationCause::Program);
}

// The popup web window: sized and titled as asked, its page in a real pane; a link in the page
// that asks for the live view closes it with OK, and an outside link leaves through the browser.
TEST_F(WebPaneTest, ThePopupWindowShowsItsPageAndALiveLinkClosesIt) {
    // The popup shows web pages and the program's own: the page is one of the program's here.
    ASSERT_TRUE(QDir(dir.path()).mkpath("Local"));
    settings::SetProgramFolder(dir.path().toStdString());
    page("Local/popup.html",
         "<title>Popup</title><body style='background:#ff0000'>"
         "<a id='out' href='http://outside.example/page_TARGET:_BOLT_ACTION_IE_'>"
         "out</a><a id='live' href='popup.html?_TARGET:_RETURN_LIVE'>live</a>"
         "<script>setTimeout(function(){document.getElementById('out').click();"
         "document.getElementById('live').click();},300);</script></body>");
    const std::string address =
        url("Local/popup.html") + "?_TARGET:_EXT_WIN&_cx=300&_cy=200&_title=My+Title&";
    QString title;
    QSize size;
    QRgb shown = 0;
    // Looks at the window while it is open, just before the page's script clicks.
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !title.isEmpty())
            return;
        const QImage face = dialog->grab().toImage();
        if (face.pixel(150, 100) != qRgb(255, 0, 0))
            return;
        title = dialog->windowTitle();
        size = dialog->size();
        shown = face.pixel(150, 100);
    });
    look.start(20);
    std::vector<std::string> opened;
    const ui::PopupOutcome outcome =
        ui::RunWebPopup(*desktop, address, 0, [&](const std::string& u) { opened.push_back(u); });
    EXPECT_TRUE(outcome.shown) << qt::lastWebPaneError();
    EXPECT_TRUE(outcome.liveRequested);
    EXPECT_EQ(title, "My Title");
    EXPECT_EQ(size.width(), 300);
    EXPECT_GE(size.height(), 200);
    EXPECT_EQ(shown, qRgb(255, 0, 0));
    EXPECT_EQ(opened, std::vector<std::string>{"http://outside.example/page"});
    settings::SetProgramFolder("");
}

// Printing a page: the print dialog, then the chosen file; a pane destroyed while it prints.
TEST_F(WebPaneTest, APageIsPrintedToTheFileChosenInThePrintDialog) {
    PaneLog log;
    surface->show();
    auto pane = makePane(log, {154, 125, 767, 447});
    pane->show();
    pane->navigate(url("a.html"), 0);
    ASSERT_TRUE(waitUntil([&] { return log.has("done " + url("a.html")); }, 60000))
        << qt::lastWebPaneError();
    const QString pdf = dir.filePath("printed.pdf");
    bool dialogSeen = false;
    // The user picks a file and presses Print.
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        dialogSeen = true;
        if (auto* file = dialog->findChild<QLineEdit*>("filename"))
            file->setText(pdf);
        dialog->accept();
    });
    user.start(50);
    pane->print();
    user.stop();
    EXPECT_TRUE(dialogSeen);
    // The pane goes while its job runs (the window closed): the job still ends, in one piece.
    pane.reset();
    EXPECT_TRUE(waitUntil([&] { return QFileInfo(pdf).size() > 0; }, 30000));
    waitUntil([] { return false; }, 1000);
    QFile printed(pdf);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(printed.read(5).startsWith("%PDF"));
}

} // namespace

#include "WebPaneTest.moc"
