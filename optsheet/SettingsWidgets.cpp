// The General, Forecast Options and Connection tabs.
#include "dlgkit/DesktopApplication.h"
#include "optsheet/PreferencesSheet.h"
#include "optsheet/SettingsPages.h"
#include "optsheet/WidgetHelpers.h"
#include "platform/SerialDevices.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTime>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace optsheet {

namespace {

QGroupBox* Group(QWidget* parent, const char* caption, const char* name) {
    auto* group = new QGroupBox(caption, parent);
    group->setObjectName(name);
    MakeMedium(group);
    return group;
}

// The typed length of a text box is capped without cutting a longer value put there otherwise
// (a stored one), which OK then refuses: an edit may not make a text past the cap any longer.
class TypedLengthCap : public QValidator {
public:
    TypedLengthCap(int longest, QObject* parent) : QValidator(parent), longest_(longest) {}
    State validate(QString& input, int&) const override {
        if (input.size() > longest_ && input.size() > last_)
            return Invalid;
        last_ = static_cast<int>(input.size());
        return Acceptable;
    }
    // A text put there by the page, however long.
    void allow(int size) { last_ = size; }

private:
    int longest_;
    mutable int last_ = 0;
};

void CapTyping(QLineEdit* edit, int longest) {
    edit->setValidator(new TypedLengthCap(longest, edit));
}

void SetCappedText(QLineEdit* edit, const std::string& text) {
    const QString shown = QString::fromStdString(text);
    if (auto* cap = edit->findChild<TypedLengthCap*>())
        cap->allow(static_cast<int>(shown.size()));
    edit->setText(shown);
}

// --- General ---

class GeneralWidget : public SheetPage {
public:
    GeneralWidget() : page_(Store::Current()) {}

protected:
    void create() override {
        page_.load();
        auto* layout = new QVBoxLayout(this);

        auto* tips = Group(this, "Visual Tips", "visualTipsGroup");
        auto* tipsLayout = new QVBoxLayout(tips);
        visualTips_ = Named(new QCheckBox("Show on-screen visual tips and descriptions", tips),
                            "visualToolTip");
        tipsLayout->addWidget(visualTips_);
        layout->addWidget(tips);

        auto* scale = Group(this, "Temperature Scale", "temperatureScaleGroup");
        auto* scaleLayout = new QHBoxLayout(scale);
        fahrenheit_ = Named(new QRadioButton("Fahrenheit (\u00b0F)", scale), "fahrenheit");
        celsius_ = Named(new QRadioButton("Celsius (\u00b0C)", scale), "celsius");
        scaleLayout->addWidget(fahrenheit_);
        scaleLayout->addWidget(celsius_);
        layout->addWidget(scale);

        auto* colour = Group(this, "Temperature Color", "temperatureColorGroup");
        auto* colourLayout = new QHBoxLayout(colour);
        colourLayout->addWidget(new QLabel(
            "Change the color of the temperature shown in the Notification Area", colour));
        auto* choose = Named(new QPushButton("Select  Color", colour), "selectColor");
        colourLayout->addWidget(choose);
        connect(choose, &QPushButton::clicked, this, [this] { chooseColour(); });
        layout->addWidget(colour);

        auto* taskbar = new QGroupBox("Taskbar Options", this);
        auto* taskbarLayout = new QHBoxLayout(taskbar);
        taskbarLayout->addWidget(
            new QLabel("Show temperature for your location in the taskbar ", taskbar));
        taskbar_ = Named(new QComboBox(taskbar), "taskbarOption");
        taskbar_->addItems({"Always", "Alerts Only", "Never"});
        taskbarLayout->addWidget(taskbar_);
        layout->addWidget(taskbar);
        layout->addStretch();

        visualTips_->setChecked(page_.values.visualToolTip != 0);
        fahrenheit_->setChecked(page_.values.units == 0);
        celsius_->setChecked(page_.values.units == 1);
        taskbar_->setCurrentIndex(page_.taskbarIndex());
    }

