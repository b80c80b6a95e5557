/*
 * Brings the application from launch to a usable screen and carries it through activation,
 * deactivation and termination. Launch collects device, path and locale facts, reads the
 * preferences, starts the subsystems, tidies the documents folder and then builds the window, the
 * model and the navigation stack for the chosen user file. If the database has to be updated
 * first, an empty screen stands in and the stack goes into the window a moment later; work that
 * needs the stack queues until then. The activated_ and deactivated_ flags keep the activation
 * work and the saving from running twice for one change of state.
 */
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

#include "Classes/context/ExLogDefaults.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/KVUserFileSwap.h"
#include "Classes/data/MaximumStore.h"
#include "Classes/data/UpgradeStore.h"
#include "Classes/data/UserDbCheck.h"
#include "Classes/data/UserDbTemplate.h"
#include "Classes/entities/AppShared.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/exlib/ExlibScreenOpeners.h"
#include "Classes/history/HistoryScreenOpeners.h"
#include "Classes/routines/RoutinesScreenOpeners.h"
#include "Classes/sensors/KVSensorCenter.h"
#include "Classes/server/KVServerLogin.h"
#include "Classes/services/KVHKWorkouts.h"
#include "Classes/services/KVWebCenter.h"
#include "Classes/shell/EmptyController.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/shell/MyNavigationTransitioningDelegate.h"
#include "Classes/shell/RootMenuController.h"
#include "Classes/timers/KVTimerCenter.h"
#include "Classes/ui/KVActivityIndicator.h"
#include "Classes/ui/KVHints.h"
#include "Classes/ui/KVHtmlRes.h"
#include "Classes/ui/KVPickers.h"
#include "MyApp/MyApp.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/Clock.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/foundation/DiskRoom.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/Locale.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/NumberFormatter.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/foundation/SystemSounds.h"
#include "Platform/foundation/Timer.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Keyboard.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/Window.h"

namespace {

std::string lower(std::string text) {
    // The unsigned char parameter matters: std::tolower has undefined behaviour for the negative
    // values a plain char can hold, as the bytes of non-ASCII UTF-8 text may be.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool containsNoCase(const std::string& text, const std::string& part) {
    return lower(text).find(lower(part)) != std::string::npos;
}

std::string schemeOf(const std::string& url) {
    const auto colon = url.find(':');
    return colon == std::string::npos ? std::string() : lower(url.substr(0, colon));
}

}  // namespace

