#include "app/StoreNotice.h"

#include "platform/Trace.h"

#include <cstdio>

namespace app {

namespace {
constexpr uint32_t kMsgShowStoreNotice = 1;
} // namespace

StoreNotice::StoreNotice(platform::EventLoop& loop, settings::Profile& profile)
    : loop_(loop), profile_(profile), id_(loop, this) {
    profile_.setWriteFailureHandler(
        [this](const settings::WriteFailure& failure) { noted(failure); });
}

StoreNotice::~StoreNotice() {
    profile_.setWriteFailureHandler(nullptr);
}

std::string StoreNotice::Text(const settings::WriteFailure& failure) {
    return "Nimbolt can't save its settings: " + failure.key + " was not written (" +
           failure.reason + ").\n\nNimbolt keeps the value for now and tries again later.";
}

void StoreNotice::noted(const settings::WriteFailure& failure) {
    if (failure.busy) {
        // Another process holds the store for a moment: the value is written later.
        std::fprintf(stderr, "Nimbolt: %s waits: %s\n", failure.key.c_str(),
                     failure.reason.c_str());
        return;
    }
    if (!first_) {
        first_ = failure;
        std::fprintf(stderr, "Nimbolt: %s\n", Text(failure).c_str());
    }
    postIfDue();
}

void StoreNotice::showIn(platform::MessageBox& box) {
    box_ = &box;
    postIfDue();
}

void StoreNotice::postIfDue() {
    if (first_ && box_ && !posted_) {
        posted_ = true;
        loop_.post(id_, kMsgShowStoreNotice);
    }
}

intptr_t StoreNotice::handleMessage(uint32_t msg, uintptr_t, intptr_t) {
    if (msg == kMsgShowStoreNotice && first_ && box_) {
        platform::Trace("store notice: " + first_->key + ": " + first_->reason);
        box_->show(Text(*first_), "Nimbolt", platform::MessageButtons::Ok,
                   platform::MessageIcon::Warning);
    }
    return 0;
}

} // namespace app
