#include "ui/SerialPart.h"

#include "platform/Trace.h"
#include "settings/Keys.h"
#include "settings/ProgramFolder.h"

namespace ui {

namespace {

constexpr const char* kStalledTitle = "Nimbolt Serial Display";
constexpr int kStalledBalloonMs = 10000;

} // namespace

void SerialPart::SendObservation(int units) {
    if (!serialLink_) {
        serialLink_ = std::make_unique<data::CSerialLink>();
        // A device chosen by its path ("Options", "SerialDevice") goes before the numbered
        // ports; "SerialPorts", "COM3" = /dev/ttyUSB0 points a port at another device.
        serialLink_->devicePath = [this](int portNumber) {
            std::string device = settings::keys::kSerialDevice.Read(profile_);
            if (!device.empty())
                return device;
            std::string mapped = settings::keys::kSerialPortDevice.At(portNumber).Read(profile_);
            return mapped.empty() ? data::DefaultSerialDevice(portNumber) : mapped;
        };
    }
    int port = settings::keys::kSerialPort.Read(profile_) + 1;
    serialLink_->SendObservation(weatherData->observation(), units, port,
                                 loop_.clock().wallSeconds(), loop_.clock().nowMs());
    // A display that stopped taking data is told about once, in a balloon of the tray icon
    // (the notice waits while the icon is not there yet); the link tries it again later.
    platform::Tray* tray = trayIcon_();
    if (!serialLink_->stalled() || !tray || (tray->available() && !tray->isShown()))
        return;
    if (!serialLink_->TakeStallNotice())
        return;
    std::string where = settings::keys::kSerialDevice.Read(profile_);
    if (where.empty())
        where = "COM" + std::to_string(port);
    platform::Trace("main window: serial display stalled on " + where);
    if (tray->available())
        tray->showBalloon(kStalledTitle,
                          "The display on " + where +
                              " does not take data. Nimbolt will try it again in a few minutes.",
                          kStalledBalloonMs);
}

} // namespace ui
