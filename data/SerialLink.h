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

// The link to the display: opened for each record, written without blocking, closed again.
// Nothing is read from the device. A device that does not take a whole record within a short
// deadline is stalled: the rest is dropped, and nothing more is sent to it for a while, so that
// a display that stopped reading never holds up the caller.
class CSerialLink {
public:
    // How long a record may take to go out, and how long a stalled device is left alone.
    static constexpr int kRecordDeadlineMs = 250;
    static constexpr int64_t kStalledRetryMs = 5 * 60 * 1000;

    // Maps a port number (1 for "COM 1") to a device path; DefaultSerialDevice unless set.
    std::function<std::string(int)> devicePath;

    bool OpenPort(int portNumber); // true at once when already open
    // Writes `count` bytes within kRecordDeadlineMs; 0 unless open. Returns the count taken.
    int WriteBytes(int count, const char* bytes);
    void ClosePort();
    bool isOpen() const { return port_.isOpen(); }

    // One new observation to the display on port `portNumber` at monotonic time `nowMs`.
    // Metric units (1) send nothing: the console reads the record's scales in °F, mph and
    // inches. True when the whole record went out; false when nothing or only part was sent.
    bool SendObservation(const Observation& observation, int units, int portNumber,
                         int64_t localTime, int64_t nowMs);

    // The device stopped taking data and is left alone until kStalledRetryMs after that.
    bool stalled() const { return stalledSinceMs_ >= 0; }
    // True once for each time the device stalls after it took a whole record (or since the
    // link was made): the moment to tell the user.
    bool TakeStallNotice();

private:
    platform::SerialPort port_;
    int64_t stalledSinceMs_ = -1;
    bool stallNoticeDue_ = false;
    bool stallNoticeGiven_ = false;
};

} // namespace data
