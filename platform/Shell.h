#pragma once

#include <string>

namespace platform {

// Opens an address in the user's web browser through the desktop's opener (xdg-open, found on
// the PATH and started without a shell). Returns at once; false when the opener could not be
// started.
bool OpenInBrowser(const std::string& url);

} // namespace platform
