#include "ui/PanesPart.h"

namespace ui {

PanesPart::~PanesPart() {
    queue_.reset();
    centre_.reset();
    bottom_.reset();
    weatherWindow_.reset();
}

bool PanesPart::Create(PageActionRunner& actions, PageActionHost& pageHost) {
    centre_ = host_.makePane({kCentreRect.left, kCentreRect.top, kCentreRect.left,
                              kCentreRect.top}); // sized to nothing until a page opens
    bottom_ = host_.makePane(kBottomRect);
    weatherWindow_ = host_.makePane(kWeatherWindowRect);
    if (!centre_ || !bottom_ || !weatherWindow_)
        return false;
    centreListener_ = std::make_unique<PaneListener>(actions, pageHost, PaneId::Centre);
    bottomListener_ = std::make_unique<PaneListener>(actions, pageHost, PaneId::Bottom);
    weatherWindowListener_ =
        std::make_unique<PaneListener>(actions, pageHost, PaneId::WeatherWindow);
    centre_->setListener(centreListener_.get());
    bottom_->setListener(bottomListener_.get());
    weatherWindow_->setListener(weatherWindowListener_.get());
    queue_ = std::make_unique<PaneQueue>(host_.loop, host_.window, centre_, bottom_, weatherWindow_,
                                         kCentreRect, host_.gate, [this] {
                                             auto pane = host_.makePane(kBottomRect);
                                             if (pane)
                                                 pane->setListener(bottomListener_.get());
                                             return pane;
                                         });
    return true;
}

void PanesPart::onTimer(uint32_t timerId) {
    if (timerId == kTimerNavigationPump) {
        queue_->OnPumpTimer();
    } else if (timerId == kTimerBottomAfterWeatherWindow) {
        host_.loop.killTimer(host_.window, kTimerBottomAfterWeatherWindow);
        queue_->QueueBottom(host_.bottomPage());
    }
}

platform::BrowserPane* PanesPart::pane(PaneId which) const {
    switch (which) {
    case PaneId::Centre:
        return centre_.get();
    case PaneId::Bottom:
        return bottom_.get();
    case PaneId::WeatherWindow:
        return weatherWindow_.get();
    }
    return nullptr;
}

void PanesPart::Queue(PaneId which, const std::string& url) {
    switch (which) {
    case PaneId::Centre:
        queue_->QueueCentre(url);
        break;
    case PaneId::Bottom:
        queue_->QueueBottom(url);
        break;
    case PaneId::WeatherWindow:
        queue_->QueueWeatherWindow(url);
        break;
    }
}

void PanesPart::ShowPage(const std::string& url) {
    weatherWindow_->hide();
    centre_->setGeometry(kCentreRect);
    centre_->show();
    if (!url.empty())
        queue_->QueueCentre(url);
}

void PanesPart::ShowLiveView(const std::string& loadingPage) {
    centre_->setGeometry({kCentreRect.left, kCentreRect.top, kCentreRect.left, kCentreRect.top});
    centre_->show();
    centre_->stop();
    weatherWindow_->setGeometry(kWeatherWindowRect);
    weatherWindow_->show();
    queue_->ShowOwnCentrePage(loadingPage);
}

void PanesPart::ShowOwnCentrePage(const std::string& url) {
    queue_->ShowOwnCentrePage(url);
}

void PanesPart::HoldBottomAfterWeatherWindow(bool hold) {
    if (hold)
        host_.loop.setTimer(host_.window, kTimerBottomAfterWeatherWindow,
                            kBottomAfterWeatherWindowMs);
    else
        host_.loop.killTimer(host_.window, kTimerBottomAfterWeatherWindow);
}

void PanesPart::Arm() {
    if (host_.window && queue_)
        queue_->Arm();
}

} // namespace ui
