#pragma once

#include <string>

namespace dlgkit {

// Shows `url` in the web-page box of libPagebox.so (loaded when first needed, so the web engine
// is only started when a page is really shown), titled `caption` until the page names itself.
// Without that library the page opens in the desktop's default browser. 0 when the page could
// not be shown, 2 when the page closed the box on the user's own click (its offer taken), else 1.
int showPage(const std::string& url, const std::string& caption);

} // namespace dlgkit
