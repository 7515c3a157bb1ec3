// The About tab of the sheet and the separate About dialog.
#include "dlgkit/DesktopApplication.h"
#include "optsheet/About.h"
#include "optsheet/PreferencesSheet.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace optsheet {

namespace {

QLabel* Section(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    MakeMedium(label);
    return label;
}

// Each value can be selected with the mouse and carries the object name it is given, so it can be
// found by name.
QLabel* Value(const std::string& text, const char* name, QWidget* parent) {
    auto* label = new QLabel(QString::fromStdString(text), parent);
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// The version, user and client number block both views show.
void AddIdentity(QGridLayout* grid, const AboutValues& v, QWidget* parent) {
    // Rows 0 to 3 each take a heading in column 0 and its value in column 1.
    grid->addWidget(Section("Nimbolt Version:", parent), 0, 0);
    grid->addWidget(Value(v.version, "version", parent), 0, 1);
    grid->addWidget(Section("Newest Version:", parent), 1, 0);
    grid->addWidget(Value(v.newestVersion, "newestVersion", parent), 1, 1);
    grid->addWidget(Section("User Name:", parent), 2, 0);
    grid->addWidget(Value(v.userName, "userName", parent), 2, 1);
    grid->addWidget(Section("Client Number:", parent), 3, 0);
    grid->addWidget(Value(v.clientNumber, "clientNumber", parent), 3, 1);
}

class AboutWidget : public SheetPage {
public:
    // The values are read from the store when the page object is made, not when create() builds
    // its widgets, so the check box and the Check Now link both use that snapshot.
    AboutWidget() : values_(LoadAbout(Store::Current(), AboutView::Page)) {}

protected:
    void create() override {
        auto* layout = new QVBoxLayout(this);
        auto* grid = new QGridLayout;
        AddIdentity(grid, values_, this);
        layout->addLayout(grid);
        layout->addWidget(Section("Update Settings", this));
        autoCheck_ = new QCheckBox("Automatically check for updates", this);
        autoCheck_->setObjectName("autoCheck");
        // Only an update choice of 1 checks the box, as UpdateChoiceOf() gives it for the page
        // view.
        autoCheck_->setChecked(values_.updateChoice == 1);
        layout->addWidget(autoCheck_);
        auto* checkNow = new QPushButton("Check Now", this);
        checkNow->setObjectName("checkNow");
        layout->addWidget(checkNow);
        layout->addWidget(Section("Privacy", this));
        auto* privacy = new QPushButton("Privacy Policy", this);
        privacy->setObjectName("privacyPolicy");
        layout->addWidget(privacy);
        layout->addStretch();
        // The link is rebuilt on each click from the store and the loaded values, so an offered or
        // configured upgrade page stored since then takes effect, while the versions and client
        // number stay those loaded.
        connect(checkNow, &QPushButton::clicked, this,
                [this] { ShowInPagebox(UpgradePageLink(Store::Current(), values_)); });
        connect(privacy, &QPushButton::clicked, this, [] { OpenOutside(PrivacyPolicyLink()); });
    }

    void save() override {
        // The box's state replaces the loaded choice; SaveAbout() writes it in the page view's
        // numbering, "1" or "2".
        values_.updateChoice = autoCheck_->isChecked() ? 1 : 0;
        SaveAbout(Store::Current(), AboutView::Page, values_);
    }

private:
    AboutValues values_;
    QCheckBox* autoCheck_ = nullptr;
};

class AboutDialogWidget : public QDialog {
public:
    // Loads with the dialog view, whose stored numbering differs from the page's.
    AboutDialogWidget() : values_(LoadAbout(Store::Current(), AboutView::Dialog)) {
        setObjectName("aboutDialog");
        dlgkit::useDialogFont(this);
        setWindowTitle("About Nimbolt");
        auto* layout = new QVBoxLayout(this);
        auto* grid = new QGridLayout;
        AddIdentity(grid, values_, this);
        layout->addLayout(grid);

        auto wrapped = [this](const QString& text) {
            auto* label = new QLabel(text, this);
            label->setWordWrap(true);
            return label;
        };
        layout->addWidget(wrapped("Nimbolt is a free desktop weather program: live readings from "
                                  "a weather station near you, forecasts and severe weather "
                                  "alerts."));
        layout->addWidget(wrapped("Orvex makes weather software and the services behind it."));
        layout->addWidget(Section("Privacy", this));
        // The five pieces fill %1 to %5 in order, giving one sentence.
        layout->addWidget(wrapped(
            QString("%1%2%3%4%5")
                .arg("Nimbolt does not collect personal information about you ", "and it is not ",
                     "\"spyware\"", ": it only sends what it needs to show your weather. ",
                     "Please read our Privacy Policy below.")));
        layout->addWidget(Section("Privacy Certification", this));
        auto* privacy = new QPushButton("Privacy Policy", this);
        privacy->setObjectName("privacyPolicy");
        layout->addWidget(privacy);

        layout->addWidget(Section("Update Settings", this));
        layout->addWidget(
            wrapped("This software does not update without your permission.  However, it is able "
                    "to periodically check for updates and let you know when an updated version "
                    "is available."));
        // Exactly one of the two buttons is checked below: choice 1 checks the do-not-notify
        // button and any other value the notify button; since both share this parent, they are
        // exclusive by default.
        notify_ = new QRadioButton(
            "Notify me automatically when updates are available for download.", this);
        notify_->setObjectName("notifyUpdates");
        quiet_ = new QRadioButton("Turn this feature off. Do NOT notify me automatically when "
                                  "updates are available for download.",
                                  this);
        quiet_->setObjectName("noUpdateNotice");
        (values_.updateChoice == 1 ? quiet_ : notify_)->setChecked(true);
        layout->addWidget(notify_);
        layout->addWidget(quiet_);
        auto* check = new QPushButton("Check for Update", this);
        check->setObjectName("checkForUpdate");
        layout->addWidget(check);

        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
        // The OK button is kept so the two action buttons can hand focus back to it after opening
        // a page.
        ok_ = buttons->button(QDialogButtonBox::Ok);
        ok_->setObjectName("ok");
        // Connected to this class's accept(), the only path that saves; closing the dialog any
        // other way rejects it and keeps the stored choice.
        connect(buttons, &QDialogButtonBox::accepted, this, &AboutDialogWidget::accept);
        layout->addWidget(buttons);

        connect(check, &QPushButton::clicked, this, [this] {
            ShowInPagebox(UpgradePageLink(Store::Current(), values_));
            // Focus returns to OK after the page is shown, so the next key press goes to OK rather
            // than to this button again.
            ok_->setFocus();
        });
        connect(privacy, &QPushButton::clicked, this, [this] {
            OpenOutside(PrivacyPolicyLink());
            ok_->setFocus();
        });
    }

    void accept() override {
        // The do-not-notify button maps to choice 1, which SaveAbout() stores as "3"; the notify
        // button stores "2".
        values_.updateChoice = quiet_->isChecked() ? 1 : 0;
        SaveAbout(Store::Current(), AboutView::Dialog, values_);
        // Saving happens before the base accept() closes the dialog and ends exec().
        QDialog::accept();
    }

private:
    AboutValues values_;
    QRadioButton* notify_ = nullptr;
    QRadioButton* quiet_ = nullptr;
    QPushButton* ok_ = nullptr;
};

} // namespace

// Each call makes a new page, which reads the store at that moment.
std::unique_ptr<SheetPage> MakeAboutPage() {
    return std::make_unique<AboutWidget>();
}

int RunAboutDialog() {
    AboutDialogWidget dialog;
    // 1 when the dialog is closed through OK, 0 when it is rejected.
    return dialog.exec() == QDialog::Accepted ? 1 : 0;
}

} // namespace optsheet
