#pragma once

#include "platform/qt/WebPaneApi.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

namespace platform::qt {

class SurfaceWidget;

// A browser pane that costs nothing until it is needed. It remembers what it is told (its
// rectangle, whether it is shown, the page it was sent to) and becomes a real pane from the web
// pane library when it is shown on a window whose face is on the screen (the first paint after
// showing is done); from then on it forwards
// everything. Navigation requests are still put to the listener before they are remembered.
class PaneStandIn : public BrowserPane {
public:
    PaneStandIn(SurfaceWidget* parent, const Rect& rect);
    ~PaneStandIn() override;

    void setGeometry(const Rect& rect) override;
    Rect geometry() const override;
    void show() override;
    void hide() override;
    bool isVisible() const override;
    void navigate(const std::string& url, int flags) override;
    void stop() override;
    bool busy() const override;
    ReadyState readyState() const override;
    std::string location() const override;
    void focus() override;
    void print() override;
    void setListener(BrowserPaneListener* listener) override;

    bool isReal() const { return real_ != nullptr; }

    // While held, no stand-in becomes a real pane; released, those that would have become real
    // meanwhile do.
    static void holdAll(bool held);

private:
    void scheduleRealPane();
    void becomeReal();

    QPointer<SurfaceWidget> parent_;
    QObject context_; // owns the connections and the deferred hand-over
    Rect rect_;
    bool visible_ = false;
    struct Page {
        std::string url;
        int flags;
    };
    std::optional<Page> page_;
    BrowserPaneListener* listener_ = nullptr;
    std::unique_ptr<LoadedPane> real_;
    bool scheduled_ = false;
    bool failed_ = false; // told the listener that no real pane could be made
};

} // namespace platform::qt
