// The tray icon itself: adding, updating and refreshing it, balloons, tips and clicks.
#include "ui/tray/TrayNotifier.h"

#include "platform/Messages.h"
#include "platform/Trace.h"
#include "platform/WindowsVersion.h"
#include "settings/Numbers.h"
#include "ui/tray/TemperatureIcon.h"

#include <algorithm>

namespace ui::tray {

namespace {

constexpr size_t kMaxTip = 127;
constexpr size_t kMaxTitle = 62;
constexpr size_t kMaxText = 254;
// Desktops keep a balloon up at least this long, whatever the program asks for.
constexpr int kShortestBalloonMs = 10000;

// At most `count` characters of UTF-8 text.
std::string firstCharacters(const std::string& text, size_t count) {
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            continue;
        if (chars++ == count)
            return text.substr(0, i);
    }
    return text;
}

} // namespace

TrayNotifier::TrayNotifier(platform::EventLoop& loop, settings::Profile& profile,
                           platform::Desktop& desktop, platform::Tray& tray, TrayOwner& owner,
                           platform::Sound& sound, IconLibrary& icons)
    : loop_(loop), profile_(profile), desktop_(desktop), tray_(tray), owner_(owner), icons_(icons),
      sound_(sound), flashSound_(sound) {
    id_.add(loop_, this);
    tray_.setListener(this);
}

TrayNotifier::~TrayNotifier() {
    tray_.setListener(nullptr);
}

void TrayNotifier::SetSources(WarningSource* warnings, AlertSource* alerts,
                              ForecastSource* forecast) {
    warnings_ = warnings;
    alerts_ = alerts;
    forecast_ = forecast;
}

TrayImagePtr TrayNotifier::StockIcon(int id) {
    if (TrayImagePtr icon = icons_.icon(id))
        return icon;
    // Without the picture the icon must still be somewhere to click.
    platform::Trace("tray: icon " + std::to_string(id) + " missing");
    auto standIn = std::make_shared<TrayImage>();
    standIn->image = desktop_.createCanvas({32, 32});
    if (!standIn->image)
        return nullptr;
    standIn->image->fillRect(standIn->image->bounds(), platform::rgb(24, 52, 92));
    return standIn;
}

void TrayNotifier::SetIcon(const TrayImagePtr& icon, const std::string& tip) {
    if (icon && icon->image)
        tray_.setIcon(*icon->image, icon->mask.get());
    tray_.setTip(firstCharacters(tip, kMaxTip));
}

void TrayNotifier::Balloon(const TrayImagePtr& icon, const std::string& title,
                           const std::string& text, const std::string& tip, int timeoutMs) {
    SetIcon(icon, tip);
    const std::string shownTitle =
        firstCharacters(title.empty() ? "Nimbolt Message" : title, kMaxTitle);
    if (text.empty())
        tray_.showBalloon(shownTitle, "", 0); // hides a balloon that is up
    else
        tray_.showBalloon(shownTitle, firstCharacters(text, kMaxText),
                          std::max(timeoutMs, kShortestBalloonMs));
}

std::string TrayNotifier::WarningTip() const {
    if (WarningFlashing())
        return "Alert: Click for details";
    return tipSaysNotLive_ ? tip_ : "Live Nimbolt: Click for details!";
}

bool TrayNotifier::overlaysSupported() const {
    return platform::CurrentSystemVersion().atLeast(6, 1);
}

void TrayNotifier::AddIcon(const std::string& tip) {
    tip_ = tip;
    currentIcon_ = StockIcon(kIconStart);
    SetIcon(currentIcon_, tip_);
    tray_.show();
}

void TrayNotifier::RemoveIcon() {
    tray_.hide();
}

void TrayNotifier::UpdateTemperatureIcon(std::optional<double> temperature,
                                         const std::string& tip) {
    TrayImagePtr icon;
    shownTemperature_.reset();
    if (temperature) {
        const int whole = settings::RoundedWhole(*temperature);
        if (lastBuilt_.icon && lastBuilt_.whole == whole && lastBuilt_.colour == trayColor_ &&
            lastBuilt_.largeFonts == largeFonts_) {
            icon = lastBuilt_.icon;
        } else {
            icon = BuildTemperatureIcon(desktop_, whole, trayColor_, largeFonts_);
            lastBuilt_ = {whole, trayColor_, largeFonts_, icon};
        }
        if (icon)
            shownTemperature_ = whole;
    }
    if (!icon)
        icon = StockIcon(kIconProgram);
    tip_ = tip;
    tipSaysNotLive_ = false;
    SetIcon(icon, tip_);
    if (icon)
        owner_.SetWindowIcon(*icon);
    currentIcon_ = icon;
}

void TrayNotifier::ShowDisabled(const std::string& suffix) {
    SetIcon(StockIcon(kIconStart), tip_ + suffix);
}

void TrayNotifier::SetTip(const std::string& tip) {
    tip_ = tip;
    tipSaysNotLive_ = true;
    SetIcon(currentIcon_, tip_);
}

void TrayNotifier::StartRefreshTimer() {
    refreshed_ = false;
    startTimer(kTimerTrayRefresh, kFirstRefreshMs);
}

void TrayNotifier::OnRefresh() {
    if (!refreshed_) {
        refreshed_ = true;
        startTimer(kTimerTrayRefresh, kRefreshMs);
    }
    // A desktop whose panel restarted gets the icon back.
    tray_.hide();
    SetIcon(currentIcon_, tip_);
    tray_.show();
}

void TrayNotifier::ClearBalloon() {
    Balloon(currentIcon_, "", "", WarningTip(), 0);
}

void TrayNotifier::ShowMinimiseTip() {
    Balloon(currentIcon_, "Nimbolt Tip",
            "Nimbolt is now minimized.  To view your forecast, weather alerts and more, click "
            "the temperature icon below at any time.",
            WarningTip(), 15);
}

void TrayNotifier::OnTrayCallback(intptr_t mouseMessage) {
    switch (mouseMessage) {
    case kTrayLeftUp:
    case kTrayLeftDouble:
        ClearBalloon();
        owner_.ShowFullDisplay(true);
        owner_.EndStartPhase();
        owner_.SetUserActive();
        break;
    case kTrayRightDown:
        owner_.OpenContextMenu();
        owner_.SetUserActive();
        break;
    case kTrayContextMenu:
        owner_.OpenContextMenu();
        break;
    default:
        break;
    }
}

void TrayNotifier::trayClicked(platform::TrayClick click) {
    switch (click) {
    case platform::TrayClick::Single:
        OnTrayCallback(kTrayLeftUp);
        break;
    case platform::TrayClick::Double:
        OnTrayCallback(kTrayLeftDouble);
        break;
    case platform::TrayClick::Context:
        OnTrayCallback(kTrayRightDown);
        break;
    }
}

// A balloon (or the desktop notification standing for it) names the notice it tells of; a
// click on it answers that notice as a click on the icon does.
void TrayNotifier::balloonClicked() {
    OnTrayCallback(kTrayLeftUp);
}

intptr_t TrayNotifier::handleMessage(uint32_t msg, uintptr_t wParam, intptr_t) {
    if (msg != platform::kMsgTimer)
        return 0;
    switch (wParam) {
    case kTimerWarningFlash:
        OnWarningTick();
        break;
    case kTimerCustomAlertFlash:
        OnCustomAlertTick();
        break;
    case kTimerForecastFlash:
        OnForecastTick();
        break;
    case kTimerTrayRefresh:
        OnRefresh();
        break;
    default:
        break;
    }
    return 0;
}

} // namespace ui::tray
