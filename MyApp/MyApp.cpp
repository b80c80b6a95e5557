/*
 * Builds the application object from its openers, its services and the context that joins them,
 * and takes it apart in a fixed order. The constructor composes context_ from the finished parts
 * and lists them in subsystems_, which eachSubsystem() walks forwards and the destructor
 * backwards. The other methods answer questions about device and preferences, manage the user
 * slots, or pass calls on to the timer, sensor and web centres, the data layer and the activity
 * indicator.
 */
#include "MyApp/MyApp.h"
#include "Classes/services/KVWebCenter.h"

#include "Classes/sensors/KVSensorCenter.h"

#include <experimental/propagate_const>
#include <string>

#include "Classes/calc/CalcScreenOpeners.h"
#include "Classes/data/KVModel.h"
#include "Classes/exlib/ExlibScreenOpeners.h"
#include "Classes/exlog/ExlogScreenOpeners.h"
#include "Classes/history/HistoryScreenOpeners.h"
#include "Classes/measure/MeasureScreenOpeners.h"
#include "Classes/routines/RoutinesScreenOpeners.h"
#include "Classes/sensors/SensorsScreenOpeners.h"
#include "Classes/server/ServerScreenOpeners.h"
#include "Classes/services/ServicesScreenOpeners.h"
#include "Classes/shell/EmptyController.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/shell/MyNavigationTransitioningDelegate.h"
#include "Classes/shell/RootMenuController.h"
#include "Classes/shell/ShellScreenOpeners.h"
#include "Classes/timers/KVTimerCenter.h"
#include "Classes/timers/TimersScreenOpeners.h"
#include "Classes/ui/KVActivityIndicator.h"
#include "Classes/ui/KVCellFactory.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVDismissal.h"
#include "Classes/ui/KVHeaderFactory.h"
#include "Classes/ui/KVHints.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Classes/ui/KVPickers.h"
#include "Classes/ui/KVWindowBackground.h"
#include "Classes/ui/QZAlertManage.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/foundation/SecretStore.h"
#include "Platform/foundation/Timer.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/MailComposer.h"
#include "Platform/ui/MoviePlayer.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/Window.h"

// Members are made in the order the class declares them, whatever the order written here: openers,
// prefs_, the three centres, context_, subsystems_. Openers and centres are therefore handed
// context_ before it is built, and nothing may read it until makeContext() has run. The same goes
// for the callbacks: the one given to servicesOpeners_ uses web_, which is made later, so it must
// not be called during construction. Moving a member in the class can break this.
MyApp::MyApp(Config config)
    : config_(std::move(config)),
      calcOpeners_(std::make_unique<CalcScreenOpeners>(context_, *this)),
      exlibOpeners_(std::make_unique<ExlibScreenOpeners>(context_, *this, config_.pathRes)),
      exlogOpeners_(std::make_unique<ExlogScreenOpeners>(context_, *this, this)),
      routinesOpeners_(std::make_unique<RoutinesScreenOpeners>(context_, *this)),
      historyOpeners_(std::make_unique<HistoryScreenOpeners>(context_, *this, config_.pathRes)),
      servicesOpeners_(std::make_unique<ServicesScreenOpeners>(
          context_, *this,
          [this](const std::string& scheme) { web_->cancelServiceSignIn(scheme); })),
      measureOpeners_(std::make_unique<MeasureScreenOpeners>(context_, *this)),
      sensorsOpeners_(std::make_unique<SensorsScreenOpeners>(context_, *this)),
      timersOpeners_(std::make_unique<TimersScreenOpeners>(context_, *this, this)),
      serverOpeners_(std::make_unique<ServerScreenOpeners>(context_, *this, this)),
      shellOpeners_(std::make_unique<ShellScreenOpeners>(context_, *this, *this)),
      timers_(
          std::make_unique<KVTimerCenter>(context_, *this, prefs_.prefs, [this] { prefsSave(); })),
      sensors_(
          std::make_unique<KVSensorCenter>(context_, *this, config_.pathDbRoot, config_.pathRes)),
      web_(std::make_unique<KVWebCenter>(
          context_, *this, *servicesOpeners_, config_.pathRes, config_.healthStore,
          KVHKHeartRatePoll::HrBuffers{
              [this] { return sensors_->hrLastTime(); },
              [this](fnd::AbsTime t) { sensors_->setHrLastTime(t); },
              [this](std::vector<HrValue> values) { sensors_->hrAddValues(values); }})),
      context_(makeContext()),
      subsystems_{timers_.get(),          sensors_.get(),        web_.get(),
                  calcOpeners_.get(),     exlibOpeners_.get(),   exlogOpeners_.get(),
                  routinesOpeners_.get(), historyOpeners_.get(), servicesOpeners_.get(),
                  measureOpeners_.get(),  sensorsOpeners_.get(), timersOpeners_.get(),
                  serverOpeners_.get(),   shellOpeners_.get()} {
    // Layout files may hold the views of our own UI layer.
    KVLayoutTypes::registerAll();
    // Comes last, when the context and the list of subsystems are complete.
    timers_->start();
}

