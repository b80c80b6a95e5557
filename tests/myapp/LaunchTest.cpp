/*
 * Starts the application against a documents folder and checks what each start leaves behind:
 * files on disk, the root view controller, preferences and the pending URL. Many tests first put
 * files, rows, preferences or a device profile in place, then launch, and some quit and launch
 * again to see what survived. Between two starts, state travels through the docs folder and the
 * secrets store. Tests that write to a database file with sqlite3 do so while no launched app is
 * running. The later tests send activation, keyboard and locale events to a running app.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/data/UpgradeStore.h"
#include "Classes/entities/Schedule.h"
#include "Classes/history/HistoryScreenOpeners.h"
#include "Classes/routines/RoutinesScreenOpeners.h"
#include "Classes/shell/EmptyController.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/shell/RootMenuController.h"
#include "Classes/ui/KVWindowBackground.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/Locale.h"
#include "Platform/health/HealthStore.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Keyboard.h"
#include "Platform/ui/Window.h"
#include "tests/myapp/MyAppTest.h"
#include "tests/support/SchemaTraps.h"
#include "tests/support/StoredRows.h"

namespace {

// A weekly schedule of the first built-in routine's day on Sundays, stored behind the
// application's back (the write itself makes the loaded schedule stale).
void storeScheduleMarkedDirty(MyApp& app) {
    Schedule sch;
    sch.setLength(7);
    // The sum is 0x4B580000 + 0x10 + 1 = 0x4B580011, put in the first slot of day 0.
    sch.orderedDays[0]->wdUids()[0] = 0x4B580000 + 16 * 1 + 1;
    // A failed ASSERT returns from this helper only, and the calling test runs on.
    ASSERT_TRUE(app.kv()->routines().schSave(sch));
    // With no schedule loaded at this point, one that is found later must have come from the event
    // the caller sends next.
    ASSERT_FALSE(app.routinesOpeners().state().schedule);
}

TEST_F(MyAppTest, FirstLaunchCreatesFileZeroAndShowsHome) {
    ASSERT_TRUE(launch());
    EXPECT_TRUE(fnd::FileSystem::exists(docs / "U0" / "kv.db3"));
    EXPECT_TRUE(fnd::FileSystem::exists(docs / "kvhr.db3"));
    // Fatal, because the lines below dereference the navigation controller.
    ASSERT_NE(app->navController(), nullptr);
    EXPECT_EQ(app->window()->rootViewController(), app->navController());
    EXPECT_EQ(app->navController()->topViewController(), app->homeController());
    EXPECT_FALSE(app->homeController()->layoutFailed());
    EXPECT_EQ(app->homeController()->layoutName(), "RootMenu6");
    EXPECT_EQ(app->prefsRef()._scheme, 1);
    // The pointer is tested first, so an empty slot 0 fails the check instead of crashing.
    EXPECT_TRUE(app->prefs().userInfos[0] && app->prefs().userInfos[0]->enabled);
    EXPECT_NE(app->kv()->db(), nullptr);
    EXPECT_FALSE(app->web().runKeeper().isAvailable());
    EXPECT_EQ(ui::Application::shared().statusBarStyle(),
              ui::Application::StatusBarStyle::LightContent);
}

// A new user file comes named in the person's language, so the first start has nothing to
// upgrade and shows home at once.
TEST_F(MyAppTest, AFirstStartInALanguageShowsHomeWithoutTheUpgradePass) {
    // The bundle's language is shared by the whole process. The destructor puts English back even
    // when an ASSERT leaves the test early, so later tests are not run in German.
    struct BackToEnglish {
        ~BackToEnglish() { fnd::Bundle::main().setLanguage("en"); }
    } backToEnglish;
    ASSERT_TRUE(fnd::Bundle::main().setLanguage("de"));
    makeApp();
    // No loop time passes between this launch and the checks. An upgrade pass would still be
    // showing the empty screen here, and the root controller check would fail.
    ASSERT_TRUE(ui::Application::shared().launch(std::nullopt));
    EXPECT_EQ(app->window()->rootViewController(), app->navController());
    EXPECT_FALSE(app->kv()->upgrade().needUpdateDb_Lang_OrmReps());
    EXPECT_EQ(app->kv()->dbPropRead("lang"), "de");
}

TEST_F(MyAppTest, OldLayoutMovesIntoFileZero) {
    // The old layout has the database and the picture folder directly in docs, with no U0 folder
    // yet.
    ASSERT_TRUE(fnd::FileSystem::copyFile(std::string(KV_BUNDLE_DIR) + "/kv.db3", docs / "kv.db3"));
    ASSERT_TRUE(fnd::FileSystem::createFolders(docs / "mexpics"));
    ASSERT_TRUE(fnd::FileSystem::writeFileAtomically(docs / "mexpics" / "p1.jpg", "x"));
    ASSERT_TRUE(launch());
    // Both sources must be gone, which tells a move from a copy.
    EXPECT_FALSE(fnd::FileSystem::exists(docs / "kv.db3"));
    EXPECT_FALSE(fnd::FileSystem::exists(docs / "mexpics"));
    EXPECT_TRUE(fnd::FileSystem::exists(docs / "U0" / "mexpics" / "p1.jpg"));
}

TEST_F(MyAppTest, AStrayDatabaseInTheDocumentsFolderNeverReplacesFileZero) {
    const auto stray = docs / "kv.db3";
    ASSERT_TRUE(fnd::FileSystem::writeFileAtomically(stray, ""));
    ASSERT_TRUE(launch());
    EXPECT_EQ(fnd::FileSystem::readFile(stray), "");
    // This property marks the present file 0. A file made anew from the template, or taken from
    // the stray, would not carry it.
    ASSERT_TRUE(app->kv()->dbProp("mine", "1"));
    quit();
    const auto model = fnd::FileSystem::readFile(std::string(KV_BUNDLE_DIR) + "/kv.db3");
    // Three kinds of stray: no bytes at all, five bytes that are no database, and a complete
    // template database. The last would be moved in if U0 did not exist yet, as in the old layout
    // test, so here it shows that an existing file 0 wins.
    for (const std::string& bytes : {std::string(), std::string("hello"), *model}) {
        SCOPED_TRACE(bytes.size());
        ASSERT_TRUE(fnd::FileSystem::writeFileAtomically(stray, bytes));
        ASSERT_TRUE(launch());
        EXPECT_EQ(app->kv()->dbPropRead("mine"), "1");
        // The stray is neither consumed nor altered, whatever it holds.
        EXPECT_EQ(fnd::FileSystem::readFile(stray), bytes);
        quit();
    }
}

// At a first start too, a stray file whose schema hides a trigger stays where it is, and file 0
// is made from the template.
TEST_F(MyAppTest, AStrayDatabaseWithATriggerOfItsOwnIsNoUserFileAtAFirstStart) {
    const auto stray = docs / "kv.db3";
    ASSERT_TRUE(fnd::FileSystem::copyFile(std::string(KV_BUNDLE_DIR) + "/kv.db3", stray));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(stray.c_str(), &db), SQLITE_OK);
    // EXPECT rather than ASSERT, so that a failure still reaches the close below.
    EXPECT_EQ(sqlite3_exec(db, kvtest::sqliteNamedTrigger().c_str(), nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    // Read after the close, so the bytes compared later include the added trigger.
    const auto bytes = fnd::FileSystem::readFile(stray);
    ASSERT_TRUE(launch());
    EXPECT_EQ(fnd::FileSystem::readFile(stray), bytes);
    // A count of 0 shows that file 0 did not come from the stray, which holds a trigger.
    EXPECT_EQ(kvtest::storedText((docs / "U0" / "kv.db3").string(),
                                 "SELECT count(*) FROM sqlite_master WHERE type = 'trigger'"),
              "0");
}

TEST_F(MyAppTest, AReplaceStoppedHalfWayIsSettledAtTheNextStart) {
    ASSERT_TRUE(launch());
    ASSERT_TRUE(app->kv()->dbProp("mine", "1"));
    quit();
    // Stopped after the user's folder was moved aside, before the received one came in.
    ASSERT_TRUE(fnd::FileSystem::move(docs / "U0", docs / "U0.old"));
    ASSERT_TRUE(launch());
    // The marker proves that the folder moved aside was put back; a fresh file 0 would have no
    // such property.
    EXPECT_EQ(app->kv()->dbPropRead("mine"), "1");
    EXPECT_FALSE(fnd::FileSystem::exists(docs / "U0.old"));
}

// An older version kept the server password in the file, which travels in backups and files sent
// to others: opening the file moves it into the secret store (a friend's is only dropped).
TEST_F(MyAppTest, OpeningAFileTakesAnOldServerPasswordOutOfIt) {
    ASSERT_TRUE(launch());
    const auto friendDb = KVFileInfo(KVPrefs::kFriendSlot, docs.path().string());
    // The friend's file has to exist before the loop below can plant a password in it.
    ASSERT_TRUE(app->checkOrMakeWritableDb(friendDb));
    quit();
    for (const auto& db : {docs / "U0" / "kv.db3", std::filesystem::path(friendDb.pathDb())}) {
        sqlite3* handle = nullptr;
        ASSERT_EQ(sqlite3_open(db.c_str(), &handle), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(
                      handle, "INSERT OR REPLACE INTO dbprops VALUES ('srvpsw', 'old-Secret-4711')",
                      nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(handle);
    }
    ASSERT_TRUE(launch());
    // This launch opens the user's own file, so its password can be checked at once. The friend's
    // file is opened only by the reload further down.
    EXPECT_EQ(app->kv()->dbPropRead("srvpsw"), std::nullopt);
    EXPECT_EQ(secrets.get("srvpsw:U0"), "old-Secret-4711");
    app->reloadFile(KVPrefs::kFriendSlot, false);
    loop.advance(0.2);
    // Until the switch is done, kv() may still be the user's file, and the next check would pass
    // without testing the friend's.
    ASSERT_EQ(app->fileInfo()->idn(), KVPrefs::kFriendSlot);
    EXPECT_EQ(app->kv()->dbPropRead("srvpsw"), std::nullopt);
    EXPECT_EQ(secrets.get("srvpsw:G0"), std::nullopt);
    // Reading the property is not enough: SQLite can leave the bytes of a deleted row in unused
    // space, so the raw files are searched for the text.
    for (const auto& db : {docs / "U0" / "kv.db3", std::filesystem::path(friendDb.pathDb())})
        EXPECT_EQ(fnd::FileSystem::readFile(db).value_or("").find("old-Secret-4711"),
                  std::string::npos);
}

// One launch URL and its outcome: accepted is what launch() must return, and pending tells whether
// the URL must be waiting in urlIn1() afterwards.
struct UrlCase {
    const char* url;
    bool accepted;
    bool pending;
};

TEST_F(MyAppTest, LaunchUrlOfEachKind) {
    // The third scheme begins with capitals and is accepted too, and the URL is handed on exactly
    // as written. The last two are refused and leave nothing pending, yet the home screen still
    // appears.
    const UrlCase cases[] = {
        {"file:///tmp/inbox/backup.kvf", true, true},
        {"kv2rk://oauth2?code=1", true, true},
        {"KV2ua://oauth2?code=2", true, true},
        {"https://example.com/x", false, false},
        {"nonsense", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        app.reset();
        configure = nullptr;
        EXPECT_EQ(launch(std::string(c.url)), c.accepted);
        // The first activation hands the pending URL on.
        EXPECT_EQ(app->urlIn1(), c.pending ? std::optional<std::string>(c.url) : std::nullopt);
        // The URL has moved from urlIn() to urlIn1(), so the first is empty even for accepted
        // ones.
        EXPECT_FALSE(app->urlIn());
        EXPECT_EQ(app->navController()->topViewController(), app->homeController());
    }
}

TEST_F(MyAppTest, PendingUrlClearsSavedPage) {
    ASSERT_TRUE(launch());
    auto wk = app->kv()->routines().wkByIdn(2);
    ASSERT_TRUE(wk && app->kv()->routines().wkTmpBegin(*wk));
    app->prefs().userInfos[0]->lastPage = 63;
    app->prefs().userInfos[0]->lastPageInfo = "2;1";
    // Written to disk now, because the next start reads the saved page from there.
    app->prefsSave();
    // Detached before the app is destroyed, so the shared Application is not left with a delegate
    // that is gone.
    ui::Application::shared().setDelegate(nullptr);
    app.reset();
    ASSERT_TRUE(launch(std::string("file:///tmp/x.kvr")));
    // One controller means home alone; a restored page would have been pushed on top of it.
    EXPECT_EQ(app->navController()->viewControllers().size(), 1u);
    // The home screen saved itself as the last page when it appeared.
    EXPECT_EQ(app->prefs().userInfos[0]->lastPage, 1);
    EXPECT_EQ(app->prefs().userInfos[0]->lastPageInfo, "");
}

TEST_F(MyAppTest, UpgradeShowsEmptyScreenThenHomeWithoutRestore) {
    ASSERT_TRUE(launch());
    // A database of the previous version, and a saved routine page that would otherwise be
    // restored.
    auto wk = app->kv()->routines().wkByIdn(2);
    ASSERT_TRUE(wk && app->kv()->routines().wkTmpBegin(*wk));
    // The stored version is what makes the next start upgrade; the last check expects it to have
    // become 79.
    ASSERT_TRUE(app->kv()->dbProp("version", "78"));
    makeApp();
    // The new app has not started, so its preferences are loaded by hand before slot 0 is changed
    // and saved again.
    app->prefs().read(docs / "prefs.plist", {}, secrets);
    app->prefs().userInfos[0]->lastPage = 63;
    app->prefs().userInfos[0]->lastPageInfo = "2;1";
    app->prefsSave();
    ASSERT_TRUE(ui::Application::shared().launch());

    EXPECT_NE(app->emptyController(), nullptr);
    EXPECT_EQ(app->window()->rootViewController(), app->emptyController());
    EXPECT_TRUE(app->actIndShown());
    // The switch is bracketed: at 0.04 s the empty screen is still the root, and at 0.04 + 0.02 =
    // 0.06 s home has replaced it. A changed delay in the upgrade start has to stay between the
    // two or these steps must follow it.
    loop.advance(0.04);
    EXPECT_EQ(app->window()->rootViewController(), app->emptyController());
    loop.advance(0.02);
    EXPECT_EQ(app->window()->rootViewController(), app->navController());
    EXPECT_EQ(app->emptyController(), nullptr);
    EXPECT_FALSE(app->actIndShown());
    EXPECT_EQ(app->navController()->viewControllers().size(), 1u);
    EXPECT_NE(app->kv()->db(), nullptr);
    EXPECT_EQ(app->kv()->dbPropRead("version"), "79");
}

TEST_F(MyAppTest, HomeLayoutByScreenWidth) {
    // The two 320-wide phones share a layout despite different heights, and so do the two 375-wide
    // ones, notch or not. Width 414 and the tablet each have their own.
    const std::pair<ui::DeviceProfile, const char*> cases[] = {
        {ui::DeviceProfile::phone320x480(), "RootMenu"},
        {ui::DeviceProfile::phone320x568(), "RootMenu"},
        {ui::DeviceProfile::phone375x667(), "RootMenu6"},
        {ui::DeviceProfile::notchedPhone375x812(), "RootMenu6"},
        {ui::DeviceProfile::phone414x736(), "RootMenu6P"},
        {ui::DeviceProfile::tablet768x1024(), "RootMenu-iPad"},
    };
    for (const auto& [profile, layout] : cases) {
        SCOPED_TRACE(profile.name);
        // Set before the launch, since the home screen picks its layout while starting.
        ui::Device::setProfile(profile);
        ASSERT_TRUE(launch());
        EXPECT_EQ(app->homeController()->layoutName(), layout);
        EXPECT_FALSE(app->homeController()->layoutFailed());
        EXPECT_EQ(app->devPad(), profile.isTablet);
        EXPECT_EQ(app->devX(), profile.isNotched);
    }
}

TEST_F(MyAppTest, NotchedPhoneStartsDark) {
    ui::Device::setProfile(ui::DeviceProfile::notchedPhone375x812());
    ASSERT_TRUE(launch());
    // The first launch test gets scheme 1 on the fixture's usual device; the notched profile gets
    // 3.
    EXPECT_EQ(app->prefsRef()._scheme, 3);
}

TEST_F(MyAppTest, ActivationWorkRunsOncePerDeactivation) {
    // The health-store sync marks the activation work.
    health::HealthStore store(docs / "HealthStore.json", "local.kvtrainer");
    healthStore = &store;
    ASSERT_TRUE(launch());
    // The launch counts as the first activation: the activation right after does not repeat it.
    EXPECT_TRUE(app->activated());
    // Zero means that no sync has run yet.
    EXPECT_EQ(app->web().hkLastSynced(), 0);
    EXPECT_TRUE(app->historyOpeners().cmpExchange().enabled());
    // The app is already activated, so this must not start the work again.
    ui::Application::shared().enterForeground();
    EXPECT_EQ(app->web().hkLastSynced(), 0);

    ui::Application::shared().resignActive();
    EXPECT_TRUE(app->deactivated());
    EXPECT_FALSE(app->activated());
    EXPECT_FALSE(app->historyOpeners().cmpExchange().enabled());
    EXPECT_TRUE(fnd::FileSystem::exists(docs / "prefs.plist"));
    const auto exitTime = app->prefs().userInfos[0]->exitTime;
    // Time moves on so that a second save would show up as a different exit time.
    clock.advance(30);
    ui::Application::shared().enterBackground();  // second deactivation: nothing saved again
    EXPECT_EQ(app->prefs().userInfos[0]->exitTime, exitTime);

    // Stored while the app is deactivated, so only the coming activation can load it.
    storeScheduleMarkedDirty(*app);
    ui::Application::shared().enterForeground();
    ui::Application::shared().becomeActive();
    // The clock has stood still since the return to the foreground, so an exact match shows that
    // the sync ran in this activation.
    EXPECT_EQ(app->web().hkLastSynced(), clock.now());
    EXPECT_TRUE(
        app->routinesOpeners().state().schedule);  // the home screen reloaded the dirty schedule
    EXPECT_FALSE(app->deactivated());
    EXPECT_TRUE(app->historyOpeners().cmpExchange().enabled());
    EXPECT_FALSE(app->timers().timerMainRunning());  // every timer was loaded stopped
    // The store is a local that the app points to. Its work is finished and the app shut down
    // before it goes out of scope.
    store.waitUntilIdle();
    quit();
}

TEST_F(MyAppTest, KeyboardAndLocaleCallbacks) {
    ASSERT_TRUE(launch());
    auto& center = fnd::NotificationCenter::defaultCenter();
    // The height arrives as text and loses its fraction: "216.7" becomes 216, not 217.
    center.post(ui::KeyboardWillShowNotification, nullptr, {{ui::KeyboardHeightKey, "216.7"}});
    EXPECT_EQ(app->kbdHeight(), 216);
    EXPECT_TRUE(app->kbdIsVisible());
    // A notification without a height keeps the last known one.
    center.post(ui::KeyboardWillShowNotification, nullptr, {});
    EXPECT_EQ(app->kbdHeight(), 216);
    center.post(ui::KeyboardWillHideNotification);
    EXPECT_FALSE(app->kbdIsVisible());
    storeScheduleMarkedDirty(*app);
    // A locale change reloads a stale schedule just as an activation does.
    center.post(fnd::Locale::kCurrentLocaleDidChange);
    EXPECT_TRUE(app->routinesOpeners().state().schedule);
}

}  // namespace

TEST_F(MyAppTest, BackgroundPictureStaysBehindTheScreens) {
    ASSERT_TRUE(launch());
    ASSERT_NE(app->background(), nullptr);
    ASSERT_NE(app->background()->imvBgnd(), nullptr);
    const auto& views = app->window()->subviews();
    // Fatal, because the checks below read the first two entries.
    ASSERT_GE(views.size(), 2u);
    // Subviews are ordered from back to front, so the picture has to be first and the navigation
    // view right after it. Swapped, the picture would cover the screens.
    EXPECT_EQ(views.front().get(), static_cast<ui::View*>(app->background()->imvBgnd()));
    EXPECT_EQ(views[1].get(), &app->navController()->view());
}
