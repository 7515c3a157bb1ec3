#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

// Where serial devices are looked for.
struct SerialDeviceRoots {
    std::string dev = "/dev";
    std::string byId = "/dev/serial/by-id"; // links named after the device, stable across plugs
    // A further folder of links to devices, named by $NIMBOLT_EXTRA_SERIAL_DIR (for tests: a
    // pseudo-terminal standing in for a display). Only character devices in it are listed.
    std::string extra;
};

// The roots of this machine, with the further folder from the environment.
SerialDeviceRoots SystemSerialDeviceRoots();

// Whether an on-board port ("ttyS") has a UART behind it: it opens, it is a terminal and the
// serial driver names a chip. Most ttyS names exist whether or not a port does.
bool PortHasUart(const std::string& path);

// The serial devices a user can choose, in this order: the ttyS ports that have a UART, the USB
// adapters and modems (ttyUSB, ttyACM), the further by-id links, then the extra folder's
// devices; numbers in natural order. A device with a by-id link is listed by that link, so that
// a stored choice finds the same device when its number changes.
std::vector<std::string>
ListSerialDevices(const SerialDeviceRoots& roots,
                  const std::function<bool(const std::string&)>& hasUart = PortHasUart);

} // namespace platform
