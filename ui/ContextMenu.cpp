#include "ui/ContextMenu.h"

#include "assets/ResourceNames.h"
#include "ui/AltoviewDlg.h"

#include <algorithm>

namespace ui {

std::vector<platform::MenuItem> BuildContextMenu(const data::CDesignData& design,
                                                 const platform::MenuItem& recentLocations,
                                                 bool windowVisible) {
    using platform::MenuItem;
    // The menu as loaded, then the inserts at their positions.
    std::vector<MenuItem> menu{MenuItem::separator(),
                               {kCmdShowFullDisplay, "Open Nimbolt - View &Full display"},
                               {kCmdMinimise, "&Minimize Nimbolt"},
                               {kCmdClose, "&Close Nimbolt "},
                               MenuItem::separator(),
                               MenuItem::separator(),
                               MenuItem::separator(),
                               {kCmdChangeLocation, "Change Location"},
                               {kCmdHelp, "&Help / FAQs"},
                               MenuItem::separator(),
                               {kCmdExitProgram, "Exi&t Nimbolt"}};
    menu.insert(menu.begin() + 6, recentLocations);
    const int links = std::clamp(design.record().customLinkNum, 0, data::kMaxCustomLinks);
    for (int i = links - 1; i >= 0; --i) {
        const std::string& name = design.record().customLinks[static_cast<size_t>(i)].name;
        menu.insert(menu.begin() + 5,
                    name.starts_with("-")
                        ? MenuItem::separator()
                        : MenuItem(static_cast<int>(kCmdCustomLinkFirst) + i, name));
    }
    menu.insert(menu.begin(), MenuItem(kCmdAbout, "&About Nimbolt..."));
    if (!windowVisible)
        for (MenuItem& item : menu)
            item.isDefault = item.id == static_cast<int>(kCmdShowFullDisplay);
    return menu;
}

platform::NoteDialogContent ClosePromptContent(bool seventhGeneration,
                                               const std::string& programDir) {
    using nimbolt::assets::ResourceFile;
    using nimbolt::assets::ResourceKind;
    platform::NoteDialogContent note;
    note.caption = "Nimbolt Message";
    note.checkBoxText = "Don't show this message again";
    if (seventhGeneration) {
        note.texts = {"Nimbolt will remain connected and display the temperature for your "
                      "location in the Notification Area section of your Taskbar, allowing you "
                      "to receive critical severe weather alerts. You can change alert settings "
                      "anytime by accessing the Preferences dialog box from within the Nimbolt "
                      "application.",
                      "To get temperature for your location next to the date and time:",
                      "Simply access the Notification Area overflow box by clicking on the up "
                      "arrowhead in the taskbar. Then, drag the Nimbolt temperature reading from "
                      "the overflow box next to the date and time, as shown below."};
        note.picture = programDir + "/" + ResourceFile(ResourceKind::Bitmap, 5158);
    } else {
        note.texts = {"Nimbolt will remain connected and display the temperature for your "
                      "location in the Notification Area section of your Taskbar, allowing you "
                      "to receive critical severe weather alerts. You can change alert settings "
                      "anytime by accessing the Preferences dialog box from within the Nimbolt "
                      "application..",
                      "To view Nimbolt full display, simply click on the temperature in the "
                      "Notification Area as shown below:"};
        note.picture = programDir + "/" + ResourceFile(ResourceKind::Bitmap, 295);
    }
    return note;
}

} // namespace ui
