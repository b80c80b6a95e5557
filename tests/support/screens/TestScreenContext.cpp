/*
 * Gives screens under test a whole application context: a user file copied into a temporary
 * folder, a clock and run loop the test controls, and real factories, timers, sensors and openers
 * over them. Many calls are recorded by name and arguments; some end there or answer from a field
 * the test sets, the others go on to the real subsystem. The constructor puts pointers to its own
 * clock, loop and measurer into process-wide places and the destructor takes them out, so contexts
 * must not overlap in time. The destructor also checks the log, the sensor stores and the timer
 * slots, and reports what is broken as test failures.
 */
#include "tests/support/screens/TestScreenContext.h"
#include <gtest/gtest.h>

#include "Classes/context/ExLogDefaults.h"
#include "Classes/context/ExlibState.h"
#include "tests/support/screens/CompleteProfile.h"
#include "tests/support/screens/LogInvariants.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "Classes/context/KVExportDelegate.h"
#include "Classes/context/KVUserFiles.h"
#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/GpsCombo.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/Schedule.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/Workout.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/exlib/ExLibrary.h"
#include "Classes/exlib/ExPopUps.h"
#include "Classes/exlog/ExlogScreenOpeners.h"
#include "Classes/history/CardioStats.h"
#include "Classes/history/HistoryScreenOpeners.h"
#include "Classes/routines/WkLibrary.h"
#include "Classes/sensors/HrGpsHeader.h"
#include "Classes/sensors/KVGpsSession.h"
#include "Classes/sensors/KVHRAppHost.h"
#include "Classes/sensors/KVHRMonitor.h"
#include "Classes/sensors/KVHRRecorder.h"
#include "Classes/sensors/KVHRSession.h"
#include "Classes/sensors/SensorsScreenOpeners.h"
#include "Classes/shell/KVPlaceholderController.h"
#include "Classes/timers/KVTimerDriver.h"
#include "Classes/timers/KVTimerNotifier.h"
#include "Classes/timers/TimerCircuitController.h"
#include "Classes/timers/TimerController.h"
#include "Classes/timers/TimersScreenOpeners.h"
#include "Classes/ui/KVCellFactory.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVDismissal.h"
#include "Classes/ui/KVHeaderFactory.h"
#include "Classes/ui/KVHtmlRes.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVPickers.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/KVWindowBackground.h"
#include "Classes/ui/NavBarTitleView.h"
#include "Classes/ui/TextEditController.h"
#include "Platform/bluetooth/SimulatedRadio.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Clock.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/graphics/TextMeasurer.h"
#include "Platform/net/HttpClient.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/LayoutLoader.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/NavigationItem.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/support/screens/SensorStoresCheck.h"
#include "tests/support/screens/StandInDialog.h"
#include "tests/support/screens/TimerSlotsCheck.h"

