#pragma once

#include <QDialog>

class QUrl;

namespace pagebox {

// A modal box around one web page. The window title follows the page's title (`caption` until
// it has one); the page may close the box (window.close()). A page size asked for in the address
// ("_cx" and "_cy", as the upgrade offer does) sizes the view, else a general size is used.
class WebPageDialog : public QDialog {
public:
    WebPageDialog(const QUrl& url, const QString& caption);
};

// The view size that `url` asks for through "_cx" and "_cy", or `fallback`.
QSize requestedPageSize(const QUrl& url, QSize fallback);

} // namespace pagebox
