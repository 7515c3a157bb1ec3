#pragma once

#include "platform/Desktop.h"
#include "tests/support/fakes/FakeBrowserPane.h"
#include "tests/support/fakes/FakeCanvas.h"
#include "tests/support/fakes/FakeImageDecoder.h"
#include "tests/support/fakes/FakeMenu.h"
#include "tests/support/fakes/FakeMessageBox.h"
#include "tests/support/fakes/FakeNoteDialog.h"
#include "tests/support/fakes/FakePageWindow.h"
#include "tests/support/fakes/FakeScreen.h"
#include "tests/support/fakes/FakeSurface.h"
#include "tests/support/fakes/FakeTray.h"
#include "tests/support/fakes/FakeWebPopup.h"
#include "tests/support/fakes/SilentSound.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fakes {

// The desktop for core tests: memory canvases and recording fakes. It keeps track of the live
// objects it handed out (they unregister when destroyed), so a test can reach the window, the
// tray and the panes the program created. It must outlive them.
class FakeDesktop : public platform::Desktop {
public:
    FakeDesktop() = default;
    ~FakeDesktop() override;
    FakeDesktop(const FakeDesktop&) = delete;
    FakeDesktop& operator=(const FakeDesktop&) = delete;

    std::unique_ptr<platform::Surface> createSurface(platform::Size size) override;
    std::unique_ptr<platform::Canvas> createCanvas(platform::Size size, int scale = 1) override;
    platform::ImageDecoder& images() override { return imageDecoder; }
    std::unique_ptr<platform::Tray> createTray() override;
    std::unique_ptr<platform::Sound> createSound(const std::string&) override {
        return std::make_unique<SilentSound>();
    }
    std::unique_ptr<platform::BrowserPane> createBrowserPane(platform::Surface& parent,
                                                             const platform::Rect& rect) override;
    platform::Menu& menu() override { return popupMenu; }
    platform::MessageBox& messageBox() override { return messages; }
    platform::Screen& screen() override { return fakeScreen; }
    void setSessionEndHandler(std::function<void()> handler) override {
        sessionEnd = std::move(handler);
    }
    void holdWebPanes(bool held) override {
        const bool release = webPanesHeld && !held;
        webPanesHeld = held;
        webPaneHolds += held ? 1 : 0;
        if (release && onWebPanesReleased)
            onWebPanesReleased();
    }
    bool webPanesHeld = false;
    int webPaneHolds = 0; // how often the panes were held
    std::function<void()> onWebPanesReleased;

    // Live objects, in creation order.
    const std::vector<FakeSurface*>& surfaces() const { return surfaces_; }
    const std::vector<FakeTray*>& trays() const { return trays_; }
    const std::vector<FakeBrowserPane*>& panes() const { return panes_; }
    const std::vector<FakeCanvas*>& canvases() const { return canvases_; }
    // Whether a canvas of this size (the window's back buffer has the window's) holds its pixels.
    bool holdsPixels(platform::Size size) const;
    // Whether any live canvas had `text` drawn on it.
    bool drewText(const std::string& text) const;
    // How many texts drawn on live canvases end with `suffix`.
    size_t textsDrawnEndingWith(const std::string& suffix) const;
    // The one window or tray of a program (fails the test's assumption loudly when absent).
    FakeSurface& surface() const;
    FakeTray& tray() const;
    void closeModalDialogs() override { ++modalDialogsClosed; }
    int modalDialogsClosed = 0;

    std::unique_ptr<platform::NoteDialog>
    createNoteDialog(const platform::NoteDialogContent& content,
                     std::function<void(bool)> onOk) override {
        if (failNoteDialogs)
            return nullptr;
        noteDialogs.push_back(std::make_shared<NoteDialogRecord>());
        noteDialogs.back()->content = content;
        noteDialogs.back()->onOk = std::move(onOk);
        return std::make_unique<FakeNoteDialog>(noteDialogs.back());
    }
    void setDesktopFileName(const std::string& name) override { desktopFileName = name; }

    // Each popup web window is made with `popupWhileOpen` as what the user does in it, and
    // recorded (it lives on here after the program is done with it).
    std::unique_ptr<platform::WebPopup>
    createWebPopup(const platform::WebPopupShape& shape) override;
    std::function<void(FakeWebPopup&)> popupWhileOpen;
    std::vector<std::shared_ptr<FakeWebPopup>> popups;
    bool failWebPopups = false;

    // Choice dialogs shown, and the answer each gets (a button index or kChoiceClosed).
    int runChoiceDialog(const platform::ChoiceDialogContent& content) override {
        choiceDialogs.push_back(content);
        return choiceAnswer;
    }
    std::vector<platform::ChoiceDialogContent> choiceDialogs;
    int choiceAnswer = platform::kChoiceClosed;
    std::unique_ptr<platform::PageWindow> createPageWindow(platform::Size size) override;
    // Live page windows, in creation order.
    const std::vector<FakePageWindow*>& pageWindows() const { return pageWindows_; }
    // Every note window made, in creation order.
    std::vector<std::shared_ptr<NoteDialogRecord>> noteDialogs;
    bool failNoteDialogs = false;
    std::string desktopFileName;

    // The user logs out.
    void endSession() {
        if (sessionEnd)
            sessionEnd();
    }

    // Whether trays made from now on report a desktop tray.
    bool trayAvailable = true;
    // Creating a pane fails (returns nullptr) while this is set.
    bool failPaneCreation = false;
    int panesCreated = 0; // ever, the ones already destroyed too
    FakeImageDecoder imageDecoder;
    FakeMenu popupMenu;
    FakeMessageBox messages;
    FakeScreen fakeScreen;
    std::function<void()> sessionEnd;

private:
    friend class FakeSurface;
    friend class FakeTray;
    friend class FakeBrowserPane;
    friend class FakePageWindow;
    friend class FakeCanvas;
    void forget(const void* object);

    std::vector<FakeSurface*> surfaces_;
    std::vector<FakeTray*> trays_;
    std::vector<FakeBrowserPane*> panes_;
    std::vector<FakeCanvas*> canvases_;
    std::vector<FakePageWindow*> pageWindows_;
};

} // namespace fakes
