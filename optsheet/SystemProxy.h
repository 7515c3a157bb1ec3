#pragma once

// The system's proxy settings as "Auto Detect" on the Connection page reads them.

#include <functional>
#include <optional>
#include <string>

namespace optsheet {

// What the system says: whether a proxy is switched on, and its server text in the usual
// "host:port" or "http=host:port;https=..." form (empty when on but not named).
struct SystemProxySetting {
    bool enabled = false;
    std::string server;
};

// The address and port the page shows for the system's setting, and whether its proxy box is
// checked. Off: unchecked, address unchanged (nullopt), port 0. On with no server: checked, empty
// address, port 80. Otherwise the text in lower case, after the first "http=" when there is one,
// cut at the first ";"; its last ":" splits address and port, except the colon of a leading
// scheme ("http://gate", a colon before position 7 followed by "//"), which stays in the address.
struct DetectedProxy {
    bool useProxy = false;
    std::optional<std::string> address;
    int port = 0;
};
DetectedProxy InterpretSystemProxy(const SystemProxySetting& setting);

// Reads the system setting on this desktop: the http_proxy (then HTTP_PROXY) environment value,
// else the desktop's own proxy settings (manual mode with an HTTP host). `getenv` and `desktop`
// stand in for the environment and the desktop's settings in tests.
using EnvironmentReader = std::function<const char*(const char*)>;
using DesktopProxyReader = std::function<std::optional<SystemProxySetting>()>;
SystemProxySetting ReadSystemProxy(const EnvironmentReader& getenv,
                                   const DesktopProxyReader& desktop);
SystemProxySetting ReadSystemProxy();

// The desktop's settings through the gsettings tool (org.gnome.system.proxy); nothing when the
// tool is missing or the desktop keeps no such settings.
std::optional<SystemProxySetting> ReadDesktopProxySettings();

} // namespace optsheet
