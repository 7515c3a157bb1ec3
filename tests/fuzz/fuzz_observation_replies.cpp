// The full and compact live observation replies. Property: a rejected reply leaves the object
// it was parsed into exactly as it was; an accepted one keeps every announced sample.
#include "data/ObservationReplies.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool sameNumber(const std::optional<double>& a, const std::optional<double>& b) {
    if (a.has_value() != b.has_value())
        return false;
    return !a || std::memcmp(&*a, &*b, sizeof(double)) == 0; // NaN equals itself here
}

bool same(const data::ObservationTexts& a, const data::ObservationTexts& b) {
    for (size_t i = 0; i < a.values.size(); ++i)
        if (a.values[i] != b.values[i] || !sameNumber(a.numbers[i], b.numbers[i]))
            return false;
    return a.stationName1 == b.stationName1 && a.stationName2 == b.stationName2 &&
           a.cityState == b.cityState && a.liveFlag == b.liveFlag &&
           a.activeFrequency == b.activeFrequency && a.inactiveFrequency == b.inactiveFrequency &&
           a.stationId == b.stationId && a.zipCityState == b.zipCityState;
}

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
const data::ObservationTexts& shownTexts() {
    static const data::ObservationTexts texts = [] {
        std::string reply = data::kLiveMagic;
        for (int i = 0; i < data::kReplyValues; ++i)
            reply += "|" + std::to_string(i * 3) + ".5";
        reply += "|Station|Line|Place|1|60|900|KOLD|Old Place";
        data::ObservationTexts parsed;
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
    data::ObservationTexts texts = shownTexts();
    data::ObservationContext context{"01:02:03 AM", "01/02/03", size % 2 == 0};
    if (data::ParseObservation(reply, texts, context)) {
        data::CompassPoint(std::atoi(texts.values[25].c_str()));
    } else if (!same(texts, shownTexts())) {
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
