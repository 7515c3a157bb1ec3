#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <string>

namespace testing_support {

// A pseudo-terminal standing in for a serial device: the program opens `devicePath()`, the test
// reads what it wrote from the other end. The device side stays open here so that the line is
// never hung up between two opens.
class PseudoTerminal {
public:
    PseudoTerminal() {
        if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0)
            return;
        path_ = ttyname(slave_);
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    ~PseudoTerminal() {
        if (master_ >= 0)
            close(master_);
        if (slave_ >= 0)
            close(slave_);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool ok() const { return !path_.empty(); }
    const std::string& devicePath() const { return path_; }
    // The device's own line settings, as a program finds them on opening it.
    termios lineSettings() const {
        termios tio{};
        tcgetattr(slave_, &tio);
        return tio;
    }
    void setLineSettings(const termios& tio) { tcsetattr(slave_, TCSANOW, &tio); }

    // The device stops reading: it sends XOFF, as a console whose buffer is full does, and
    // the line holds everything written to it from then on. True once the line has stopped.
    bool stopReading() { return sendFlowControl('\x13', false); }
    // It reads again (XON); what the line held goes out. True once the line takes data again.
    bool resumeReading() { return sendFlowControl('\x11', true); }

    // Everything written so far: reads until nothing more arrives within `quietMs`.
    std::string readAvailable(int quietMs = 200) {
        std::string out;
        char buffer[512];
        for (;;) {
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, quietMs) <= 0)
                return out;
            ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0)
                return out;
            out.append(buffer, static_cast<size_t>(n));
        }
    }

private:
    // The line acts on the character on its own time: waits (at most five seconds, for a busy
    // machine) until it does.
    bool sendFlowControl(char c, bool writable) {
        if (write(master_, &c, 1) != 1)
            return false;
        for (int i = 0; i < 500; ++i) {
            pollfd p{slave_, POLLOUT, 0};
            if ((poll(&p, 1, 10) > 0 && (p.revents & POLLOUT)) == writable)
                return true;
        }
        return false;
    }

    int master_ = -1;
    int slave_ = -1;
    std::string path_;
};

} // namespace testing_support
