#pragma once

#include "data/SerialLink.h"
#include "data/WeatherDataLogger.h"
#include "platform/EventLoop.h"
#include "platform/Tray.h"
#include "settings/Profile.h"

#include <functional>
#include <memory>

namespace ui {

// The display on a serial port: each live observation the window shows goes to it, and a
// display that stopped taking data is told about once in a balloon of the tray icon.
class SerialPart {
public:
    // `trayIcon` gives the window's tray icon, null while there is none.
    SerialPart(settings::Profile& profile, platform::EventLoop& loop,
               const data::CWeatherDataLogger& live, std::function<platform::Tray*()> trayIcon)
        : profile_(profile), loop_(loop), weatherData(&live), trayIcon_(std::move(trayIcon)) {}

    // A new observation to the display on the serial port ("Options", "SerialPort" + 1), in the
    // units the window shows.
    void SendObservation(int units);

private:
    settings::Profile& profile_;
    platform::EventLoop& loop_;
    const data::CWeatherDataLogger* weatherData;
    std::function<platform::Tray*()> trayIcon_;
    std::unique_ptr<data::CSerialLink> serialLink_; // made on first use
};

} // namespace ui