namespace kvtest {

TestScreenContext::TestScreenContext(const std::string& bundleDir)
    : TestScreenContext(bundleDir, Options{}) {}

// Builds from the bottom up: clock and loop, file and model, theme and factories, window, then
// sensors and openers, as the later ones take references to the earlier. The clock starts at a
// fixed time, so results do not depend on the day of the run.
TestScreenContext::TestScreenContext(const std::string& bundleDir, Options options)
    : clock_(800000000), loop_(clock_), bundleDir_(bundleDir) {
    // These keep plain pointers to members of this object; the destructor clears them before the
    // members go.
    fnd::setClock(&clock_);
    fnd::setMainLoop(&loop_);
    gfx::setTextMeasurer(&measurer_);
    fnd::Bundle::main().setResourcePath(bundleDir);
    ui::LayoutLoader::setFolder(bundleDir + "/layouts");
    // The application object is shared by the process, so it is reset here and again at the end to
    // keep one test's state out of the next.
    ui::Application::shared().reset();

    prefs.fileId = options.fileId;
    auto file = std::make_shared<KVFileInfo>(options.fileId, dir_.path().string());
    // Runs before the copy, which needs the target folder to exist. copy_file throws when the
    // source cannot be read or the target is already there, which ends the test early.
    file->checkOrMakePaths();
    std::filesystem::copy_file(std::filesystem::path(bundleDir) / "kv.db3", file->pathDb());
    // The strings and dictionary databases of the bundle, as the application opens them.
    const auto strings = fnd::Bundle::main().path("kvstr", "db3");
    model_ =
        std::make_unique<KVModel>(1, file, strings ? strings->string() : std::string(), bundleDir);
    // Read through a function, so a test that changes prefs.ormMaxReps later is heeded without
    // building the model again.
    model_->readOrmMaxRepsFrom([this] { return prefs.ormMaxReps; });
    model_->openUDbWithOptions(KVModel::OpenMuscles);
    ExLogDefaults::lendProfileToLog(*model_, *this);
    if (options.completeProfile) completeProfile(*model_, userInfos, options.fileId, language);

    theme_ = std::make_unique<KVTheme>(options.scheme, KVImages::named);
    // Screen width and tablet state are read once here and handed to the factories. A test that
    // wants another device has to set its profile before it makes the context.
    const double width = ui::Device::screenBounds().width;
    controlFactory_ = std::make_unique<KVControlFactory>(*theme_, KVImages::named, width);
    cellFactory_ = std::make_unique<KVCellFactory>(*theme_, *controlFactory_, KVImages::named,
                                                   language, ui::Device::isTablet());
    headerFactory_ = std::make_unique<KVHeaderFactory>(*theme_, *controlFactory_, KVImages::named,
                                                       language, width);
    window_ = std::make_shared<ui::Window>(ui::Device::screenBounds());
    window_->setBackgroundColor(background);
    // The pickers ask for the control factory through a function and are told of a default
    // Keyboard whenever they ask for one.
    pickers_ = std::make_unique<KVPickers>(
        *window_, [this]() -> const KVControlFactory& { return *controlFactory_; },
        [] { return KVPickers::Keyboard{}; });
    driver_ = std::make_unique<ui::testing::Driver>(loop_, *window_);
    // Saving goes through prefsSave and the complaint into the call list, so a test sees both by
    // name and no alert is shown.
    timerNotifier_ = std::make_unique<KVTimerNotifier>(
        prefs, [this] { prefsSave(); }, [this] { record("complainCannotNotif"); }, nullptr);
    timerDriver_ = std::make_unique<KVTimerDriver>(context(), *this);

    radio_ = std::make_unique<bt::SimulatedRadio>();
    hrRecorder_ = std::make_unique<KVHRRecorder>(loop_);
    // Opened in the temporary folder, the same one whose stores the destructor checks.
    hrRecorder_->hrOpenDb(dir_.path(), bundleDir);
    // Set by hand because no probe has run yet; a test that wants the radio's own answer calls
    // probeBluetooth.
    hrRecorder_->btleSupportState = 1;
    hrHost_ = std::make_unique<KVHRAppHost>(
        context(), KVHRAppHost::Hooks{.topScreen = [this] { return topScreen(); },
                                      .topMenuShown = [this] { return topMenuShown(); },
                                      .badgeShowsHeart = [this] { return badgeHeart_; },
                                      .scheduleTimerNotifAt =
                                          [this](double time, int soundInd, std::optional<int> beep,
                                                 const std::optional<std::string>& soundFile,
                                                 const std::optional<std::string>& body) {
                                              // The time is not among the recorded arguments. A
                                              // beep that was not given is recorded as 0 and a
                                              // text that was not given as an empty string, so the
                                              // list does not tell those cases apart.
                                              record("scheduleTimerNotifAt",
                                                     {std::to_string(soundInd),
                                                      std::to_string(beep.value_or(0)),
                                                      soundFile.value_or(""), body.value_or("")});
                                              timerNotifier_->scheduleTimerNotifAt(
                                                  time, soundInd, beep, soundFile, body);
                                          }});
    // Takes references to the host, the recorder, the radio and the loop, so it is made after all
    // four and reset early in the destructor.
    hrSession_ = std::make_unique<KVHRSession>(*hrHost_, *hrRecorder_, *radio_, loop_);
    exlogOpeners_ = std::make_unique<ExlogScreenOpeners>(ownContext_, *this, nullptr);
    sensorsOpeners_ = std::make_unique<SensorsScreenOpeners>(ownContext_, *this);
    timersOpeners_ = std::make_unique<TimersScreenOpeners>(ownContext_, *this, nullptr);
    historyOpeners_ = std::make_unique<HistoryScreenOpeners>(ownContext_, *this, bundleDir);
}

// Takes things down in the reverse of their use: what can still post work, then the screens, then
// the window and the shared pointers, with the checks placed where what they read still exists.
TestScreenContext::~TestScreenContext() {
    // The watch session and the monitor stop first: their queues post to the screens.
    watchLink_.reset();
    // The host follows the link, which holds a reference to it.
    watchHost_.reset();
    hrSession_.reset();
    // The screens go first, while the services they use still exist.
    timerDriver_.reset();
    // Lets go of the screens while the model, the factories and the recorder they may call from
    // their destructors are still there.
    window_->setRootViewController(nullptr);
    gps_.reset();
    nav_.reset();
    http_.reset();
    // Runs what the teardown posted while the window and the factories still exist, so that
    // nothing is left in the loop for later.
    loop_.runUntilIdle();
    driver_.reset();
    pickers_.reset();
    window_.reset();
    ui::Application::shared().reset();
    gfx::setTextMeasurer(nullptr);
    // Runs before the clock is taken away. One entry in logInvariantsWaived leaves out the check
    // of the whole file, while LogInvariants::waive leaves out a single session.
    if (model_ && logInvariantsWaived.empty())
        for (const auto& broken : LogInvariants::broken(*model_)) ADD_FAILURE() << broken;
    fnd::setMainLoop(nullptr);
    fnd::setClock(nullptr);
    // Whatever the test did, the sensor stores and the timer slots it leaves hold together.
    hrRecorder_->hrCloseDb();
    expectSensorStoresHold(dir_.path());
    expectTimerSlotsHold(prefs.timerInfo);
}

// Builds the session on first use. Callers that merely ask for its state, such as gpsActive and
// gpsLocLast, look at gps_ themselves so that asking does not create one.
KVGpsSession& TestScreenContext::gpsSession() {
    if (!gps_)
        gps_ = std::make_unique<KVGpsSession>(*this, locationService, dir_.path(), bundleDir_);
    return *gps_;
}

bool TestScreenContext::gpsActive() const {
    // gpsRecordingNow lets a test claim that a recording runs without starting a session.
    return gpsRecordingNow || (gps_ && gps_->gpsActive());
}

void TestScreenContext::gpsConnect() {
    record("gpsConnect");
    gpsSession().gpsConnect();
}

void TestScreenContext::gpsDisconnect() {
    record("gpsDisconnect");
    gpsSession().gpsDisconnect();
}

void TestScreenContext::gpsReleaseHeldFixes() {
    record("gpsReleaseHeldFixes");
    // The call is recorded in any case, but reaches the session only while it is active.
    if (gps_ && gps_->gpsActive()) gps_->gpsReleaseHeldFixes();
}

std::optional<KVLocation> TestScreenContext::gpsLocLast() const {
    return gps_ ? gps_->gpsLocLast() : std::nullopt;
}

// Fills the track either from the GPS session or from the points a test put into gpsStored, which
// take the session's place entirely as soon as there is one.
void TestScreenContext::gpsCombo(GpsCombo* track, fnd::AbsTime from, fnd::AbsTime to) {
    record("gpsCombo", {whole(from), whole(to)});
    if (gpsStored.empty()) return gpsSession().gpsCombo(track, from, to);
    track->reset();
    // The start counts and the end does not: from 100 to 200 takes a point at 100 and leaves one
    // at 200, so adjoining spans never share a point.
    for (const auto& p : gpsStored)
        if (p.time >= from && p.time < to) track->addTime(p.time, p.lat, p.lon, p.alt);
}

void TestScreenContext::gpsShowStateInView(ui::View& header) {
    // The state is offered when both the gps field and the preference are on. The time comes from
    // the test's loop, so the header changes only as the test moves its clock.
    gpsHeader_.gpsShowStateInView(header, gpsSession(), *theme_,
                                  {.offered = gps && prefs.gpsOn,
                                   .shortTexts = btleSupportState() != 1 && prefs.hrMonitorOn,
                                   .now = loop_.now()});
}

void TestScreenContext::gpsShowValsInView(ui::View& header, int units) {
    gpsHeader_.gpsShowValsInView(header, gpsSession(), gpsComboToGraph(), units, loop_.now());
}

std::shared_ptr<KVMessageController> TestScreenContext::newGpsSettingsController() {
    record("newGpsSettingsController");
    return sensorsOpeners_->newGpsSettingsController();
}

// Puts the screen at the bottom of a new navigation stack and settles, so the test finds it laid
// out. Until this has run nav_ is null, and the navigation calls below record themselves and do
// nothing more.
void TestScreenContext::show(std::shared_ptr<ui::ViewController> root) {
    nav_ = std::make_shared<ui::NavigationController>(std::move(root));
    window_->setRootViewController(nav_);
    window_->makeKeyAndVisible();
    driver_->settle();
}

// Calls are kept in the order they were made, repeats included, so tests can check both order and
// count.
void TestScreenContext::record(std::string name, std::vector<std::string> args) {
    calls_.push_back({std::move(name), std::move(args)});
}

std::vector<std::string> TestScreenContext::names() const {
    std::vector<std::string> out;
    for (const auto& call : calls_) out.push_back(call.name);
    return out;
}

// Returns copies, so calls recorded afterwards do not change a result a test holds.
std::vector<TestScreenContext::Call> TestScreenContext::callsNamed(const std::string& name) const {
    std::vector<Call> found;
    for (const auto& call : calls_)
        if (call.name == name) found.push_back(call);
    return found;
}

// ---- UI services

void TestScreenContext::showActIndWithOptions(int options) {
    record("showActIndWithOptions", {std::to_string(options)});
}

void TestScreenContext::hideActIndMsg() {
    record("hideActIndMsg");
}

void TestScreenContext::showHintText(const std::string& text, const gfx::Rect& frame, int arrow,
                                     int seconds, int color, bool red, int wrap) {
    // The layout of the hint goes into the last* fields, where the next hint overwrites it; the
    // call list holds just the text. The colour is not kept.
    lastHintFrame = frame;
    lastHintArrow = arrow;
    lastHintWrap = wrap;
    lastHintSeconds = seconds;
    lastHintRed = red;
    record("showHintText", {text});
}

void TestScreenContext::hideOneliners() {
    record("hideOneliners");
}

void TestScreenContext::initClrBgndForFile(int orientation) {
    // True for orientation 1 alone; every other value counts as not portrait.
    bgndPortrait = orientation == 1;
    record("initClrBgndForFile", {std::to_string(orientation)});
}

void TestScreenContext::dismissPresentedViewController(ui::ViewController& controller,
                                                       bool animated,
                                                       std::function<void()> completion) {
    record("dismissPresentedViewController", {std::to_string(animated)});
    // The real dismissal runs after the record, so the completion is left to KVDismissal and not
    // called here.
    KVDismissal::dismissPresentedViewController(controller, animated, std::move(completion), {});
}

void TestScreenContext::nextBgndForFile(int fileId) {
    record("nextBgndForFile", {std::to_string(fileId)});
    // A number outside the slots, or a slot without a user, is recorded but changes no background.
    // The range test has to come first, as it guards the index.
    if (fileId >= 0 && fileId < KVPrefs::kUserSlots && userInfos[fileId])
        KVWindowBackground::nextBgnd(*userInfos[fileId]);
}

bool TestScreenContext::devPad() const {
    return ui::Device::isTablet();
}

// ---- Navigation

void TestScreenContext::addViewController(std::shared_ptr<ui::ViewController> controller) {
    record("addViewController");
    if (nav_) nav_->pushViewController(std::move(controller), true);
}

void TestScreenContext::switchToViewController(std::shared_ptr<ui::ViewController> controller) {
    record("switchToViewController");
    if (!nav_) return;
    // Popped and pushed without animation, so the depth stays the same: a stack of A and B becomes
    // A and C.
    nav_->popViewController(false);
    nav_->pushViewController(std::move(controller), false);
}

int TestScreenContext::navPathCount() const {
    // 0 until show has made a stack; the root screen alone counts as 1.
    return nav_ ? static_cast<int>(nav_->viewControllers().size()) : 0;
}

void TestScreenContext::viewBackAction() {
    record("viewBackAction");
    if (nav_) nav_->popViewController(true);
}

std::shared_ptr<NavBarTitleView> TestScreenContext::navigationItem(
    ui::NavigationItem& item, const std::string& title, int helpTopic, int backType,
    std::shared_ptr<ui::View> rightView) {
    record("navigationItem", {title, std::to_string(helpTopic), std::to_string(backType)});
    return titleViewFor(item, title, helpTopic, backType, std::move(rightView));
}

// Builds the bar for navigationItem and exPickNavigationItem. It records nothing itself, so each
// of them appears in the call list once, under its own name.
std::shared_ptr<NavBarTitleView> TestScreenContext::titleViewFor(
    ui::NavigationItem& item, const std::string& title, int helpTopic, int backType,
    std::shared_ptr<ui::View> rightView) {
    // The bar is 10 points narrower than the window: 365 on a 375-point phone.
    const double w = window_->frame().width - 10;
    std::shared_ptr<ui::Button> back;
    // Types 1 to 4 get a button; any other value, such as 0, leaves the bar without one.
    if (backType >= 1 && backType <= 4) {
        back = std::make_shared<ui::Button>(gfx::Rect{0, 0, 60, 30});
        back->setIdentifier("btnNavBack");
        // Titled and styled as the application does, so that the layout check reads it.
        const char* key = backType == 1   ? "hmHome"
                          : backType == 2 ? "tbBack"
                          : backType == 3 ? "tbCancel"
                                          : "Done";
        back->setTitle(fnd::localized(key), 0);
        // Types 1 and 2 are drawn as back buttons, 3 and 4 as regular ones.
        if (backType <= 2)
            controlFactory_->initBtnBarBack(*back);
        else
            controlFactory_->initBtnBarReg(*back);
        // The tap is the same for all four types: it pops the top screen, whether the title says
        // back, cancel or done.
        back->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { viewBackAction(); });
    }
    if (rightView) {
        const double r = rightView->frame().width;
        // Keeps its width and is set against the right edge: 60 points wide in a bar of 365, it
        // starts at 305.
        rightView->setFrame({w - r, 0, r, 30});
    }
    auto titleView =
        std::make_shared<NavBarTitleView>(gfx::Rect{0, 0, w, 30}, back, nullptr, rightView);
    titleView->setTitle(title);
    titleView->setHelpTopic(helpTopic);
    item.leftBarButtonItem = std::make_shared<ui::BarButtonItem>();
    // topNavBarTitleView looks for the title view in exactly this place, so help topics and
    // restored titles depend on it.
    item.leftBarButtonItem->customView = titleView;
    return titleView;
}

