#pragma once

// The "Nimbolt Preferences" sheet in Qt widgets. The widgets only show and collect: loading,
// the enable rules, checks and writes are the plain page classes'.

#include <QDialog>
#include <QString>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>

class QFont;
class QGroupBox;
class QTabWidget;

namespace optsheet {

// One tab of the sheet. Its controls are made, and its settings loaded, the first time the tab
// is shown; a page never shown writes nothing at OK.
class SheetPage : public QWidget {
public:
    using QWidget::QWidget;
    bool created() const { return created_; }
    void createOnce() {
        if (!created_) {
            created_ = true;
            create();
        }
    }
    // Takes the controls' values; the refusal to show when the sheet may not close.
    virtual std::optional<QString> check() { return std::nullopt; }
    // Writes the page's keys (only after every page's check passed).
    virtual void save() = 0;

protected:
    virtual void create() = 0;

private:
    bool created_ = false;
};

// Group captions and section labels in the dialog font at medium weight.
void MakeMedium(QWidget* widget);

std::unique_ptr<SheetPage> MakeGeneralPage();
std::unique_ptr<SheetPage> MakeForecastPage();
std::unique_ptr<SheetPage> MakeConnectionPage();
std::unique_ptr<SheetPage> MakeAlertManagerPage();
std::unique_ptr<SheetPage> MakeMyAlertsPage();
std::unique_ptr<SheetPage> MakeAboutPage();

constexpr int kPages = 6;

class CPreferencesSheet : public QDialog {
public:
    explicit CPreferencesSheet(int startPage);
    // 1 for OK, 2 for Cancel, as the sheet's modal result.
    int run();
    void accept() override;

private:
    void showPage(int index);

    QTabWidget* tabs_ = nullptr;
    std::array<SheetPage*, kPages> pages_{};
};

// The separate About dialog; 1 when closed with OK.
int RunAboutDialog();

// Shows `url` in the web-page box (libPagebox.so, loaded by name); nothing when it is missing.
void ShowInPagebox(const std::string& url);
// Opens `url` in the desktop's browser; a failure is ignored.
void OpenOutside(const std::string& url);

} // namespace optsheet
