#pragma once

#include <string>

namespace platform {
class BrowserPane;
}

namespace ui {

// The three web panes of the main window.
enum class PaneId { Centre, Bottom, WeatherWindow };

// The main window's tabs, pages and panes, as the parts that show pages see them (page actions,
// the connection's failure pages). The window implements it once for all of them.
class PageHost {
public:
    // Tabs.
    virtual void selectTab(const std::string& name) = 0;
    virtual const std::string& currentTab() const = 0;
    virtual void setActiveTab(const std::string& name) = 0;

    // Pages and panes.
    virtual void showPage(const std::string& url) = 0;
    virtual void showLiveView() = 0;
    virtual platform::BrowserPane* pane(PaneId which) = 0;
    virtual void queuePage(PaneId which, const std::string& url) = 0;
    virtual std::string bottomPage() const = 0;
    // Pages load past the cache (the start's choice), and the full display is up.
    virtual bool pagesBypassCache() const = 0;
    virtual bool fullDisplayActive() const = 0;

protected:
    ~PageHost() = default;
};

} // namespace ui