void TestScreenContext::saveNavState() {
    record("saveNavState");
}

void TestScreenContext::setRestoringGUI(bool restoring) {
    record("setRestoringGUI", {std::to_string(restoring)});
}

void TestScreenContext::showFileNum() {
    record("showFileNum");
    // The heart on the badge is brought up to date here and nowhere else in this code, so a new
    // connection shows after the next call. The session is tested because it may not exist.
    badgeHeart_ = hrSession_ && hrSession_->connectedWithValue();
}

void TestScreenContext::hideFileNum() {
    record("hideFileNum");
}

// ---- Data

bool TestScreenContext::prefsSave() {
    // Nothing is written to disk: the preferences live in this object, and the caller is told that
    // saving worked.
    record("prefsSave");
    return true;
}

void TestScreenContext::setMsg(int msgIdn, bool on) {
    record("setMsg", {std::to_string(msgIdn), std::to_string(on)});
    // Goes on to the model too, so a message switched here reads back from the file.
    model_->setMsg(msgIdn, on);
}

std::string TestScreenContext::currentFileTabNameWithMaxChars(int maxChars) {
    record("currentFileTabNameWithMaxChars", {std::to_string(maxChars)});
    // Returns the test's own text as it is; maxChars is recorded but does not shorten it.
    return currentFileTab;
}

