#include "dlgkit/pagebox/WebPageDialog.h"

#include "dlgkit/LocationInput.h"

#include <QDialogButtonBox>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <functional>

namespace pagebox {

QSize requestedPageSize(const QUrl& url, QSize fallback) {
    const QUrlQuery query(url);
    bool wideOk = false;
    bool highOk = false;
    const int wide = query.queryItemValue("_cx").toInt(&wideOk);
    const int high = query.queryItemValue("_cy").toInt(&highOk);
    // Sizes outside any sensible screen are a broken address, not a wish.
    if (!wideOk || !highOk || wide < 100 || high < 100 || wide > 4000 || high > 4000)
        return fallback;
    return {wide, high};
}

namespace {

// The page of the box: hands links that pick a location to the box instead of following them,
// when they lead to the site the box was opened for (a page elsewhere does not choose places).
class ChoosingPage : public QWebEnginePage {
public:
    ChoosingPage(QObject* parent, const QUrl& site, std::function<void(const QString&)> picked)
        : QWebEnginePage(parent), site_(site), picked_(std::move(picked)) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool mainFrame) override {
        const QString address = url.toString(QUrl::FullyEncoded);
        if (dlgkit::carriesLocationAction(address.toStdString())) {
            const bool sameSite = url.scheme() == site_.scheme() && url.host() == site_.host() &&
                                  url.port() == site_.port();
            if (mainFrame && sameSite)
                picked_(address);
            return false;
        }
        return QWebEnginePage::acceptNavigationRequest(url, type, mainFrame);
    }

private:
    QUrl site_;
    std::function<void(const QString&)> picked_;
};

} // namespace

WebPageDialog::WebPageDialog(const QUrl& url, const QString& caption, bool chooseLocation) {
    setObjectName("pagebox");
    setWindowTitle(caption);
    auto* view = new QWebEngineView(this);
    if (chooseLocation)
        view->setPage(new ChoosingPage(view, url, [this](const QString& address) {
            chosen_ = address;
            // Not from inside the engine's callback.
            QMetaObject::invokeMethod(this, &QDialog::accept, Qt::QueuedConnection);
        }));
    view->setObjectName("page");
    view->setContextMenuPolicy(Qt::NoContextMenu);
    view->setMinimumSize(requestedPageSize(url, QSize(800, 600)));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->addWidget(view, 1);
    layout->addWidget(buttons);

    connect(view, &QWebEngineView::titleChanged, this, [this, caption](const QString& title) {
        setWindowTitle(title.isEmpty() ? caption : title);
    });
    // A page that closes the box in answer to the user's own click or key (the offer's
    // "Upgrade now") has been answered yes; one that closes itself (on load, on a timer, on a
    // click it made itself) has only been closed. The engine knows whether the page acts on
    // real input now (transient user activation); it is asked from the program's own script
    // world, which the page cannot reach.
    connect(view->page(), &QWebEnginePage::windowCloseRequested, this, [this, view] {
        if (closing_)
            return;
        closing_ = true;
        view->page()->runJavaScript(
            "!!(navigator.userActivation && navigator.userActivation.isActive)",
            QWebEngineScript::ApplicationWorld, [this](const QVariant& byUser) {
                if (byUser.toBool())
                    accept();
                else
                    reject();
            });
    });
    view->load(url);
    // Keys go to the page (its own focused field, if it has one), not to the Close button.
    view->setFocus();
}

} // namespace pagebox