    void save() override {
        page_.values.visualToolTip = visualTips_->isChecked() ? 1 : 0;
        if (fahrenheit_->isChecked())
            page_.values.units = 0;
        else if (celsius_->isChecked())
            page_.values.units = 1;
        page_.values.taskbarOption = taskbar_->currentIndex();
        page_.save();
    }

private:
    void chooseColour() {
        // The store keeps red in the low byte, then green, then blue.
        const int stored = page_.trayColor();
        const QColor initial(stored & 0xFF, (stored >> 8) & 0xFF, (stored >> 16) & 0xFF);
        QColorDialog dialog(initial, this);
        dlgkit::useDialogFont(&dialog);
        dialog.setObjectName("trayColorChooser");
        if (dialog.exec() == QDialog::Accepted) {
            const QColor c = dialog.selectedColor();
            page_.chooseTrayColor(c.red() | c.green() << 8 | c.blue() << 16);
        }
        setFocus();
    }

    GeneralPage page_;
    QCheckBox* visualTips_ = nullptr;
    QRadioButton* fahrenheit_ = nullptr;
    QRadioButton* celsius_ = nullptr;
    QComboBox* taskbar_ = nullptr;
};

// --- Forecast Options ---

class ForecastWidget : public SheetPage {
public:
    ForecastWidget() : page_(Store::Current()) {}

protected:
    void create() override {
        page_.load();
        auto* layout = new QVBoxLayout(this);
        auto* notify = Group(this, "Forecast Notification Options", "forecastNotificationGroup");
        auto* notifyLayout = new QVBoxLayout(notify);
        toolTip_ = Named(new QCheckBox("Enable forecast tooltip", notify), "fcstToolTip");
        iconNotify_ = Named(new QCheckBox("Enable forecast icon and sound notification", notify),
                            "fcstIconNotify");
        notifyLayout->addWidget(toolTip_);
        notifyLayout->addWidget(iconNotify_);
        notifyLayout->addWidget(new QLabel(
            "Note: The forecast for your location may update several times per day.", notify));
        layout->addWidget(notify);

        auto* silence =
            Group(this, "Set Forecast Notification Silence Time", "forecastSilenceGroup");
        auto* grid = new QGridLayout(silence);
        grid->addWidget(new QLabel("Turn off the forecast notification sound between the time "
                                   "below by using the up and down arrows",
                                   silence),
                        0, 0, 1, 5);
        grid->addWidget(new QLabel("to adjust the hours and minutes.", silence), 1, 0, 1, 5);
        silenceTime_ =
            Named(new QCheckBox("Activate Notification Silence Time", silence), "fcstPriTimeSet");
        grid->addWidget(silenceTime_, 2, 0, 1, 5);
        grid->addWidget(new QLabel("Turn off notifications between ", silence), 3, 0);
        start_ = TimeControl(silence, "fcstStart");
        grid->addWidget(start_, 3, 1);
        grid->addWidget(new QLabel("and", silence), 3, 2);
        end_ = TimeControl(silence, "fcstEnd");
        grid->addWidget(end_, 3, 3);
        grid->addWidget(new QLabel("Off All Day", silence), 2, 4);
        allDay_ = Named(new QCheckBox(silence), "fcstAllDayOff");
        grid->addWidget(allDay_, 3, 4);
        layout->addWidget(silence);
        layout->addStretch();

        const ForecastValues& v = page_.values;
        toolTip_->setChecked(v.toolTip != 0);
        iconNotify_->setChecked(v.iconNotify != 0);
        silenceTime_->setChecked(v.silenceTime != 0);
        allDay_->setChecked(v.allDayOff != 0);
        start_->setTime(ToQTime(v.start));
        end_->setTime(ToQTime(v.end));
        for (QCheckBox* box : {iconNotify_, silenceTime_, allDay_})
            connect(box, &QCheckBox::clicked, this, [this] { applyRules(); });
        applyRules();
    }

