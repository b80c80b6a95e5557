#include "Classes/shell/KVViewControllerProtocol.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/KVWindowBackground.h"
#include "Classes/ui/NavBarTitleView.h"
#include "MyApp/MyApp.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Window.h"

void MyApp::releaseTheme() {
    controlFactory_.reset();
    theme_.reset();
}

void MyApp::loadTheme() {
    releaseTheme();
    auto slot = userSlot(prefs_.prefs.fileId);
    const int scheme = slot ? slot->scheme : 0;
    theme_ = std::make_unique<KVTheme>(scheme, KVImages::named, clrBtnDisBlack_);
    const auto screen = ui::Device::screenBounds();
    controlFactory_ = std::make_unique<KVControlFactory>(*theme_, KVImages::named, screen.width);
    if (!window_ || !slot) return;
    if (!background_)
        background_ =
            std::make_unique<KVWindowBackground>(config_.pathRes, config_.pathDbRoot, devPad_);
    const auto orientation = static_cast<int>(ui::Application::shared().interfaceOrientation());
    background_->initClrBgnd(*slot, *window_, orientation);
    window_->setBackgroundColor(background_->clrBgnd());
}

void MyApp::reloadTheme() {
    loadTheme();
    if (!navController_) return;
    const auto stack = navController_->viewControllers();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        auto* screen = it->get();
        auto& item = screen->navigationItem();
        if (item.leftBarButtonItem)
            if (auto* title =
                    dynamic_cast<NavBarTitleView*>(item.leftBarButtonItem->customView.get()))
                if (title->backButton() != nullptr)
                    controlFactory_->initBtnBarBack(*title->backButton());
        if (auto* kvScreen = dynamic_cast<KVViewControllerProtocol*>(screen))
            if (screen->isViewLoaded()) kvScreen->schemeDidChange();
    }
}

std::string MyApp::themedImName(const std::string& name) const {
    const int fileId = prefs_.prefs.fileId;
    const bool known = fileId >= 0 && fileId < KVPrefs::kUserSlots && prefs_.userInfos[fileId];
    return KVTheme::themedImName(known ? prefs_.userInfos[fileId]->scheme : 0, name);
}

std::string MyApp::scaledImName(const std::string& name) const {
    return KVTheme::scaledImName(scale_, name);
}

void MyApp::setWindowRoot(std::shared_ptr<ui::ViewController> controller) {
    window_->setRootViewController(std::move(controller));
    // The background picture stays behind every screen.
    if (background_ && background_->imvBgnd() != nullptr)
        window_->sendSubviewToBack(background_->imvBgnd());
}
