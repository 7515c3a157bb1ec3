#include "data/ObservationReplies.h"

#include "data/NextToken.h"
#include "settings/Numbers.h"

#include <algorithm>
#include <vector>

namespace data {

namespace {

constexpr size_t kFullReplyBytes = 512;
constexpr size_t kCompactReplyBytes = 1000;
constexpr int kFieldChars = 30;

// The tokenizer works in place on a terminated copy.
class Fields {
public:
    Fields(std::string_view reply, size_t limit)
        : text_(reply.begin(), reply.begin() + std::min(reply.size(), limit)) {
        text_.push_back('\0');
        cursor_ = text_.data();
    }
    const char* next(int maxLength = kFieldChars) { return NextToken(&cursor_, maxLength, '|'); }

private:
    std::vector<char> text_;
    char* cursor_;
};

int integer(const char* text) {
    return app::IntOrZero(text);
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

std::optional<double> ParseReading(std::string_view text) {
    size_t used = 0;
    const std::optional<double> value = app::LeadingDecimal(text, &used);
    if (!value)
        return std::nullopt;
    // What follows may name a unit, but may not carry on the number in another notation
    // ("0x1A", "1.2.3", "12:30").
    const std::string_view rest = text.substr(used);
    if (!rest.empty() && (rest[0] == 'x' || rest[0] == 'X' || rest[0] == '.'))
        return std::nullopt;
    if (std::any_of(rest.begin(), rest.end(), isDigit))
        return std::nullopt;
    return value;
}

bool ParseObservation(std::string_view reply, ObservationTexts& live,
                      const ObservationContext& context) {
    if (reply.empty())
        return false;
    // Read into a copy: a reply cut short or malformed must not show half of itself.
    ObservationTexts texts = live;
    Fields fields(reply, kFullReplyBytes);
    const char* magic = fields.next();
    if (!magic || std::string_view(magic) != kLiveMagic)
        return false;
    for (int i = 0; i < kReplyValues; ++i) {
        const char* value = fields.next();
        if (!value)
            return false;
        texts.setValue(i, value);
    }
    texts.setValue(0, context.localTime);
    texts.setValue(1, context.localDate);
    const char* trailer[6];
    for (int i = 0; i < 6; ++i) {
        trailer[i] = fields.next();
        if (!trailer[i])
            return false;
        switch (i) {
        case 0:
            texts.stationName1 = trailer[i];
            break;
        case 1:
            texts.stationName2 = trailer[i];
            break;
        case 2:
            texts.cityState = trailer[i];
            break;
        case 3:
            texts.liveFlag = integer(trailer[i]) != 0 ? 1 : 0;
            break;
        case 4:
            texts.activeFrequency = integer(trailer[i]);
            break;
        case 5:
            texts.inactiveFrequency = integer(trailer[i]);
            break;
        }
    }
    if (const char* station = fields.next()) {
        if (texts.stationId.empty() && !context.userHasStation)
            texts.stationId = station;
        if (const char* place = fields.next(); place && *place)
            texts.zipCityState = place;
    }
    // Floors compared as unsigned numbers, as the server's values always were.
    if (static_cast<unsigned>(texts.activeFrequency) < 30)
        texts.activeFrequency = 30;
    if (static_cast<unsigned>(texts.inactiveFrequency) < 600)
        texts.inactiveFrequency = 600;
    live = std::move(texts);
    return true;
}

bool ParseCompactData(std::string_view reply, CompactReply& accepted) {
    CompactReply out;
    Fields fields(reply, kCompactReplyBytes);
    const char* tag = fields.next(1);
    if (!tag || std::string_view(tag) != "2")
        return false;
    const char* f[8];
    for (auto& field : f)
        if (!(field = fields.next()))
            return false;
    out.temperature = f[0];
    out.gustDirection = f[1];
    out.gustSpeed = f[2];
    out.high = f[3];
    out.low = f[4];
    out.pollIntervalSeconds = integer(f[6]);
    out.count = std::clamp(integer(f[7]), 0, CLiveSamples::kMaxSamples);
    for (int i = 0; i < out.count; ++i) {
        const char* direction = fields.next();
        const char* speed = direction ? fields.next() : nullptr;
        const char* extra = speed ? fields.next() : nullptr;
        if (!extra)
            return false;
        const double degrees = ParseReading(direction).value_or(0);
        out.samples.push_back({static_cast<float>(degrees), speed, extra});
    }
    accepted = std::move(out);
    return true;
}

const char* CompassPoint(int degrees) {
    static const char* const kPoints[17] = {"N",  "NNE", "NE", "ENE", "E",  "ESE",
                                            "SE", "SSE", "S",  "SSW", "SW", "WSW",
                                            "W",  "WNW", "NW", "NNW", "N"};
    long long s = static_cast<long long>(degrees) + 11;
    if (s < 0)
        s = 359 - ((-static_cast<long long>(degrees) - 12) % 360);
    if (s >= 360)
        s %= 360;
    return kPoints[s / 22];
}

} // namespace data
