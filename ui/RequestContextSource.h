#pragma once

#include "data/RequestContext.h"

#include <functional>
#include <string>
#include <vector>

namespace data {
class CBoltData;
}

namespace ui {

// The main window's request values, kept in one place: the window changes them through the
// setters, and every attached receiver (the data objects, the keyword agent) is handed a copy of
// the whole context at once whenever a value changed.
class RequestContextSource {
public:
    using Receiver = std::function<void(const data::RequestContext&)>;

    // The receiver is handed the current context now and after every change.
    void Attach(Receiver receiver);
    void Attach(data::CBoltData& object);

    const data::RequestContext& current() const { return context_; }

    // The place: a ZIP code of five characters (longer ones are cut to nine), a station id of
    // up to 19 characters.
    void SetPlace(const std::string& zipCode, const std::string& stationId);
    void SetUnits(int units);
    void SetLevel(int level);
    void SetClientNumber(const std::string& clientNumber);
    void SetFullDisplayActive(bool active);
    void SetDormant(bool dormant);

private:
    void Change(const data::RequestContext& next);

    data::RequestContext context_;
    std::vector<Receiver> receivers_;
};

} // namespace ui
