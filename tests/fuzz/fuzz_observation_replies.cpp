// The full and compact live observation replies.
#include "data/ObservationReplies.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string reply(reinterpret_cast<const char*>(data), size);
    data::ObservationTexts texts;
    data::ObservationContext context{"01:02:03 AM", "01/02/03", size % 2 == 0};
    if (data::ParseObservation(reply, texts, context)) {
        data::CompassPoint(std::atoi(texts.values[25].c_str()));
    }
    data::CompactReply compact;
    if (data::ParseCompactData(reply, compact) &&
        compact.samples.size() != static_cast<size_t>(compact.count))
        __builtin_trap(); // every announced sample must be there
    return 0;
}