// ---- Timers, sensors, web services

void TestScreenContext::playTimerSound(int slot, int beep) {
    record("playTimerSound", {std::to_string(slot), std::to_string(beep)});
}

void TestScreenContext::startTimer(int slot, double time) {
    // std::to_string writes a double with six decimals, so a time of 90 is recorded as
    // "90.000000".
    record("startTimer", {std::to_string(slot), std::to_string(time)});
    timerDriver_->startTimer(slot, time);
}

void TestScreenContext::stopTimer(int slot) {
    record("stopTimer", {std::to_string(slot)});
    timerDriver_->stopTimer(slot);
}

void TestScreenContext::stopTimerAtSnapTime(int slot, bool cancelNotif) {
    record("stopTimerAtSnapTime", {std::to_string(slot), std::to_string(cancelNotif)});
    timerDriver_->stopTimerAtSnapTime(slot, cancelNotif);
}

void TestScreenContext::tmInvalidateSoundSavePrefs(int slot) {
    record("tmInvalidateSoundSavePrefs", {std::to_string(slot)});
    timerDriver_->tmInvalidateSoundSavePrefs(slot);
}

bool TestScreenContext::timerMainUsedCount() const {
    // Questions about the timer are not recorded, so polling by a screen does not fill the call
    // list.
    return timerDriver_->timerMainUsedCount();
}

void TestScreenContext::setTimerMainUsedCount(bool keep) {
    timerDriver_->setTimerMainUsedCount(keep);
}

bool TestScreenContext::timerMainRunning() const {
    return timerDriver_->timerMainRunning();
}

// Gives 0 both for a screen without a title view and for one whose topic is 0.
int TestScreenContext::topHelpTopic() const {
    const auto* titleView = topNavBarTitleView();
    return titleView != nullptr ? titleView->helpTopic() : 0;
}

// Goes from the top screen to its left bar item and the view inside. Returns null when a step is
// absent or the view is of another type, so callers have to test the result.
NavBarTitleView* TestScreenContext::topNavBarTitleView() const {
    ui::ViewController* top = topScreen();
    if (!top || !top->navigationItem().leftBarButtonItem) return nullptr;
    return dynamic_cast<NavBarTitleView*>(
        top->navigationItem().leftBarButtonItem->customView.get());
}

void TestScreenContext::restorePageTitle() {
    // The driver's own restoring code is used, so the title ends up as the timers would leave it;
    // without a title view nothing happens.
    if (auto* titleView = topNavBarTitleView()) KVTimerDriver::restoreTitle(*titleView, *theme_);
}

// The top of the navigation stack, null before show. For the controller that can present something
// over it, ask topPresenter.
ui::ViewController* TestScreenContext::topScreen() const {
    return nav_ ? nav_->topViewController() : nullptr;
}

void TestScreenContext::cancelAllNotifications() {
    timerNotifier_->cancelAllNotifications();
}

bool TestScreenContext::notificationsRefused() const {
    return timerNotifier_->notificationsRefused();
}

void TestScreenContext::requestNotifPermissionsAndAlert(bool complain) {
    record("requestNotifPermissionsAndAlert", {std::to_string(complain)});
    timerNotifier_->requestNotifPermissionsAndAlert(complain);
}

void TestScreenContext::queueSingleTimerInd(int slot) {
    record("queueSingleTimerInd", {std::to_string(slot)});
    timerNotifier_->queueSingleTimerInd(slot);
}

void TestScreenContext::queueTimer(KVTimerInfo& timer, int soundInd, int beep) {
    // The timer itself is not recorded, so two timers queued with the same sound and beep look
    // alike in the list.
    record("queueTimer", {std::to_string(soundInd), std::to_string(beep)});
    timerNotifier_->queueTimer(timer, soundInd, beep);
}

// ---- Heart rate

KVHRMonitor* TestScreenContext::hrMonitor() {
    return hrSession_->hrMonitor();
}

int TestScreenContext::btleSupportState() const {
    // This state and the disconnect and start times below live in the recorder. The heart-rate
    // session works on the same recorder, so a value set through the context is the one the
    // session sees.
    return hrRecorder_->btleSupportState;
}

bool TestScreenContext::hrActive() const {
    return hrSession_->hrActive();
}

std::optional<HrValue> TestScreenContext::hrNewestToGraph() const {
    return hrRecorder_->newestGraphSample();
}

std::vector<HrValue> TestScreenContext::hrValsToGraph() const {
    return hrRecorder_->hrValsToGraph();
}

int TestScreenContext::hrLastVal() const {
    return hrRecorder_->hrLastVal();
}

bool TestScreenContext::hrUserDisconnect() const {
    return hrRecorder_->hrUserDisconnect;
}

void TestScreenContext::setHrUserDisconnect(bool on) {
    hrRecorder_->hrUserDisconnect = on;
}

fnd::AbsTime TestScreenContext::hrLastDisconnect() const {
    return hrRecorder_->hrLastDisconnect;
}

void TestScreenContext::setHrLastDisconnect(fnd::AbsTime time) {
    hrRecorder_->hrLastDisconnect = time;
}

fnd::AbsTime TestScreenContext::hrAWLastStart() const {
    return hrRecorder_->hrAWLastStart;
}

void TestScreenContext::hrReconnectRemembered() {
    record("hrReconnectRemembered");
    hrSession_->reconnectRemembered();
}

void TestScreenContext::hrDisconnectByUser() {
    record("hrDisconnectByUser");
    // Recorded in any case; without a monitor there is nothing to disconnect.
    if (hrSession_->monitor()) hrSession_->userDisconnect();
}

void TestScreenContext::hrAddValues(const std::vector<HrValue>& vals) {
    // Passed on without a record, so tests check the values through the recorder's readings.
    hrSession_->hrAddValues(vals);
}

