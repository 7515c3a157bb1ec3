#pragma once

#include <string>

namespace dlgkit {

// Looks up `symbol` in the library `library`, loading it if needed. A bare file name is looked
// for beside the dialog kit first, then by the dynamic loader; a path is taken as it is. The
// library stays loaded (it brings toolkit code that must not be unloaded under live objects).
// nullptr when the library or the symbol is missing, with the reason in `error`.
void* findByName(const std::string& library, const char* symbol, std::string& error);

} // namespace dlgkit
