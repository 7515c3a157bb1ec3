// The serial devices offered to the user, listed from a folder of fake device entries: on-board
// ports only when they have a UART, USB adapters by their stable by-id link, and a folder of
// further devices (a pseudo-terminal here) only for what is really a device.
#include "platform/SerialDevices.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/TaskEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testing_support::TempDir;

void Touch(const std::string& path) {
    std::ofstream(path).put('\n');
}

TEST(SerialDevicesTest, ListsPortsWithAUartAdaptersByTheirLinksAndFurtherDevices) {
    TempDir root;
    platform::SerialDeviceRoots roots{root.file("dev"), root.file("dev/serial/by-id"),
                                      root.file("extra")};
    ASSERT_EQ(mkdir(roots.dev.c_str(), 0700), 0);
    ASSERT_EQ(mkdir(root.file("dev/serial").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(roots.byId.c_str(), 0700), 0);
    ASSERT_EQ(mkdir(roots.extra.c_str(), 0700), 0);
    for (const char* name : {"ttyS0", "ttyS1", "ttyS2", "ttyS10", "ttyUSB10", "ttyUSB2", "ttyACM0",
                             "tty", "tty1", "ttyS", "console", "ttySX"})
        Touch(roots.dev + "/" + name);
    // The adapter now numbered 10 has a link named after it; one link's device is gone.
    ASSERT_EQ(symlink("../../ttyUSB10", (roots.byId + "/usb-Maker_Display_A1-if00-port0").c_str()),
              0);
    ASSERT_EQ(symlink("../../ttyUSB7", (roots.byId + "/usb-Gone-if00-port0").c_str()), 0);
    // Further devices: a pseudo-terminal is one, a plain file is not.
    testing_support::PseudoTerminal display;
    ASSERT_TRUE(display.ok());
    ASSERT_EQ(symlink(display.devicePath().c_str(), (roots.extra + "/display").c_str()), 0);
    ASSERT_EQ(symlink((roots.dev + "/tty1").c_str(), (roots.extra + "/notadevice").c_str()), 0);

    const std::set<std::string> withUart = {roots.dev + "/ttyS1", roots.dev + "/ttyS10"};
    const auto hasUart = [&](const std::string& path) { return withUart.count(path) > 0; };
    EXPECT_EQ(platform::ListSerialDevices(roots, hasUart),
              (std::vector<std::string>{
                  roots.dev + "/ttyS1",
                  roots.dev + "/ttyS10",
                  roots.dev + "/ttyUSB2",
                  roots.byId + "/usb-Maker_Display_A1-if00-port0",
                  roots.dev + "/ttyACM0",
                  roots.extra + "/display",
              }));

    // Folders that are not there list nothing.
    EXPECT_TRUE(
        platform::ListSerialDevices({root.file("none"), root.file("none/by-id"), ""}, hasUart)
            .empty());
}

TEST(SerialDevicesTest, TheFurtherFolderComesFromTheEnvironmentOnlyAsAnAbsolutePath) {
    const char* saved = std::getenv("NIMBOLT_EXTRA_SERIAL_DIR");
    const std::string before = saved ? saved : "";
    for (auto [value, expected] : {std::pair{"/tmp/displays", "/tmp/displays"},
                                   std::pair{"displays", ""}, std::pair{"", ""}}) {
        setenv("NIMBOLT_EXTRA_SERIAL_DIR", value, 1);
        const platform::SerialDeviceRoots roots = platform::SystemSerialDeviceRoots();
        EXPECT_EQ(roots.extra, expected) << value;
        EXPECT_EQ(roots.dev, "/dev");
        EXPECT_EQ(roots.byId, "/dev/serial/by-id");
    }
    if (saved)
        setenv("NIMBOLT_EXTRA_SERIAL_DIR", before.c_str(), 1);
    else
        unsetenv("NIMBOLT_EXTRA_SERIAL_DIR");
}

// A pseudo-terminal is a terminal, but no UART: not an on-board port.
TEST(SerialDevicesTest, APseudoTerminalHasNoUart) {
    testing_support::PseudoTerminal pty;
    ASSERT_TRUE(pty.ok());
    EXPECT_FALSE(platform::PortHasUart(pty.devicePath()));
    EXPECT_FALSE(platform::PortHasUart("/nonexistent/ttyS0"));
}

} // namespace