std::vector<HrValue> TestScreenContext::hrCacheFromTime(fnd::AbsTime from, fnd::AbsTime to) const {
    return hrRecorder_->hrCacheFromTime(from, to);
}

std::vector<HrValue> TestScreenContext::hrLoadFromTime(fnd::AbsTime from, fnd::AbsTime to) {
    record("hrLoadFromTime", {whole(from), whole(to)});
    // A load that gives no result and one that finds no samples both come out as an empty list.
    return hrRecorder_->hrLoadFromTime(from, to).value_or(std::vector<HrValue>{});
}

void TestScreenContext::hrGpsInitHdrView(ui::View& view) {
    // A header object is made for each of these three calls and dropped afterwards, so nothing can
    // be kept in it between init, layout and showing the state.
    HrGpsHeader(context()).init(view);
}

void TestScreenContext::hrGpsLayoutHdrView(ui::View& view) {
    HrGpsHeader(context()).layout(view);
}

void TestScreenContext::showHrStateInView(ui::View& view) {
    HrGpsHeader(context()).showHrState(view);
}

// Returns after settling, so a test can read btleSupportState straight away.
void TestScreenContext::probeBluetooth() {
    hrSession_->startProbe();
    settleHr();
}

// Carries work back and forth between the monitor's queue and the main loop. The barrier waits for
// the queue, then the loop runs what was posted, which may queue more, hence the rounds. An
// exchange that needs more than eight of them is left unfinished.
void TestScreenContext::settleHr() {
    for (int i = 0; i < 8; ++i) {
        // Fetched anew in each round, because the loop run may have created or removed the
        // monitor.
        if (KVHRMonitor* m = hrSession_->monitor()) m->centralQueue().barrier();
        loop_.runUntilIdle();
    }
}

std::shared_ptr<TimerController> TestScreenContext::presentTimer(ui::ViewController& presenter,
                                                                 int slot, bool canClose,
                                                                 bool canPause, int units,
                                                                 KVMessageDelegate* delegate) {
    record("presentTimer", {std::to_string(slot), std::to_string(canClose),
                            std::to_string(canPause), std::to_string(units)});
    return timersOpeners_->presentTimer(presenter, slot, canClose, canPause, units, delegate);
}

void TestScreenContext::timerShowCal(TimerController& screen, double kcal) {
    // Cut to a whole number for the record, so 12.9 is listed as "12"; the screen still gets the
    // full value.
    record("timerShowCal", {std::to_string(static_cast<long long>(kcal))});
    timersOpeners_->timerShowCal(screen, kcal);
}

std::shared_ptr<TimerCircuitController> TestScreenContext::presentCircuit(
    ui::ViewController& presenter, std::vector<std::shared_ptr<WMove>> moves,
    KVMessageDelegate* delegate) {
    // The count has to be taken before the list is moved into the opener, which leaves it
    // unspecified here.
    record("presentCircuit", {std::to_string(moves.size())});
    return timersOpeners_->presentCircuit(presenter, std::move(moves), delegate);
}

void TestScreenContext::hkRequestPermissions() {
    // The three health-store calls end at the record, so no health data is asked for, written or
    // cached through them.
    record("hkRequestPermissions");
}

void TestScreenContext::hkSyncMeasurements() {
    record("hkSyncMeasurements");
}

void TestScreenContext::hkCacheWorkouts() {
    record("hkCacheWorkouts");
}

// ---- Openers

void TestScreenContext::showFavoriteExercisesInSameView(bool sameView) {
    // This opener and those down to showHelpTopic end at the record: no screen appears, and a test
    // checks the name and arguments instead.
    record("showFavoriteExercisesInSameView", {std::to_string(sameView)});
}

void TestScreenContext::showBodyMapInSameView(bool sameView) {
    record("showBodyMapInSameView", {std::to_string(sameView)});
}

void TestScreenContext::showExNameSearchInSameView(bool sameView) {
    record("showExNameSearchInSameView", {std::to_string(sameView)});
}

void TestScreenContext::showFavoriteWorkoutsInSameView(bool sameView) {
    record("showFavoriteWorkoutsInSameView", {std::to_string(sameView)});
}

void TestScreenContext::showWorkoutsInSameView(bool sameView) {
    record("showWorkoutsInSameView", {std::to_string(sameView)});
}

void TestScreenContext::showWkHistory() {
    record("showWkHistory");
}

void TestScreenContext::showCalculators() {
    record("showCalculators");
}

void TestScreenContext::showTools() {
    record("showTools");
}

void TestScreenContext::showProtein() {
    record("showProtein");
}

void TestScreenContext::showFileMenu() {
    record("showFileMenu");
}

void TestScreenContext::showHelpTopic(int topic) {
    record("showHelpTopic", {std::to_string(topic)});
}

void TestScreenContext::initMsrDatesHdrView(ui::View& view, bool showSides, bool showUnits,
                                            bool showGoal) {
    // Laid out for the window's present width, while the factory itself was given the screen width
    // at construction.
    headerFactory_->initMsrDatesHdrView(view, window_->frame().width, showSides, showUnits,
                                        showGoal);
}

void TestScreenContext::initMsrCmpHdrView(ui::View& view, bool showSides, bool showUnits) {
    headerFactory_->initMsrCmpHdrView(view, window_->frame().width, showSides, showUnits);
}

void TestScreenContext::initWkTimeDatesHdrView(ui::View& view) {
    headerFactory_->initWkTimeDatesHdrView(view, window_->frame().width);
}

// For bars whose look does not matter to a test: records the call and returns a title view without
// buttons. It is not put into any navigation item here, so topNavBarTitleView does not find it
// unless the caller installs it.
std::shared_ptr<NavBarTitleView> TestScreenContext::recordedTitleView(
    std::string name, std::vector<std::string> args) {
    record(std::move(name), std::move(args));
    return std::make_shared<NavBarTitleView>(gfx::Rect{0, 0, window_->frame().width - 10, 30},
                                             nullptr, nullptr, nullptr);
}

net::HttpClient& TestScreenContext::http() {
    // Made on first use, on the test's loop, and reset in the destructor before that loop is run
    // for the last time.
    if (!http_) http_ = std::make_unique<net::HttpClient>(loop_);
    return *http_;
}

bool TestScreenContext::jsonRequestFinished(const std::string& replyText,
                                            const std::optional<std::string>& okMessage) {
    record("jsonRequestFinished", {replyText, okMessage.value_or("")});
    // The reply is recorded but not read; whether it counts as valid is for the test to set in
    // replyValid.
    return replyValid;
}

