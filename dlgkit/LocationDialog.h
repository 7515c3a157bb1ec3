#pragma once

#include <QDialog>

#include <functional>

class QDialogButtonBox;
class QLabel;
class QLineEdit;

namespace dlgkit {

// The form of the location dialog: a ZIP code, an optional station id and a button that shows
// the location-manager page. OK is enabled only while both fields can be stored; the label
// under them says what is wrong. Children carry object names ("zipCode", "stationId",
// "problem", "browseLocations", "buttons") so that they can be found by name.
class LocationDialog : public QDialog {
public:
    // `browse` shows the location-manager page; without one the button is disabled.
    LocationDialog(const QString& zip, const QString& station, std::function<void()> browse);

    // The entries without surrounding blanks.
    QString zip() const;
    QString station() const;

    // A place picked on the location-manager page: it fills the fields and, when they may be
    // stored, closes the dialog as OK does.
    void choose(const QString& zip, const QString& station);

private:
    void check();

    QLineEdit* zip_;
    QLineEdit* station_;
    QLabel* problem_;
    QDialogButtonBox* buttons_;
};

} // namespace dlgkit
