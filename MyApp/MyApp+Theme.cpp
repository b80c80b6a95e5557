/*
 * Builds the theme of the current file with the factories that depend on it, and restyles what
 * outlives a theme: the file badge, the navigation bars, the pickers, the activity indicator and
 * the window's background. loadTheme does this work, and reloadTheme also tells the screens
 * already open. The scheme and the background both come from the user slot named by
 * prefs_.prefs.fileId, so that id has to be right before a theme is loaded.
 */
#include "Classes/context/KVViewControllerProtocol.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/ui/KVActivityIndicator.h"
#include "Classes/ui/KVCellFactory.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVGeometry.h"
#include "Classes/ui/KVHeaderFactory.h"
#include "Classes/ui/KVHints.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVPickers.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/KVWindowBackground.h"
#include "Classes/ui/NavBarTitleView.h"
#include "MyApp/MyApp.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/DatePicker.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/NavigationBar.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/Window.h"

void MyApp::releaseTheme() {
    // Freed in the reverse order of making. The factories were given references to the theme, and
    // two of them to the control factory as well, so the theme goes last.
    headerFactory_.reset();
    cellFactory_.reset();
    controlFactory_.reset();
    theme_.reset();
}

void MyApp::loadTheme() {
    // From here until the factories are made again their pointers are null, so nothing called in
    // between may use them.
    releaseTheme();
    auto slot = userSlot(prefs_.prefs.fileId);
    // Without a slot for the file the theme is built for scheme 0.
    const int scheme = slot ? slot->scheme : 0;
    theme_ = std::make_unique<KVTheme>(scheme, KVImages::named, clrBtnDisBlack_);
    const auto screen = ui::Device::screenBounds();
    controlFactory_ = std::make_unique<KVControlFactory>(*theme_, KVImages::named, screen.width);
    cellFactory_ =
        std::make_unique<KVCellFactory>(*theme_, *controlFactory_, KVImages::named, lang_, devPad_);
    headerFactory_ = std::make_unique<KVHeaderFactory>(*theme_, *controlFactory_, KVImages::named,
                                                       lang_, screen.width);
    if (imvFileNumNav_) {
        imvFileNumNav_->setImage(theme_->imFileNumNav);
        if (devX_) KVGeometry::setViewY(imvFileNumNav_.get(), 26);
    }
    // The label follows the picture, two points higher: with the picture at 26 it goes to 24. The
    // picture therefore has to be moved first.
    if (lblFileNumNav_ && imvFileNumNav_)
        KVGeometry::setViewY(lblFileNumNav_.get(), imvFileNumNav_->frame().y - 2);
    // The steps from here on restyle existing controls and need the new theme and factories in
    // place.
    styleNavigationBars();
    styleOverlayControls();
    initClrBgndForFile(static_cast<int>(ui::Application::shared().interfaceOrientation()));
}

// The bar takes the system's tint, is opaque and, with no tint of its own, dark.
void MyApp::styleNavigationBars() {
    auto style = [](ui::NavigationBar& bar) {
        bar.setTintColor(std::nullopt);
        bar.setTranslucent(false);
        bar.setBarStyle(ui::NavigationBar::Style::Black);
    };
    if (navController_) style(navController_->navigationBar());
    if (auto* picking = pickingStack()) style(picking->navigationBar());
}

// Shows another file's theme and background without opening that file. loadTheme finds the file
// through the preferences, so the id is exchanged for the length of the call and then put back;
// the preferences are not saved in between.
void MyApp::loadThemeForFile(int fileId) {
    const int open = prefs_.prefs.fileId;
    prefs_.prefs.fileId = fileId;
    loadTheme();
    prefs_.prefs.fileId = open;
}

void MyApp::nextBgndForFile(int fileId) {
    // The range is tested before the array is read, and an empty slot has no background to change.
    if (fileId < 0 || fileId >= KVPrefs::kUserSlots || !prefs_.userInfos[fileId]) return;
    // Changes the slot itself, so the new choice is what showBgndForFile then draws and prefsSave
    // keeps.
    KVWindowBackground::nextBgnd(*prefs_.userInfos[fileId]);
    showBgndForFile(fileId);
    prefsSave();
}

void MyApp::showHintText(const std::string& text, const gfx::Rect& frame, int arrow, int seconds,
                         int color, bool red, int wrap) {
    // The hints take the scheme from the theme, so a theme must be loaded by the time a hint is
    // shown.
    if (hints_)
        hints_->showHintText(text, frame, arrow, seconds, color, red, wrap, theme_->scheme());
}

