/*
 * Builds the shell's screens and brings them up when another screen asks. Most calls make a
 * controller from the shared context and hand it to the context's navigation. Help is instead
 * presented modally, and a vendor page shown inside the application is pushed on the main stack of
 * the opener host. Calls that act on a user file itself go on unchanged to the user file actions.
 * Vendor addresses are put together from a service setting, and without a valid one the page is
 * not opened.
 */
#include "Classes/shell/ShellScreenOpeners.h"

#include <array>

#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVOpenerHost.h"
#include "Classes/context/KVServiceSettings.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/shell/HelpController.h"
#include "Classes/shell/KVUserFileActions.h"
#include "Classes/shell/SettingsController.h"
#include "Classes/shell/ShellPrefs.h"
#include "Classes/shell/ToolsController.h"
#include "Classes/shell/TopicTrees.h"
#include "Classes/shell/TopicsController.h"
#include "Classes/shell/UserController.h"
#include "Classes/shell/UsersController.h"
#include "Classes/ui/KVHtmlRes.h"
#include "Classes/ui/MessageController.h"
#include "Platform/foundation/Log.h"
#include "Platform/net/NetworkStatus.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/NavigationController.h"

ShellScreenOpeners::ShellScreenOpeners(const KVScreenContext& context, KVOpenerHost& host,
                                       KVUserFileActions& files)
    : ctx_(context), host_(host), files_(files) {}

void ShellScreenOpeners::showArticle(const std::string& page, const std::string& title) {
    // The page is named without its extension, which is passed separately: the tools row "abcMs"
    // asks for the html resource of that name.
    auto article = MessageController::initInNavWithTitleHtmlText(
        ctx_, title, KVHtmlRes::htmlReplaceKVTagsInResource(page, "html", 0, ctx_.ui.theme()));
    // The articles' texts take the scheme's colours: they lie on the screen's background.
    article->transparentHtml = true;
    ctx_.nav.addViewController(article);
}

void ShellScreenOpeners::showTools() {
    // The tools screen needs both bars, so they are shown before it is added, whatever state the
    // calling screen left them in. Without a main stack only the status bar is touched.
    if (auto* stack = host_.mainStack()) stack->setNavigationBarHidden(false);
    ui::Application::shared().setStatusBarHidden(false);
    ctx_.nav.addViewController(std::make_shared<ToolsController>(ctx_));
}

void ShellScreenOpeners::showSettings() {
    ctx_.nav.addViewController(std::make_shared<SettingsController>(ctx_));
}

void ShellScreenOpeners::showFiles() {
    ctx_.nav.addViewController(std::make_shared<UsersController>(ctx_));
}

void ShellScreenOpeners::showFileProps(int fileId, bool canOpenDelete) {
    auto screen = std::make_shared<UserController>(ctx_, fileId);
    // Set before the screen is handed to navigation, so the flag is in place before its view can
    // appear.
    screen->setCanOpenDelete(canOpenDelete);
    ctx_.nav.addViewController(screen);
}

std::optional<std::string> ShellScreenOpeners::srvPageUrl(const std::string& page,
                                                          bool inApp) const {
    static constexpr std::array<const char*, 6> kLanguages{"en", "ru", "es", "ja", "fr", "de"};
    using Key = KVServiceSettings::Key;
    const std::string base = KVServiceSettings::value(Key::VendorWebUrl);
    if (!KVServiceSettings::isValidAddress(base)) {
        fnd::logMessage("The vendor's web page is not opened: the setting \"" +
                        std::string(KVServiceSettings::name(Key::VendorWebUrl)) +
                        "\" is missing or no https address in " +
                        KVServiceSettings::file().string());
        return std::nullopt;
    }
    const int language = ctx_.ui.lang();
    // The language number is used as an index into kLanguages, so the order of that table matters.
    // A number outside 0 to 5 falls back to 0, English, and never reads past the array.
    const int lang = language >= 0 && language < static_cast<int>(kLanguages.size()) ? language : 0;
    // With language 3 on a phone, page "faq" and inApp true, the address is the base followed by
    // /iph/ja/faq_inapp.html; with language 0 on a pad and inApp false it is /ipd/en/faq.html.
    return base + "/" + (ctx_.ui.devPad() ? "ipd" : "iph") + "/" + kLanguages[lang] + "/" + page +
           (inApp ? "_inapp" : "") + ".html";
}

void ShellScreenOpeners::showSrvPage(const std::string& page, const std::string& title,
                                     bool inApp) {
    // Reachability is tested before the address, so offline the user gets the connection error
    // even when the setting is missing too.
    if (!net::NetworkStatus::isReachable()) {
        ctx_.ui.showConnectionError();
        return;
    }
    const auto url = srvPageUrl(page, inApp);
    if (!url) return;
    // Outside the application the address goes to the system and the title is not used.
    if (!inApp) {
        ui::Application::shared().openURL(*url);
        return;
    }
    if (auto* stack = host_.mainStack())
        stack->pushViewController(MessageController::initInNavWithTitleUrl(ctx_, title, *url),
                                  true);
}

void ShellScreenOpeners::showHelpTopic(int topic) {
    // The main stack is where the search for the topmost presented controller starts; without it
    // the request is dropped.
    ui::ViewController* presenter = host_.mainStack();
    if (presenter == nullptr) return;
    // Over whatever is presented already: help of a modal form comes over that form.
    while (presenter->presentedViewController() != nullptr)
        presenter = presenter->presentedViewController();
    presenter->presentViewController(std::make_shared<HelpController>(ctx_, topic), true);
}

void ShellScreenOpeners::showProtein() {
    ctx_.nav.addViewController(std::make_shared<TopicsController>(ctx_, TopicTrees::protein()));
}

void ShellScreenOpeners::showGlossary() {
    ctx_.nav.addViewController(std::make_shared<TopicsController>(ctx_, TopicTrees::glossary()));
}

void ShellScreenOpeners::showFileMenu() {
    files_.showFileMenu();
}

void ShellScreenOpeners::userConfirmCopyTo(int fileId) {
    files_.userConfirmCopyTo(fileId);
}

void ShellScreenOpeners::reloadFile(int fileId, bool replaceProps) {
    files_.reloadFile(fileId, replaceProps);
}

void ShellScreenOpeners::userDelete(int fileId) {
    files_.userDelete(fileId);
}

// No copy is kept here: each call takes the reference from the context's data.
KVShellPrefs& ShellScreenOpeners::writablePrefs() {
    return shellPrefs(ctx_.data);
}
