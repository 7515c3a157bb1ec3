/*
 * Builds the location form's widgets, keeps OK in step with the entries and hands a place picked
 * on the location-manager page into the fields. Every edit of either line edit runs check(), which
 * asks locationInputProblem() about the trimmed entries, shows its sentence under the form and
 * enables OK only when that sentence is empty. zip() and station() return those same trimmed
 * entries, so a caller reading them after acceptance gets the pair that was checked.
 */
#include "dlgkit/LocationDialog.h"

#include "dlgkit/DesktopApplication.h"
#include "dlgkit/LocationInput.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace dlgkit {

LocationDialog::LocationDialog(const QString& zip, const QString& station,
                               std::function<void()> browse)
    : zip_(new QLineEdit(zip)), station_(new QLineEdit(station)), problem_(new QLabel),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel)) {
    setWindowTitle("Nimbolt Location");
    useDialogFont(this);
    zip_->setObjectName("zipCode");
    zip_->setPlaceholderText("five digits");
    station_->setObjectName("stationId");
    station_->setPlaceholderText("optional");
    problem_->setObjectName("problem");
    // Dark red through the palette: a style sheet would leave the dialog's font behind.
    QPalette problemColours = problem_->palette();
    problemColours.setColor(QPalette::WindowText, QColor(0xb0, 0x00, 0x00));
    problem_->setPalette(problemColours);
    buttons_->setObjectName("buttons");

    auto* browseButton = new QPushButton("&Browse Locations..."); // Alt+B
    browseButton->setObjectName("browseLocations");
    // Without a browse callback the button stays visible but disabled, and no click is connected.
    browseButton->setEnabled(static_cast<bool>(browse));
    if (browse)
        connect(browseButton, &QPushButton::clicked, this, std::move(browse));

    auto* form = new QFormLayout;
    form->addRow("ZIP code:", zip_);
    form->addRow("Station id:", station_);
    // The layout takes `this` as parent, so the widgets made without a parent above become the
    // dialog's children when they are added.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Enter the ZIP code of the place whose weather Nimbolt "
                                 "shows. Leave the station empty to use the nearest one."));
    layout->addLayout(form);
    layout->addWidget(problem_);
    layout->addWidget(browseButton);
    layout->addWidget(buttons_);

    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(zip_, &QLineEdit::textChanged, this, [this] { check(); });
    connect(station_, &QLineEdit::textChanged, this, [this] { check(); });
    // Run once so the problem label and OK match the starting values: an empty ZIP code leaves OK
    // disabled from the start.
    check();
}

QString LocationDialog::zip() const {
    return zip_->text().trimmed();
}

QString LocationDialog::station() const {
    return station_->text().trimmed();
}

void LocationDialog::choose(const QString& zip, const QString& station) {
    zip_->setText(zip);
    station_->setText(station);
    // The explicit call makes sure OK reflects the picked pair before it is consulted below.
    check();
    if (buttons_->button(QDialogButtonBox::Ok)->isEnabled())
        accept();
}

void LocationDialog::check() {
    const std::string problem = locationInputProblem(zip().toStdString(), station().toStdString());
    problem_->setText(QString::fromStdString(problem));
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(problem.empty());
}

} // namespace dlgkit
