#include "ui/AltoviewDlg.h"

namespace ui {

data::CTargetAgent& CAltoviewDlg::TargetAgent() {
    if (!targetAgent_) {
        targetAgent_ = std::make_unique<data::CTargetAgent>(profile_, loop_.clock());
        targetAgent_->userActive = [this] { return userActive ? 1 : 0; };
    }
    // The data objects are made with the window; the screen size is the full screen's as last
    // measured.
    data::CTargetAgent& agent = *targetAgent_;
    agent.observation = weatherData ? &weatherData->observation : nullptr;
    agent.forecast = forecastData ? &forecastData->values : nullptr;
    agent.design = designData.get();
    agent.warnings = warningData ? &warningData->warnings : nullptr;
    agent.screenWidth = screen.width;
    agent.screenHeight = screen.height;
    return agent;
}

} // namespace ui
