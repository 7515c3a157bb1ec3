#pragma once

// Entry points of the libraries that are loaded by name rather than linked: the preferences
// library and the web-page box. Both take the host's profile, through which they read and write
// the same settings store as the program.

namespace settings {
class Profile;
}

extern "C" {

// `DoModal` of libOptsheet.so: runs the preferences sheet at `page` (out of range: the first
// page); returns the sheet's result (1 OK, 2 Cancel).
using OptsheetDoModal = int (*)(settings::Profile* app, int page);

// `DoModal` of libPagebox.so: shows `url` in a modal web-page box; the result is 0 when the box
// could not be shown, 2 when the page closed it itself (window.close(): its offer was taken),
// 1 when the user dismissed it.
using PageboxDoModal = int (*)(settings::Profile* app, const char* url);

// `ShowPage` of libPagebox.so: the same box with a caption of the caller's choosing.
using PageboxShowPage = int (*)(const char* url, const char* caption);

// `ChooseLocation` of libPagebox.so: the box for a page that offers places. A link the page
// follows that carries a location action (the enter-ZIP or go-live page action) is not
// followed: its address is copied into `chosen` (at most `size` bytes with the terminator) and
// the box closes with 2. Otherwise as `ShowPage`.
using PageboxChooseLocation = int (*)(const char* url, const char* caption, char* chosen, int size);

} // extern "C"

namespace dlgkit {

constexpr const char* kOptsheetLibraryName = "libOptsheet.so";
constexpr const char* kPageboxLibraryName = "libPagebox.so";
constexpr const char* kDoModalName = "DoModal";
constexpr const char* kShowPageName = "ShowPage";
constexpr const char* kChooseLocationName = "ChooseLocation";

} // namespace dlgkit
