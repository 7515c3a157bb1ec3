#include "ui/RequestContextSource.h"

#include "data/BoltData.h"

namespace ui {

void RequestContextSource::Attach(Receiver receiver) {
    receiver(context_);
    receivers_.push_back(std::move(receiver));
}

void RequestContextSource::Attach(data::CBoltData& object) {
    Attach([&object](const data::RequestContext& context) { object.SetRequestContext(context); });
}

void RequestContextSource::Change(const data::RequestContext& next) {
    if (next == context_)
        return;
    context_ = next;
    for (const Receiver& receiver : receivers_)
        receiver(context_);
}

void RequestContextSource::SetPlace(const std::string& zipCode, const std::string& stationId) {
    data::RequestContext next = context_;
    next.zipCode = zipCode.substr(0, 9);
    next.stationId = stationId.substr(0, 19);
    Change(next);
}

void RequestContextSource::SetUnits(int units) {
    data::RequestContext next = context_;
    next.units = units;
    Change(next);
}

void RequestContextSource::SetLevel(int level) {
    data::RequestContext next = context_;
    next.level = level;
    Change(next);
}

void RequestContextSource::SetClientNumber(const std::string& clientNumber) {
    data::RequestContext next = context_;
    next.clientNumber = clientNumber;
    Change(next);
}

void RequestContextSource::SetFullDisplayActive(bool active) {
    data::RequestContext next = context_;
    next.fullDisplayActive = active;
    Change(next);
}

void RequestContextSource::SetDormant(bool dormant) {
    data::RequestContext next = context_;
    next.dormant = dormant;
    Change(next);
}

} // namespace ui
