#include "ui/drawing/TotalDownload.h"

#include "data/ConnectionStatus.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "ui/drawing/ScreenRegions.h"

#include <cstdio>
#include <ctime>

namespace ui::drawing {

CBoltDrawingTotalDownload::CBoltDrawingTotalDownload(platform::EventLoop& loop,
                                                     platform::TargetId ownerWindow)
    : loop_(loop) {
    owner = ownerWindow;
    rect = kScreenRegions[kRegionDownloadCounter];
}

CBoltDrawingTotalDownload::~CBoltDrawingTotalDownload() = default;

int CBoltDrawingTotalDownload::CreateFonts() {
    if (id_.add(loop_, this) == 0)
        return 0;
    return CreateArialFont(font, 7, 400);
}

int CBoltDrawingTotalDownload::ApplyDesign(const data::DesignRecord* design) {
    if (!design)
        return 0;
    startCount = design->startCount;
    endCount = design->endCount;
    suffix = design->downloadText;
    style.Apply(*design);
    return 1;
}

void CBoltDrawingTotalDownload::Draw(platform::Canvas& canvas) {
    if (startCount != 0 && endCount != 0) {
        target = &canvas;
        Paint();
        if (timerId == 0 && id_ != 0) {
            loop_.setTimer(id_, kTimerId, kPeriodMs);
            timerId = kTimerId;
        }
    } else if (timerId != 0) {
        loop_.killTimer(id_, timerId);
        timerId = 0;
    }
}

void CBoltDrawingTotalDownload::Paint() {
    if (!target || !background || !windowShown || data::ConnectionStatus() == -9)
        return;
    target->copyFrom(*background, {rect.left, rect.top}, rect);
    const int64_t value = CounterValue(startCount, endCount, loop_.clock().wallSeconds());
    DrawTitleText(*target, kAnchor, CounterLine(value, suffix), font.spec(), style.colour,
                  style.shadow, style.depth, platform::TextAnchor::RightBaseline);
    if (loop_.isWindow(owner))
        loop_.post(owner, kMsgRepaintRegion, kRegionDownloadCounter, 0);
}

intptr_t CBoltDrawingTotalDownload::handleMessage(uint32_t msg, uintptr_t, intptr_t) {
    if (msg != platform::kMsgTimer)
        return 0;
    if (!windowShown) {
        // Nothing to paint in the tray: sleep until the next Draw (showing the window) re-arms.
        loop_.killTimer(id_, timerId);
        timerId = 0;
        return 0;
    }
    Paint();
    return 0;
}

int64_t CBoltDrawingTotalDownload::CounterValue(int start, int end, int64_t wallSeconds) {
    std::tm midnight = platform::Clock::toLocal(wallSeconds);
    midnight.tm_hour = 0;
    midnight.tm_min = 0;
    midnight.tm_sec = 0;
    midnight.tm_isdst = -1;
    const int64_t since = wallSeconds - int64_t(std::mktime(&midnight));
    return int64_t(start) + (int64_t(end) - int64_t(start)) * since / 86400;
}

std::string CBoltDrawingTotalDownload::GroupThousands(const std::string& digits) {
    const bool negative = !digits.empty() && digits.front() == '-';
    const std::string body = negative ? digits.substr(1) : digits;
    std::string grouped;
    for (size_t i = 0; i < body.size(); ++i) {
        if (i > 0 && (body.size() - i) % 3 == 0)
            grouped += ',';
        grouped += body[i];
    }
    return negative ? "-" + grouped : grouped;
}

std::string CBoltDrawingTotalDownload::CounterLine(int64_t value, const std::string& suffix) {
    char number[32];
    std::snprintf(number, sizeof number, "%.0f", double(value));
    return FirstCharacters(GroupThousands(number) + " " + suffix, kMaxLineChars);
}

} // namespace ui::drawing
