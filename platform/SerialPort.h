#pragma once

#include <cstddef>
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
    // Writes the bytes without ever blocking: what the device takes at once, then more as it
    // takes them, for at most timeoutMs in all. The count it took.
    size_t write(const char* bytes, size_t count, int timeoutMs);
    // Waits at most timeoutMs for what was written to leave the line; false when some is
    // still waiting (closing the device then would wait for it).
    bool drain(int timeoutMs);
    // Drops what was written but not sent yet, so a stalled device gets no half record later.
    void discardUnsent();
    void close();

private:
    int fd_ = -1;
};

} // namespace platform
