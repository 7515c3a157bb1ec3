#include "platform/qt/QtChoiceDialog.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace platform::qt {

int runChoiceDialog(const ChoiceDialogContent& content) {
    QDialog dialog;
    dialog.setWindowTitle(QString::fromStdString(content.caption));
    auto* column = new QVBoxLayout(&dialog);
    for (const std::string& text : content.texts) {
        auto* label = new QLabel(QString::fromStdString(text), &dialog);
        label->setWordWrap(true);
        column->addWidget(label);
    }
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (size_t i = 0; i < content.buttons.size(); ++i) {
        auto* button = new QPushButton(QString::fromStdString(content.buttons[i]), &dialog);
        button->setObjectName(QString("choice%1").arg(i));
        // Results 1..n are the buttons; 0 (rejected) is the window being closed.
        QObject::connect(button, &QPushButton::clicked, &dialog,
                         [&dialog, i] { dialog.done(static_cast<int>(i) + 1); });
        row->addWidget(button);
    }
    column->addLayout(row);
    dialog.setMinimumWidth(420);
    const int result = dialog.exec();
    return result >= 1 ? result - 1 : kChoiceClosed;
}

} // namespace platform::qt