// The steps depend on each other: device facts feed the preferences, the preferences name the user
// file, and the file must be settled before finishLoadingGUI opens it. Returns false if the URL's
// scheme is neither file nor a redirect scheme, or if the user file's database could not be made.
bool MyApp::didFinishLaunching(ui::Application& app, const std::optional<std::string>& url) {
    urlIn_.reset();
    // A URL that is not a file can be judged only by web_, which is asked after the subsystems
    // have started, so it waits here. A file URL goes into urlIn_ at once.
    std::optional<std::string> heldBack;
    if (url && schemeOf(*url) == "file")
        urlIn_ = url;
    else
        heldBack = url;

    listenToNotifs();
    activated_ = true;
    // The timers get sounds through these two callbacks. A sound missing from the bundle gives id
    // 0 instead of a created sound.
    KVTimerInfo::setSoundSystem(
        [](const std::string& name, const std::string& type) -> std::uint32_t {
            const auto file = fnd::Bundle::main().path(name, type);
            return file ? fnd::SystemSounds::shared().create(*file) : 0;
        },
        [](std::uint32_t id) { fnd::SystemSounds::shared().dispose(id); });
    std::srand(static_cast<unsigned>(fnd::clock().now()));
    setDeviceFacts();

    pathRes_ = config_.pathRes.string();
    pathDbRoot_ = config_.pathDbRoot.string();
    // The URL names a file inside the resource folder because relative links replace the last path
    // component: against /res/dummy.html, a.png resolves to /res/a.png.
    urlRes_ = "file://" + (config_.pathRes / "dummy.html").string();
    urlResLocalized_ = KVHtmlRes::localizedBaseURL();
    // The root folder has to exist before the preferences are read from it and before its
    // leftovers are listed.
    fnd::FileSystem::createFolders(config_.pathDbRoot);
    needReplaceFileProps_ = false;

    // This already calls routinesOpeners_, so the openers must have been constructed before launch
    // reaches this point.
    refreshLocaleIfNeeded();
    // Language 0 stays in force when the bundle's "lang" text matches none of the six names
    // compared.
    lang_ = 0;
    const std::string langText = fnd::Bundle::main().localizedString("lang");
    for (int i = 0; i < 6; ++i)
        if (langText == fnd::Bundle::kLanguages[i]) lang_ = i;

    // devGPS_ and devX_ go into the reading, so setDeviceFacts has to have run by now.
    prefs_.read(config_.pathDbRoot / "prefs.plist", {.devGPS = devGPS_, .devX = devX_}, secrets());
    userSlot(0);
    app.setIdleTimerDisabled(prefs_.prefs.idleTimerDisabled);

    // Two separate passes: every subsystem has been told of the start before the first one hears
    // of a file, so one may call on another in fileChanged.
    eachSubsystem(&KVSubsystem::started);
    eachSubsystem(&KVSubsystem::fileChanged);

    bool accepted = true;
    if (heldBack) {
        const auto scheme = schemeOf(*heldBack);
        if (web_->isRedirectScheme(scheme))
            urlIn_ = heldBack;
        else
            accepted = false;
    }

    // An interrupted replace is recovered first, because moveOldLayout decides by whether user
    // file 0 has a database. Were the order reversed, a file still set aside could look absent and
    // old data would take its place.
    settleLeftovers();
    takeUpWaitingFiles();
    moveOldLayout();
    fileInfo_ = std::make_shared<KVFileInfo>(prefs_.prefs.fileId, pathDbRoot_);

    // The overlay controls take a reference to the window, and finishLoadingGUI hides the activity
    // indicator made among them, which fixes the order of these steps.
    window_ = std::make_shared<ui::Window>(ui::Device::screenBounds());
    window_->makeKeyAndVisible();
    makeOverlayControls();
    finishLoadingGUI();
    app.setStatusBarStyle(ui::Application::StatusBarStyle::LightContent);
    web_->hkWorkouts()->reloadHKCacheAndSync(false);
    return accepted && !failed_;
}

// The pickers, their button bar and the activity indicator that every screen borrows; they
// live in the window above the screens.
void MyApp::makeOverlayControls() {
    // The factory and the keyboard state are fetched through callbacks at the time of use, so the
    // pickers see later changes instead of the values at construction.
    pickers_ = std::make_unique<KVPickers>(
        *window_, [this]() -> const KVControlFactory& { return *controlFactory_; },
        [this] {
            return KVPickers::Keyboard{kbdHeight_, kbdIsVisible_};
        });
    actInd_ = std::make_unique<KVActivityIndicator>(
        *window_, nullptr, fnd::Bundle::main().localizedString("waitPlease"));
    hints_ = std::make_unique<KVHints>(*window_, [](double seconds, std::function<void()> action) {
        fnd::mainLoop().performAfter(seconds, std::move(action));
    });
    // The badge hangs in the status bar's strip, right above the title button: over the button
    // it would cover its date, clock or heading.
    imvFileNumNav_ = std::make_shared<ui::ImageView>(gfx::Rect{0, 2, 24, 24});
    imvFileNumNav_->setHidden(true);
    window_->addSubview(imvFileNumNav_);
    lblFileNumNav_ = std::make_shared<ui::Label>(gfx::Rect{0, 0, 24, 26});
    lblFileNumNav_->setFont(gfx::Font::boldSystem(14));
    lblFileNumNav_->setTextColor(gfx::Color::white());
    lblFileNumNav_->setTextAlignment(gfx::TextAlignment::Center);
    lblFileNumNav_->setHidden(true);
    window_->addSubview(lblFileNumNav_);
}

