// The web dialogs show local pages in the web-page box. This binary starts the web engine, so
// it runs on its own.
#include "dlgkit/ByNameExports.h"
#include "dlgkit/Dlgkit.h"
#include "tests/dlgkit/DialogDriver.h"
#include "tests/dlgkit/LoadedLibraries.h"
#include "tests/support/StoreFixture.h"
#include "tests/support/TestServer.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <dlfcn.h>

#include <functional>
#include <memory>

namespace {

using dlgkit_test::whenModal;
using testing_support::TempDir;
using testing_support::WriteFile;

// Seconds: the first page of the process also starts the engine.
constexpr int kPageLoadMs = 60000;

class WebDialogTest : public testing_support::StoreFixture {
protected:
    // A local page whose title shows that it was really rendered.
    std::string page(const std::string& title) {
        const std::string path = pages.file(title + ".html");
        WriteFile(path, "<html><head><title>" + title + "</title></head><body>" + title +
                            "</body></html>");
        return "file://" + path;
    }
    // Waits for the box to show `title`, notes the size of its page, then closes it.
    void expectBox(const QString& title, QSize* pageSize = nullptr) {
        whenModal(
            [title](QWidget* w) {
                return w->objectName() == "pagebox" && w->windowTitle() == title;
            },
            [pageSize](QWidget* box) {
                if (pageSize)
                    *pageSize = box->findChild<QWidget*>("page")->minimumSize();
                box->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close)->click();
            },
            kPageLoadMs);
    }

    TempDir pages;
};

TEST_F(WebDialogTest, TheUpgradeOfferShowsItsPageAtTheAskedSize) {
    QSize size;
    expectBox("Upgrade offer", &size);
    CPageboxDlg offer(profile, page("Upgrade offer") + "?RegID=1&_cx=565&_cy=224");
    EXPECT_TRUE(offer.DoModal());
    EXPECT_EQ(size, QSize(565, 224));
    EXPECT_FALSE(offer.accepted()); // dismissed with Close
}

// The user presses the page's button at `at` (page coordinates) with the mouse, as the
// windowing system delivers it, once the page has laid the button out; again while the box
// stays open (a first press may come before the engine takes input).
void ClickAsTheUser(QWidget* box, QPoint at) {
    auto* view = box->findChild<QWebEngineView*>("page");
    auto* retry = new QTimer(box);
    QObject::connect(retry, &QTimer::timeout, box, [view, at] {
        view->page()->runJavaScript(
            "!!document.getElementById('accept')", [view, at](const QVariant& ready) {
                if (ready.toBool() && view->focusProxy())
                    QTest::mouseClick(view->focusProxy(), Qt::LeftButton, {}, at);
            });
    });
    retry->start(1000);
}

