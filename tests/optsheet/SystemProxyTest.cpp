#include "optsheet/SystemProxy.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using optsheet::InterpretSystemProxy;
using optsheet::SystemProxySetting;

TEST(SystemProxyTest, ServerTextGivesAddressAndPort) {
    struct Case {
        SystemProxySetting system;
        bool useProxy;
        std::optional<std::string> address; // nullopt: the address box is left as it was
        int port;
    };
    const Case cases[] = {
        {{false, "gate:8080"}, false, std::nullopt, 0},
        {{true, ""}, true, "", 80},
        {{true, "http=gate:8080;ftp=gate:21"}, true, "gate", 8080},
        {{true, "ftp=ftpgate:21;http=webgate:3128"}, true, "webgate", 3128},
        {{true, "PROXY:3128"}, true, "proxy", 3128},
        {{true, "Gateway.Example.COM:8000"}, true, "gateway.example.com", 8000},
        {{true, "http://gate"}, true, "http://gate", 80},   // colon at 4: a scheme
        {{true, "https://gate"}, true, "https://gate", 80}, // colon at 5: a scheme
        {{true, "http://gate:3128"}, true, "http://gate", 3128},
        {{true, "gateway.example"}, true, "gateway.example", 80},
        {{true, "gateway.example:port"}, true, "gateway.example", 0},
        {{true, "a;b:99"}, true, "a", 80}, // cut at ";" before looking for the port
    };
    for (const auto& c : cases) {
        const auto d = InterpretSystemProxy(c.system);
        EXPECT_EQ(d.useProxy, c.useProxy) << c.system.server;
        EXPECT_EQ(d.address, c.address) << c.system.server;
        EXPECT_EQ(d.port, c.port) << c.system.server;
    }
}

TEST(SystemProxyTest, AnOverlongServerTextIsCut) {
    const std::string text = std::string(300, 'g') + ":8080";
    const auto d = InterpretSystemProxy({true, text});
    EXPECT_EQ(d.address, std::string(259, 'g'));
    EXPECT_EQ(d.port, 80);
}

TEST(SystemProxyTest, EnvironmentComesBeforeTheDesktopsSettings) {
    struct Case {
        std::map<std::string, std::string> env;
        std::optional<SystemProxySetting> desktop;
        bool enabled;
        std::string server;
    };
    const Case cases[] = {
        {{{"http_proxy", "http://gate:8080/"}},
         SystemProxySetting{true, "other:1"},
         true,
         "http://gate:8080"},
        {{{"HTTP_PROXY", "GATE:3128"}}, std::nullopt, true, "GATE:3128"},
        {{{"http_proxy", "lower:1"}, {"HTTP_PROXY", "upper:2"}}, std::nullopt, true, "lower:1"},
        {{{"http_proxy", ""}}, SystemProxySetting{true, "desk:8000"}, true, "desk:8000"},
        {{}, SystemProxySetting{false, ""}, false, ""},
        {{}, std::nullopt, false, ""},
    };
    for (const auto& c : cases) {
        const auto setting = optsheet::ReadSystemProxy(
            [&](const char* name) -> const char* {
                const auto found = c.env.find(name);
                return found == c.env.end() ? nullptr : found->second.c_str();
            },
            [&] { return c.desktop; });
        EXPECT_EQ(setting.enabled, c.enabled) << c.server;
        EXPECT_EQ(setting.server, c.server);
    }
}

} // namespace
