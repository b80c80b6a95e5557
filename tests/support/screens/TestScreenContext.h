#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Classes/context/CalcOpeners.h"
#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/ExlibState.h"
#include "Classes/context/ExlogOpeners.h"
#include "Classes/context/HistoryOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVDateFormats.h"
#include "Classes/context/KVExportDelegate.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVOpenerHost.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVSensorServices.h"
#include "Classes/context/KVServiceClient.h"
#include "Classes/context/KVTimerServices.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/KVWebServices.h"
#include "Classes/context/MeasureOpeners.h"
#include "Classes/context/RoutinesOpeners.h"
#include "Classes/context/RoutinesState.h"
#include "Classes/context/SensorsOpeners.h"
#include "Classes/context/ServerOpeners.h"
#include "Classes/context/ServicesOpeners.h"
#include "Classes/context/ShellOpeners.h"
#include "Classes/context/TimersOpeners.h"
#include "Classes/entities/KVLocation.h"
#include "Classes/entities/MoveTopSpeed.h"
#include "Classes/entities/SchDay.h"
#include "Classes/routines/SchLoader.h"
#include "Classes/sensors/KVGpsHeader.h"
#include "Classes/sensors/KVGpsSessionHost.h"
#include "Classes/timers/KVTimerDriverHost.h"
#include "Platform/foundation/ManualClock.h"
#include "Platform/foundation/ManualRunLoop.h"
#include "Platform/graphics/FixedTextMeasurer.h"
#include "Platform/location/SimulatedLocationService.h"
#include "Platform/ui/InterfaceOrientation.h"
#include "tests/support/TempDir.h"
#include "tests/support/screens/TestStateHolder.h"

namespace bt {
class SimulatedRadio;
}
namespace watch {
class SimulatedWatch;
}
class KVWatchAppHost;
class KVWatchLink;
class KVCellFactory;
class KVGpsSession;
class KVHRAppHost;
class KVHRMonitor;
class KVHRRecorder;
class KVHRSession;
class KVControlFactory;
class KVHeaderFactory;
class ExlogScreenOpeners;
class SensorsScreenOpeners;
class TimersScreenOpeners;
class HistoryScreenOpeners;
class KVModel;
class KVPickers;
class KVTheme;
namespace net {
class HttpClient;
}
class KVTimerDriver;
class KVTimerNotifier;
namespace ui {
class NavigationController;
class ViewController;
class Window;
namespace testing {
class Driver;
}
}  // namespace ui

