#pragma once

#include <string>

namespace dlgkit {

// Shows `url` in the web-page box of libPagebox.so (loaded when first needed, so the web engine
// is only started when a page is really shown), titled `caption` until the page names itself.
// Without that library the page opens in the desktop's default browser. True when the page was
// shown one way or the other.
bool showPage(const std::string& url, const std::string& caption);

} // namespace dlgkit
