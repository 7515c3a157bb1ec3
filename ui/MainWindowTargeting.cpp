#include "ui/AltoviewDlg.h"

#include "data/ServerHosts.h"

namespace ui {

data::CTargetAgent& CAltoviewDlg::TargetAgent() {
    if (!targetAgent_) {
        targetAgent_ =
            std::make_unique<data::CTargetAgent>(profile_, loop_.clock(), options_.install);
        targetAgent_->userActive = [this] { return userActive ? 1 : 0; };
        requestContext_.Attach([agent = targetAgent_.get()](const data::RequestContext& context) {
            agent->SetRequestContext(context);
        });
    }
    // The data objects are made with the window; the screen size is the full screen's as last
    // measured.
    data::CTargetAgent& agent = *targetAgent_;
    agent.observation = weatherData ? &weatherData->observation() : nullptr;
    agent.forecast = forecastData ? &forecastData->values() : nullptr;
    agent.design = designData.get();
    agent.warnings = warningData ? &warningData->warnings() : nullptr;
    agent.screenWidth = screen.width;
    agent.screenHeight = screen.height;
    return agent;
}

OwnHosts CAltoviewDlg::OwnPageHosts() const {
    OwnHosts hosts;
    const data::ServerHosts& configured = data::Hosts();
    for (const std::string* address :
         {&configured.command, &configured.design, &configured.data, &configured.forecastImages,
          &configured.pages, &configured.website})
        hosts.Add(*address);
    if (commandData) {
        const data::DirectoryUrls& urls = commandData->urls();
        for (const std::string* address :
             {&urls.stationUrl, &urls.designUrl, &urls.dataUrl, &urls.compactDataUrl,
              &urls.forecastUrl, &urls.warningUrl, &urls.designAspUrl})
            hosts.Add(*address);
    }
    if (designData)
        hosts.Add(designData->requestAddress());
    return hosts;
}

} // namespace ui