// Derives the device flags from the profile and the model identifier. It reads no preferences, so
// it can run before them.
void MyApp::setDeviceFacts() {
    const auto& profile = ui::Device::profile();
    const std::string id = platform();
    devSimulator_ = containsNoCase(profile.name, "Simulator") || containsNoCase(id, "x86");
    devPad_ = profile.isTablet;
    devCanVibrate_ = !devPad_ && profile.canVibrate;
    devCanPlayMP3_ = !devSimulator_;
    devHasCamera_ = profile.hasCamera;
    static constexpr const char* kNotched[] = {"iPhone10,3", "iPhone10,6", "iPhone11,2",
                                               "iPhone11,4", "iPhone11,6", "iPhone11,8"};
    // The identifier must match a list entry exactly, unlike the substring tests used for the
    // simulator and the phones.
    devX_ = std::find(std::begin(kNotched), std::end(kNotched), id) != std::end(kNotched);
    // Each identifier is enclosed in underscores so that only whole names match. Looking for
    // "_iPad2_" finds nothing, whereas a bare "iPad2" would be found inside "iPad2,2". Keep the
    // underscore on both sides of any entry added.
    static const std::string kGpsTablets =
        "_iPad2,2_iPad2,3_iPad3,2_iPad3,3_iPad3,5_iPad3,6_iPad4,2_iPad5,4_iPad2,6_iPad2,7_iPad4,5_"
        "iPad4,8_iPad5,2_iPad6,4_iPad6,8_";
    devGPS_ = devSimulator_ || containsNoCase(id, "phone") ||
              kGpsTablets.find("_" + id + "_") != std::string::npos;
    // Reads up to three numbers from the system version; those absent stay 0. For "12.4" the first
    // pass starts at 0 and finds the dot at 2, the second starts at 3 and finds none, so start
    // becomes 5, past the length of 4, and the loop ends with 12, 4, 0.
    int parts[3] = {0, 0, 0};
    const std::string& version = profile.systemVersion;
    size_t start = 0;
    for (int& part : parts) {
        if (start > version.size()) break;
        // The text handed over runs to the end of the version, later dots included, so this relies
        // on strToInt stopping at the first character that is not a digit.
        part = WsUtils::strToInt(std::string_view(version).substr(start), 0);
        const auto dot = version.find('.', start);
        start = dot == std::string::npos ? version.size() + 1 : dot + 1;
    }
    osVer1_ = parts[0];
    osVer2_ = parts[1];
    osVer3_ = parts[2];
    osVer12_ =
        WsUtils::strToDoubleLocalized(std::to_string(osVer1_) + "." + std::to_string(osVer2_));
    scale_ = profile.scale;
}

// Databases of the first versions lay directly in the documents folder. Such a file becomes user
// file 0 only where there is none yet and it is a user file: a stray copy (a sync client's, one
// a person dropped there) never takes the place of the user's data.
void MyApp::moveOldLayout() {
    const auto root = config_.pathDbRoot;
    const bool oldDb = fnd::FileSystem::exists(root / "kv.db3");
    const bool oldPics = fnd::FileSystem::isFolder(root / "mexpics");
    // Either one is enough to go on: a database without pictures moves, and so do pictures without
    // a database.
    if (!oldDb && !oldPics) return;
    const KVFileInfo first(0, pathDbRoot_);
    if (fnd::FileSystem::exists(first.pathDb())) {
        fnd::logMessage(
            "The documents folder's kv.db3 and mexpics are left where they are: user "
            "file 0 exists already");
        return;
    }
    // The check applies to a database that is there. If it is refused, the pictures stay behind
    // with it, so the two are not separated.
    if (oldDb && UserDbCheck::check(root / "kv.db3", config_.pathRes / "kv.db3") !=
                     UserDbCheck::Verdict::Usable) {
        fnd::logMessage("The documents folder's kv.db3 is left where it is: it is no user file");
        return;
    }
    // The target folders must exist before anything can be moved into them.
    first.checkOrMakePaths();
    if (oldDb) fnd::FileSystem::move(root / "kv.db3", first.pathDb());
    if (oldPics) {
        // checkOrMakePaths may just have made a pictures folder here; it is cleared away so that
        // the old folder can take its name.
        fnd::FileSystem::remove(first.pathPics());
        fnd::FileSystem::move(root / "mexpics", first.pathPics());
    }
}

