#pragma once

class QApplication;

namespace dlgkit {

// The process's QApplication, or nullptr (with a line on stderr naming `dialog`) when there is
// none: the kit's dialogs run inside the host's desktop application and never create one.
QApplication* desktopApplication(const char* dialog);

} // namespace dlgkit
