#pragma once

#include <QDialog>

class QUrl;

namespace pagebox {

// A modal box around one web page. The window title follows the page's title (`caption` until
// it has one); the page may close the box (window.close()): accepted when it does so on the
// user's own click or key, rejected when it closes itself. A page size asked for in the address
// ("_cx" and "_cy", as the upgrade offer does) sizes the view, else a general size is used.
//
// With `chooseLocation`, a link that carries a location action (the program's enter-ZIP or
// go-live page action) is not followed: its address is kept as chosen() and the box closes as
// accepted. A page box has no program behind it to run such actions.
class WebPageDialog : public QDialog {
public:
    WebPageDialog(const QUrl& url, const QString& caption, bool chooseLocation = false);

    const QString& chosen() const { return chosen_; }

private:
    bool closing_ = false; // a close request is being answered
    QString chosen_;
};

// The view size that `url` asks for through "_cx" and "_cy", or `fallback`.
QSize requestedPageSize(const QUrl& url, QSize fallback);

} // namespace pagebox
