#pragma once

// Finds and loads libDlgkit.so at run time. Links no toolkit: the program's core calls the kit's
// dialogs through the entry table of DialogKitApi.h.

#include "dlgkit/DialogKitApi.h"

#include <string>
#include <vector>

namespace dlgkit {

// Where the kit is looked for, in order: $NIMBOLT_DLGKIT_LIBRARY when set, the program's
// folder, its ../lib and ../lib/nimbolt, then the bare name for the dynamic loader's own search
// (LD_LIBRARY_PATH, run path, system folders).
std::vector<std::string> dialogKitCandidates();

// Loads the kit on first use and keeps it loaded for the rest of the process; later calls return
// the same table. nullptr when it cannot be loaded, with the reason in `error`.
const NimboltDialogKit* loadDialogKit(std::string& error);

// The same search over the given candidates (a name without '/' goes to the dynamic loader's
// search), without remembering the result. A library that loads stays loaded.
const NimboltDialogKit* loadDialogKitFrom(const std::vector<std::string>& candidates,
                                          std::string& error);

} // namespace dlgkit