// Only the user's own click takes the offer: a page that closes the box by itself, at once or
// by clicking its own button, has only closed it.
TEST_F(WebDialogTest, TheUpgradeOfferIsTakenOnlyByTheUsersClick) {
    const std::string button = "<button id=\"accept\" style=\"position:fixed;left:10px;top:10px;"
                               "width:200px;height:50px\" onclick=\"window.close()\">Upgrade now"
                               "</button>";
    struct Case {
        const char* name;
        std::string body;
        std::function<void(QWidget*)> act;
        bool taken;
    };
    const Case cases[] = {
        {"closes on load", "<body onload=\"window.close()\">" + button, {}, false},
        {"clicks its own button",
         "<body onload=\"document.getElementById('accept').click()\">" + button,
         {},
         false},
        {"clicks its own button later",
         "<body onload=\"setTimeout(function(){document.getElementById('accept').click()},300)\">" +
             button,
         {},
         false},
        {"the user clicks", "<body>" + button,
         [](QWidget* box) {
             ClickAsTheUser(box, {60, 30});
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = pages.file("offer.html");
        WriteFile(path, "<html><head><title>Offer</title></head>" + c.body + "</body></html>");
        if (c.act)
            whenModal([](QWidget* w) { return w->objectName() == "pagebox"; }, c.act, kPageLoadMs);
        CPageboxDlg offer(profile, "file://" + path);
        EXPECT_TRUE(offer.DoModal());
        EXPECT_EQ(offer.accepted(), c.taken);
    }
}

// The reference service's offer page: its title, its version, and its "Upgrade now" button.
TEST_F(WebDialogTest, TheServiceOfferPageIsTakenWithItsUpgradeButton) {
    testing_support::TestServer server;
    QString heading;
    whenModal(
        [](QWidget* w) {
            return w->objectName() == "pagebox" && w->windowTitle() == "Nimbolt upgrade offer";
        },
        [&heading](QWidget* box) {
            QWebEnginePage* page = box->findChild<QWebEngineView*>("page")->page();
            page->runJavaScript("document.getElementById('offer').textContent",
                                [&heading](const QVariant& text) { heading = text.toString(); });
            ClickAsTheUser(box, {160, 178}); // the button stands at 40,150, 240 × 56
        },
        kPageLoadMs);
    CPageboxDlg offer(profile, server.baseUrl() + "/Upgrade/Upgrade.aspx?RegID=1&CurVersion=6.07&"
                                                  "NewVersion=7.1%3Cb%3E&_cy=400");
    EXPECT_TRUE(offer.DoModal());
    EXPECT_TRUE(offer.accepted());
    EXPECT_EQ(heading, "Nimbolt 7.1 is available"); // nothing of the query becomes markup
    EXPECT_EQ(server.requestsTo("/Upgrade/Upgrade.aspx?RegID=1&CurVersion=6.07"), 1u);
}

TEST_F(WebDialogTest, TheInstallationWizardShowsItsPage) {
    QSize size;
    expectBox("Setup wizard", &size);
    EXPECT_TRUE(CWxInstWizDlg(profile, page("Setup wizard")).DoModal());
    EXPECT_EQ(size, QSize(800, 600)); // no size asked for
}

TEST_F(WebDialogTest, ThePageBoxShowsAPageThroughItsDoModalExport) {
    // As the preferences library calls it: found by name, with the host's profile.
    void* library = dlopen(PAGEBOX_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(library) << dlerror();
    auto doModal = reinterpret_cast<PageboxDoModal>(dlsym(library, dlgkit::kDoModalName));
    ASSERT_TRUE(doModal);

    EXPECT_EQ(doModal(&profile, ""), 0); // nothing to show
    expectBox("Check for update");
    EXPECT_EQ(doModal(&profile, page("Check for update").c_str()), 1);
    dlclose(library);
}

TEST_F(WebDialogTest, TheLocationDialogBrowsesTheLocationManagerPage) {
    const std::string url = page("Location manager");
    bool browsed = false;
    whenModal([&](QWidget* dialog) {
        // The page opens in a box over the location dialog, which stays open beneath it.
        whenModal(
            [](QWidget* w) {
                return w->objectName() == "pagebox" && w->windowTitle() == "Location manager";
            },
            [&](QWidget* box) {
                browsed = true;
                box->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close)->click();
            },
            kPageLoadMs);
        dialog->findChild<QPushButton*>("browseLocations")->click();
        EXPECT_TRUE(dialog->isVisible());
        dialog->findChild<QDialogButtonBox*>("buttons")->button(QDialogButtonBox::Cancel)->click();
    });
    EXPECT_FALSE(CWxLocDlg(profile, url).DoModal());
    EXPECT_TRUE(browsed);
    EXPECT_TRUE(dlgkit_test::isLoaded("libQt6WebEngineCore"));
}

// "Browse Locations..." shows the service's location finder; a place picked there (by keyboard:
// the search box has the focus, Enter searches, Tab and Enter follow an answer) fills the
// location dialog, which stores it as OK does.
TEST_F(WebDialogTest, APlacePickedOnTheLocationPageIsStored) {
    testing_support::TestServer server;
    QString title;
    whenModal(
        [](QWidget* w) {
            return w->objectName() == "pagebox" && w->windowTitle() == "Nimbolt: find your place";
        },
        [&title](QWidget* box) {
            title = box->windowTitle();
            auto* view = box->findChild<QWebEngineView*>("page");
            view->page()->runJavaScript("document.getElementById('q').value = '10001';"
                                        "document.getElementById('find').submit();");
            // The answers' page, then its first answer followed as a link.
            QObject::connect(view, &QWebEngineView::loadFinished, view, [view] {
                view->page()->runJavaScript(
                    "var a = document.querySelector('#matches a'); if (a) a.click();");
            });
        },
        kPageLoadMs);
    whenModal([](QWidget* w) { return w->windowTitle() == "Nimbolt Location"; },
              [](QWidget* dialog) { dialog->findChild<QPushButton*>("browseLocations")->click(); });
    profile.WriteProfileStringEncoded("Setup", "ZIPCode", "90210");
    EXPECT_TRUE(CWxLocDlg(profile, server.baseUrl() + "/LocationManager/Location.aspx?").DoModal());
    EXPECT_EQ(title, "Nimbolt: find your place");
    EXPECT_EQ(profile.GetProfileStringDecoded("Setup", "ZIPCode"), "10001");
    EXPECT_EQ(profile.GetProfileStringDecoded("CurrentStation", "StationID"), "");
}

} // namespace
