#pragma once

#include <cstdint>
#include <string>

namespace platform {

// A serial device opened for writing only: 9600 baud, 8 data bits, the line's parity, stop bits
// and flow control left as they were, output passed through untouched (no newline mapping).
// Nobody else may open the device while it is open here.
class SerialPort {
public:
    SerialPort() = default;
    ~SerialPort() { close(); }
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // False (and nothing left open) when the device is missing, busy or not a terminal.
    bool open(const std::string& devicePath);
    bool isOpen() const { return fd_ >= 0; }
    // Writes one byte, waiting at most timeoutMs for the device to take it; false when it did
    // not (the byte is dropped).
    bool writeByte(uint8_t byte, int timeoutMs);
    void close();

private:
    int fd_ = -1;
};

} // namespace platform
