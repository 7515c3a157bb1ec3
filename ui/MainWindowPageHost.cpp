// The main window as page actions, the panes' listeners, the tab bars and upgrades see it.
#include "platform/Messages.h"
#include "ui/AltoviewDlg.h"

namespace ui {

void CAltoviewDlg::bringToFront() {
    if (surface)
        surface->show();
}

int64_t CAltoviewDlg::wallSeconds() const {
    return loop_.clock().wallSeconds();
}

void CAltoviewDlg::fetchDesignNow() {
    designData->FetchNow();
}

bool CAltoviewDlg::runInstallWizard() {
    if (!dialogs_)
        return false;
    std::string wizard = designData->record().insWiz;
    TargetAgent().SubstituteKeywords(wizard);
    dialogs_->InstallWizard(wizard);
    return true;
}

void CAltoviewDlg::openPreferencesSoon(int page) {
    prefsStartPage = page;
    ArmDeferredAction(DeferredAction::Preferences);
}

void CAltoviewDlg::openContextMenuSoon() {
    loop_.post(id_, kMsgTrayCallback, 0, tray::kTrayContextMenu);
}

void CAltoviewDlg::presentTabs() {
    if (navbars)
        navbars->Present();
}

void CAltoviewDlg::clearHotAreaHighlights() {
    for (auto& area : face->hotAreas)
        area.highlighted = false;
}

void CAltoviewDlg::endWarningFlash() {
    if (Notifier())
        Notifier()->EndWarningFlash();
}

void CAltoviewDlg::endForecastNotification() {
    if (Notifier())
        Notifier()->EndForecastNotification();
}

bool CAltoviewDlg::substituteKeywords(std::string& address) {
    return TargetAgent().SubstituteKeywords(address);
}

void CAltoviewDlg::playLoadingAnimation() {
    if (loadingAnimation)
        loadingAnimation->Play();
}

void CAltoviewDlg::stopLoadingAnimation() {
    if (loadingAnimation)
        loadingAnimation->Stop();
}

bool CAltoviewDlg::warningsHeld() const {
    return warningData->warnings().count > 0;
}

void CAltoviewDlg::failWithoutWebEngine() {
    NoWebEngine();
    RunExitSequence();
}

platform::Canvas* CAltoviewDlg::tabsDrawTarget() {
    return face ? face->drawTarget() : nullptr;
}

void CAltoviewDlg::presentTabs(const platform::Canvas& canvas, const platform::Rect& rect) {
    if (surface)
        surface->present(canvas, rect);
}

void CAltoviewDlg::runTabAction(tabs::CTab& tab) {
    pageActions->RunTabAction(tab);
}

void CAltoviewDlg::setTitle(const std::string& title) {
    if (surface)
        surface->setTitle(title);
}

void CAltoviewDlg::restoreTitle() {
    if (face && surface)
        face->RepaintTextLine(surface->isVisible());
}

void CAltoviewDlg::ShowLiveView() {
    panes_->ShowLiveView(LocalPage("center_loading.html"));
    weatherData->GoOnline();
    if (!designData->record().tdUrl6.empty())
        QueueWeatherWindow(designData->record().tdUrl6);
}

} // namespace ui
