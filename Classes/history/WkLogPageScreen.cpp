/*
 * Shows an HTML page in a see-through web view and passes appearance events on to
 * screenDidAppear() and screenWillDisappear(). preparePage() has to run before loadPage(), so that
 * the delegate is set when loading ends and the scroll offset can be restored.
 */
#include "Classes/history/WkLogPageScreen.h"

#include "Classes/context/KVUiServices.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/WebView.h"

WkLogPageScreen::WkLogPageScreen(const KVScreenContext& context) : KVScreen("Html", context) {}

std::vector<ui::Outlet> WkLogPageScreen::layoutOutlets() {
    return {ui::outlet("webView", webView_)};
}

bool WkLogPageScreen::preparePage() {
    if (!webView_) return false;
    view().setBackgroundColor(ctx_.ui.theme().isDark() ? gfx::Color::black().withAlpha(0.3)
                                                       : gfx::Color::white().withAlpha(0.6));
    // Without this the view would paint its own backing and hide the tint set above.
    webView_->setOpaque(false);
    webView_->setBackgroundColor(gfx::Color::clear());
    webView_->setDelegate(this);
    return true;
}

void WkLogPageScreen::loadPage(const std::string& html) {
    if (!webView_) return;
    // The base address makes relative links in the page resolve against the resource folder.
    webView_->loadHTMLString(
        html, "file://" + (fnd::Bundle::main().resourcePath() / "dummy.html").string());
}

void WkLogPageScreen::viewDidAppear(bool /*animated*/) {
    screenDidAppear();
}

void WkLogPageScreen::viewWillDisappear(bool /*animated*/) {
    screenWillDisappear();
}

void WkLogPageScreen::viewDidLayoutSubviews() {
    // The page is kept from the first layout that gives it a height.
    if (webView_ && webView_->frame().height > 0 && webFrame_.keep(webView_.get()))
        schemeDidChange();
    fixNavItemSize();
}

void WkLogPageScreen::schemeDidChange() {
    // Also runs right after the first layout has been kept.
    webFrame_.restore(webView_.get());
}

void WkLogPageScreen::didFinishLoad(ui::WebView& webView) {
    // The offset is set after loading, when the content has its height; 0 leaves the page at the
    // top.
    if (pageScrollY() != 0) webView.scrollView().setContentOffset({0, pageScrollY()});
}
