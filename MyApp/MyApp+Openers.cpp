/*
 * Builds the application's plain screens and hands them to addViewController: an article from the
 * HTML resources, the tools, the settings, the files and one file's properties. It also works out
 * the address of a page on the vendor's site and opens it outside the application or in a screen
 * of its own. showSrvPage gets that far only after the network check and srvPageUrl have both
 * passed. Controllers are made afresh at each call from screenContext().
 */
#include <array>

#include "Classes/shell/KVServiceSettings.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/shell/SettingsController.h"
#include "Classes/shell/ToolsController.h"
#include "Classes/shell/UserController.h"
#include "Classes/shell/UsersController.h"
#include "Classes/ui/KVHtmlRes.h"
#include "Classes/ui/MessageController.h"
#include "MyApp/MyApp.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Log.h"
#include "Platform/net/NetworkStatus.h"
#include "Platform/ui/Application.h"

void MyApp::showArticle(const std::string& page, const std::string& title) {
    auto article = MessageController::initInNavWithTitleHtmlText(
        screenContext(), title, KVHtmlRes::htmlReplaceKVTagsInResource(page, "html", 0, theme()));
    // The articles' texts take the scheme's colours: they lie on the screen's background.
    article->transparentHtml = true;
    addViewController(article);
}

void MyApp::showTools() {
    // Both bars are brought back first, so that the tools screen appears with them even when they
    // were hidden before.
    if (navController_) navController_->setNavigationBarHidden(false);
    ui::Application::shared().setStatusBarHidden(false);
    addViewController(std::make_shared<ToolsController>(screenContext()));
}

void MyApp::showSettings() {
    addViewController(std::make_shared<SettingsController>(screenContext()));
}

void MyApp::showFiles() {
    addViewController(std::make_shared<UsersController>(screenContext()));
}

void MyApp::showFileProps(int fileId, bool canOpenDelete) {
    auto screen = std::make_shared<UserController>(screenContext(), fileId);
    screen->setCanOpenDelete(canOpenDelete);
    addViewController(screen);
}

// Joins base, device folder, language and page: with page "help", language 1, a phone and inApp
// set, the result is base + "/iph/ru/help_inapp.html". The setting is expected without a slash at
// its end, as one is added here. An address that does not pass the check gives nullopt, which the
// caller has to test for.
std::optional<std::string> MyApp::srvPageUrl(const std::string& page, bool inApp) const {
    static constexpr std::array<const char*, 6> kLanguages{"en", "ru", "es", "ja", "fr", "de"};
    const KVServiceSettings vendor(KVServiceSettings::Feature::VendorServer);
    const std::string base = vendor.value("vendorWebUrl");
    if (!KVServiceSettings::isValidAddress(base)) {
        fnd::logMessage(
            "The vendor's web page is not opened: the setting \"vendorWebUrl\" is "
            "missing or no https address in " +
            KVServiceSettings::file().string());
        return std::nullopt;
    }
    // An index outside the table falls back to 0, English: -1 or 6 would otherwise read beyond the
    // six entries.
    const int lang = lang_ >= 0 && lang_ < static_cast<int>(kLanguages.size()) ? lang_ : 0;
    return base + "/" + (devPad_ ? "ipd" : "iph") + "/" + kLanguages[lang] + "/" + page +
           (inApp ? "_inapp" : "") + ".html";
}

void MyApp::showSrvPage(const std::string& page, const std::string& title, bool inApp) {
    // The network is tested before the address, so a user who is offline gets the connection error
    // even if the setting is missing too.
    if (!net::NetworkStatus::isReachable()) {
        showConnectionError();
        return;
    }
    const auto url = srvPageUrl(page, inApp);
    // Nothing is shown here; srvPageUrl has already logged the reason.
    if (!url) return;
    if (!inApp) {
        ui::Application::shared().openURL(*url);
        return;
    }
    if (navController_)
        navController_->pushViewController(
            MessageController::initInNavWithTitleUrl(screenContext(), title, *url), true);
}