// What a stopped run left half done: a replace of a user file, the import area.
void MyApp::settleLeftovers() {
    const KVUserFileSwap swap;
    const auto root = config_.pathDbRoot;
    // A name that isAside accepts is the original name plus four characters. Cutting these off
    // gives the path to recover, so a nine-character name leads back to its first five.
    for (const auto& name : fnd::FileSystem::contents(root))
        if (KVUserFileSwap::isAside(name)) swap.recover(root / name.substr(0, name.size() - 4));
    // The import slot holds nothing worth keeping between runs, so it is dropped at each launch,
    // before takeUpWaitingFiles.
    fnd::FileSystem::remove(KVFileInfo(KVPrefs::kImportSlot, pathDbRoot_).path());
}

// An existing database is accepted as it is, without a look at its contents. Otherwise one is made
// from the template in the resources; false means the file has no database and must not be opened.
bool MyApp::checkOrMakeWritableDb(const KVFileInfo& file) {
    if (fnd::FileSystem::exists(file.pathDb())) return true;
    const auto strings = fnd::Bundle::main().path("kvstr", "db3");
    const UserDbTemplate model(config_.pathRes / "kv.db3",
                               strings ? strings->string() : std::string(),
                               UpgradeStore::interfaceLanguage());
    // The folders come first: if they cannot be made, the copy is not tried.
    if (!file.checkOrMakePaths() || !model.makeAt(file.pathDb())) {
        fnd::logMessage("Failed to create writable database file with message '" +
                        std::string("cannot copy the template to ") + file.pathDb() + "'.");
        return false;
    }
    return true;
}

// Opens the file that fileInfo_ names and builds the model, home screen and navigation stack for
// it. It releases the previous model and stack before making new ones, so fileInfo_ must be set
// beforehand. loadDb then runs either at once or, when an update is due, from
// upgradeDbTimerAction.
void MyApp::finishLoadingGUI() {
    auto slot = userSlot(prefs_.prefs.fileId);
    if (!checkOrMakeWritableDb(*fileInfo_)) {
        // No user file is opened without its database.
        failed_ = true;
        return;
    }
    // Without this reset the assignment below would construct the new model while the old one was
    // still alive.
    kv_.reset();
    const auto strings = fnd::Bundle::main().path("kvstr", "db3");
    kv_ = std::make_unique<KVModel>(prefs_.prefs.deviceUid, fileInfo_,
                                    strings ? strings->string() : std::string(), pathRes_);
    kv_->setDelegate(this);
    // The count is passed as a callback, so the model reads the preference as it stands when
    // asked.
    kv_->readOrmMaxRepsFrom([this] { return prefs_.prefs.ormMaxReps; });
    ExLogDefaults::lendProfileToLog(*kv_, *this);
    // The user text files (the invitation's message) live beside the open file's database.
    AppShared::setUserFolder(fileInfo_->path());
    // With an incoming URL waiting, the saved place is forgotten, so the start does not lead back
    // to the last screen ahead of what the URL opens.
    if (urlIn_ && slot) {
        slot->lastPage = 0;
        slot->lastPageInfo.clear();
    }

    const auto bounds = ui::Device::screenBounds();
    // The shorter side is the portrait width in either orientation: 812 by 375 and 375 by 812 both
    // give 375.
    const double width = std::min(bounds.width, bounds.height);
    home_ = std::make_shared<RootMenuController>(homeLayoutName(devPad_, width), screenContext());
    navController_.reset();
    navController_ = std::make_shared<MyNavigationController>(
        home_, [this] { return supportedInterfaceOrientations(); }, [this] { viewBackAction(); });
    navController_->setTurning([this] { layoutTopMenu(); });
    if (!navTransitioningDelegate_)
        navTransitioningDelegate_ = std::make_unique<MyNavigationTransitioningDelegate>();
    // The controller gets a bare pointer. The delegate stays owned by this object and is reused
    // for later navigation controllers.
    navController_->setDelegate(navTransitioningDelegate_.get());

    loadTheme();
    fileInfoDst_.reset();
    hideActIndMsg();

    // The question is put before loadDb opens the database, since the answer decides whether the
    // user first sees a waiting screen.
    if (kv_->upgrade().needUpdateDb_Lang_OrmReps()) {
        // The place left in a file of an older version may not fit it once upgraded. A new
        // interface language (or count of a maximum's repetitions) renames and recomputes but
        // keeps every key: the place is taken up once the update is done.
        if (slot && kv_->upgrade().dbVersionOutdated()) {
            slot->lastPage = 0;
            slot->lastPageInfo.clear();
        }
        showActIndWithOptions(1);
        emptyController_ = std::make_shared<EmptyController>();
        setWindowRoot(emptyController_);
        // loadDb blocks the main thread, so it is put off by 0.05 seconds to let the run loop draw
        // the indicator and the empty screen first.
        fnd::mainLoop().performAfter(
            0.05, [this] { upgradeDbTimerAction(); }, lifetime_.token());
    } else {
        loadDb();
        setWindowRoot(navController_);
        restoreLastScreen();
    }

    // Any monitor goes; a probe learns whether Bluetooth LE is there.
    sensors_->startProbe();
}