    void save() override {
        take();
        page_.values.start = FromQTime(start_->time());
        page_.values.end = FromQTime(end_->time());
        page_.save();
    }

private:
    void take() {
        page_.values.toolTip = toolTip_->isChecked() ? 1 : 0;
        page_.values.iconNotify = iconNotify_->isChecked() ? 1 : 0;
        page_.values.silenceTime = silenceTime_->isChecked() ? 1 : 0;
        page_.values.allDayOff = allDay_->isChecked() ? 1 : 0;
    }
    void applyRules() {
        take();
        const ForecastEnabled e = page_.enabled();
        silenceTime_->setEnabled(e.silenceBox);
        allDay_->setEnabled(e.allDayBox);
        start_->setEnabled(e.times);
        end_->setEnabled(e.times);
    }

    ForecastPage page_;
    QCheckBox* toolTip_ = nullptr;
    QCheckBox* iconNotify_ = nullptr;
    QCheckBox* silenceTime_ = nullptr;
    QCheckBox* allDay_ = nullptr;
    QTimeEdit* start_ = nullptr;
    QTimeEdit* end_ = nullptr;
};

// --- Connection ---

class ConnectionWidget : public SheetPage {
public:
    ConnectionWidget() : page_(Store::Current()) {}

protected:
    void create() override {
        page_.setSerialDevices(platform::ListSerialDevices(platform::SystemSerialDeviceRoots()));
        page_.load();
        auto* layout = new QVBoxLayout(this);

        auto* startup = Group(this, "Startup Options", "startupGroup");
        auto* startupLayout = new QVBoxLayout(startup);
        autoStart_ = Named(new QCheckBox("Start Nimbolt when you log in", startup), "autoStart");
        fullDisplay_ = Named(new QCheckBox("Open Nimbolt to full display when you log in", startup),
                             "fullDisplay");
        startupLayout->addWidget(autoStart_);
        startupLayout->addWidget(fullDisplay_);
        layout->addWidget(startup);

        auto* serial = Group(this, "Vederiv Digital Display", "serialGroup");
        auto* serialLayout = new QHBoxLayout(serial);
        checkSerial_ = Named(new QCheckBox("Enable Serial Port", serial), "checkSerialPort");
        serialPort_ = Named(new QComboBox(serial), "serialPort");
        for (const SerialChoice& choice : page_.serialChoices())
            serialPort_->addItem(QString::fromStdString(choice.label));
        // Device paths are long: the list is as wide as a short one, its entries as they are.
        serialPort_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        serialPort_->setMinimumContentsLength(14);
        connect(serialPort_, &QComboBox::currentTextChanged, serialPort_,
                [this](const QString& text) { serialPort_->setToolTip(text); });
        serialLayout->addWidget(checkSerial_);
        serialLayout->addWidget(serialPort_);
        serialLayout->addWidget(new QLabel("for Vederiv Digital Display", serial));
        layout->addWidget(serial);

        auto* proxy = Group(this, "Proxy Server", "proxyGroup");
        auto* grid = new QGridLayout(proxy);
        grid->addWidget(
            new QLabel("If you access the Internet through a proxy server, use the settings below",
                       proxy),
            0, 0, 1, 4);
        checkProxy_ = Named(new QCheckBox("Using a Proxy Server", proxy), "checkProxy");
        grid->addWidget(checkProxy_, 1, 0, 1, 2);
        auto* detect = Named(new QPushButton("Auto Detect", proxy), "autoDetect");
        grid->addWidget(detect, 1, 3);
        address_ = Named(new QLineEdit(proxy), "proxyAddress");
        port_ = Named(new QLineEdit(proxy), "proxyPort");
        port_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), port_));
        user_ = Named(new QLineEdit(proxy), "proxyUserName");
        password_ = Named(new QLineEdit(proxy), "proxyPassword");
        password_->setEchoMode(QLineEdit::Password);
        for (QLineEdit* edit : {address_, user_, password_})
            CapTyping(edit, static_cast<int>(kLongestProxyText));
        grid->addWidget(new QLabel("Address", proxy), 2, 0);
        grid->addWidget(address_, 2, 1);
        grid->addWidget(new QLabel("Port", proxy), 2, 2);
        grid->addWidget(port_, 2, 3);
        grid->addWidget(new QLabel("User Name", proxy), 3, 0);
        grid->addWidget(user_, 3, 1);
        grid->addWidget(new QLabel("Password", proxy), 3, 2);
        grid->addWidget(password_, 3, 3);
        layout->addWidget(proxy);
        layout->addStretch();

        showValues();
        connect(checkSerial_, &QCheckBox::clicked, this, [this] { applyRules(); });
        connect(checkProxy_, &QCheckBox::clicked, this, [this] { applyRules(); });
        connect(autoStart_, &QCheckBox::clicked, this, [this](bool checked) {
            if (page_.startupClickNeedsQuestion(checked)) {
                QMessageBox box(QMessageBox::Warning, "Nimbolt Preferences", kStartupQuestion,
                                QMessageBox::Yes | QMessageBox::No, this);
                box.setObjectName("startupQuestion");
                dlgkit::useDialogFont(&box);
                box.setDefaultButton(QMessageBox::No);
                page_.answerStartupQuestion(box.exec() == QMessageBox::Yes);
                autoStart_->setChecked(page_.values.autoStart != 0);
            }
            applyRules();
        });
        connect(detect, &QPushButton::clicked, this, [this] {
            take();
            page_.autoDetect(ReadSystemProxy());
            showValues();
        });
    }

    std::optional<QString> check() override {
        take();
        if (auto refusal = page_.validate())
            return QString::fromStdString(*refusal);
        return std::nullopt;
    }

    void save() override {
        take();
        page_.save();
    }

