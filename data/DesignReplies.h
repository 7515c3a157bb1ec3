#pragma once

#include "data/DesignRecord.h"

#include <array>
#include <string>
#include <string_view>

namespace data {

constexpr const char* kDesignMagic = "52807";
constexpr const char* kAnnouncementMagic = "617";
constexpr size_t kDesignReplyLimit = 10240;

// What a design reply carries besides the record's fields.
struct DesignReply {
    DesignRecord record;      // the current record with the reply's fields over it
    std::string extraFileUrl; // field 25
    std::string skinCodes;    // field 83
};

// Leading optional sign and decimal digits; 0 when there are none.
int LeadingInt(std::string_view text);

// The design reply: "52807" and 85 fields (with the links and tabs that fields 73, 76 and 79
// count). `out.record` starts as `current`; the result is true only when the whole reply was
// read. More than 10 links or 15 tabs in a bar reject it.
bool ParseDesignReply(std::string_view reply, const DesignRecord& current, DesignReply& out);

// "start-end-suffix": the download counter range and its suffix with every blank removed.
// Without "-" (or empty) both counts are 0 and the suffix is empty; an end below the start
// sets both counts to 0.
void ApplyCounterText(const std::string& text, DesignRecord& record);

// "617" and nine fields: id, trigger, caption, page, x, y, width, height, preload. `id` and
// `announcement` change only when the reply is accepted.
bool ParseAnnouncementReply(std::string_view reply, int& id, Announcement& announcement);

} // namespace data
