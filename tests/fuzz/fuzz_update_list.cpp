// The update list reply. Property: an accepted list keeps every limit (at most 20 files, fields
// within their space, only safe and distinct local names, digests for every file or none, a
// version of at most 16 characters), and its signed part is a prefix of the reply.
#include "update/UpdateList.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string reply(reinterpret_cast<const char*>(data), size);
    const auto list = update::ParseUpdateList(reply);
    if (!list)
        return 0;
    if (list->files.size() > static_cast<size_t>(update::kMaxListedFiles) ||
        list->program.size() > update::kMaxProgram ||
        list->parameters.size() > update::kMaxParameters ||
        list->version.size() > update::kMaxListVersion || list->expires < 0)
        std::abort();
    std::set<std::string> names;
    for (const auto& file : list->files) {
        if (!update::IsSafeLocalName(file.localName) || !names.insert(file.localName).second ||
            file.address.size() > update::kMaxFileAddress || file.size < 0 || file.checksum < 0 ||
            file.checksum > 65535 || file.sha256.empty() != list->files.front().sha256.empty())
            std::abort();
    }
    if (reply.compare(0, list->signedPart.size(), list->signedPart) != 0)
        std::abort();
    return 0;
}
