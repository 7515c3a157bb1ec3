// The full and compact live observation replies. Property: a rejected reply leaves the object
// it was parsed into exactly as it was; an accepted one keeps every announced sample.
#include "data/ObservationReplies.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool same(const data::CompactReply& a, const data::CompactReply& b) {
    if (a.samples.size() != b.samples.size())
        return false;
    for (size_t i = 0; i < a.samples.size(); ++i)
        if (std::memcmp(&a.samples[i].direction, &b.samples[i].direction, sizeof(float)) != 0 ||
            a.samples[i].speed != b.samples[i].speed || a.samples[i].extra != b.samples[i].extra)
            return false;
    return a.temperature == b.temperature && a.gustDirection == b.gustDirection &&
           a.gustSpeed == b.gustSpeed && a.high == b.high && a.low == b.low &&
           a.pollIntervalSeconds == b.pollIntervalSeconds && a.count == b.count;
}

// What the object holds before the fuzzed reply arrives: an earlier good reply.
const data::Observation& shownTexts() {
    static const data::Observation texts = [] {
        std::string reply = data::kLiveMagic;
        for (int i = 0; i < data::kObservationValues; ++i)
            reply += "|" + std::to_string(i * 3) + ".5";
        reply += "|Station|Line|Place|1|60|900|KOLD|Old Place";
        data::Observation parsed;
        if (!data::ParseObservation(reply, parsed, {"11:11:11 AM", "11/11/11", false}))
            std::abort();
        return parsed;
    }();
    return texts;
}

const data::CompactReply& lastCompact() {
    static const data::CompactReply compact = [] {
        data::CompactReply parsed;
        if (!data::ParseCompactData("2|71|180|22|75|60|x|3|2|90|s1|e1|270|s2|e2", parsed))
            std::abort();
        return parsed;
    }();
    return compact;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string reply(reinterpret_cast<const char*>(data), size);
    data::Observation texts = shownTexts();
    data::ObservationContext context{"01:02:03 AM", "01/02/03", size % 2 == 0};
    if (data::ParseObservation(reply, texts, context)) {
        data::WindText(texts);
        data::GustText(texts);
    } else if (!(texts == shownTexts())) {
        __builtin_trap(); // a rejected reply changed what is shown
    }
    data::CompactReply compact = lastCompact();
    if (data::ParseCompactData(reply, compact)) {
        if (compact.samples.size() != static_cast<size_t>(compact.count))
            __builtin_trap(); // every announced sample must be there
    } else if (!same(compact, lastCompact())) {
        __builtin_trap();
    }
    return 0;
}
