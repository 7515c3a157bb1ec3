#include "DesktopFixture.h"
#include "ui/ContextMenu.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>

namespace {

class NoteDialogTest : public gui_test::DesktopFixture {
protected:
    // The one note window on the screen, if any.
    QDialog* shownNote() {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(widget);
                dialog && dialog->isVisible() && dialog->windowTitle() == "Nimbolt Message")
                return dialog;
        return nullptr;
    }
};

// The note is modeless: it shows its texts, and OK reports the box and closes the window while
// the object stays until its owner lets it go.
TEST_F(NoteDialogTest, OkReportsTheBoxAndClosesTheWindow) {
    std::vector<bool> answers;
    auto note = desktop->createNoteDialog(
        {"Nimbolt Message", {"first text", "second text"}, "/nonexistent.png", "Don't show"},
        [&](bool dontShow) { answers.push_back(dontShow); });
    ASSERT_TRUE(note);
    EXPECT_FALSE(note->alive());
    note->show();
    QDialog* dialog = shownNote();
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    QStringList texts;
    for (QLabel* label : dialog->findChildren<QLabel*>())
        texts << label->text();
    EXPECT_EQ(texts, (QStringList{"first text", "second text"})); // a missing picture is left out
    EXPECT_TRUE(note->alive());

    dialog->findChild<QCheckBox*>()->setChecked(true);
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_FALSE(note->alive());
    EXPECT_EQ(shownNote(), nullptr);
    note.reset();
}

// The close prompt says where its picture is, and the note shows it there: below the texts.
TEST_F(NoteDialogTest, TheClosePromptsPictureIsWhereItsTextSaysItIs) {
    for (const bool seventhGeneration : {true, false}) {
        SCOPED_TRACE(seventhGeneration);
        auto note = desktop->createNoteDialog(
            ui::ClosePromptContent(seventhGeneration, NIMBOLT_PROGRAM_DIR), [](bool) {});
        ASSERT_TRUE(note);
        note->show();
        QDialog* dialog = shownNote();
        ASSERT_TRUE(dialog);
        QLabel* pointer = nullptr;
        QLabel* picture = nullptr;
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            if (!label->pixmap().isNull())
                picture = label;
            else if (label->text().contains("as shown"))
                pointer = label;
        }
        ASSERT_TRUE(pointer);
        ASSERT_TRUE(picture) << "the prompt's picture is missing";
        EXPECT_TRUE(pointer->text().contains("as shown below")) << pointer->text().toStdString();
        EXPECT_GT(picture->geometry().top(), pointer->geometry().bottom());
        note.reset();
    }
}

} // namespace
