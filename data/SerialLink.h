#pragma once

#include "data/Observation.h"
#include "platform/SerialPort.h"

#include <cstdint>
#include <functional>
#include <string>

namespace data {

// Where port "COM n" lives: /dev/ttyS(n-1), unless the settings point it elsewhere
// ("SerialPorts", "COM%d" → a device path such as /dev/ttyUSB0).
std::string DefaultSerialDevice(int portNumber);

// The record a display console reads: local hour, minute, month and day of `localTime`
// (seconds since 1970), then 22 readings of the observation in fixed raw-count scales, each
// item followed by ",", ending in "0,\r".
std::string ComposeSerialRecord(const Observation& observation, int64_t localTime);

// The link to the display: opened for each record, written byte by byte, closed again.
// Nothing is read from the device.
class CSerialLink {
public:
    // Maps a port number (1 for "COM 1") to a device path; DefaultSerialDevice unless set.
    std::function<std::string(int)> devicePath;

    bool OpenPort(int portNumber); // true at once when already open
    // Writes `count` bytes one at a time; 0 unless open. Returns count.
    int WriteBytes(int count, const char* bytes);
    void WriteByte(uint8_t byte); // a byte the device does not take within 1000 ms is dropped
    void ClosePort();
    bool isOpen() const { return port_.isOpen(); }

    // One new observation to the display on port `portNumber`. Metric units (1) send nothing:
    // the console reads the record's scales in °F, mph and inches. False when nothing was sent.
    bool SendObservation(const Observation& observation, int units, int portNumber,
                         int64_t localTime);

private:
    platform::SerialPort port_;
};

} // namespace data
