#pragma once

#include <array>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVDateFormats.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVOpenerHost.h"
#include "Classes/context/KVPrefs.h"
#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVSensorHost.h"
#include "Classes/context/KVSubsystem.h"
#include "Classes/context/KVTopMenu.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/KVUserFiles.h"
#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVModelDelegate.h"
#include "Classes/data/UserDbImportBounds.h"
#include "Classes/shell/KVReceivedFile.h"
#include "Classes/shell/KVUserFileActions.h"
#include "Classes/shell/RootMenuController.h"
#include "Classes/timers/KVTimerDriverHost.h"
#include "Classes/ui/KVMessageDelegate.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/QZAlertManageDelegate.h"
#include "MyApp/MyAppInbox.h"
#include "Platform/foundation/Lifetime.h"
#include "Platform/foundation/NotificationCenter.h"
#include "Platform/foundation/Time.h"
#include "Platform/graphics/Color.h"
#include "Platform/graphics/Rect.h"
#include "Platform/ui/ApplicationDelegate.h"

class CalcScreenOpeners;
class HistoryScreenOpeners;
class ServicesScreenOpeners;
class ShellScreenOpeners;
class ExlibScreenOpeners;
class ExlogScreenOpeners;
class RoutinesScreenOpeners;
class MeasureScreenOpeners;
class SensorsScreenOpeners;
class ServerScreenOpeners;
class TimersScreenOpeners;
class EmptyController;
class ExLibrary;
class Msr;
class SchDay;
class KVActivityIndicator;
class KVCellFactory;
class KVControlFactory;
class KVHeaderFactory;
class KVHints;
class KVPickers;
class KVModel;
class KVSensorCenter;
class KVTimerCenter;
class KVWebCenter;
class KVWindowBackground;
class NavBarTitleView;
class MyNavigationController;
class MyNavigationTransitioningDelegate;

namespace health {
class HealthStore;
}

namespace fnd {
class SecretStore;
class Timer;
}  // namespace fnd

namespace gfx {
class Image;
}

namespace ui {
class ImageView;
class MoviePlayer;
class Label;
class NavigationController;
struct NavigationItem;
class PopoverController;
class SegmentedControl;
class View;
class ViewController;
class Window;
}  // namespace ui

