#pragma once

#include <QDialog>

class QUrl;

namespace pagebox {

// A modal box around one web page. The window title follows the page's title (`caption` until
// it has one); the page may close the box (window.close()): accepted when it does so on the
// user's own click or key, rejected when it closes itself. A page size asked for in the address
// ("_cx" and "_cy", as the upgrade offer does) sizes the view, else a general size is used.
class WebPageDialog : public QDialog {
public:
    WebPageDialog(const QUrl& url, const QString& caption);

private:
    bool closing_ = false; // a close request is being answered
};

// The view size that `url` asks for through "_cx" and "_cy", or `fallback`.
QSize requestedPageSize(const QUrl& url, QSize fallback);

} // namespace pagebox
