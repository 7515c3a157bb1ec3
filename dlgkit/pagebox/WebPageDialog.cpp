#include "dlgkit/pagebox/WebPageDialog.h"

#include <QDialogButtonBox>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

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

WebPageDialog::WebPageDialog(const QUrl& url, const QString& caption) {
    setObjectName("pagebox");
    setWindowTitle(caption);
    auto* view = new QWebEngineView(this);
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
}

} // namespace pagebox
