#include "data/Transport.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    // Requests to the loopback services must not wander off to a proxy of the machine's
    // environment; tests that want one set it themselves.
    for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy",
                             "ALL_PROXY", "no_proxy", "NO_PROXY"})
        ::unsetenv(name);
    data::InitTransport();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
