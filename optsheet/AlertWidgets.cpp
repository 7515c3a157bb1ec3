// The Alerts Notification and MyAlerts tabs, with the Customize Alerts and Learn More dialogs.
#include "dlgkit/DesktopApplication.h"
#include "optsheet/AlertPages.h"
#include "optsheet/MyAlertsPage.h"
#include "optsheet/PreferencesSheet.h"
#include "optsheet/WidgetHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QTime>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace optsheet {

namespace {

// Returns a label owned by parent through Qt's parent-child ownership. The label wraps, so long
// text breaks at the width its layout gives it.
QLabel* Wrapped(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// --- Learn More ---

void ShowLearnMore(QWidget* parent) {
    // The dialog is modal and lives on the stack. exec blocks until OK, and the labels and buttons
    // it parents go with it.
    QDialog dialog(parent);
    dialog.setObjectName("alertLearnMore");
    dlgkit::useDialogFont(&dialog);
    dialog.setWindowTitle("Nimbolt Alert Information");
    // Wide enough for its title in a window manager's bold title font beside the frame's
    // buttons: the wrapped texts alone would make a narrow window that cuts the title.
    QFont titleFont = dialog.font();
    titleFont.setBold(true);
    const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(dialog.windowTitle());
    // The width has a floor of 440 pixels and is otherwise the bold title width plus 200. A
    // 300-pixel title gives 500; a 200-pixel title gives 440.
    dialog.setMinimumWidth(std::max(440, titleWidth + 200));
    auto* layout = new QVBoxLayout(&dialog);
    // One wrapped label per entry of kLearnMoreTexts, in array order.
    for (const char* text : kLearnMoreTexts)
        layout->addWidget(Wrapped(text, &dialog));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    dialog.exec();
}

// --- Customize Alerts ---

class CustomAlertsWidget : public QDialog {
public:
    // Builds the grid first, then asks the model for its rules and copies them into the controls.
    // model_ must outlive the dialog; customize ensures this by declaring the model before the
    // dialog.
    CustomAlertsWidget(CustomAlertsDialog& model, QWidget* parent)
        : QDialog(parent), model_(model) {
        setObjectName("customizeAlerts");
        dlgkit::useDialogFont(this);
        setWindowTitle("Customize Alerts");
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(Wrapped(
            "To set alert silence times, use the up and down arrows to adjust the hours and "
            "minutes, or input time directly. Setting a customized alert silence time "
            "automatically overrides all default alerts settings.",
            this));
        // Header rows 0 and 1 sit above the type rows.
        auto* grid = new QGridLayout;
        grid->addWidget(new QLabel("Active", this), 0, 1);
        grid->addWidget(new QLabel("Silence my alerts between:", this), 0, 2, 1, 4);
        grid->addWidget(new QLabel("Silence All Day", this), 0, 6);
        grid->addWidget(new QLabel("(24 hrs)", this), 1, 6);
        const auto& types = AlertTypes();
        // Sized once before the loop, so each Row reference stays valid and rows_[i] matches
        // AlertTypes()[i].
        rows_.resize(kAlertTypes);
        for (int i = 0; i < kAlertTypes; ++i) {
            const AlertType& type = types[static_cast<size_t>(i)];
            Row& row = rows_[static_cast<size_t>(i)];
            // The grid row comes from the type's row field, offset by the two header rows, so grid
            // order differs from array order. Tornado Watch (row 1) lands on grid row 2 at the
            // top, and Coastal Flood Warning (row 7) on grid row 8.
            const int r = type.row + 1;
            // Control names carry the type's code, e.g. "active181" for Tornado Watch.
            const QString code = QString::number(type.code);
            grid->addWidget(new QLabel(type.name, this), r, 0);
            row.active = Named(new QCheckBox(this), "active" + code);
            grid->addWidget(row.active, r, 1);
            grid->addWidget(new QLabel("Silence between", this), r, 2);
            row.start = TimeControl(this, "start" + code);
            grid->addWidget(row.start, r, 3);
            grid->addWidget(new QLabel("and", this), r, 4);
            row.end = TimeControl(this, "end" + code);
            grid->addWidget(row.end, r, 5);
            row.allDay = Named(new QCheckBox(this), "allDay" + code);
            grid->addWidget(row.allDay, r, 6);
            // clicked fires on user clicks only, not on setChecked. The fill below therefore does
            // not call applyRules, which is called once explicitly afterwards.
            for (QCheckBox* box : {row.active, row.allDay})
                connect(box, &QCheckBox::clicked, this, [this] { applyRules(); });
        }
        layout->addLayout(grid);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
        buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancel");
        connect(buttons, &QDialogButtonBox::accepted, this, &CustomAlertsWidget::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &CustomAlertsWidget::reject);
        layout->addWidget(buttons);

        // Fills model_.rules from the mode before any control reads them.
        model_.start();
        for (int i = 0; i < kAlertTypes; ++i) {
            const AlertRule& rule = model_.rules[static_cast<size_t>(i)];
            Row& row = rows_[static_cast<size_t>(i)];
            row.active->setChecked(rule.active != 0);
            row.allDay->setChecked(rule.allDay != 0);
            row.start->setTime(ToQTime(rule.start));
            row.end->setTime(ToQTime(rule.end));
        }
        // Sets the initial enabling from the check states just filled.
        applyRules();
    }

    // Takes the check states, then the times from every edit, disabled ones included; those keep
    // whatever they last showed. model_.accept decides whether to write. Its result is read later
    // through customChosen, and the dialog closes as Accepted either way.
    void accept() override {
        take();
        for (int i = 0; i < kAlertTypes; ++i) {
            Row& row = rows_[static_cast<size_t>(i)];
            AlertRule& rule = model_.rules[static_cast<size_t>(i)];
            rule.start = FromQTime(row.start->time());
            rule.end = FromQTime(row.end->time());
        }
        model_.accept();
        QDialog::accept();
    }

private:
    // The controls of one type's grid row, owned by the dialog.
    struct Row {
        QCheckBox* active = nullptr;
        QCheckBox* allDay = nullptr;
        QTimeEdit* start = nullptr;
        QTimeEdit* end = nullptr;
    };

    // Copies only check states; the times are needed only in accept, since enabling depends on the
    // boxes alone.
    void take() {
        for (int i = 0; i < kAlertTypes; ++i) {
            Row& row = rows_[static_cast<size_t>(i)];
            AlertRule& rule = model_.rules[static_cast<size_t>(i)];
            rule.active = row.active->isChecked() ? 1 : 0;
            rule.allDay = row.allDay->isChecked() ? 1 : 0;
        }
    }
    // Re-derives enabling for every row after any box click. It goes through the model's rules, so
    // the dialog follows RuleEnableRules.
    void applyRules() {
        take();
        for (int i = 0; i < kAlertTypes; ++i) {
            Row& row = rows_[static_cast<size_t>(i)];
            const AlertRuleEnabled e = RuleEnableRules(model_.rules[static_cast<size_t>(i)]);
            row.start->setEnabled(e.times);
            row.end->setEnabled(e.times);
            row.allDay->setEnabled(e.allDay);
        }
    }

    // Borrowed; the dialog never owns the model.
    CustomAlertsDialog& model_;
    std::vector<Row> rows_;
};

// --- Alerts Notification ---

class AlertManagerWidget : public SheetPage {
public:
    // Reads and writes through the store that is current at construction.
    AlertManagerWidget() : page_(Store::Current()) {}

protected:
    // Loads values before building widgets so the initial control states can come from them.
    // Signal connections are made only after the controls are filled, so the initial setValue and
    // setChecked calls change no values.
    void create() override {
        page_.load();
        auto* layout = new QVBoxLayout(this);

        auto* audio = new QGroupBox("Audio Settings", this);
        audio->setObjectName("audioGroup");
        MakeMedium(audio);
        auto* audioLayout = new QGridLayout(audio);
        audioLayout->addWidget(
            Wrapped("In the event of an alert, the Nimbolt temperature displayed in the "
                    "Nofification Area next to the date and time will flash and chirp every ten "
                    "minutes until the alert is acknowledged.",
                    audio),
            0, 0, 1, 3);
        audioLayout->addWidget(new QLabel("Adjust audio alert settings below:", audio), 1, 0, 1, 3);
        slider_ = Named(new QSlider(Qt::Vertical, audio), "level");
        // Three positions for High, Medium and Low; Custom has no position.
        slider_->setRange(0, 2);
        slider_->setInvertedAppearance(true); // position 0 at the top
        // Keys move the handle the same way as the inverted appearance.
        slider_->setInvertedControls(true);
        slider_->setTickPosition(QSlider::TicksBothSides);
        slider_->setPageStep(1);
        audioLayout->addWidget(slider_, 2, 0, 4, 1);
        title_ = Named(new QLabel(audio), "levelTitle");
        MakeMedium(title_);
        audioLayout->addWidget(title_, 2, 1, 1, 2);
        // These labels show entries 1 and 2 of a level's texts.
        for (int i = 0; i < 2; ++i) {
            descriptions_[i] = new QLabel(audio);
            audioLayout->addWidget(descriptions_[i], 3 + i, 1, 1, 2);
        }
        auto* list = new QGridLayout;
        for (int k = 0; k < 23; ++k) {
            lines_[k] = Named(new QLabel(audio), QString("levelLine%1").arg(k));
            // A line keeps its room, descenders included, when a level lists fewer alerts.
            lines_[k]->setMinimumHeight(lines_[k]->fontMetrics().height());
            // Two columns filled left to right: line k goes to row k/2, column k%2, so k=5 sits at
            // row 2, column 1.
            list->addWidget(lines_[k], k / 2, k % 2);
        }
        audioLayout->addLayout(list, 5, 1, 1, 2);
        auto* buttons = new QHBoxLayout;
        auto* learnMore = Named(new QPushButton("Learn More", audio), "learnMore");
        auto* custom = Named(new QPushButton("Custom Setting", audio), "customSetting");
        auto* defaults = Named(new QPushButton("Return to Default", audio), "returnToDefault");
        buttons->addWidget(learnMore);
        buttons->addWidget(custom);
        buttons->addWidget(defaults);
        audioLayout->addLayout(buttons, 6, 0, 1, 3);
        layout->addWidget(audio);

        silence_ = new QGroupBox("Set Silence Time", this);
        silence_->setObjectName("silenceGroup");
        MakeMedium(silence_);
        auto* grid = new QGridLayout(silence_);
        grid->addWidget(Wrapped("Set silence time for all audio alerts, except Tornado Warning, "
                                "Severe Thunderstorm Warning and Flash Flood Warning",
                                silence_),
                        0, 0, 1, 6);
        grid->addWidget(new QLabel("Active", silence_), 1, 0);
        grid->addWidget(new QLabel("Silence my alerts between:", silence_), 1, 1, 1, 4);
        grid->addWidget(new QLabel("Silence All Day", silence_), 1, 5);
        grid->addWidget(new QLabel("(24 hours)", silence_), 2, 5);
        active_ = Named(new QCheckBox(silence_), "quietActive");
        grid->addWidget(active_, 3, 0);
        grid->addWidget(new QLabel("Silence between", silence_), 3, 1);
        start_ = TimeControl(silence_, "quietStart");
        grid->addWidget(start_, 3, 2);
        grid->addWidget(new QLabel("and", silence_), 3, 3);
        end_ = TimeControl(silence_, "quietEnd");
        grid->addWidget(end_, 3, 4);
        allDay_ = Named(new QCheckBox(silence_), "quietAllDay");
        grid->addWidget(allDay_, 3, 5);
        layout->addWidget(silence_);
        layout->addStretch();
        // The custom level hides these two; the page keeps their room, so that it needs the
        // same size at every level and the sheet's one size fits it.
        for (QWidget* hidden : {static_cast<QWidget*>(silence_), static_cast<QWidget*>(slider_)}) {
            QSizePolicy policy = hidden->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            hidden->setSizePolicy(policy);
        }

        // Custom shows as position 0, and refresh then hides the slider.
        slider_->setValue(page_.sliderPosition());
        active_->setChecked(page_.values.quietActive != 0);
        allDay_->setChecked(page_.values.quietAllDay != 0);
        start_->setTime(ToQTime(page_.values.start));
        end_->setTime(ToQTime(page_.values.end));
        refresh();

        // A drag sets the level once, on release, from the final position.
        connect(slider_, &QSlider::sliderReleased, this, [this] {
            page_.sliderReleased(slider_->value());
            refresh();
        });
        // The keyboard moves the level too; a drag counts on release only.
        connect(slider_, &QSlider::valueChanged, this, [this](int value) {
            // Skips while the handle is held, during Return to Default's own setValue, and when
            // the value already equals the level. For example, pressing Down at position 1 gives
            // 2, so the level becomes Low and Low's texts show.
            if (!slider_->isSliderDown() && !refreshing_ && page_.values.level != value) {
                page_.sliderReleased(value);
                refresh();
            }
        });
        connect(defaults, &QPushButton::clicked, this, [this] {
            // The level changes first; refreshing_ keeps the valueChanged handler out while the
            // slider follows it.
            page_.returnToDefault();
            refreshing_ = true;
            slider_->setValue(kLevelMedium);
            refreshing_ = false;
            refresh();
        });
        // Refreshing keeps the time edits and the all-day box enabled according to the boxes.
        for (QCheckBox* box : {active_, allDay_})
            connect(box, &QCheckBox::clicked, this, [this] { refresh(); });
        connect(learnMore, &QPushButton::clicked, this, [this] { ShowLearnMore(this); });
        connect(custom, &QPushButton::clicked, this, [this] { customize(); });
    }

    // Takes the quiet controls before writing; the handlers have already kept the level up to
    // date.
    void save() override {
        take();
        page_.save();
    }

private:
    // Copies the quiet-time controls into values; the level is never read from the slider here.
    void take() {
        page_.values.quietActive = active_->isChecked() ? 1 : 0;
        page_.values.quietAllDay = allDay_->isChecked() ? 1 : 0;
        page_.values.start = FromQTime(start_->time());
        page_.values.end = FromQTime(end_->time());
    }
    // Takes first so view sees the boxes as they are now. An unfilled view leaves the labels with
    // their previous texts, while visibility still follows the view.
    void refresh() {
        take();
        const AlertManagerView v = page_.view();
        if (v.textsFilled) {
            const LevelTexts& t = *v.texts;
            title_->setText(QString::fromStdString(t[0]));
            descriptions_[0]->setText(QString::fromStdString(t[1]));
            descriptions_[1]->setText(QString::fromStdString(t[2]));
            for (int k = 0; k < 23; ++k)
                lines_[k]->setText(QString::fromStdString(t[static_cast<size_t>(k + 3)]));
        }
        start_->setEnabled(v.timesEnabled);
        end_->setEnabled(v.timesEnabled);
        allDay_->setEnabled(v.allDayEnabled);
        silence_->setVisible(v.silenceGroupVisible);
        slider_->setVisible(v.sliderVisible);
    }
    // Takes first so the dialog starts from the quiet time on screen. The model and dialog are
    // local and made anew each time, and the model is declared first so it outlives the dialog.
    // The dialog's OK writes the per-type keys, while the Custom level reaches the store only when
    // save runs. Cancel changes nothing.
    void customize() {
        take();
        CustomAlertsDialog model(Store::Current());
        const AlertManagerValues& v = page_.values;
        model.Initialise(v.level, v.quietActive, v.start, v.end, v.quietAllDay);
        CustomAlertsWidget dialog(model, this);
        if (dialog.exec() == QDialog::Accepted) {
            // Switches to Custom only when the dialog wrote its rules. refresh then shows Custom's
            // texts and hides the slider and silence group.
            page_.customized(model.customChosen());
            refresh();
        }
    }

    AlertManagerPage page_;
    QSlider* slider_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* descriptions_[2] = {};
    QLabel* lines_[23] = {};
    QGroupBox* silence_ = nullptr;
    QCheckBox* active_ = nullptr;
    QCheckBox* allDay_ = nullptr;
    QTimeEdit* start_ = nullptr;
    QTimeEdit* end_ = nullptr;
    // True only around Return to Default's setValue.
    bool refreshing_ = false;
};

// --- MyAlerts ---

class MyAlertsWidget : public SheetPage {
public:
    MyAlertsWidget() : page_(Store::Current()) {}

protected:
    // The combo lists page_.nodes in order, so a combo index is the position passed to select.
    void create() override {
        page_.load();
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(Wrapped("MyAlerts allows users to track up to 12 weather variables and "
                                  "set customized thresholds for notification. ",
                                  this));
        auto* grid = new QGridLayout;
        grid->addWidget(new QLabel("Vederiv Data to Be Monitored", this), 0, 0);
        measures_ = Named(new QComboBox(this), "measure");
        for (const AlertNode& node : page_.nodes)
            measures_->addItem(QString::fromStdString(node.name));
        grid->addWidget(measures_, 0, 1);
        grid->addWidget(new QLabel("Min Value", this), 1, 0);
        min_ = Named(new QLineEdit(this), "minValue");
        grid->addWidget(min_, 1, 1);
        grid->addWidget(new QLabel("Max Value", this), 2, 0);
        max_ = Named(new QLineEdit(this), "maxValue");
        grid->addWidget(max_, 2, 1);
        monitor_ = Named(new QCheckBox("Monitor?", this), "monitor");
        grid->addWidget(monitor_, 3, 1);
        auto* clear = Named(new QPushButton("Clear All Settings", this), "clearAll");
        grid->addWidget(clear, 4, 1);
        layout->addLayout(grid);
        sound_ = Named(new QCheckBox("Play Sound on Alert.", this), "sound");
        balloon_ = Named(new QCheckBox("Show Balloon Tooltip on Alert.", this), "balloon");
        layout->addWidget(sound_);
        layout->addWidget(balloon_);
        auto* wait = new QHBoxLayout;
        wait->addWidget(new QLabel("If the same alert reappears, wait ", this));
        minutes_ = Named(new QLineEdit(this), "minutes");
        minutes_->setValidator(
            new QRegularExpressionValidator(QRegularExpression("[0-9]*"), minutes_));
        wait->addWidget(minutes_);
        wait->addWidget(new QLabel("minutes to sound alert.", this));
        layout->addLayout(wait);
        // When the wait starts: the program counts it from the moment the alert was opened.
        auto* waitNote = Named(new QLabel("The wait counts from when you open the alert. Until "
                                          "you open it, a reading that crosses its limit again "
                                          "alerts again.",
                                          this),
                               "waitNote");
        waitNote->setWordWrap(true);
        layout->addWidget(waitNote);
        layout->addStretch();

        // Set before the connections below, so this does not call select.
        measures_->setCurrentIndex(0);
        sound_->setChecked(page_.sound != 0);
        balloon_->setChecked(page_.balloon != 0);
        minutes_->setText(QString::number(page_.minutes));
        showMeasure();

        // Picking a measure selects it in the page, then redraws its limits and monitor box.
        connect(measures_, &QComboBox::currentIndexChanged, this, [this](int position) {
            page_.select(position);
            showMeasure();
        });
        // Edits to the limits and clicks on Monitor or sound pass all controls to page_.take, and
        // a refusal is shown in a warning box. The balloon box and the minutes field reach the
        // page through controls() in check and save.
        connect(min_, &QLineEdit::textEdited, this, [this] { takeOrRefuse(); });
        connect(max_, &QLineEdit::textEdited, this, [this] { takeOrRefuse(); });
        connect(monitor_, &QCheckBox::clicked, this, [this] { takeOrRefuse(); });
        connect(sound_, &QCheckBox::clicked, this, [this] { takeOrRefuse(); });
        // Clearing resets the page, then shows the selected measure afresh.
        connect(clear, &QPushButton::clicked, this, [this] {
            page_.clearAll();
            showMeasure();
        });
    }

    // Returns page_.take's refusal text, or nullopt when it gives none.
    std::optional<QString> check() override {
        if (auto refusal = page_.take(controls()))
            return QString::fromStdString(*refusal);
        return std::nullopt;
    }

    void save() override { page_.save(controls()); }

private:
    // A snapshot of all six controls, in the order Controls declares.
    MyAlertsPage::Controls controls() const {
        return {min_->text().toStdString(), max_->text().toStdString(),
                monitor_->isChecked(),      sound_->isChecked(),
                balloon_->isChecked(),      minutes_->text().toStdString()};
    }
    void takeOrRefuse() {
        if (auto refusal = page_.take(controls())) {
            QMessageBox box(QMessageBox::Warning, "Nimbolt Preferences",
                            QString::fromStdString(*refusal), QMessageBox::Ok, this);
            box.setObjectName("refusal");
            dlgkit::useDialogFont(&box);
            box.exec();
        }
    }
    // setText and setChecked raise neither textEdited nor clicked, so showing a measure does not
    // call takeOrRefuse.
    void showMeasure() {
        const MyAlertsPage::Shown s = page_.shown();
        min_->setEnabled(s.minEnabled);
        max_->setEnabled(s.maxEnabled);
        monitor_->setChecked(s.monitor);
        min_->setText(QString::fromStdString(s.minText));
        max_->setText(QString::fromStdString(s.maxText));
    }

    MyAlertsPage page_;
    QComboBox* measures_ = nullptr;
    QLineEdit* min_ = nullptr;
    QLineEdit* max_ = nullptr;
    QCheckBox* monitor_ = nullptr;
    QCheckBox* sound_ = nullptr;
    QCheckBox* balloon_ = nullptr;
    QLineEdit* minutes_ = nullptr;
};

} // namespace

// Returns the page unbuilt; its widgets appear only when create runs.
std::unique_ptr<SheetPage> MakeAlertManagerPage() {
    return std::make_unique<AlertManagerWidget>();
}
std::unique_ptr<SheetPage> MakeMyAlertsPage() {
    return std::make_unique<MyAlertsWidget>();
}

} // namespace optsheet
