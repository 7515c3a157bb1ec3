#pragma once

#include "platform/NoteDialog.h"

#include <QPointer>

#include <functional>

class QDialog;

namespace platform::qt {

// A modeless QDialog with the note's texts, picture, check box and OK button.
class QtNoteDialog : public NoteDialog {
public:
    QtNoteDialog(const NoteDialogContent& content, std::function<void(bool)> onOk);
    ~QtNoteDialog() override;
    void show() override;
    bool alive() const override;

private:
    QPointer<QDialog> dialog_;
    std::function<void(bool)> onOk_;
};

} // namespace platform::qt