void MyApp::hideOneliners() {
    if (hints_) hints_->hideOneliners();
}

// The caller names the orientation here, whereas showBgndForFile asks the application for the
// present one.
void MyApp::initClrBgndForFile(int orientation) {
    buildBgndForFile(userSlot(prefs_.prefs.fileId), orientation);
}

void MyApp::showBgndForFile(int fileId) {
    if (fileId < 0 || fileId >= KVPrefs::kUserSlots) return;
    buildBgndForFile(prefs_.userInfos[fileId],
                     static_cast<int>(ui::Application::shared().interfaceOrientation()));
}

void MyApp::buildBgndForFile(const std::shared_ptr<KVUserInfo>& slot, int orientation) {
    // Without a window or a slot the previous background stays as it is.
    if (!window_ || !slot) return;
    // The users' own pictures lie in the documents folder's "bgnd".
    if (!background_)
        background_ = std::make_unique<KVWindowBackground>(config_.pathRes,
                                                           config_.pathDbRoot / "bgnd", devPad_);
    // Comes before the colour is read, because clrBgnd() is to answer for this slot and
    // orientation.
    background_->initClrBgnd(*slot, *window_, orientation);
    window_->setBackgroundColor(background_->clrBgnd());
}

void MyApp::styleOverlayControls() {
    // The pickers and the indicator are optional; each is styled only if it has been made.
    if (pickers_) {
        controlFactory_->initBtnPg(pickers_->btnPickerCancel());
        controlFactory_->initBtnPgDef(pickers_->btnPickerOK());
        controlFactory_->initBtnPg(pickers_->btnPickerNow());
        pickers_->sgmPickerType().setTintColor(gfx::Color::white());
        controlFactory_->initBtnPg(pickers_->btnPickerType());
        // Schemes 0 to 2 count as light and all others, negative ones included, as dark: scheme 3
        // gives grey(0.3, 0.8), scheme 1 grey(0.1, 0.7).
        const bool dark = theme_->scheme() < 0 || theme_->scheme() > 2;
        pickers_->bgndPcrBtn().setBackgroundColor(dark ? gfx::Color::grey(0.3, 0.8)
                                                       : gfx::Color::grey(0.1, 0.7));
        pickers_->pcr().setBackgroundColor(gfx::Color::grey(1, 0.9));
        pickers_->dtp().setBackgroundColor(gfx::Color::grey(1, 0.9));
    }
    // The box picture belongs to the theme, so the indicator needs the one from the new theme.
    if (actInd_) actInd_->setBox(theme_->imGrpBoxSemiGray);
}

// Loads the theme and then carries it to the screens on the navigation stack; without a stack the
// work ends after loading.
void MyApp::reloadTheme() {
    loadTheme();
    if (!navController_) return;
    // A copy of the list, so the walk stays valid and the screens stay alive even if one of them
    // changes the stack meanwhile.
    const auto stack = navController_->viewControllers();
    // Goes from the top of the stack down, so the uppermost screen is restyled first.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        auto* screen = it->get();
        auto& item = screen->navigationItem();
        // Only a title view of our own kind with a back button is restyled; the cast passes over
        // any other item.
        if (item.leftBarButtonItem)
            if (auto* title =
                    dynamic_cast<NavBarTitleView*>(item.leftBarButtonItem->customView.get()))
                if (title->backButton() != nullptr)
                    controlFactory_->initBtnBarBack(*title->backButton());
        // A screen whose view is not loaded has nothing to restyle yet, so it is not told of the
        // change.
        if (auto* kvScreen = dynamic_cast<KVViewControllerProtocol*>(screen))
            if (screen->isViewLoaded()) kvScreen->schemeDidChange();
    }
}

std::string MyApp::themedImName(const std::string& name) const {
    // The scheme comes from the slot and not from theme_, so names can be worked out before a
    // theme is loaded. Without a slot it is 0.
    const auto slot = currentSlot();
    return KVTheme::themedImName(slot ? slot->scheme : 0, name);
}

std::string MyApp::scaledImName(const std::string& name) const {
    return KVTheme::scaledImName(scale_, name);
}

void MyApp::setWindowRoot(std::shared_ptr<ui::ViewController> controller) {
    // The window must exist by now. The root is set before the picture is sent back, as a view
    // added afterwards could change the order.
    window_->setRootViewController(std::move(controller));
    // The background picture stays behind every screen.
    if (background_ && background_->imvBgnd() != nullptr)
        window_->sendSubviewToBack(background_->imvBgnd());
}
