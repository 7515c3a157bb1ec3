#pragma once

#include "platform/BrowserPane.h"
#include "platform/Canvas.h"
#include "platform/ChoiceDialog.h"
#include "platform/Image.h"
#include "platform/Menu.h"
#include "platform/MessageBox.h"
#include "platform/NoteDialog.h"
#include "platform/PageWindow.h"
#include "platform/Screen.h"
#include "platform/Sound.h"
#include "platform/Surface.h"
#include "platform/Tray.h"
#include "platform/WebPopup.h"

#include <functional>
#include <memory>
#include <string>

namespace platform {

// Everything the program needs from the desktop, handed out by one object. The program gets it
// from its start-up code (the Qt backend, or the fakes in tests) and never asks which it is.
class Desktop {
public:
    virtual ~Desktop() = default;

    // The main window, hidden until shown.
    virtual std::unique_ptr<Surface> createSurface(Size size) = 0;
    // A canvas of the desktop's own kind (with real text), filled with black, with `scale`
    // device pixels per unit (the window's back buffer takes the screen's pixelScale()).
    virtual std::unique_ptr<Canvas> createCanvas(Size size, int scale = 1) = 0;
    virtual ImageDecoder& images() = 0;
    virtual std::unique_ptr<Tray> createTray() = 0;
    // The notification sounds, the program's own read from `resourceDir`. Never null: a desktop
    // that cannot play hands out one that plays nothing.
    virtual std::unique_ptr<Sound> createSound(const std::string& resourceDir) = 0;
    // A pane inside `parent`, hidden, at `rect`.
    virtual std::unique_ptr<BrowserPane> createBrowserPane(Surface& parent, const Rect& rect) = 0;
    // While held, shown panes wait to start their web engine (they keep what they are told);
    // released, they start as they would have. Starting the engine takes the processor for a
    // while, which a start spends on its first live data first.
    virtual void holdWebPanes(bool /*held*/) {}
    virtual Menu& menu() = 0;
    virtual MessageBox& messageBox() = 0;
    virtual Screen& screen() = 0;

    // Called when the user's session is ending (log-out, shut-down).
    virtual void setSessionEndHandler(std::function<void()> handler) = 0;

    // Cancels every modal dialog and pop-up menu that is open (the program is ending). Their own
    // loops return as if the user had pressed Cancel or clicked beside the menu.
    virtual void closeModalDialogs() {}

    // A modeless note; `onOk` gets the check box when the user presses OK. Null when the desktop
    // cannot show one.
    virtual std::unique_ptr<NoteDialog> createNoteDialog(const NoteDialogContent& /*content*/,
                                                         std::function<void(bool)> /*onOk*/) {
        return nullptr;
    }
    // A page window of `size` (inside), hidden, its title empty. Null when the desktop has none.
    virtual std::unique_ptr<PageWindow> createPageWindow(Size /*size*/) { return nullptr; }
    // The name of the desktop entry the program's windows announce as theirs (without
    // ".desktop"), so that launchers show that entry's actions for them.
    virtual void setDesktopFileName(const std::string& /*name*/) {}

    // The popup web window, hidden until exec(). Null when the desktop cannot show web pages.
    virtual std::unique_ptr<WebPopup> createWebPopup(const WebPopupShape& /*shape*/) {
        return nullptr;
    }
    // Runs a modal choice; kChoiceClosed when the desktop cannot show one.
    virtual int runChoiceDialog(const ChoiceDialogContent& /*content*/) { return kChoiceClosed; }
};

} // namespace platform
