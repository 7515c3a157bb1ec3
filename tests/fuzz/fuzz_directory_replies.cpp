// The server directory and connection check replies.
#include "data/DirectoryReplies.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string reply(reinterpret_cast<const char*>(data), size);
    data::DirectoryUrls urls;
    data::ParseDirectoryReply(reply, urls);
    int status = 0;
    data::ParseCheckReply(reply, status);
    return 0;
}