namespace kvtest {

// The application as a screen under test sees it: the real theme, factories and shared pickers
// in a window of the current device profile, a user file made from the template in a temporary
// folder, a manual clock and run loop, and the openers and services recorded. Set the device
// profile before making one; release the screens before it goes.
class TestScreenContext final : public KVUiServices,
                                public KVNavigation,
                                public KVAppData,
                                public KVTimerServices,
                                public KVSensorServices,
                                public KVWebServices,
                                public ExlogOpeners,
                                public TestStateHolder<ExlibOpeners, ExlibState>,
                                public TestStateHolder<RoutinesOpeners, RoutinesState>,
                                public TestStateHolder<HistoryOpeners, HistoryState>,
                                public TimersOpeners,
                                public SensorsOpeners,
                                public TestStateHolder<MeasureOpeners, MeasureState>,
                                public CalcOpeners,
                                public ServicesOpeners,
                                public TestStateHolder<ServerOpeners, ServerState>,
                                public TestStateHolder<ShellOpeners, ShellState>,
                                public KVTimerDriverHost,
                                public KVGpsSessionHost,
                                public KVOpenerHost {
  public:
    struct Options {
        int scheme = 0;
        int fileId = 0;
        // Age, gender, body weight and height given (CompleteProfile.h), as the exercise log
        // wants them before it is used.
        bool completeProfile = true;
    };
    struct Call {
        std::string name;
        std::vector<std::string> args;
    };

    // `bundleDir`: the built bundle, whose template, pictures, strings and layouts are used.
    explicit TestScreenContext(const std::string& bundleDir);
    TestScreenContext(const std::string& bundleDir, Options options);
    ~TestScreenContext() override;
    TestScreenContext(const TestScreenContext&) = delete;
    TestScreenContext& operator=(const TestScreenContext&) = delete;

    KVScreenContext context() { return KVScreenContext::of(*this); }

    // Shows the screen as the root of a navigation stack in the key window and settles.
    void show(std::shared_ptr<ui::ViewController> root);
    ui::Window& window() { return *window_; }
    // The stack made by show(), or null.
    ui::NavigationController* navController() const { return nav_.get(); }
    ui::testing::Driver& driver() { return *driver_; }
    fnd::ManualRunLoop& loop() { return loop_; }
    fnd::ManualClock& clock() { return clock_; }
    KVModel& model() { return *model_; }

    // ---- What the screens called
    const std::vector<Call>& calls() const { return calls_; }
    std::vector<std::string> names() const;
    std::vector<Call> callsNamed(const std::string& name) const;
    bool called(const std::string& name) const { return !callsNamed(name).empty(); }
    void clearCalls() { calls_.clear(); }

    // ---- What the screens read; tests set these
    KVPrefs prefsAll;
    KVPrefsStruct& prefs = prefsAll.prefs;
    bool gps = false;
    KVPrefs::UserSlots userInfos;
    ExlibState& exlibState = TestStateHolder<ExlibOpeners, ExlibState>::held_;
    RoutinesState& routinesState = TestStateHolder<RoutinesOpeners, RoutinesState>::held_;
    // The composed history openers keep a state of their own that no forwarded call touches.
    HistoryState& historyState = TestStateHolder<HistoryOpeners, HistoryState>::held_;
    MeasureState& measureState = TestStateHolder<MeasureOpeners, MeasureState>::held_;
    ServerState& serverState = TestStateHolder<ServerOpeners, ServerState>::held_;
    ShellState& shellState = TestStateHolder<ShellOpeners, ShellState>::held_;
    // The locale's formats as the application reads them.
    KVDateFormats formats = KVDateFormats::current();
    std::string currentFileTab;
    // What the screens read as the application reopening the last run's screens.
    bool restoring = false;
    bool logging = false;
    int language = 0;
    unsigned orientations = ui::MaskAll;
    bool bgndPortrait = true;
    gfx::Color background = gfx::Color::rgb255(90, 60, 40);
    gfx::Rect lastHintFrame;
    // The schedule is reloaded from the user file when none is loaded, when set, or when routines
    // or schedules were written since, with this first weekday.
    bool scheduleStale = false;
    // What canSendMail_showError answers.
    bool canSendMail = true;
    int lastHintSeconds = 0;
    bool lastHintRed = false;
    int lastHintArrow = 0;
    int lastHintWrap = 0;
    // What healthStore() answers.
    health::HealthStore* hkStore = nullptr;
    // Why this test's user file breaks the log's invariants on purpose; empty, they are checked
    // when the context goes (LogInvariants).
    std::string logInvariantsWaived;

    // ---- KVUiServices
    const KVTheme& theme() const override { return *theme_; }
    const KVControlFactory& controlFactory() const override { return *controlFactory_; }
    const KVCellFactory& cellFactory() const override { return *cellFactory_; }
    KVPickers& pickers() override { return *pickers_; }
    void showActIndWithOptions(int options) override;
    void hideActIndMsg() override;
    void showHintText(const std::string& text, const gfx::Rect& frame, int arrow, int seconds,
                      int color, bool red, int wrap) override;
    void hideOneliners() override;
    bool isBgndPortrait() const override { return bgndPortrait; }
    void initClrBgndForFile(int orientation) override;
    gfx::Color clrBgnd() const override { return background; }
    // The theme and backgrounds of other files are recorded; the theme stays as made.
    void loadThemeForFile(int fileId) override {
        record("loadThemeForFile", {std::to_string(fileId)});
    }
    void reloadTheme() override { record("reloadTheme"); }
    void showBgndForFile(int fileId) override {
        record("showBgndForFile", {std::to_string(fileId)});
    }
    void nextBgndForFile(int fileId) override;
    void dismissPresentedViewController(ui::ViewController& controller, bool animated,
                                        std::function<void()> completion) override;
    unsigned supportedInterfaceOrientations() const override { return orientations; }
    unsigned supportedInterfaceOrientationsForGraph() const override { return ui::MaskAll; }
    int lang() const override { return language; }
    bool devPad() const override;
    // The real header factory.
    const KVHeaderFactory& headerFactory() const override { return *headerFactory_; }
    void initMsrDatesHdrView(ui::View& view, bool showSides, bool showUnits,
                             bool showGoal) override;
    void initMsrCmpHdrView(ui::View& view, bool showSides, bool showUnits) override;
    void initWkTimeDatesHdrView(ui::View& view) override;
    // The application's messages are recorded; the reply check answers `replyValid`.
    bool replyValid = true;
    void showConnectionError() override { record("showConnectionError"); }
    void showKVConnectionError() override { record("showKVConnectionError"); }
    bool jsonRequestFinished(const std::string& replyText,
                             const std::optional<std::string>& okMessage) override;
    void showMessage(const std::string& text, const std::string& title) override {
        record("showMessage", {text, title});
    }
    void popupTxtRes(const std::string& name, const std::string& title, int messageIdn,
                     bool onePage) override;
    void popupHtmlInfo(const std::string& name, ui::ViewController& owner) override {
        record("popupHtmlInfo", {name});
    }
    // Recorded (tag and text) and presented: the real editor over the owner.
    void showTextEditor(ui::ViewController& owner, KVMessageDelegate* delegate,
                        const TextEditRequest& request) override;
    bool showMsgReview() override;
    void showMsgSrvDidBackup() override { record("showMsgSrvDidBackup"); }
    void showMsgSrvWrongBackup() override { record("showMsgSrvWrongBackup"); }
    bool canSendMail_showError() override {
        record("canSendMail_showError");
        return canSendMail;
    }

    // ---- KVNavigation
    void addViewController(std::shared_ptr<ui::ViewController> controller) override;
    void switchToViewController(std::shared_ptr<ui::ViewController> controller) override;
    int navPathCount() const override;
    void viewBackAction() override;
    void dropTopMenu() override { record("dropTopMenu"); }
    int topHelpTopic() const override;
    // Recorded; the title view holds the back button of types 1 to 4 and the right view.
    std::shared_ptr<NavBarTitleView> navigationItem(ui::NavigationItem& item,
                                                    const std::string& title, int helpTopic,
                                                    int backType,
                                                    std::shared_ptr<ui::View> rightView) override;
    void saveNavState() override;
    void setRestoringGUI(bool restoring) override;
    bool restoringGUI() const override { return restoring; }
    void showFileNum() override;
    void hideFileNum() override;
    // The top bar the tests give, and whether it shows.
    KVTopMenu* topMenu = nullptr;
    bool topMenuVisible = false;
    KVTopMenu* topMenuCtrl() const override { return topMenu; }
    void fixSizeNavItem(ui::NavigationItem& item) override { record("fixSizeNavItem"); }

    // ---- KVAppData
    KVModel* kv() const override { return model_.get(); }
    const KVPrefsStruct& prefsRef() const override { return prefs; }
    KVUserSlotsView userInfosRef() const override { return userInfos; }
    KVPrefsTexts& prefsTexts() override { return prefsAll; }
    void updateOrmIfNeeded() override { record("updateOrmIfNeeded"); }
    bool prefsSave() override;
    const std::string& pathDbRoot() const override { return root_; }
    void setMsg(int msgIdn, bool on) override;
    bool refreshCurrentDateIfNeeded() override { return false; }
    bool refreshLocaleIfNeeded() override { return false; }
    const KVDateFormats& dateFormats() const override { return formats; }
    std::string currentFileTabNameWithMaxChars(int maxChars) override;
    std::string fileTabName(int fileId, bool checkCurrent, bool hideDisabled, bool fileWord,
                            int maxChars) const override;
    // The first slot of `userInfos` that is empty or not enabled.
    int unusedFile() const override;
    void saveMsrs(const KVUserInfo& user) override;
    void renameGuestFile(const std::string& name) override { record("renameGuestFile", {name}); }

    // ---- KVTimerServices, KVSensorServices, KVWebServices
    // The application's own driver on this context's loop; starting and stopping are recorded.
    void startTimer(int slot, double time) override;
    void stopTimer(int slot) override;
    void stopTimerAtSnapTime(int slot, bool cancelNotif) override;
    void tmInvalidateSoundSavePrefs(int slot) override;
    bool timerMainUsedCount() const override;
    void setTimerMainUsedCount(bool keep) override;
    bool timerMainRunning() const override;
    void playTimerSound(int slot, int beep) override;
    // Recorded, then done by the application's own notifier over `prefs`, so that tests read
    // the pending notifications back from the platform; a complaint is recorded.
    void requestNotifPermissionsAndAlert(bool complain) override;
    void queueSingleTimerInd(int slot) override;
    void queueTimer(KVTimerInfo& timer, int soundInd, int beep) override;
    const KVServiceClient& watchSession() const override { return watchSession_; }
    bool devGPS() const override { return gps; }
    // The heart rate of the real monitor and recording over this context's own radio, with
    // "kvhr.db3" in the temporary folder. Bluetooth LE is unsupported until a test runs
    // `probeBluetooth` (or sets the support state on the recorder).
    KVHRMonitor* hrMonitor() override;
    int btleSupportState() const override;
    bool hrActive() const override;
    std::optional<HrValue> hrNewestToGraph() const override;
    std::vector<HrValue> hrValsToGraph() const override;
    int hrLastVal() const override;
    bool hrUserDisconnect() const override;
    void setHrUserDisconnect(bool on) override;
    fnd::AbsTime hrLastDisconnect() const override;
    void setHrLastDisconnect(fnd::AbsTime time) override;
    fnd::AbsTime hrAWLastStart() const override;
    // Recorded, then done by the session.
    void hrDisconnectByUser() override;
    void hrReconnectRemembered() override;
    void hrAddValues(const std::vector<HrValue>& vals) override;
    // The real watch link over a simulated watch of this context (TestScreenContext+Watch.cpp),
    // made on first use: no watch is paired until a test pairs one.
    bool awActive() const override;
    // Recorded as the message's JSON text, then sent over the link.
    void awSendMsg(const nlohmann::json& message) override;
    // Recorded.
    void awStartWatchAppForWorkout() override { record("awStartWatchAppForWorkout"); }
    watch::SimulatedWatch& watch();
    KVWatchLink& watchLink();
    // Pairs a watch that has the application (in reach unless told) or unpairs it, and lets
    // the session activate.
    void setWatchPaired(bool paired, bool reachable = true);
    // Lets the watch session's queue and the loop run until neither has work left.
    void settleWatch();
    // The real strip.
    void hrGpsInitHdrView(ui::View& view) override;
    void hrGpsLayoutHdrView(ui::View& view) override;
    void showHrStateInView(ui::View& view) override;
    std::vector<HrValue> hrCacheFromTime(fnd::AbsTime from, fnd::AbsTime to) const override;
    // The radio the straps of a test come into range of.
    bt::SimulatedRadio& radio() { return *radio_; }
    KVHRRecorder& hrRecorder() { return *hrRecorder_; }
    KVHRSession& hrSession() { return *hrSession_; }
    // Start-up's probe of the radio: Bluetooth LE is then supported unless the radio says not.
    void probeBluetooth();
    // Lets the monitor's queue and the loop run until neither has work left (no time passes).
    void settleHr();

    // GPS: the real recording over this context's own location service, recording into
    // "gps.db3" in the temporary folder; state and value changes are recorded as
    // "gpsStateChanged" and "gpsValueChanged".
    loc::SimulatedLocationService locationService;
    KVGpsSession& gpsSession();
    // Stand-ins tests may set: recording reported without a location service, and points a
    // loaded track gets in place of the store's.
    bool gpsRecordingNow = false;
    std::vector<KVLocation> gpsStored;
    bool gpsActive() const override;
    void gpsConnect() override;
    void gpsDisconnect() override;
    void gpsReconnectRemembered() override { record("gpsReconnectRemembered"); }
    void gpsReleaseHeldFixes() override;
    std::optional<KVLocation> gpsLocLast() const override;
    void gpsCombo(GpsCombo* track, fnd::AbsTime from, fnd::AbsTime to) override;
    void gpsShowStateInView(ui::View& header) override;
    void gpsShowValsInView(ui::View& header, int units) override;
    bool gpsOn() const override { return prefs.gpsOn; }
    int gpsAcH() const override { return prefs.gpsAcH; }
    int gpsAcV() const override { return prefs.gpsAcV; }
    double gpsTopSpeed() const override { return gpsTopSpeed_; }
    void setGpsTopSpeed(double metersPerSecond) override { gpsTopSpeed_ = metersPerSecond; }
    GpsCombo* gpsComboToGraph() const override { return gpsComboToGraph_.get(); }
    std::shared_ptr<GpsCombo> sharedGpsComboToGraph() const override { return gpsComboToGraph_; }
    void gpsStateNotifyScreens() override { record("gpsStateChanged"); }
    void gpsValueNotifyScreens() override { record("gpsValueChanged"); }

    // ---- KVTimerDriverHost: the title view of the stack made by show(), the rest recorded
    NavBarTitleView* topNavBarTitleView() const override;
    void restorePageTitle() override;
    ui::ViewController* topScreen() const override;
    bool topMenuShown() const override { return topMenu && topMenuVisible; }
    void hkGetHrIfNeeded() override { record("hkGetHrIfNeeded"); }
    void cancelAllNotifications() override;
    bool notificationsRefused() const override;
    // Recorded, then sent over the link when there is one.
    void awSendAppContextWithExtras() override;
    void awSendAppContextAuto() override { record("awSendAppContextAuto"); }
    // Recorded (whole seconds); answers the recording's samples.
    std::vector<HrValue> hrLoadFromTime(fnd::AbsTime from, fnd::AbsTime to) override;
    void setGpsComboToGraph(std::shared_ptr<GpsCombo> track) override {
        gpsComboToGraph_ = std::move(track);
    }
    // A real client whose outcomes arrive on the manual loop (kvtest::waitFor runs them).
    net::HttpClient& http() override;
    const KVServiceClient& runKeeper() const override { return runKeeper_; }
    const KVServiceClient& underArmour() const override { return underArmour_; }
    health::HealthStore* healthStore() const override { return hkStore; }
    void hkRequestPermissions() override;
    void hkSyncMeasurements() override;
    void hkCacheWorkouts() override;
    void hkSyncWorkouts() override { record("hkSyncWorkouts"); }
    // Recorded, then the real table.
    void hkWkTypeForWMove(WMove& move) override;
    bool serviceConnected(int service) const override {
        return !(service == kRunKeeper ? prefsAll.rkAccessToken : prefsAll.uaAccessToken).empty();
    }
    void serviceTryToAuthorize(int service) override {
        record("serviceTryToAuthorize", {std::to_string(service)});
    }
    void serviceDisconnect(int service) override {
        record("serviceDisconnect", {std::to_string(service)});
    }
    void serviceGetWorkoutsForPeriod(int service, fnd::AbsTime from, fnd::AbsTime to) override {
        record("serviceGetWorkoutsForPeriod",
               {std::to_string(service), std::to_string(from), std::to_string(to)});
    }
    void serviceSaveWorkoutsForPeriod(int service, fnd::AbsTime from, fnd::AbsTime to) override {
        record("serviceSaveWorkoutsForPeriod",
               {std::to_string(service), std::to_string(from), std::to_string(to)});
    }
    // Recorded with the number of sessions.
    void rkSaveImportedELDays(const std::vector<std::shared_ptr<ELDay>>& days,
                              const KVTimeBounds&) override {
        record("rkSaveImportedELDays", {std::to_string(days.size())});
    }
    void uaSaveImportedELDays(const std::vector<std::shared_ptr<ELDay>>& days,
                              const KVTimeBounds&) override {
        record("uaSaveImportedELDays", {std::to_string(days.size())});
    }

    // ---- Openers
    void showFavoriteExercisesInSameView(bool sameView) override;
    void showBodyMapInSameView(bool sameView) override;
    void showExNameSearchInSameView(bool sameView) override;
    void showExercisesAndFilter(bool filtered, bool inSameView) override {
        record("showExercisesAndFilter", {std::to_string(filtered), std::to_string(inSameView)});
    }
    void showExerciseDetailsForListInd(std::int64_t ind) override {
        record("showExerciseDetailsForListInd", {std::to_string(ind)});
    }
    void exEdit(int exIdn) override { record("exEdit", {std::to_string(exIdn)}); }
    // The screen the tests say is picking exercises.
    ui::ViewController* addingExTo = nullptr;
    ui::ViewController* addingExToController() const override { return addingExTo; }
    void addExToController(ui::ViewController* controller, int defSearchType, int exType) override {
        record("addExToController", {std::to_string(defSearchType), std::to_string(exType)});
    }
    void addExToController(std::int32_t exIdn, bool close) override {
        record("addExToController", {std::to_string(exIdn), std::to_string(close)});
    }
    void addExsToController(const std::vector<std::int32_t>& exIdns, bool close) override {
        record("addExsToController", {std::to_string(exIdns.size()), std::to_string(close)});
    }
    void replaceEx(const KVEx& ex, ui::ViewController* controller, bool info) override {
        record("replaceEx", {std::to_string(info)});
    }
    void bodyMapForController(ui::ViewController* controller,
                              const std::vector<std::shared_ptr<CDay>>& days,
                              std::int64_t dayInd) override {
        record("bodyMapForController", {std::to_string(days.size()), std::to_string(dayInd)});
    }
    void showFavoriteWorkoutsInSameView(bool sameView) override;
    void showFavExGroupsForEdit(bool forEditing, bool sameView) override {
        record("showFavExGroupsForEdit", {std::to_string(forEditing), std::to_string(sameView)});
    }
    void showFavExGrp(int groupIdn, bool sameView) override {
        record("showFavExGrp", {std::to_string(groupIdn), std::to_string(sameView)});
    }
    void showFavWkGroupsForEdit(bool forEditing, bool sameView) override {
        record("showFavWkGroupsForEdit", {std::to_string(forEditing), std::to_string(sameView)});
    }
    void showFavWkGrp(int groupIdn, bool sameView) override {
        record("showFavWkGrp", {std::to_string(groupIdn), std::to_string(sameView)});
    }
    void showExerciseFavs() override { record("showExerciseFavs"); }
    void showWorkoutFavs() override { record("showWorkoutFavs"); }
    void presentWkUpdate(ui::ViewController& from, std::shared_ptr<CDay> wday,
                         std::shared_ptr<ELDay> lday, std::vector<WkUpdateItem> items,
                         KVDialogClosed closed) override {
        record("presentWkUpdate", {std::to_string(items.size())});
        wkUpdateClosed = std::move(closed);
    }
    // What the last routine update's asker does when it closes.
    KVDialogClosed wkUpdateClosed;
    // Recorded; answers schExportAnswer.
    bool schExportFile(const Schedule& schedule, KVExportRequest& request) override {
        record("schExportFile", {std::to_string(request.fromMe)});
        return schExportAnswer;
    }
    bool schExportAnswer = true;
    void reopenWorkoutDetails() override { record("reopenWorkoutDetails"); }
    // Recorded; a stand-in screen named after the groups screen.
    std::shared_ptr<ui::ViewController> favGroupsForPicking(int searchType) override;
    void exLoadIdn(std::int32_t exIdn, std::int64_t histDepth) override {
        record("exLoadIdn", {std::to_string(exIdn), std::to_string(histDepth)});
    }
    // The list as the library keeps it, so that screens putting theirs in place can be read.
    const ExerciseHdrList* exHeaders() const override;
    void putExHeaders(ExerciseHdrList list) override;
    bool reloadExHeadersIfNeeded() override {
        record("reloadExHeadersIfNeeded");
        return false;
    }
    void exHistoryAddDepth(std::int64_t n) override {
        record("exHistoryAddDepth", {std::to_string(n)});
    }
    void showExDetailsPopedUpOver(ui::ViewController& screen) override {
        record("showExDetailsPopedUpOver");
    }
    // The real pages, as the application opens them.
    void presentExDetails(ui::ViewController& from, KVDialogClosed closed) override;
    void presentExEditor(ui::ViewController& from, KVDialogClosed closed) override;
    void showExercisesForPicking(int cmbInd, bool cmbBack) override {
        record("showExercisesForPicking", {std::to_string(cmbInd), std::to_string(cmbBack)});
    }
    std::shared_ptr<gfx::Image> imgSmallForEx(const KVEx& ex) const override { return nullptr; }
    void showWorkoutsForPicking(int cmbInd, bool cmbBack) override {
        record("showWorkoutsForPicking", {std::to_string(cmbInd), std::to_string(cmbBack)});
    }
    void showWorkoutsInSameView(bool sameView) override;
    void showWkHistory() override;
    void showWorkoutDetailsForIdn(int wkIdn, bool resumeEditing, bool alertPlnPerfOpt) override {
        record("showWorkoutDetailsForIdn", {std::to_string(wkIdn), std::to_string(resumeEditing),
                                            std::to_string(alertPlnPerfOpt)});
    }
    void showCalculators() override;
    void showTools() override;
    void showProtein() override;
    void showFileMenu() override;
    void userConfirmCopyTo(int fileId) override;
    void showServiceSignIn(const std::string& url, const std::string& redirectScheme) override {
        record("showServiceSignIn", {url, redirectScheme});
    }
    void showRKExImport(const std::vector<std::shared_ptr<ELDay>>& days,
                        const KVTimeBounds&) override {
        record("showRKExImport", {std::to_string(days.size())});
    }
    void showUAExImport(const std::vector<std::shared_ptr<ELDay>>& days,
                        const KVTimeBounds&) override {
        record("showUAExImport", {std::to_string(days.size())});
    }
    void reloadFile(int fileId, bool replaceProps) override {
        record("reloadFile", {std::to_string(fileId), std::to_string(replaceProps)});
    }
    void userDelete(int fileId) override { record("userDelete", {std::to_string(fileId)}); }
    void showArticle(const std::string& page, const std::string& title) override {
        record("showArticle", {page, title});
    }
    void showHelpTopic(int topic) override;
    // Recorded (kind, name, units, last value and date) and presented over `from` as a
    // stand-in dialog named "GoalEditController".
    std::shared_ptr<KVMessageController> presentGoalEdit(ui::ViewController& from,
                                                         MsrGoalStruct& goal, int msrType,
                                                         const std::string& name, int units,
                                                         double lastVal, double lastDt,
                                                         KVMessageDelegate* delegate) override;
    void exLoadListInd(std::int64_t ind, std::int64_t histDepth) override;
    std::shared_ptr<gfx::Image> exImgCircStripForExs(const std::vector<std::shared_ptr<KVEx>>& exs,
                                                     int maxCount) override;
    void showExLogDates(fnd::AbsTime date) override { record("showExLogDates", {whole(date)}); }
    void showExLogChart() override { record("showExLogChart"); }
    // Recorded (history size, depth, the five flags, whether a routine move is given), then
    // drawn by the history's own opener.
    void exMakeHistoryHtml(const KVEx& ex, const std::vector<std::shared_ptr<WMove>>& history,
                           std::int64_t depth, const WMove* routineMove, bool withTitle,
                           bool linkMore, bool linkDate, bool linkNote, bool linkCopy,
                           std::string& outHtml) override;
    // Recorded; writes "<!--day TITLE: EX1,EX2-->" per day where the page would go.
    void makeWkDayLogHtml(std::string& html, bool onScreen, bool interactive, int withPics,
                          int perf, const std::vector<std::shared_ptr<ELDay>>& logDays, int dtlLvl,
                          bool withTitle, bool forceWkTm) override;
    // Recorded (interactive, pictures, exercise count), then drawn by the history's own opener.
    void makeCardioLogHtml(std::string& html, bool interactive, int withPics,
                           const CardioStats& stats) override;
    void cmpCancel() override { record("cmpCancel"); }
    // Recorded, then the history's own cache rule over this context's folder and clock.
    bool cmpNeedDownloadEx(int exId) override;
    bool cmpNeedDownloadMsr() override;
    // Recorded only: no download starts.
    void cmpDownloadEx(int exId) override { record("cmpDownloadEx", {std::to_string(exId)}); }
    void cmpDownloadMsr() override { record("cmpDownloadMsr"); }
    void cmpStopDownload() override { record("cmpStopDownload"); }
    // Recorded (msrType, defAgr), then drawn by the history's own opener.
    std::string cmpHtmlForVals(const std::optional<CmpValueSet>& vals, const std::string& descr,
                               int msrType, int units, int gender, int age,
                               const CmpOwnValues& mine, int defAgr) override;
    // Recorded, then the history's own opener.
    std::shared_ptr<KVMessageController> newPeriodDialog(fnd::AbsTime from,
                                                         fnd::AbsTime to) override;
    bool basicStatsIncomplete(fnd::AbsTime day) override;
    std::shared_ptr<KVMessageController> makeBasicStatsDialog(fnd::AbsTime day,
                                                              bool canCancel) override;
    std::string fatNormHtmlForAge(int age, int gender, double fatPcnt) override;
    void switchToExLogTableWithUnits(int units) override { record("switchToExLogTableWithUnits"); }
    void switchToExLogChartWithUnits(int units) override { record("switchToExLogChartWithUnits"); }
    void switchToExLogCompareWithUnits(int units, ui::ViewController* from) override {
        record("switchToExLogCompareWithUnits");
    }
    void showWkTimeDates(fnd::AbsTime date, int dataType) override { record("showWkTimeDates"); }
    void showWkTimeChartForType(int dataType) override {
        record("showWkTimeChartForType", {std::to_string(dataType)});
    }
    void switchToWkTimeTableForType(int dataType) override { record("switchToWkTimeTableForType"); }
    void switchToWkTimeChartForType(int dataType) override { record("switchToWkTimeChartForType"); }
    void switchToWkTimeCompare() override { record("switchToWkTimeCompare"); }
    void showWkLogSummaryForYear(int year, int month) override {
        record("showWkLogSummaryForYear", {std::to_string(year), std::to_string(month)});
    }
    void showWkLogForDate(fnd::AbsTime date) override { record("showWkLogForDate", {whole(date)}); }
    void showWkLogEdit(fnd::AbsTime date) override { record("showWkLogEdit"); }
    void switchToWkLogEdit(fnd::AbsTime date) override { record("switchToWkLogEdit"); }
    void switchToWkLog(fnd::AbsTime date) override { record("switchToWkLog"); }
    void showWkLogCardioForDate(fnd::AbsTime date) override {
        record("showWkLogCardioForDate", {whole(date)});
    }
    void showWkLogProForDate(fnd::AbsTime date) override {
        record("showWkLogProForDate", {whole(date)});
    }
    void showExLogForMuscle(fnd::AbsTime from, fnd::AbsTime to, int msIdn, bool more) override {
        record("showExLogForMuscle",
               {whole(from), whole(to), std::to_string(msIdn), std::to_string(more)});
    }
    void showWkLogHRGraphForELDay(const ELDay& day) override { record("showWkLogHRGraphForELDay"); }
    void showHRGraphModal(ui::ViewController& from, std::vector<HrValue> data, fnd::AbsTime tmFrom,
                          fnd::AbsTime tmTo) override {
        record("showHRGraphModal", {std::to_string(data.size()), whole(tmFrom), whole(tmTo)});
    }
    void showWkMapForWk(const ELDay& day, int moveInd) override {
        record("showWkMapForWk", {std::to_string(moveInd)});
    }
    void showActiveMapWithTitle(const std::string& title, int units, fnd::AbsTime tmFrom) override {
        record("showActiveMapWithTitle",
               {title, std::to_string(units), std::to_string(static_cast<long long>(tmFrom))});
    }
    // Recorded, then the sensors' own opener.
    std::shared_ptr<KVMessageController> newGpsSettingsController() override;
    void showTimerInd(int slot, bool always, bool alwaysCanClose) override {
        record("showTimerInd",
               {std::to_string(slot), std::to_string(always), std::to_string(alwaysCanClose)});
    }
    // Recorded, then the timers' own opener.
    std::shared_ptr<TimerController> presentTimer(ui::ViewController& presenter, int slot,
                                                  bool canClose, bool canPause, int units,
                                                  KVMessageDelegate* delegate) override;
    // Recorded (the number of moves), then the timers' own opener.
    std::shared_ptr<TimerCircuitController> presentCircuit(
        ui::ViewController& presenter, std::vector<std::shared_ptr<WMove>> moves,
        KVMessageDelegate* delegate) override;
    // Recorded (the whole calories), then the timers' own opener.
    void timerShowCal(TimerController& screen, double kcal) override;
    // The schedule and the current routine: recorded, then kept on `routinesState` as the
    // routines' openers keep them (SchLoader, WkLibrary); `scheduleStale` makes the schedule
    // load again. `wkIsLogging` answers `logging`.
    void schLoadIfNeeded() override;
    bool schStale() const override;
    void loadWorkoutIfNeeded(int wkIdn) override;
    bool reloadWkDaysIfNeeded() override;
    bool wkIsLogging() const override { return logging; }
    void showNewSchedule() override { record("showNewSchedule"); }
    void showScheduleEditor(const std::shared_ptr<Schedule>& schedule) override;
    void showWorkoutDayModal(int dayNum) override;
    void showLogChartForMsr(int msrIdn, int units, int side) override {
        record("showLogChartForMsr",
               {std::to_string(msrIdn), std::to_string(units), std::to_string(side)});
    }
    void showPicsForMsr(int msrIdn) override { record("showPicsForMsr"); }
    void switchToMsrLogTableWithUnits(int units, int msrIdn, int side) override {
        record("switchToMsrLogTableWithUnits");
    }
    void switchToMsrLogChartWithUnits(int units, int msrIdn, int side) override {
        record("switchToMsrLogChartWithUnits");
    }
    void switchToMsrLogCompareWithUnits(int units, int msrIdn, int side,
                                        ui::ViewController* from) override {
        record("switchToMsrLogCompareWithUnits");
    }
    void showCalculator(int index, int units) override { record("showCalculator"); }
    void showFatCalc(int method, int units, int gender, fnd::AbsTime dt, bool editing,
                     bool inSameView) override {
        record("showFatCalc",
               {std::to_string(method), std::to_string(units), std::to_string(gender),
                std::to_string(editing), std::to_string(inSameView)});
    }
    void showGlossary() override { record("showGlossary"); }
    void showSettings() override { record("showSettings"); }
    void showFiles() override { record("showFiles"); }
    void showFileProps(int fileId, bool canOpenDelete) override {
        record("showFileProps", {std::to_string(fileId), std::to_string(canOpenDelete)});
    }
    void showSrvPage(const std::string& page, const std::string& title, bool inApp) override {
        record("showSrvPage");
    }
    void showBackupToServerNow() override { record("showBackupToServerNow"); }
    void showRestoreFromServerNow() override { record("showRestoreFromServerNow"); }
    void showSrvAccNow() override { record("showSrvAccNow"); }
    void showBackupToServer() override { record("showBackupToServer"); }
    void showRestoreFromServer() override { record("showRestoreFromServer"); }
    void showSrvAcc() override { record("showSrvAcc"); }
    void switchToBackupToServer() override { record("switchToBackupToServer"); }
    // Recorded with the tag, the file types and the options; the set-up and exporter are kept
    // for the test to send as the e-mail screen would (DeviceMailSend).
    void showEmailTheLog(ui::ViewController& from, const KVEmailSetup& setup,
                         KVExportDelegate* exporter, KVMessageDelegate* delegate,
                         ui::View* anchor) override;
    KVEmailSetup emailSetup;
    KVExportDelegate* emailExporter = nullptr;
    // The list bars are recorded; each answers an empty title view.
    std::shared_ptr<NavBarTitleView> exPickNavigationItem(ui::NavigationItem& item, int index,
                                                          bool back) override;
    std::shared_ptr<NavBarTitleView> bmapNavigationItem(ui::NavigationItem& item, bool hasDays,
                                                        bool back) override;
    std::shared_ptr<NavBarTitleView> exSearchNavigationItem(
        ui::NavigationItem& item, int helpTopic, int index, const void* target,
        ui::Control::Action selectorSearch, const std::optional<std::string>& picNameAdd) override;
    std::shared_ptr<NavBarTitleView> wkSearchNavigationItem(
        ui::NavigationItem& item, int helpTopic, int index, const void* target,
        ui::Control::Action selectorSearch) override;
    // The library, routines and favourites as the exercise editor asks them: recorded.
    void invalidateExHeaders() override { record("invalidateExHeaders"); }
    void deleteViwedExercise() override { record("deleteViwedExercise"); }
    void editViewedExercise() override { record("editViewedExercise"); }
    void copyViewedExercise() override { record("copyViewedExercise"); }
    void showBodyTableForMuscles(const std::vector<std::shared_ptr<ExMs>>& links) override {
        record("showBodyTableForMuscles", {std::to_string(links.size())});
    }
    void playMovie(const std::string& url, bool repeat, const gfx::Rect& rect, unsigned arrows,
                   const gfx::Size& size, const gfx::Color& background,
                   std::weak_ptr<ui::ViewController> presenter) override {
        record("playMovie", {url, std::to_string(repeat)});
    }
    void playIntroMovie(int movie) override { record("playIntroMovie", {std::to_string(movie)}); }
    void getManual() override { record("getManual"); }
    void wkClearDays() override { record("wkClearDays"); }
    void addExerciseToFavGrp(int groupIdn) override {
        record("addExerciseToFavGrp", {std::to_string(groupIdn)});
    }

    // ---- ExlogOpeners: the log's own opener object, with three stand-ins that only record.
    // Recorded (the day's uid, the date, the session): the home screen lets its table go when
    // a dialog covers it, under the driver's selection of its row.
    void showExLogOptionsForSchDay(const std::shared_ptr<SchDay>& schDay, fnd::AbsTime schDate,
                                   std::int32_t sessionNum) override;
    void addExLogMoveForDate(fnd::AbsTime date, std::uint32_t sdUid) override;
    void wkListExsForDayInd(std::int64_t dayInd) override;
    // Recorded with the move index; `loadDefVals`, when a test sets it, fills the move: the
    // editors' tests give their moves the sets they check (the log's rule has tests of its own).
    void cdayLoadDefValsToMoveInd(CDay& day, std::int64_t moveInd,
                                  const std::shared_ptr<WMove>& mvPlan, double bdyWgtKg,
                                  double heightCm) override;
    std::function<void(CDay&, std::int64_t, const std::shared_ptr<WMove>&, double, double)>
        loadDefVals;
    // Recorded with the move index.
    std::vector<std::shared_ptr<WMove>> cdayDefValsToMoveInd(
        const CDay& day, std::int64_t moveInd, const std::shared_ptr<WMove>& mvPlan) override;
    void editWkMove(std::int64_t dayInd, std::int64_t moveInd, bool isTmp) override;
    // Recorded with the move's date.
    std::shared_ptr<KVMessageController> presentORMActForMove(ui::ViewController& from,
                                                              std::shared_ptr<WMove> move,
                                                              KVMessageDelegate* delegate) override;
    std::shared_ptr<ui::ViewController> presentExLogForDay(ui::ViewController& from,
                                                           std::shared_ptr<CDay> day,
                                                           std::int64_t moveInd,
                                                           std::function<void()> keep) override;
    void presentSSetSettings(ui::ViewController& from, WMove& sset, bool isWk,
                             KVDialogClosed closed) override;
    std::shared_ptr<KVMessageController> presentExCalories(ui::ViewController& from,
                                                           std::shared_ptr<Exercise> exercise,
                                                           std::int32_t metCode, double bdyWgtKg,
                                                           double heightCm, std::int64_t age,
                                                           std::int32_t gender, double speed,
                                                           KVMessageDelegate* delegate) override;
    std::shared_ptr<KVMessageController> presentWkCalories(ui::ViewController& from, double value,
                                                           KVMessageDelegate* delegate) override;
    std::optional<std::int32_t> chosenMetCode(const KVMessageController& dialog) override;
    std::optional<std::int32_t> typedWkCalories(const KVMessageController& dialog) override;
    std::vector<WkUpdateItem> wkUpdItemsForDay(const ELDay& day, const CDay& cdRoutine) override;
    // Recorded (date, move, whether a routine's, the saved exercises, in place): the log screen
    // stores a session for its date when made, which the history tables that ask for it would
    // then show.
    void editExLog(fnd::AbsTime date, int moveNum, bool isRoutineMoveNum,
                   const std::string& savedExs, bool switchView) override;

    // ---- KVOpenerHost, for the subsystems' own openers this context reuses: the stack made by
    // show(); the popover and the profile dialog recorded.
    ui::NavigationController* activeStack() const override { return nav_.get(); }
    ui::NavigationController* mainStack() const override { return nav_.get(); }
    void presentInPopover(std::shared_ptr<ui::ViewController>) override {
        record("presentInPopover");
    }
    bool profileComplete() const override;
    void showUserBasicStats(ui::ViewController*) override { record("showUserBasicStats"); }
    // No run's screens are put back under a test.
    bool restoringScreens() const override { return false; }
    ui::PopoverController& popoverWith(std::shared_ptr<ui::ViewController> content) override;
    ui::NavigationController* pickingStack() const override { return nullptr; }
    int firstWeekday() const override { return 1; }
    ui::PopoverController* popover() const override { return popover_.get(); }
    std::shared_ptr<ui::NavigationController> newPresentedStack(
        std::shared_ptr<ui::ViewController> root) override;
    std::shared_ptr<ui::ViewController> topPresenter() const override;

  private:
    // The preferences' writer of every subsystem and of the timers' service.
    KVPrefsStruct& writablePrefs() override { return prefs; }
    KVPrefs::UserSlots& writableUserSlots() override { return userInfos; }
    // The title view navigationItem makes, unrecorded.
    std::shared_ptr<NavBarTitleView> titleViewFor(ui::NavigationItem& item,
                                                  const std::string& title, int helpTopic,
                                                  int backType,
                                                  std::shared_ptr<ui::View> rightView);
    std::shared_ptr<NavBarTitleView> recordedTitleView(std::string name,
                                                       std::vector<std::string> args);
    void record(std::string name, std::vector<std::string> args = {});
    // A time as a recorded argument: whole seconds.
    static std::string whole(double t) { return std::to_string(static_cast<long long>(t)); }

    // Outlasts the GPS session, which fills it to the end.
    std::shared_ptr<GpsCombo> gpsComboToGraph_;
    double gpsTopSpeed_ = MoveTopSpeed::kAny;
    fnd::ManualClock clock_;
    fnd::ManualRunLoop loop_;
    std::string bundleDir_;
    // After the loop it posts to, so that it goes first.
    std::unique_ptr<net::HttpClient> http_;
    gfx::FixedTextMeasurer measurer_;
    TempDir dir_;
    std::string root_ = dir_.path().string();
    std::unique_ptr<KVModel> model_;
    SchLoader schLoader_;
    std::unique_ptr<KVTheme> theme_;
    std::unique_ptr<KVControlFactory> controlFactory_;
    std::unique_ptr<KVCellFactory> cellFactory_;
    std::unique_ptr<KVHeaderFactory> headerFactory_;
    std::shared_ptr<ui::Window> window_;
    std::unique_ptr<KVPickers> pickers_;
    std::unique_ptr<KVTimerNotifier> timerNotifier_;
    std::unique_ptr<KVTimerDriver> timerDriver_;
    std::shared_ptr<ui::NavigationController> nav_;
    std::unique_ptr<ui::PopoverController> popover_;
    std::unique_ptr<ui::testing::Driver> driver_;
    std::unique_ptr<bt::SimulatedRadio> radio_;
    std::unique_ptr<KVHRRecorder> hrRecorder_;
    std::unique_ptr<KVHRAppHost> hrHost_;
    // Goes before the recorder and the host, which its monitor's queue reaches.
    std::unique_ptr<KVHRSession> hrSession_;
    bool badgeHeart_ = false;
    std::unique_ptr<KVGpsSession> gps_;
    KVGpsHeader gpsHeader_;
    KVServiceClient watchSession_{"watch"};
    // The link goes before the watch it talks to.
    std::unique_ptr<watch::SimulatedWatch> watch_;
    std::unique_ptr<KVWatchAppHost> watchHost_;
    std::unique_ptr<KVWatchLink> watchLink_;
    KVServiceClient runKeeper_{"RunKeeper"};
    KVServiceClient underArmour_{"Under Armour"};
    std::vector<Call> calls_;
    // The context the reused openers keep, and those openers.
    KVScreenContext ownContext_ = KVScreenContext::of(*this);
    std::unique_ptr<ExlogScreenOpeners> exlogOpeners_;
    std::unique_ptr<SensorsScreenOpeners> sensorsOpeners_;
    std::unique_ptr<TimersScreenOpeners> timersOpeners_;
    std::unique_ptr<HistoryScreenOpeners> historyOpeners_;
};

}  // namespace kvtest