// The second half of finishLoadingGUI for a file that needed an update. The stack goes into the
// window after the load, so its screens appear over a finished database.
void MyApp::upgradeDbTimerAction() {
    loadDb();
    hideActIndMsg();
    setWindowRoot(navController_);
    emptyController_.reset();
    restoreLastScreen();
    // The queue is emptied before the first action runs, so no action runs twice and none can
    // change the list being walked.
    for (auto& action : std::exchange(afterStackInPlace_, {})) action();
}

// Runs the action immediately if the navigation controller is the window's root; otherwise it is
// kept, in order of arrival, until upgradeDbTimerAction has put the stack in place.
void MyApp::whenStackInPlace(std::function<void()> action) {
    if (window_ && navController_ && window_->rootViewController() == navController_.get()) {
        action();
        return;
    }
    afterStackInPlace_.push_back(std::move(action));
}

// Comparison work is cancelled before the database is opened, and the exchange is enabled again as
// the last step, once the data is ready.
void MyApp::loadDb() {
    historyOpeners_->cmpCancel();
    kv_->openUDb();
    // A null database means it did not open; the stored password is then left alone.
    if (kv_->db() != nullptr) KVServerLogin(*kv_, secrets()).settleOldPassword();
    kv_->maximums().setOrmMaxRepsIfNeeded();
    // After a file was replaced, its own "usr" property overrides the slot in the preferences. An
    // absent or empty property leaves the slot as it was, and the flag is cleared in both cases,
    // so this happens once per replacement.
    if (needReplaceFileProps_) {
        const auto usr = kv_->dbPropRead("usr");
        if (usr && !usr->empty()) {
            auto slot = userSlot(prefs_.prefs.fileId);
            slot->fromString(*usr, 3, 0);
            // Set after the parse, so the text read cannot leave the slot disabled.
            slot->enabled = true;
            prefsSave();
            // The theme was loaded with the slot's former values, so it is loaded again.
            loadTheme();
        }
    }
    needReplaceFileProps_ = false;
    historyOpeners_->cmpExchange().setEnabled(true);
}

void MyApp::updateOrmIfNeeded() {
    if (kv_) kv_->maximums().setOrmMaxRepsIfNeeded();
    fnd::mainLoop().performAfter(
        0.1, [this] { hideActIndMsg(); }, lifetime_.token());
}

// Returns true when the day has changed. The exercise history and the schedule kept by the openers
// are then dropped, as they belong to the day before.
bool MyApp::refreshCurrentDateIfNeeded() {
    if (!kv_ || !kv_->refreshCurrentDateIfNeeded()) return false;
    exlibOpeners_->forgetExHistory();
    routinesOpeners_->forgetSchedule();
    return true;
}

