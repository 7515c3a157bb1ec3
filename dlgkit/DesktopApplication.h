#pragma once

class QApplication;
class QWidget;

namespace dlgkit {

// The process's QApplication, or nullptr (with a line on stderr naming `dialog`) when there is
// none: the kit's dialogs run inside the host's desktop application and never create one.
QApplication* desktopApplication(const char* dialog);

// Gives a dialog window the kit's text font: a sans family asked for by name (the one the
// install brings, then a second one), at the desktop's size. A desktop without a font
// configuration would otherwise hand the generic family whatever comes first, often a
// monospaced or a symbol font. Each window asks for itself: windows do not inherit fonts.
void useDialogFont(QWidget* window);

} // namespace dlgkit
