#pragma once

#include <string>

namespace ui {

// What a link address asks of the program. Links that carry "_TARGET" and an action word are
// run by the program instead of being followed.
enum class PageActionKind {
    None,           // no action: the page navigates
    Guts,           // show `value` (the address without its markers) in the centre pane
    EnterZip,       // store the ZIP code `value` and clear the station
    Live,           // select the live tab
    ChangeSkin,     // select the live tab; with a `value`, switch to that skin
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

// Only addresses longer than 9 characters that begin with "http:" may leave the program.
bool MayOpenOutside(const std::string& address);

} // namespace ui
