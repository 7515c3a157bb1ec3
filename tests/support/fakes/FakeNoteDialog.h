#pragma once

#include "platform/NoteDialog.h"

#include <functional>
#include <memory>

namespace fakes {

// What a fake note window went through; shared with the desktop, so a test can press OK or
// close the window after the program let go of it.
struct NoteDialogRecord {
    platform::NoteDialogContent content;
    std::function<void(bool)> onOk;
    int shows = 0;
    bool open = false;    // shown and not closed by the user
    bool deleted = false; // the program deleted the object

    // The user ticks the box (or not) and presses OK.
    void pressOk(bool dontShow) {
        if (onOk)
            onOk(dontShow);
        open = false;
    }
};

class FakeNoteDialog : public platform::NoteDialog {
public:
    explicit FakeNoteDialog(std::shared_ptr<NoteDialogRecord> record)
        : record_(std::move(record)) {}
    ~FakeNoteDialog() override {
        record_->deleted = true;
        record_->open = false;
    }
    void show() override {
        ++record_->shows;
        record_->open = true;
    }
    bool alive() const override { return record_->open; }

private:
    std::shared_ptr<NoteDialogRecord> record_;
};

} // namespace fakes
