#pragma once

#include <functional>
#include <string>

namespace ui {

// What a link address asks of the program. Links that carry "_TARGET" and an action word are
// run by the program instead of being followed.
enum class PageActionKind {
    None,           // no action: the page navigates
    Guts,           // show `value` (the address without its markers) in the centre pane
    EnterZip,       // store the ZIP code `value` (five digits) and clear the station
    Live,           // select the live tab
    ChangeSkin,     // select the live tab; with a `value` (letters and digits), that skin
    TabDown,        // mark the tab `value` selected without running its action
    SetTab,         // select the tab `value`
    WebPopup,       // show `value` (the whole address) in the popup web window
    Preferences,    // the preferences dialog at `page`
    InstallWizard,  // the install wizard
    ChangeLocation, // the location manager
    Menu,           // the main window's pop-up menu
    GoLive,         // with a `value`: ZIP `value` and station `station`; then the location manager
    OpenOutside,    // open `value` in the user's browser
    Ignore,         // a recognised action that does nothing
};

struct PageAction {
    PageActionKind kind = PageActionKind::None;
    bool cancel = false; // the navigation must not proceed
    std::string value;   // see the kinds; empty when the action's argument was missing
    std::string station;
    int page = 0;
};

// Reads the action an address carries. Markers and action words match without regard to case;
// arguments are taken from the upper-case form except the addresses passed on.
PageAction ParsePageAction(const std::string& address);

// The popup web window's size and title from its address ("_cx=", "_cy=", "_title=", each
// ended by "&"); 400 x 400 and no title when absent.
struct PopupArgs {
    int width = 400;
    int height = 400;
    std::string title;
};
PopupArgs ParsePopupArgs(const std::string& address);

// Only web and mail addresses ("http://", "https://", "mailto:", longer than 9 characters) may
// leave the program.
bool MayOpenOutside(const std::string& address);

// Whether a page's outside link or new window may open in the user's browser: a web or mail
// address, and only when the user clicked for it.
enum class OutsideOpen { Open, RefusedAddress, RefusedNoClick };
OutsideOpen DecideOutsideOpen(const std::string& address, bool userClick);

// Opens `address` through `open` when DecideOutsideOpen allows it; otherwise logs the refusal
// (`from` names the window). True when opened.
bool OpenOutsideIfAllowed(const std::string& address, bool userClick, const char* from,
                          const std::function<void(const std::string&)>& open);

} // namespace ui
