#include "data/ObservationReplies.h"

#include "data/ReplyFields.h"
#include "settings/Numbers.h"

#include <algorithm>
#include <vector>

namespace data {

namespace {

constexpr size_t kFullReplyBytes = 512;
constexpr size_t kCompactReplyBytes = 1000;
constexpr int kFieldChars = 30;

using Fields = ReplyFields;

int integer(const char* text) {
    return settings::IntOrZero(text);
}

} // namespace

bool ParseObservation(std::string_view reply, Observation& live,
                      const ObservationContext& context) {
    if (reply.empty())
        return false;
    // Read into a copy: a reply cut short or malformed must not show half of itself.
    Observation parsed = live;
    Fields fields(reply, kFullReplyBytes, kFieldChars);
    const char* magic = fields.next();
    if (!magic || std::string_view(magic) != kLiveMagic)
        return false;
    for (int i = 0; i < kObservationValues; ++i) {
        const char* value = fields.next();
        if (!value)
            return false;
        parsed.setTextAt(i, value);
    }
    parsed.timeText = context.localTime;
    parsed.dateText = context.localDate;
    const char* trailer[6];
    for (int i = 0; i < 6; ++i) {
        trailer[i] = fields.next();
        if (!trailer[i])
            return false;
        switch (i) {
        case 0:
            parsed.stationName1 = trailer[i];
            break;
        case 1:
            parsed.stationName2 = trailer[i];
            break;
        case 2:
            parsed.cityState = trailer[i];
            break;
        case 3:
            parsed.liveFlag = integer(trailer[i]) != 0 ? 1 : 0;
            break;
        case 4:
            parsed.activeFrequency = integer(trailer[i]);
            break;
        case 5:
            parsed.inactiveFrequency = integer(trailer[i]);
            break;
        }
    }
    if (const char* station = fields.next()) {
        if (parsed.stationId.empty() && !context.userHasStation)
            parsed.stationId = station;
        if (const char* place = fields.next(); place && *place)
            parsed.zipCityState = place;
    }
    // Floors compared as unsigned numbers, as the server's values always were.
    if (static_cast<unsigned>(parsed.activeFrequency) < 30)
        parsed.activeFrequency = 30;
    if (static_cast<unsigned>(parsed.inactiveFrequency) < 600)
        parsed.inactiveFrequency = 600;
    live = std::move(parsed);
    return true;
}

bool ParseCompactData(std::string_view reply, CompactReply& accepted) {
    CompactReply out;
    Fields fields(reply, kCompactReplyBytes, kFieldChars);
    const char* tag = fields.next(1);
    if (!tag || std::string_view(tag) != "2")
        return false;
    const char* f[8];
    for (auto& field : f)
        if (!(field = fields.next()))
            return false;
    out.temperature = Reading(f[0]);
    out.gustDirection = Reading(f[1]);
    out.gustSpeed = Reading(f[2]);
    out.high = Reading(f[3]);
    out.low = Reading(f[4]);
    out.pollIntervalSeconds = integer(f[6]);
    out.count = std::clamp(integer(f[7]), 0, CLiveSamples::kMaxSamples);
    for (int i = 0; i < out.count; ++i) {
        const char* direction = fields.next();
        const char* speed = direction ? fields.next() : nullptr;
        const char* extra = speed ? fields.next() : nullptr;
        if (!extra)
            return false;
        std::optional<float> degrees;
        if (const std::optional<double> read = ParseReading(direction))
            degrees = static_cast<float>(*read);
        out.samples.push_back({degrees, speed, extra});
    }
    accepted = std::move(out);
    return true;
}

} // namespace data