void TestScreenContext::popupTxtRes(const std::string& name, const std::string& title,
                                    int messageIdn, bool onePage) {
    record("popupTxtRes", {name, title, std::to_string(messageIdn), std::to_string(onePage)});
}

void TestScreenContext::showTextEditor(ui::ViewController& owner, KVMessageDelegate* delegate,
                                       const TextEditRequest& request) {
    record("showTextEditor", {std::to_string(request.tag), request.text.value_or("")});
    // The real editor opens after the record. A request without text is listed with an empty
    // string, while the editor gets the request unchanged.
    TextEditController::present(context(), owner, delegate, request);
}

bool TestScreenContext::showMsgReview() {
    record("showMsgReview");
    // Tells the caller that no message was shown, so it goes on as it would without one.
    return false;
}

std::string TestScreenContext::fileTabName(int fileId, bool checkCurrent, bool hideDisabled,
                                           bool fileWord, int maxChars) const {
    // Built anew at each call, so it sees the users and the current file number as they are now.
    return KVUserFiles(userInfos, dir_.path().string(), prefs.fileId)
        .fileTabName(fileId, checkCurrent, hideDisabled, fileWord, maxChars);
}

// The lowest slot that is empty or switched off: with 0 and 1 in use and 2 switched off, the
// answer is 2. When all 50 are in use it is -1, which must not be used as an index.
int TestScreenContext::unusedFile() const {
    for (int i = 0; i < 50; ++i)
        if (!userInfos[i] || !userInfos[i]->enabled) return i;
    return -1;
}

void TestScreenContext::saveMsrs(const KVUserInfo& user) {
    // Just the user's number is recorded; no measurement is stored.
    record("saveMsrs", {std::to_string(user.idn)});
}

void TestScreenContext::userConfirmCopyTo(int fileId) {
    record("userConfirmCopyTo", {std::to_string(fileId)});
}

std::shared_ptr<NavBarTitleView> TestScreenContext::exPickNavigationItem(ui::NavigationItem& item,
                                                                         int index, bool back) {
    record("exPickNavigationItem", {std::to_string(index), std::to_string(back)});
    // The picker's bar: its back button goes back as the application's does.
    return titleViewFor(item, "", 0, back ? 2 : 0, nullptr);
}

std::shared_ptr<NavBarTitleView> TestScreenContext::bmapNavigationItem(ui::NavigationItem&,
                                                                       bool hasDays, bool back) {
    // The navigation item is left untouched; the caller gets the bar as the return value alone.
    return recordedTitleView("bmapNavigationItem", {std::to_string(hasDays), std::to_string(back)});
}

std::shared_ptr<NavBarTitleView> TestScreenContext::exSearchNavigationItem(
    ui::NavigationItem&, int helpTopic, int index, const void*, ui::Control::Action,
    const std::optional<std::string>& picNameAdd) {
    // The target and the action are dropped, so a tap in this bar cannot start a search; the same
    // holds for wkSearchNavigationItem.
    return recordedTitleView(
        "exSearchNavigationItem",
        {std::to_string(helpTopic), std::to_string(index), picNameAdd.value_or("")});
}

std::shared_ptr<NavBarTitleView> TestScreenContext::wkSearchNavigationItem(ui::NavigationItem&,
                                                                           int helpTopic, int index,
                                                                           const void*,
                                                                           ui::Control::Action) {
    return recordedTitleView("wkSearchNavigationItem",
                             {std::to_string(helpTopic), std::to_string(index)});
}

// ---- The schedule, the current routine and their openers

void TestScreenContext::schLoadIfNeeded() {
    record("schLoadIfNeeded");
    // A test sets scheduleStale to force a reload. The loader has to forget its state before
    // loadIfNeeded, which could otherwise keep what it has; the flag is then cleared so that the
    // next call does not force one again.
    if (scheduleStale) schLoader_.forget();
    scheduleStale = false;
    schLoader_.loadIfNeeded(routinesState, model_.get(), firstWeekday());
}

bool TestScreenContext::schStale() const {
    // Asks without clearing the flag, so the answer stays true until schLoadIfNeeded has run.
    return scheduleStale || schLoader_.stale(model_.get());
}

void TestScreenContext::loadWorkoutIfNeeded(int wkIdn) {
    record("loadWorkoutIfNeeded", {std::to_string(wkIdn)});
    // The library object is temporary; what it loads goes into routinesState, where the screens
    // and the test read it.
    WkLibrary(routinesState, model_.get()).loadWorkoutIfNeeded(wkIdn);
}

bool TestScreenContext::reloadWkDaysIfNeeded() {
    record("reloadWkDaysIfNeeded");
    return WkLibrary(routinesState, model_.get()).reloadWkDaysIfNeeded();
}

void TestScreenContext::presentExDetails(ui::ViewController& from, KVDialogClosed closed) {
    // Opens the real pop-up without a record, so a test looks for the presented screen and not for
    // a call.
    ExPopUps::presentDetails(context(), from, std::move(closed));
}

void TestScreenContext::presentExEditor(ui::ViewController& from, KVDialogClosed closed) {
    ExPopUps::presentEditor(context(), from, std::move(closed));
}

// ---- The log's openers

void TestScreenContext::showExLogOptionsForSchDay(const std::shared_ptr<SchDay>& schDay,
                                                  fnd::AbsTime schDate, std::int32_t sessionNum) {
    // A call without a schedule day is recorded with 0 in place of its uid.
    record("showExLogOptionsForSchDay",
           {std::to_string(schDay ? schDay->uid : 0), whole(schDate), std::to_string(sessionNum)});
}

void TestScreenContext::addExLogMoveForDate(fnd::AbsTime date, std::uint32_t sdUid) {
    // Goes straight to the real opener and leaves no record, like several of the log's openers
    // below. A test that expects a call by this name in the list will not find it.
    exlogOpeners_->addExLogMoveForDate(date, sdUid);
}

void TestScreenContext::wkListExsForDayInd(std::int64_t dayInd) {
    exlogOpeners_->wkListExsForDayInd(dayInd);
}

void TestScreenContext::cdayLoadDefValsToMoveInd(CDay& day, std::int64_t moveInd,
                                                 const std::shared_ptr<WMove>& mvPlan,
                                                 double bdyWgtKg, double heightCm) {
    record("cdayLoadDefValsToMoveInd", {std::to_string(moveInd)});
    // The default values come from a function the test may set; without one the day stays as it
    // is. cdayDefValsToMoveInd, by contrast, asks the real opener.
    if (loadDefVals) loadDefVals(day, moveInd, mvPlan, bdyWgtKg, heightCm);
}

