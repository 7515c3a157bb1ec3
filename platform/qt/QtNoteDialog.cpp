#include "platform/qt/QtNoteDialog.h"

#include "platform/qt/QtConvert.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace platform::qt {

QtNoteDialog::QtNoteDialog(const NoteDialogContent& content, std::function<void(bool)> onOk)
    : dialog_(new QDialog), onOk_(std::move(onOk)) {
    dialog_->setWindowTitle(toQString(content.caption));
    dialog_->setModal(false);
    auto* layout = new QVBoxLayout(dialog_);
    for (const std::string& text : content.texts) {
        auto* label = new QLabel(toQString(text));
        label->setWordWrap(true);
        label->setMaximumWidth(520);
        layout->addWidget(label);
    }
    if (!content.picture.empty()) {
        QPixmap picture(toQString(content.picture));
        if (!picture.isNull()) {
            auto* label = new QLabel;
            label->setPixmap(picture);
            layout->addWidget(label);
        }
    }
    auto* check = new QCheckBox(toQString(content.checkBoxText));
    layout->addWidget(check);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog_, [this, check] {
        if (onOk_)
            onOk_(check->isChecked());
        dialog_->hide();
    });
}

QtNoteDialog::~QtNoteDialog() {
    delete dialog_.data();
}

void QtNoteDialog::show() {
    dialog_->show();
    dialog_->raise();
}

bool QtNoteDialog::alive() const {
    return dialog_ && dialog_->isVisible();
}

} // namespace platform::qt
