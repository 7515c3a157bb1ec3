#pragma once

#include <string>
#include <vector>

namespace platform {

// What a small modeless note shows: texts from top to bottom, an optional picture (a file of
// the program's resources), a check box and an OK button.
struct NoteDialogContent {
    std::string caption;
    std::vector<std::string> texts;
    std::string picture;
    std::string checkBoxText;
};

// A modeless note window. OK reports the check box and closes the window; the object stays
// until its owner deletes it (which also closes the window).
class NoteDialog {
public:
    virtual ~NoteDialog() = default;
    virtual void show() = 0;
    // False once the user closed it (OK or the window's close button).
    virtual bool alive() const = 0;
};

} // namespace platform
