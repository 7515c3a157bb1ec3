// The design and announcement replies and the counter text. Properties: an accepted design
// never counts more links or tabs than its tables hold, nor fewer than none; a rejected reply
// leaves the output untouched; counter ranges are never inverted.
#include "data/DesignData.h"
#include "data/DesignReplies.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    data::DesignRecord current;
    current.partnerName = "kept";
    data::DesignReply reply;
    reply.extraFileUrl = "untouched";
    if (data::ParseDesignReply(text, current, reply)) {
        const data::DesignRecord& d = reply.record;
        if (d.customLinkNum < 0 || d.customLinkNum > data::kMaxCustomLinks ||
            d.leftNavTabCount < 0 || d.leftNavTabCount > data::kMaxTabs || d.topNavTabCount < 0 ||
            d.topNavTabCount > data::kMaxTabs || d.partnerName.empty())
            __builtin_trap();
    } else if (reply.extraFileUrl != "untouched") {
        __builtin_trap();
    }
    data::DesignRecord counter;
    data::ApplyCounterText(text, counter);
    if (counter.endCount < counter.startCount)
        __builtin_trap();
    int id = 7;
    data::Announcement announcement;
    if (!data::ParseAnnouncementReply(text, id, announcement) && id != 7)
        __builtin_trap();
    const std::string file = data::DesignLocalFile(text, "/data/");
    if (!file.empty() && file.find('/', 6) != std::string::npos)
        __builtin_trap(); // a derived name never reaches into another folder
    return 0;
}