private:
    void showValues() {
        const ConnectionValues& v = page_.values;
        autoStart_->setChecked(v.autoStart != 0);
        fullDisplay_->setChecked(v.fullDisplay != 0);
        checkSerial_->setChecked(v.checkSerialPort != 0);
        serialPort_->setCurrentIndex(page_.serialIndex());
        checkProxy_->setChecked(v.checkProxy != 0);
        SetCappedText(address_, v.proxyAddress);
        port_->setText(QString::fromStdString(v.portText));
        SetCappedText(user_, v.proxyUserName);
        SetCappedText(password_, v.proxyPassword);
        applyRules();
    }
    void take() {
        ConnectionValues& v = page_.values;
        v.autoStart = autoStart_->isChecked() ? 1 : 0;
        v.fullDisplay = fullDisplay_->isChecked() ? 1 : 0;
        v.checkSerialPort = checkSerial_->isChecked() ? 1 : 0;
        page_.chooseSerial(serialPort_->currentIndex());
        v.checkProxy = checkProxy_->isChecked() ? 1 : 0;
        v.proxyAddress = address_->text().toStdString();
        v.portText = port_->text().toStdString();
        v.proxyUserName = user_->text().toStdString();
        v.proxyPassword = password_->text().toStdString();
    }
    void applyRules() {
        take();
        const ConnectionEnabled e = page_.enabled();
        for (QLineEdit* edit : {address_, port_, user_, password_})
            edit->setEnabled(e.proxyFields);
        serialPort_->setEnabled(e.serialList);
    }

    ConnectionPage page_;
    QCheckBox* autoStart_ = nullptr;
    QCheckBox* fullDisplay_ = nullptr;
    QCheckBox* checkSerial_ = nullptr;
    QComboBox* serialPort_ = nullptr;
    QCheckBox* checkProxy_ = nullptr;
    QLineEdit* address_ = nullptr;
    QLineEdit* port_ = nullptr;
    QLineEdit* user_ = nullptr;
    QLineEdit* password_ = nullptr;
};

} // namespace

std::unique_ptr<SheetPage> MakeGeneralPage() {
    return std::make_unique<GeneralWidget>();
}
std::unique_ptr<SheetPage> MakeForecastPage() {
    return std::make_unique<ForecastWidget>();
}
std::unique_ptr<SheetPage> MakeConnectionPage() {
    return std::make_unique<ConnectionWidget>();
}

} // namespace optsheet
