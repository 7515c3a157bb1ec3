#pragma once

#include "ui/FeaturePart.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace ui {

// Timers of the window's own, each with its handler: declared to the router as a part's are,
// so that every timer of the window has one owner and the window only routes.
class TimerTable : public FeaturePart {
public:
    struct Entry {
        uint32_t timerId;
        std::function<void()> handler;
    };

    explicit TimerTable(std::vector<Entry> entries) : entries_(std::move(entries)) {
        for (const Entry& entry : entries_)
            ids_.push_back(entry.timerId);
    }

    std::span<const uint32_t> timers() const override { return ids_; }
    void onTimer(uint32_t timerId) override {
        for (const Entry& entry : entries_)
            if (entry.timerId == timerId) {
                entry.handler();
                return;
            }
    }

private:
    std::vector<Entry> entries_;
    std::vector<uint32_t> ids_;
};

} // namespace ui
