#pragma once

#include "data/DesignData.h"
#include "platform/Menu.h"
#include "platform/NoteDialog.h"

#include <vector>

namespace ui {

constexpr uint32_t kCmdCustomLinkFirst = 6000;

// The context menu of the tray icon and the window: the fixed entries, the design's custom
// links (ids 6000 + n; a name beginning with "-" is a separator) and the recent locations.
// `windowVisible` false makes "Open Nimbolt" the default entry.
std::vector<platform::MenuItem> BuildContextMenu(const data::CDesignData& design,
                                                 const platform::MenuItem& recentLocations,
                                                 bool windowVisible);

// The note shown when the window goes to the tray: the version with the overflow box for the
// 6.1 generation and later, the one with the tray picture before (pictures from the program
// folder's resources).
platform::NoteDialogContent ClosePromptContent(bool seventhGeneration,
                                               const std::string& programDir);

} // namespace ui