// Compares the current locale with the one the cached formats were made for and rebuilds them only
// on a difference. The schedule is forgotten with them.
bool MyApp::refreshLocaleIfNeeded() {
    const std::string current = fnd::Locale::current();
    if (current == locale_) return false;
    locale_ = current;
    using Style = fnd::DateFormatter::Style;
    firstWeekday_ = fnd::Calendar::current().firstWeekday();
    dateFormats_ = KVDateFormats::current();
    fmtDtMed_ = fnd::DateFormatter::withStyles(Style::Medium, Style::None).pattern();
    fmtDtLong_ = fnd::DateFormatter::withStyles(Style::Long, Style::None).pattern();
    fmtDtFull_ = fnd::DateFormatter::withStyles(Style::Full, Style::None).pattern();
    decimalSeparator_ = fnd::NumberFormatter().decimalSeparator();
    weekDaySymbols_ =
        fnd::DateFormatter::withStyles(Style::Short, Style::None).shortWeekdaySymbols();
    routinesOpeners_->forgetSchedule();
    return true;
}

// ---- Activation and stop

void MyApp::activate() {
    // Launch sets activated_ itself, so the first activation skips this block; it runs on a return
    // after deactivate.
    if (!activated_) {
        activated_ = true;
        listenToNotifs();
        timers_->activate();
        if (navController_ && navController_->viewControllers().size() == 1 && home_)
            home_->refreshScheduleIfNeeded();
        web_->hkSyncMeasurements();
        if (web_->hkWorkouts() && !web_->hkWorkouts()->isHKCacheLoaded()) web_->hkSyncWorkouts();
        deactivated_ = false;
    }
    showFileNum();
    historyOpeners_->cmpExchange().startTimer();
    // During a database update the stack is not in the window yet, so opening the URL and the
    // received items waits for it.
    whenStackInPlace([this] {
        openIncommingUrl();
        takeNextReceived();
    });
}

// The flag lets willTerminate call this after an ordinary deactivation without saving again.
// saveNavState precedes prefsSave so that the place it records is in what gets written.
void MyApp::deactivate() {
    if (!deactivated_) {
        deactivated_ = true;
        stopListenToNotifs();
        saveNavState();
        prefsSave();
        activated_ = false;
    }
    historyOpeners_->cmpExchange().setEnabled(false);
}

void MyApp::willTerminate(ui::Application& app) {
    timers_->cancelAllNotifications();
    deactivate();
}

void MyApp::listenToNotifs() {
    // Both launch and activate register, so old observers go first; otherwise one notification
    // would be handled twice.
    stopListenToNotifs();
    auto& center = fnd::NotificationCenter::defaultCenter();
    notifTokens_.push_back(center.observe(ui::KeyboardWillShowNotification, nullptr, this,
                                          [this](const auto& n) { keyboardWillShow(n); }));
    notifTokens_.push_back(center.observe(ui::KeyboardWillHideNotification, nullptr, this,
                                          [this](const auto&) { kbdIsVisible_ = false; }));
    notifTokens_.push_back(center.observe(fnd::Locale::kCurrentLocaleDidChange, nullptr, this,
                                          [this](const auto&) { currentLocaleDidChange(); }));
    notifTokens_.push_back(center.observe(fnd::DiskRoom::kFullNotification, nullptr, this,
                                          [this](const auto&) { diskFull(); }));
}

void MyApp::stopListenToNotifs() {
    auto& center = fnd::NotificationCenter::defaultCenter();
    for (auto token : notifTokens_) center.remove(token);
    notifTokens_.clear();
}

void MyApp::keyboardWillShow(const fnd::NotificationCenter::Notification& n) {
    const auto it = n.userInfo.find(ui::KeyboardHeightKey);
    const int height =
        it == n.userInfo.end() ? 0 : static_cast<int>(WsUtils::strToDoubleLocalized(it->second));
    // A missing or zero height keeps the last known one.
    if (height > 0) kbdHeight_ = height;
    // The pickers read the height through their callback, so it is stored before this.
    // kbdIsVisible_ is set after it, so they still see the earlier visibility during these calls.
    if (pickers_ && pickers_->hasPendingRequest()) {
        pickers_->kbdButtonsLayoutAndHide(true);
        pickers_->doPopupKbdButtonsAnimated(false);
    }
    kbdIsVisible_ = true;
}

void MyApp::currentLocaleDidChange() {
    // The schedule is refreshed only if the home screen is on top.
    if (navController_ && navController_->topViewController() == home_.get() && home_)
        home_->refreshScheduleIfNeeded();
}