// Dereferences every opener and centre, so all of them must be declared before context_. The
// values are matched by position, so their order has to follow the fields of KVOpeners and
// KVScreenContext.
KVScreenContext MyApp::makeContext() {
    KVOpeners open{*exlogOpeners_,    *exlibOpeners_,   *routinesOpeners_, *historyOpeners_,
                   *timersOpeners_,   *sensorsOpeners_, *measureOpeners_,  *calcOpeners_,
                   *servicesOpeners_, *serverOpeners_,  *shellOpeners_};
    return {*this, *this, *this, *timers_, *sensors_, *web_, open};
}

MyApp::~MyApp() {
    // Listening stops first, so that no notification reaches an object already half taken down.
    stopListenToNotifs();
    // The last made ends first, as members go.
    for (auto it = subsystems_.rbegin(); it != subsystems_.rend(); ++it) (*it)->ending();
    // Screens go before the data layer they read.
    hideTopMenu();
    topMenuCtrl_.reset();
    popover_.reset();
    viewControllers_.reset();
    // The window shares ownership of its root controller; without this the reset of navController_
    // below might not free the stack.
    if (window_) window_->setRootViewController(nullptr);
    navController_.reset();
    home_.reset();
    emptyController_.reset();
    kv_.reset();
    // The centre itself still exists here, since the members are freed only after this body has
    // run.
    sensors_->close();
    hints_.reset();
    pickers_.reset();
    actInd_.reset();
    releaseTheme();
}

// The order is that of the list in the constructor: timers, sensors, web, then the openers from
// calc to shell.
void MyApp::eachSubsystem(void (KVSubsystem::*step)()) {
    for (auto* subsystem : subsystems_) (subsystem->*step)();
}

fnd::SecretStore& MyApp::secrets() const {
    return config_.secrets != nullptr ? *config_.secrets : fnd::SecretStore::current();
}

// GPS tells tablets apart and the notch tells phones apart; neither is looked at for the other
// kind.
std::string MyApp::platform() const {
    const auto& profile = ui::Device::profile();
    if (profile.isTablet) return profile.hasGps ? "iPad6,8" : "iPad6,7";
    return profile.isNotched ? "iPhone10,3" : "iPhone9,1";
}

// The preference adds just the upside-down position: phones stay upright either way, while tablets
// turn to both sides in any case.
unsigned MyApp::supportedInterfaceOrientations() const {
    const bool upDown = prefs_.prefs.scrUpDwn;
    if (devPad_) return upDown ? ui::MaskAll : ui::MaskAllButUpsideDown;
    return upDown ? ui::MaskPortrait | ui::MaskPortraitUpsideDown : ui::MaskPortrait;
}

// Makes no difference between phone and tablet, so a graph may lie on its side on a phone too.
unsigned MyApp::supportedInterfaceOrientationsForGraph() const {
    return prefs_.prefs.scrUpDwn ? ui::MaskAll : ui::MaskAllButUpsideDown;
}