std::vector<std::shared_ptr<WMove>> TestScreenContext::cdayDefValsToMoveInd(
    const CDay& day, std::int64_t moveInd, const std::shared_ptr<WMove>& mvPlan) {
    record("cdayDefValsToMoveInd", {std::to_string(moveInd)});
    return exlogOpeners_->cdayDefValsToMoveInd(day, moveInd, mvPlan);
}

void TestScreenContext::editWkMove(std::int64_t dayInd, std::int64_t moveInd, bool isTmp) {
    exlogOpeners_->editWkMove(dayInd, moveInd, isTmp);
}

std::shared_ptr<KVMessageController> TestScreenContext::presentORMActForMove(
    ui::ViewController& from, std::shared_ptr<WMove> move, KVMessageDelegate* delegate) {
    // The date is read before the move is handed on, since std::move leaves the pointer empty. A
    // null move is recorded with date 0.
    record("presentORMActForMove", {whole(move ? move->date : 0)});
    return exlogOpeners_->presentORMActForMove(from, std::move(move), delegate);
}

std::shared_ptr<ui::ViewController> TestScreenContext::presentExLogForDay(
    ui::ViewController& from, std::shared_ptr<CDay> day, std::int64_t moveInd,
    std::function<void()> keep) {
    return exlogOpeners_->presentExLogForDay(from, std::move(day), moveInd, std::move(keep));
}

void TestScreenContext::presentSSetSettings(ui::ViewController& from, WMove& sset, bool isWk,
                                            KVDialogClosed closed) {
    exlogOpeners_->presentSSetSettings(from, sset, isWk, std::move(closed));
}

std::shared_ptr<KVMessageController> TestScreenContext::presentExCalories(
    ui::ViewController& from, std::shared_ptr<Exercise> exercise, std::int32_t metCode,
    double bdyWgtKg, double heightCm, std::int64_t age, std::int32_t gender, double speed,
    KVMessageDelegate* delegate) {
    return exlogOpeners_->presentExCalories(from, std::move(exercise), metCode, bdyWgtKg, heightCm,
                                            age, gender, speed, delegate);
}

std::shared_ptr<KVMessageController> TestScreenContext::presentWkCalories(
    ui::ViewController& from, double value, KVMessageDelegate* delegate) {
    return exlogOpeners_->presentWkCalories(from, value, delegate);
}

std::optional<std::int32_t> TestScreenContext::chosenMetCode(const KVMessageController& dialog) {
    return exlogOpeners_->chosenMetCode(dialog);
}

std::optional<std::int32_t> TestScreenContext::typedWkCalories(const KVMessageController& dialog) {
    return exlogOpeners_->typedWkCalories(dialog);
}

std::vector<WkUpdateItem> TestScreenContext::wkUpdItemsForDay(const ELDay& day,
                                                              const CDay& cdRoutine) {
    return exlogOpeners_->wkUpdItemsForDay(day, cdRoutine);
}

void TestScreenContext::editExLog(fnd::AbsTime date, int moveNum, bool isRoutineMoveNum,
                                  const std::string& savedExs, bool switchView) {
    // Ends at the record: the log editor does not open, and the exercises passed in savedExs can
    // be checked as text.
    record("editExLog", {whole(date), std::to_string(moveNum), std::to_string(isRoutineMoveNum),
                         savedExs, std::to_string(switchView)});
}

bool TestScreenContext::basicStatsIncomplete(fnd::AbsTime day) {
    record("basicStatsIncomplete", {whole(day)});
    // The answer comes from the real history code, so it follows from the data in the test's file
    // and not from a field.
    return historyOpeners_->basicStatsIncomplete(day);
}

std::shared_ptr<KVMessageController> TestScreenContext::makeBasicStatsDialog(fnd::AbsTime day,
                                                                             bool canCancel) {
    record("makeBasicStatsDialog", {whole(day), std::to_string(canCancel)});
    return historyOpeners_->makeBasicStatsDialog(day, canCancel);
}

bool TestScreenContext::profileComplete() const {
    const auto& slot = userInfos[prefs.fileId];
    // An empty slot, an age of 0 or a gender of 2 makes the profile incomplete. prefs.fileId is
    // used as an index unchecked, so it has to name a valid slot.
    return slot && slot->age != 0 && slot->gender != 2;
}

ui::PopoverController& TestScreenContext::popoverWith(std::shared_ptr<ui::ViewController> content) {
    // One popover is held at a time: the next call destroys this one, and a reference from an
    // earlier call is then no longer valid.
    popover_ = std::make_unique<ui::PopoverController>(std::move(content));
    return *popover_;
}

std::shared_ptr<ui::NavigationController> TestScreenContext::newPresentedStack(
    std::shared_ptr<ui::ViewController> root) {
    return std::make_shared<ui::NavigationController>(std::move(root));
}

// Gives the controller presented over the stack, or the stack itself when there is none. It looks
// one level up and does not follow what that controller presents in turn. Null before show.
std::shared_ptr<ui::ViewController> TestScreenContext::topPresenter() const {
    if (!nav_) return nullptr;
    if (auto presented = nav_->presentedViewControllerPtr()) return presented;
    return nav_;
}

std::shared_ptr<KVMessageController> TestScreenContext::presentGoalEdit(
    ui::ViewController& from, MsrGoalStruct& /*goal*/, int msrType, const std::string& name,
    int units, double lastVal, double lastDt, KVMessageDelegate* delegate) {
    record("presentGoalEdit",
           {std::to_string(msrType), name, std::to_string(units), whole(lastVal), whole(lastDt)});
    // A StandInDialog takes the place of the goal editor. The goal is not changed, but the
    // delegate is attached, so the caller's handling of a closed dialog can be tested.
    auto dialog = std::make_shared<StandInDialog>("GoalEditController", context());
    dialog->setMessageDelegate(delegate);
    from.presentViewController(dialog, false);
    return dialog;
}

const ExerciseHdrList* TestScreenContext::exHeaders() const {
    return ExLibrary::exHeadersIn(exlibState, model_.get());
}

void TestScreenContext::putExHeaders(ExerciseHdrList list) {
    // Works on the same exlibState that exHeaders reads, so a list put here is the one the screens
    // look up.
    ExLibrary(exlibState, model_.get(), {}).putExHeaders(std::move(list));
}

void TestScreenContext::exLoadListInd(std::int64_t ind, std::int64_t histDepth) {
    // Loads nothing: a test that needs a list puts it into exlibState beforehand.
    record("exLoadListInd", {std::to_string(ind), std::to_string(histDepth)});
}

