#include "settings/ProcessValues.h"
#include "ui/AltoviewDlg.h"

namespace ui {

void CAltoviewDlg::SendObservation() {
    if (!serialLink_) {
        serialLink_ = std::make_unique<data::CSerialLink>();
        // "SerialPorts", "COM3" = /dev/ttyUSB0 points a port at another device.
        serialLink_->devicePath = [this](int portNumber) {
            std::string mapped =
                profile_.GetProfileString("SerialPorts", "COM" + std::to_string(portNumber));
            return mapped.empty() ? data::DefaultSerialDevice(portNumber) : mapped;
        };
    }
    int port = profile_.GetProfileInt("Options", "SerialPort", 0) + 1;
    serialLink_->SendObservation(weatherData->observation, settings::Process().units.load(), port,
                                 loop_.clock().wallSeconds());
}

} // namespace ui