// The application object: start-up, activation and stop, the preferences, the one navigation
// stack with the restore of the last screen, and the state every screen reads. Screens reach it
// through the screen context, whose groups it implements. Main thread only.
class MyApp : public ui::ApplicationDelegate,
              public KVTimerDriverHost,
              public KVSensorHost,
              public KVModelDelegate,
              public KVMessageDelegate,
              public QZAlertManageDelegate,
              public KVUiServices,
              public KVNavigation,
              public KVAppData,
              public KVUserFileActions,
              public KVOpenerHost {
  public:
    // Where the run keeps its files and what it is told about its secrets.
    struct Config {
        std::filesystem::path pathDbRoot;     // the documents folder
        std::filesystem::path pathRes;        // the bundle
        fnd::SecretStore* secrets = nullptr;  // nullptr: the process-wide store
        // Not owned; nullptr on a device without health data.
        health::HealthStore* healthStore = nullptr;
    };

    explicit MyApp(Config config);
    ~MyApp() override;
    MyApp(const MyApp&) = delete;
    MyApp& operator=(const MyApp&) = delete;

    // ---- Platform callbacks
    bool didFinishLaunching(ui::Application& app, const std::optional<std::string>& url) override;
    void didBecomeActive(ui::Application& app) override { activate(); }
    void willEnterForeground(ui::Application& app) override { activate(); }
    void willResignActive(ui::Application& app) override { deactivate(); }
    void didEnterBackground(ui::Application& app) override { deactivate(); }
    void willTerminate(ui::Application& app) override;
    bool openURL(ui::Application& app, const std::string& url) override;
    void shouldRequestHealthAuthorization(ui::Application& app) override;
    // A timer notification that came due while the application is active sounds.
    void didReceiveLocalNotification(ui::Application& app,
                                     const std::map<std::string, std::string>& userInfo) override;

    // ---- Start-up and stop
    void activate();
    void deactivate();
    void listenToNotifs();
    void stopListenToNotifs();
    void finishLoadingGUI();
    void loadDb();
    void upgradeDbTimerAction();
    // Runs the action now when the navigation stack is the window's root, else once the user
    // file's upgrade has put it there: what it presents must not sit on the empty screen that
    // the upgrade frees.
    void whenStackInPlace(std::function<void()> action);
    // NO, with the reason logged, when the user file's database cannot be made.
    bool checkOrMakeWritableDb(const KVFileInfo& file);
    void updateOrmIfNeeded() override;
    bool refreshCurrentDateIfNeeded() override;
    bool refreshLocaleIfNeeded() override;
    unsigned supportedInterfaceOrientations() const override;
    unsigned supportedInterfaceOrientationsForGraph() const override;
    // The home layout for the device: "RootMenu-iPad" on tablets, else by the screen's width.
    static std::string homeLayoutName(bool tablet, double screenWidth);
    // Set when start-up could not open a user file; the program then stops.
    bool failed() const { return failed_; }

    // ---- Preferences
    const KVPrefsStruct& prefsRef() const override { return prefs_.prefs; }
    KVUserSlotsView userInfosRef() const override { return prefs_.userInfos; }
    KVPrefs& prefs() { return prefs_; }
    KVPrefsTexts& prefsTexts() override { return prefs_; }
    bool prefsSave() override;
    std::string timersToStr() const { return prefs_.timersToStr(); }

    // ---- Navigation
    // The context handed to every screen: this object, or the subsystem's openers it composes.
    KVScreenContext screenContext() const { return context_; }
    ExlibScreenOpeners& exlibOpeners() { return *exlibOpeners_; }
    RoutinesScreenOpeners& routinesOpeners() { return *routinesOpeners_; }
    HistoryScreenOpeners& historyOpeners() { return *historyOpeners_; }
    MeasureScreenOpeners& measureOpeners() { return *measureOpeners_; }
    ShellScreenOpeners& shellOpeners() { return *shellOpeners_; }
    void addViewController(std::shared_ptr<ui::ViewController> controller) override;
    void switchToViewController(std::shared_ptr<ui::ViewController> controller) override;
    int navPathCount() const override;
    void saveNavState() override;
    void viewBackAction() override;
    void showFileNum() override;
    void hideFileNum() override;
    // Builds the left side of a screen's navigation bar: back type 0 none, 1 home, 2 back
    // (home when the screen will be the second), 3 cancel, 4 done.
    std::shared_ptr<NavBarTitleView> navigationItem(ui::NavigationItem& item,
                                                    const std::string& title, int helpTopic,
                                                    int backType,
                                                    std::shared_ptr<ui::View> rightView) override;
    void fixSizeNavItem(ui::NavigationItem& item) override;
    NavBarTitleView* topNavBarTitleView() const override;
    void navBarTitleButtonAction();
    // The title again in place of a timer that stopped.
    void restorePageTitle() override;
    // Answers an open alert or action sheet with its cancel button.
    void closeAlertsAndActionSheets();

    // ---- Top menu
    void doShowTopMenu();
    void showTopMenuDelayed();
    void layoutTopMenu();
    void hideTopMenu();
    void topMenuDidClose();
    bool topMenuShown() const override;
    KVTopMenu* topMenuCtrl() const override { return topMenuCtrl_.get(); }
    void dropTopMenu() override;
    int topHelpTopic() const override;
    const gfx::Rect& topMenuFrame() const { return topMenuFrame_; }
    bool restoringGUI() const override { return restoringGUI_; }
    void setRestoringGUI(bool restoring) override { restoringGUI_ = restoring; }

    // ---- The home screen's file menu
    void showFileMenu() override;

    // ---- Measurements (MyApp+OpenersBody.cpp)
    std::shared_ptr<Msr> defMsr(int idn);
    int defMetricOrImperial();

    // ---- The application's messages (MyApp+Messages.cpp)
    void showConnectionError() override;
    void showKVConnectionError() override;
    // True when the reply exists and its "rc" reads as 0; otherwise an "Error" alert with the
    // reply's "em" shown as it came.
    bool jsonValidate(const nlohmann::json* reply);
    bool jsonRequestFinished(const std::string& replyText,
                             const std::optional<std::string>& okMessage) override;
    void showMessage(const std::string& text, const std::string& title) override;
    void popupTxtRes(const std::string& name, const std::string& title, int messageIdn,
                     bool onePage) override;
    void popupHtmlInfo(const std::string& name, ui::ViewController& owner) override;
    void showTextEditor(ui::ViewController& owner, KVMessageDelegate* delegate,
                        const TextEditRequest& request) override;
    // The help page of topic 1 once after every change of the bundle's version; true when shown.
    bool showMsgFirstRun();
    bool showMsgReview() override;
    // The basic-data dialog, unless a screen is presented.
    void askCompleteFileInfo();
    void showMsgSrvDidBackup() override;
    void showMsgSrvWrongBackup() override;

    // ---- Resource texts with the shared colour and width tags (MyApp+HtmlRes.cpp)
    void addTextRes(const std::string& name, const std::string& type, std::string& target);
    void htmlReplaceColors(std::string& html);
    void htmlReplaceDevWidth(std::string& html, int width);
    std::string htmlReplaceColorsInResource(const std::string& name, const std::string& type);
    std::string htmlReplaceKVTagsInResource(const std::string& name, const std::string& type,
                                            int width);
    std::string hmtlInsertIFrameStyle(const std::string& name);

    // ---- User files (MyApp+Files.cpp)
    KVUserFiles userFiles() const;
    std::string fileTabName(int fileId, bool checkCurrent, bool hideDisabled, bool fileWord,
                            int maxChars) const override;
    std::string currentFileTabChar() const;
    int unusedFile() const override;
    void saveMsrs(const KVUserInfo& user) override;
    // Returns at once; 0.1 s later the open file's screens go and the file opens with its own.
    // `replaceProps`: the slot takes the profile stored in the file's database.
    void reloadFile(int fileId, bool replaceProps) override;
    void reloadTimerAction(int fileId);
    // The friend's data is named after whom it came from.
    void renameGuestFile(const std::string& name) override;
    void setFileDst(int fileId);
    const std::shared_ptr<const KVFileInfo>& fileInfoDst() const { return fileInfoDst_; }
    int fileIdCopyDst() const { return fileIdCopyDst_; }
    // Asks whether the free slot becomes a new file or a copy of an enabled one.
    void userConfirmCopyTo(int fileId) override;
    void userDelete(int fileId) override;
    // The answers of the file menus and the copy-to menu.
    void fileSheetDidDismiss(QZAlertManage& sheet, std::int64_t buttonIndex);
    ui::Label* lblFileNumNav() const { return lblFileNumNav_.get(); }

    // ---- Incoming URLs and received files (MyApp+Incoming.cpp)
    // Hands the pending URL on: a redirect to its service client, a received file to the
    // import; false when there is none or it is neither.
    bool openIncommingUrl();
    // Keeps the received file of the pending URL in the inbox and takes it in its turn:
    // received files are taken one at a time, in the order they came, each once the person has
    // answered the one before.
    void openFileUrl();
    // At a start: the received files kept in the inbox wait their turn again.
    void takeUpWaitingFiles();
    // The next received file, unless one is being answered.
    void takeNextReceived();
    // Unpacks the kept received file into the import area and asks what becomes of it.
    void openReceivedFile(const std::filesystem::path& received);
    // The received file's questions are answered: the next one waits for what the answer
    // started (a user file reloaded) and then takes its turn.
    void receivedTurnEnded();
    // A message about the received file being taken; its turn ends when it is closed.
    void showReceivedMessage(const std::string& key, const std::string& fileName);
    // Why a received file was not taken (any outcome but ready and no archive).
    void showMsgReceivedRefused(const std::string& fileName, KVReceivedFile::Outcome why);
    // Why a received file could not be kept when it arrived.
    void showMsgReceivedNotKept(const MyAppInbox::Kept& received);
    void impClear();
    // Puts the import area in place of the user file fileIdCopyDst and opens it.
    void impFileDo();
    // Copies the import area's routine into the user file fileInfoDst and opens it.
    void impWkDo();
    void incomingSheetDidDismiss(QZAlertManage& sheet, std::int64_t buttonIndex);
    void alertViewDidDismiss(QZAlertManage& alert, std::int64_t buttonIndex) override;
    // The URL being handled; a received file's stays until its import ends.
    const std::optional<std::string>& urlIn1() const { return urlIn1_; }
    static std::string fileUrlForPath(const std::filesystem::path& path);
    // The local path a "file:" URL names; nothing for another scheme or host.
    static std::optional<std::filesystem::path> pathOfFileUrl(const std::string& url);

    // ---- Answers of the sheets and dialogs whose delegate the application is (MyApp+Dispatch.cpp)
    void actionSheetDidDismiss(QZAlertManage& sheet, std::int64_t buttonIndex) override;
    void kvMessageDidClose(KVMessageController& dialog) override;

    // ---- The one popover of tablets (MyApp+Popover.cpp)
    // A shown popover takes the screen as its content; a hidden one is replaced by a new one.
    void createPopoverIfNeededWithContent(std::shared_ptr<ui::ViewController> content);
    // The screen in the popover below the top of the navigation bar, arrow up, 320 x 640.
    void presentInPopover(std::shared_ptr<ui::ViewController> content) override;
    ui::PopoverController& popoverWith(std::shared_ptr<ui::ViewController> content) override;
    void dismissPopover(bool animated);
    ui::PopoverController* popover() const override { return popover_.get(); }
    std::shared_ptr<ui::ViewController> topPresenter() const override;

    // ---- Dialogs
    // Closes a presented screen from its presenter, or at once when it has none (a tablet
    // popover), then runs `completion`.
    void dismissPresentedViewController(ui::ViewController& controller, bool animated,
                                        std::function<void()> completion) override;
    void setMsg(int msgIdn, bool on) override;

    // ---- Activity indicator and theme
    void showActIndWithOptions(int options) override;
    void hideActIndMsg() override;
    bool actIndShown() const { return actIndShown_; }
    void loadTheme();
    void releaseTheme();
    // loadTheme, then every screen of the stack recolours itself, the top one first.
    void reloadTheme() override;
    void loadThemeForFile(int fileId) override;
    // The current file's background picture for the orientation, behind every screen.
    void initClrBgndForFile(int orientation) override;
    bool isBgndPortrait() const override;
    gfx::Color clrBgnd() const override;
    void showBgndForFile(int fileId) override;
    void nextBgndForFile(int fileId) override;
    // The edit colours until the next loadTheme.
    void setClrEdtChanged(const gfx::Color& color) { theme_->clrEdtChanged = color; }
    void setClrEdtNotChanged(const gfx::Color& color) { theme_->clrEdtNotChanged = color; }
    void setClrEdtError(const gfx::Color& color) { theme_->clrEdtError = color; }
    std::string themedImName(const std::string& name) const;
    std::string scaledImName(const std::string& name) const;
    // The theme and its factories exist from the first user file's start on.
    const KVTheme& theme() const override { return *theme_; }
    const KVControlFactory& controlFactory() const override { return *controlFactory_; }
    const KVCellFactory& cellFactory() const override { return *cellFactory_; }
    const KVWindowBackground* background() const { return background_.get(); }
    // The shared pickers with their button bar, and the activity indicator.
    KVPickers& pickers() override { return *pickers_; }
    KVActivityIndicator* actInd() const { return actInd_.get(); }
    // The hint bubbles and one-line messages shown over every screen.
    KVHints* hints() const { return hints_.get(); }
    void showHintText(const std::string& text, const gfx::Rect& frame, int arrow, int seconds,
                      int color, bool red, int wrap) override;
    void hideOneliners() override;
    // The badge with the current user file's number in the navigation bar.
    ui::ImageView* imvFileNumNav() const { return imvFileNumNav_.get(); }

    // True when mail can be sent; otherwise the user is told so.
    bool canSendMail_showError() override;

    // ---- The timers: the slots' driver, their notifications and sounds
    KVTimerCenter& timers() { return *timers_; }
    // KVTimerDriverHost
    ui::ViewController* topScreen() const override;
    void hkGetHrIfNeeded() override;
    bool notificationsRefused() const override;

    // ---- Header views (MyApp+Headers.cpp)
    // The header factory exists with the theme.
    const KVHeaderFactory& headerFactory() const override { return *headerFactory_; }
    void initMsrDatesHdrView(ui::View& view, bool showSides, bool showUnits,
                             bool showGoal) override;
    void initMsrCmpHdrView(ui::View& view, bool showSides, bool showUnits) override;
    void initWkTimeDatesHdrView(ui::View& view) override;

    // ---- Data layer progress
    void kvmodelTimedOpStarted(KVModel& model) override { showActIndWithOptions(0); }
    void kvmodel(KVModel& model, int timedOpFinishedWithCode, const std::string& message) override {
        hideActIndMsg();
    }

    // ---- State
    KVModel* kv() const override { return kv_.get(); }
    std::string currentFileTabNameWithMaxChars(int maxChars) override;
    const std::shared_ptr<const KVFileInfo>& fileInfo() const { return fileInfo_; }
    ui::Window* window() const { return window_.get(); }
    MyNavigationController* navController() const { return navController_.get(); }
    RootMenuController* homeController() const { return home_.get(); }
    EmptyController* emptyController() const { return emptyController_.get(); }
    const std::optional<std::string>& urlIn() const { return urlIn_; }
    bool activated() const { return activated_; }
    bool deactivated() const { return deactivated_; }
    int kbdHeight() const { return kbdHeight_; }
    bool kbdIsVisible() const { return kbdIsVisible_; }
    int lang() const override { return lang_; }
    const std::string& pathDbRoot() const override { return pathDbRoot_; }
    const std::string& pathRes() const { return pathRes_; }
    const std::string& urlRes() const { return urlRes_; }
    const std::string& urlResLocalized() const { return urlResLocalized_; }
    const std::string& localeId() const { return locale_; }
    int firstWeekday() const override { return firstWeekday_; }
    const KVDateFormats& dateFormats() const override { return dateFormats_; }
    const std::string& fmtDtMed() const { return fmtDtMed_; }
    const std::string& fmtDtMedNoYear() const { return dateFormats_.fmtDtMedNoYear; }
    const std::string& fmtDtWdMed() const { return dateFormats_.fmtDtWdMed; }
    const std::string& fmtDtLong() const { return fmtDtLong_; }
    const std::string& fmtDtFull() const { return fmtDtFull_; }
    const std::string& fmtTmShort() const { return dateFormats_.fmtTmShort; }
    const std::string& decimalSeparator() const { return decimalSeparator_; }
    const std::vector<std::string>& weekDaySymbols() const { return weekDaySymbols_; }

    // Device facts, fixed at launch.
    bool devSimulator() const { return devSimulator_; }
    bool devCanVibrate() const { return devCanVibrate_; }
    bool devCanPlayMP3() const { return devCanPlayMP3_; }
    bool devHasCamera() const { return devHasCamera_; }
    bool devPad() const override { return devPad_; }
    bool devX() const { return devX_; }
    bool devGPS() const override { return devGPS_; }
    int osVer1() const { return osVer1_; }
    int osVer2() const { return osVer2_; }
    int osVer3() const { return osVer3_; }
    double osVer12() const { return osVer12_; }
    double scale() const { return scale_; }
    // The hardware model identifier of the device profile.
    std::string platform() const;

    // ---- The fitness services and the health store
    KVWebCenter& web() { return *web_; }

    // ---- The sensors: heart rate, GPS and the watch
    KVSensorCenter& sensors() { return *sensors_; }
    // KVSensorHost
    bool badgeShowsHeart() const override;
    bool themeLoaded() const override { return theme_ != nullptr; }
    void clearAbove() override;
    void openSilentLog(double logKey, int sdUid) override;
    void scheduleTimerNotifAt(double time, int soundInd, std::optional<int> beep,
                              const std::optional<std::string>& soundFile,
                              const std::optional<std::string>& body) override;

  private:
    KVPrefsStruct& writablePrefs() override { return prefs_.prefs; }
    KVPrefs::UserSlots& writableUserSlots() override { return prefs_.userInfos; }
    // This object in each group, but for the groups of the openers it composes.
    KVScreenContext makeContext();
    std::shared_ptr<ui::NavigationController> newPresentedStack(
        std::shared_ptr<ui::ViewController> root) override;
    // Every subsystem through one step of the run, in the order they were made.
    void eachSubsystem(void (KVSubsystem::*step)());
    void setDeviceFacts();
    void moveOldLayout();
    void settleLeftovers();
    // The screen the program showed at its end, then the workout's timers that ran.
    void restoreLastScreen();
    void reopenLastPage();
    void keyboardWillShow(const fnd::NotificationCenter::Notification& n);
    void currentLocaleDidChange();
    // A write found the disk full: the person is told once, however many writes failed.
    void diskFull();
    // The slot of that file, made (with the default scheme and background) when empty.
    std::shared_ptr<KVUserInfo> userSlot(int fileId);
    // The current file's slot as it is; null when empty.
    std::shared_ptr<KVUserInfo> currentSlot() const;
    // `implausible`: the rows left out as outside the plausible ranges, said under the name.
    void showReceivedFileSheet(const std::string& name, bool routine,
                               const UserDbImportBounds::LeftOut& implausible);
    // Builds the slot's background for the orientation and sets it behind the window.
    void buildBgndForFile(const std::shared_ptr<KVUserInfo>& slot, int orientation);
    ui::NavigationController* pickingStack() const override;
    ui::NavigationController* activeStack() const override;
    ui::NavigationController* mainStack() const override;
    bool restoringScreens() const override { return viewControllers_.has_value(); }
    // Back to the home screen; every screen left, top first, may refuse it.
    void viewHomeAction();
    void setWindowRoot(std::shared_ptr<ui::ViewController> controller);
    void makeOverlayControls();
    void styleOverlayControls();
    void styleNavigationBars();
    fnd::SecretStore& secrets() const;

    Config config_;
    // The subsystems' openers, made before the context that hands them out.
    std::unique_ptr<CalcScreenOpeners> calcOpeners_;
    std::unique_ptr<ExlibScreenOpeners> exlibOpeners_;
    std::unique_ptr<ExlogScreenOpeners> exlogOpeners_;
    std::unique_ptr<RoutinesScreenOpeners> routinesOpeners_;
    std::unique_ptr<HistoryScreenOpeners> historyOpeners_;
    std::unique_ptr<ServicesScreenOpeners> servicesOpeners_;
    std::unique_ptr<MeasureScreenOpeners> measureOpeners_;
    std::unique_ptr<SensorsScreenOpeners> sensorsOpeners_;
    std::unique_ptr<TimersScreenOpeners> timersOpeners_;
    std::unique_ptr<ServerScreenOpeners> serverOpeners_;
    std::unique_ptr<ShellScreenOpeners> shellOpeners_;
    KVPrefs prefs_;

    std::string pathRes_;
    std::string pathDbRoot_;
    std::string urlRes_;
    std::string urlResLocalized_;

    std::shared_ptr<const KVFileInfo> fileInfo_;
    std::shared_ptr<const KVFileInfo> fileInfoDst_;
    std::unique_ptr<KVModel> kv_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<MyNavigationController> navController_;
    std::unique_ptr<MyNavigationTransitioningDelegate> navTransitioningDelegate_;
    std::shared_ptr<RootMenuController> home_;
    std::shared_ptr<EmptyController> emptyController_;
    std::vector<std::function<void()>> afterStackInPlace_;
    // Exists only while the last screen is being restored.
    std::optional<std::vector<std::shared_ptr<ui::ViewController>>> viewControllers_;
    std::optional<std::string> urlIn_;
    std::optional<std::string> urlIn1_;
    // The received files waiting for their turn, the kept file whose turn it is (removed when
    // its turn ends), and the question or message about it while it is shown.
    std::deque<MyAppInbox::Kept> receivedWaiting_;
    std::optional<std::filesystem::path> receivedKept_;
    std::weak_ptr<QZAlertManage> receivedAsking_;
    // The alert that the disk is full, while it is due or shown.
    bool noRoomDue_ = false;
    // While a received file is unpacked, whether a write of it found the disk full: its own
    // message says so, in place of the alert.
    std::optional<bool> unpackLackedRoom_;
    std::weak_ptr<QZAlertManage> noRoomShown_;

    std::unique_ptr<KVTheme> theme_;
    std::unique_ptr<KVControlFactory> controlFactory_;
    std::unique_ptr<KVCellFactory> cellFactory_;
    std::unique_ptr<KVHeaderFactory> headerFactory_;
    std::unique_ptr<KVWindowBackground> background_;
    std::unique_ptr<KVPickers> pickers_;
    std::unique_ptr<KVActivityIndicator> actInd_;
    std::unique_ptr<KVHints> hints_;
    std::shared_ptr<ui::ImageView> imvFileNumNav_;
    std::shared_ptr<ui::Label> lblFileNumNav_;
    int fileIdCopyDst_ = -1;
    gfx::Color clrBtnDisWhite_ = gfx::Color::grey(1, 0.2);
    gfx::Color clrBtnDisBlack_ = gfx::Color::grey(0, 0.33);
    std::unique_ptr<KVTopMenu> topMenuCtrl_;
    gfx::Rect topMenuFrame_;
    std::shared_ptr<ui::View> bgndModal_;

    std::vector<fnd::NotificationCenter::Token> notifTokens_;
    // The subsystems' services, made before the context that hands them out.
    std::unique_ptr<KVTimerCenter> timers_;
    std::unique_ptr<KVSensorCenter> sensors_;
    std::unique_ptr<KVWebCenter> web_;
    KVScreenContext context_;
    // The openers and the services above, which the run takes through its steps.
    std::vector<KVSubsystem*> subsystems_;

    bool activated_ = false;
    bool deactivated_ = false;
    bool restoringGUI_ = false;
    bool needReplaceFileProps_ = false;
    bool actIndShown_ = false;
    bool failed_ = false;
    int kbdHeight_ = 0;
    bool kbdIsVisible_ = false;
    int lang_ = 0;

    std::string locale_;
    int firstWeekday_ = 1;
    KVDateFormats dateFormats_;
    std::string fmtDtMed_, fmtDtLong_, fmtDtFull_, decimalSeparator_;
    std::vector<std::string> weekDaySymbols_;

    bool devSimulator_ = false, devCanVibrate_ = false, devCanPlayMP3_ = false,
         devHasCamera_ = false, devPad_ = false, devX_ = false, devGPS_ = false;
    int osVer1_ = 0, osVer2_ = 0, osVer3_ = 0;
    double osVer12_ = 0;
    double scale_ = 1;

    std::unique_ptr<ui::PopoverController> popover_;
    void popoverDidDismiss();
    // The profile dialog in place of a comparison when age or gender is missing.
    bool profileComplete() const override;
    void showUserBasicStats(ui::ViewController* from) override;

    fnd::Lifetime lifetime_;
};
