// Lines a later start sends to the running copy.
#include "platform/SingleInstance.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    if (auto message = platform::ParseHandOver(line)) {
        // What parses must survive the round trip.
        auto again = platform::ParseHandOver(platform::FormatHandOver(*message));
        if (!again || !(*again == *message))
            __builtin_trap();
    }
    return 0;
}