std::shared_ptr<gfx::Image> TestScreenContext::exImgCircStripForExs(
    const std::vector<std::shared_ptr<KVEx>>& exs, int maxCount) {
    record("exImgCircStripForExs", {std::to_string(exs.size()), std::to_string(maxCount)});
    // Callers get no picture and have to cope with null; the recorded counts show what was asked
    // for.
    return nullptr;
}

std::shared_ptr<ui::ViewController> TestScreenContext::favGroupsForPicking(int searchType) {
    record("favGroupsForPicking", {std::to_string(searchType)});
    // A placeholder carries the name of the screen it stands for: the workout groups for search
    // type 3, the exercise groups for every other value.
    return std::make_shared<KVPlaceholderController>(
        searchType == 3 ? "WkFavGroupsController" : "ExFavGroupsController", 0, "");
}

void TestScreenContext::showScheduleEditor(const std::shared_ptr<Schedule>& schedule) {
    // The schedule passed in is not recorded, so the list shows that the editor was asked for but
    // not for which schedule.
    record("showScheduleEditor");
}

void TestScreenContext::showWorkoutDayModal(int dayNum) {
    record("showWorkoutDayModal", {std::to_string(dayNum)});
}

}  // namespace kvtest

void kvtest::TestScreenContext::exMakeHistoryHtml(
    const KVEx& ex, const std::vector<std::shared_ptr<WMove>>& history, std::int64_t depth,
    const WMove* routineMove, bool withTitle, bool linkMore, bool linkDate, bool linkNote,
    bool linkCopy, std::string& outHtml) {
    // The arguments are not listed in the order of the parameters: the number of history moves
    // comes first and whether there is a routine move comes last. The HTML itself is made by the
    // real history code.
    record("exMakeHistoryHtml",
           {std::to_string(history.size()), std::to_string(depth), std::to_string(withTitle),
            std::to_string(linkMore), std::to_string(linkDate), std::to_string(linkNote),
            std::to_string(linkCopy), std::to_string(routineMove != nullptr)});
    historyOpeners_->exMakeHistoryHtml(ex, history, depth, routineMove, withTitle, linkMore,
                                       linkDate, linkNote, linkCopy, outHtml);
}

// Appends a short marker for each day in place of the real log page, so tests can tell which days
// and moves were asked for without depending on the page's layout. What html already holds is
// kept.
void kvtest::TestScreenContext::makeWkDayLogHtml(std::string& html, bool onScreen, bool interactive,
                                                 int withPics, int perf,
                                                 const std::vector<std::shared_ptr<ELDay>>& logDays,
                                                 int dtlLvl, bool withTitle, bool forceWkTm) {
    record("makeWkDayLogHtml",
           {std::to_string(onScreen), std::to_string(interactive), std::to_string(withPics),
            std::to_string(perf), std::to_string(logDays.size()), std::to_string(dtlLvl),
            std::to_string(withTitle), std::to_string(forceWkTm)});
    for (const auto& day : logDays) {
        // A day titled Legs with Squat and Lunge gives "day Legs: Squat,Lunge" inside an HTML
        // comment. A move without an exercise leaves its place between the commas empty, and a day
        // without moves ends after the colon.
        html += "<!--day " + day->title + ":";
        if (day->moves)
            for (size_t i = 0; i < day->moves->size(); ++i)
                html += (i ? "," : " ") +
                        ((*day->moves)[i]->ex ? (*day->moves)[i]->ex->getName() : std::string());
        html += "-->";
    }
}

void kvtest::TestScreenContext::makeCardioLogHtml(std::string& html, bool interactive, int withPics,
                                                  const CardioStats& stats) {
    record("makeCardioLogHtml", {std::to_string(interactive), std::to_string(withPics),
                                 std::to_string(stats.exStats.size())});
    // Unlike makeWkDayLogHtml this makes the real page, so its text can be checked.
    historyOpeners_->makeCardioLogHtml(html, interactive, withPics, stats);
}

std::shared_ptr<KVMessageController> kvtest::TestScreenContext::newPeriodDialog(fnd::AbsTime from,
                                                                                fnd::AbsTime to) {
    record("newPeriodDialog", {whole(from), whole(to)});
    return historyOpeners_->newPeriodDialog(from, to);
}

bool kvtest::TestScreenContext::cmpNeedDownloadEx(int exId) {
    record("cmpNeedDownloadEx", {std::to_string(exId)});
    return historyOpeners_->cmpNeedDownloadEx(exId);
}

bool kvtest::TestScreenContext::cmpNeedDownloadMsr() {
    record("cmpNeedDownloadMsr");
    return historyOpeners_->cmpNeedDownloadMsr();
}

std::string kvtest::TestScreenContext::cmpHtmlForVals(const std::optional<CmpValueSet>& vals,
                                                      const std::string& descr, int msrType,
                                                      int units, int gender, int age,
                                                      const CmpOwnValues& mine, int defAgr) {
    // Just the measurement type and the grouping argument are recorded; the values, age and gender
    // show in the returned HTML alone.
    record("cmpHtmlForVals", {std::to_string(msrType), std::to_string(defAgr)});
    return historyOpeners_->cmpHtmlForVals(vals, descr, msrType, units, gender, age, mine, defAgr);
}

std::string kvtest::TestScreenContext::fatNormHtmlForAge(int age, int gender, double fatPcnt) {
    // The fat percentage is recorded as localized text with one decimal, so what a test expects
    // depends on the language's decimal sign.
    record("fatNormHtmlForAge", {std::to_string(age), std::to_string(gender),
                                 WsUtils::doubleToLocalizedStr(fatPcnt, 1, false)});
    return historyOpeners_->fatNormHtmlForAge(age, gender, fatPcnt);
}

// Stands in for the e-mail screen: it presents nothing and calls no delegate, but keeps the setup
// and the exporter so a test can run the export itself.
void kvtest::TestScreenContext::showEmailTheLog(ui::ViewController& /*from*/,
                                                const KVEmailSetup& setup,
                                                KVExportDelegate* exporter,
                                                KVMessageDelegate* /*delegate*/,
                                                ui::View* /*anchor*/) {
    std::vector<std::string> args{setup.info, std::to_string(setup.tag),
                                  std::to_string(setup.canChangeFrom), setup.optionsName};
    // Four fixed entries come first, then the file types, then the options, with no mark between
    // them. With two file types the options start at index 6.
    for (const auto& t : setup.fileTypes) args.push_back(t);
    for (const auto& o : setup.options) args.push_back(o);
    record("showEmailTheLog", args);
    emailSetup = setup;
    // A plain pointer that is not owned: the screen that passed it has to be alive when the test
    // uses it.
    emailExporter = exporter;
}