std::string MyApp::homeLayoutName(bool tablet, double screenWidth) {
    if (tablet) return "RootMenu-iPad";
    const int width = static_cast<int>(screenWidth);
    if (width < 375) return "RootMenu";
    return width < 414 ? "RootMenu6" : "RootMenu6P";
}

void MyApp::showActIndWithOptions(int options) {
    // The flag follows the request even when no indicator has been made. It is not a count: one
    // hide clears it after two shows.
    actIndShown_ = true;
    if (actInd_) actInd_->showActIndWithOptions(static_cast<std::uint64_t>(options));
}

void MyApp::hideActIndMsg() {
    actIndShown_ = false;
    if (actInd_) actInd_->hideActIndMsg();
}

// More than a lookup: it fills an empty slot and enables the slot in either case, so use
// currentSlot() to look without changing anything. An id outside 0 to kUserSlots - 1 gives null.
std::shared_ptr<KVUserInfo> MyApp::userSlot(int fileId) {
    if (fileId < 0 || fileId >= KVPrefs::kUserSlots) return nullptr;
    // Taken by reference, so that a new slot stays in the preferences.
    auto& slot = prefs_.userInfos[fileId];
    if (!slot) {
        slot = std::make_shared<KVUserInfo>(fileId);
        slot->scheme = prefs_.prefs._scheme;
        slot->bgnd = prefs_.prefs._bgnd;
    }
    slot->enabled = true;
    return slot;
}

// Null has two meanings here: the current id lies outside the slots, or its slot was never filled.
std::shared_ptr<KVUserInfo> MyApp::currentSlot() const {
    const int fileId = prefs_.prefs.fileId;
    if (fileId < 0 || fileId >= KVPrefs::kUserSlots) return nullptr;
    return prefs_.userInfos[fileId];
}

// ---- Dialogs

void MyApp::dismissPresentedViewController(ui::ViewController& controller, bool animated,
                                           std::function<void()> completion) {
    // The stored pointers are wrapped in propagate_const, so the plain shared pointers are taken
    // out. The list is a copy, but its entries are the same timer objects as in the preferences.
    std::vector<std::shared_ptr<WsTimerInfo>> timers;
    for (auto& t : prefs_.prefs.timerInfo) timers.push_back(std::experimental::get_underlying(t));
    KVDismissal::dismissPresentedViewController(
        controller, animated, std::move(completion),
        {.timers = timers, .dismissPopover = [this](bool animated) { dismissPopover(animated); }});
}

// On false the alert has already been put up, so a caller just stops.
bool MyApp::canSendMail_showError() {
    if (ui::MailComposer::canSendMail()) return true;
    auto& bundle = fnd::Bundle::main();
    QZAlertManage::alert(bundle.localizedString("Error"), bundle.localizedString("emlСannotSend"),
                         this, bundle.localizedString("OK"), {})
        ->show();
    return false;
}

void MyApp::setMsg(int msgIdn, bool on) {
    // Without an open data layer the change is dropped silently.
    if (kv_) kv_->setMsg(msgIdn, on);
}

// ---- Timers

void MyApp::didReceiveLocalNotification(ui::Application& app,
                                        const std::map<std::string, std::string>& userInfo) {
    // In any other application state nothing is played from here.
    if (app.state() == ui::Application::State::Active) timers_->playNotifiedSound(userInfo);
}

// The pointer is borrowed from the stack and is null before the stack exists.
ui::ViewController* MyApp::topScreen() const {
    return navController_ ? navController_->topViewController() : nullptr;
}

void MyApp::hkGetHrIfNeeded() {
    // web_ and timers_ need no test in these methods, as the constructor makes both and they last
    // as long as the object.
    web_->hkGetHrIfNeeded();
}

bool MyApp::notificationsRefused() const {
    return timers_->notificationsRefused();
}

void MyApp::shouldRequestHealthAuthorization(ui::Application&) {
    web_->shouldRequestHealthAuthorization();
}
