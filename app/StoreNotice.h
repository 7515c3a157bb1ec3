#pragma once

#include "platform/EventLoop.h"
#include "platform/MessageBox.h"
#include "settings/Profile.h"

#include <optional>
#include <string>

namespace app {

// Tells the user, once per run, that a setting could not be saved. Failures are noted as they
// happen (from any moment of the start); the message box opens from the loop, never inside the
// write that failed.
class StoreNotice final : private platform::MessageTarget {
public:
    StoreNotice(platform::EventLoop& loop, settings::Profile& profile);
    ~StoreNotice() override;
    StoreNotice(const StoreNotice&) = delete;
    StoreNotice& operator=(const StoreNotice&) = delete;

    // From now on a failure (and one noted before) is shown in `box`.
    void showIn(platform::MessageBox& box);
    const std::optional<settings::WriteFailure>& firstFailure() const { return first_; }

    static std::string Text(const settings::WriteFailure& failure);

private:
    intptr_t handleMessage(uint32_t msg, uintptr_t, intptr_t) override;
    void noted(const settings::WriteFailure& failure);
    void postIfDue();

    platform::EventLoop& loop_;
    settings::Profile& profile_;
    platform::TargetHandle id_;
    platform::MessageBox* box_ = nullptr;
    std::optional<settings::WriteFailure> first_;
    bool posted_ = false;
};

} // namespace app
