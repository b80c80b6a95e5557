/*
 * Runs sign-in, backup and restore as one journey against a test server, once as a phone and once
 * as a tablet. The password must reach the secret store but not the preferences file, the database
 * file or the log. A marker row is backed up, deleted locally and looked for again after the
 * restore. The stages depend on each other, since the restore side uses the account and the backup
 * made earlier. Server replies are awaited with waitFor, while loop.advance moves the program's
 * own clock.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Classes/context/ServerOpeners.h"
#include "Classes/server/BackupController.h"
#include "Classes/server/KVServerLogin.h"
#include "Classes/server/LogSignInController.h"
#include "Classes/server/RestoreController.h"
#include "Classes/server/RestoreFileController.h"
#include "Classes/server/RestoreListController.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/shell/ToolsLogic.h"
#include "Platform/foundation/LogCapture.h"
#include "Platform/foundation/SecretStore.h"
#include "Platform/foundation/Settings.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Snapshot.h"
#include "tests/myapp/VendorServerDisplayTest.h"
#include "tests/support/WaitFor.h"
#include "tests/support/web/VendorServerPeer.h"

using nlohmann::json;

namespace {

// Opens in binary mode so the content arrives unaltered; a std::string also holds zero bytes, so a
// search runs through the whole of a database file.
std::string bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

using SignInDisplayTest = VendorServerDisplayTest;

// Tools, backup, the sign-in; then the backup itself, which the server keeps.
TEST_P(SignInDisplayTest, ToolsBackupSignInStoresTheLoginAndKeepsThePasswordSecret) {
    const std::string password = "Pw-Secret-93";
    server.addAccount("anna", {.password = password, .email = "anna@mail.example"});
    // Has to exist before the sign-in starts, or lines logged during it would escape the search
    // below.
    fnd::LogCapture log;

    tapNamed("btnXHelp");
    tapText(ToolsLogic::rowKey(1, 0));
    ASSERT_NE(dynamic_cast<LogSignInController*>(top()), nullptr);
    EXPECT_EQ(app->screenContext().open.server.state().loginIntent, 0);

    typeInto("edtLogin", 0, "anna");
    typeInto("edtPsw", 0, password);
    // The device name goes into each picture's file name, so the phone and tablet runs do not
    // overwrite each other's.
    const auto out = std::filesystem::path(KV_BUILD_DIR) / "snapshots";
    std::filesystem::create_directories(out);
    ASSERT_TRUE(ui::writeSnapshotPng(
        *app->window(),
        (out / (std::string("LogSignIn-app-") + (GetParam() ? "tablet" : "phone") + ".png"))
            .string()));
    tapNamed("btnLogin");
    ASSERT_TRUE(kvtest::waitFor(
        loop, [this] { return dynamic_cast<BackupController*>(top()) != nullptr; }, 20));
    EXPECT_EQ(app->navController()->viewControllers().size(), 3u);
    const auto call = server.lastCall("freelogin");
    ASSERT_TRUE(call);
    // Compares the whole object, so an extra field in the request would fail as well as a wrong
    // one.
    EXPECT_EQ(call->object, (json{{"lgn", "anna"}, {"psw", password}}));

    EXPECT_EQ(rows("SELECT value FROM dbprops WHERE name='srvlogin'"),
              (std::vector<std::vector<std::string>>{{"anna"}}));
    EXPECT_TRUE(rows("SELECT value FROM dbprops WHERE name='srvpsw'").empty());
    EXPECT_EQ(fnd::SecretStore::current().get(KVServerLogin::secretName(0)), password);
    EXPECT_TRUE(app->prefsRef().srvAutoLogin);
    // Forces the preferences out to disk first, so the search below sees the state after the
    // sign-in.
    app->prefsSave();
    // Searching raw bytes covers more than the query above, which looks at a single property: the
    // password is found wherever in the file it was written.
    for (const auto& file :
         {docs.path() / "prefs.plist", std::filesystem::path(app->kv()->fileInfo()->pathDb())}) {
        const std::string bytes = bytesOf(file);
        EXPECT_EQ(bytes.find(password), std::string::npos) << file;
        EXPECT_EQ(bytes.find("?o="), std::string::npos) << file;
    }
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.find(password), std::string::npos) << line;
        EXPECT_EQ(line.find("?o="), std::string::npos) << line;
    }

    loop.advance(1);
    ASSERT_TRUE(ui::writeSnapshotPng(
        *app->window(),
        (out / (std::string("Backup-app-") + (GetParam() ? "tablet" : "phone") + ".png"))
            .string()));
    // A routine only the backup will hold.
    ASSERT_TRUE(app->kv()->sqlExecStatement(
        "INSERT INTO workout (id, name) VALUES (-77, 'Only in the backup')"));
    tapNamed("btnBackup");
    ASSERT_TRUE(kvtest::waitFor(
        loop, [this] { return app->navController()->viewControllers().size() == 1; }, 30));
    // Deleted only once the backup has finished. From here on the row exists in the backup alone,
    // so its return proves that the restore replaced the data.
    ASSERT_TRUE(app->kv()->sqlExecStatement("DELETE FROM workout WHERE id=-77"));
    ASSERT_EQ(server.backups("anna").size(), 1u);
    EXPECT_EQ(server.backups("anna")[0].object["ac"], "0");
    EXPECT_EQ(app->prefsRef().backupDoneCount, 1);
    loop.advance(0.3);
    const json tree = client->tree();
    const json* alert = shownAlert(tree);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ((*alert)["alert"]["message"], fnd::localized("srvDidBackup"));
    // The alert's button is tapped by position: frame holds x and y first, and 20 is added to each
    // to land inside it. A frame starting at 100, 300 is tapped at 120, 320.
    post({{"type", "tap"},
          {"x", (*alert)["alert"]["actions"][0]["frame"][0].get<double>() + 20},
          {"y", (*alert)["alert"]["actions"][0]["frame"][1].get<double>() + 20}});

    // The backup is listed on the restore side; a row leads to its restore.
    const std::string device = GetParam() ? "tablet" : "phone";
    tapNamed("btnXHelp");
    tapText(ToolsLogic::rowKey(1, 1));
    ASSERT_NE(dynamic_cast<RestoreController*>(top()), nullptr);
    ASSERT_TRUE(
        ui::writeSnapshotPng(*app->window(), (out / ("Restore-app-" + device + ".png")).string()));
    tapNamed("btnLogin");
    ASSERT_TRUE(kvtest::waitFor(
        loop, [this] { return dynamic_cast<RestoreListController*>(top()) != nullptr; }, 20));
    loop.advance(1);
    auto* list = dynamic_cast<RestoreListController*>(top());
    ASSERT_EQ(list->rows().size(), 1u);
    EXPECT_EQ(list->rows()[0]->file, server.backups("anna")[0].name);
    ASSERT_TRUE(ui::writeSnapshotPng(*app->window(),
                                     (out / ("RestoreList-app-" + device + ".png")).string()));

    // While editing the bar's back button reads Cancel and leaves without deleting.
    tapNamed("btnEditSave");
    ASSERT_TRUE(list->isEditing());
    ASSERT_TRUE(ui::writeSnapshotPng(
        *app->window(), (out / ("RestoreList-app-editing-" + device + ".png")).string()));
    {
        // A fresh tree is needed because the outer one predates this screen; it must also outlive
        // the pointer found in it.
        const json tree = client->tree();
        const auto* cancel = DisplayClient::find(tree["root"], [](const json& n) {
            return n.value("title", std::string()) == fnd::localized("tbCancel");
        });
        ASSERT_TRUE(cancel);
        post({{"type", "tap"}, {"view", (*cancel)["id"]}});
    }
    ASSERT_TRUE(kvtest::waitFor(
        loop, [this] { return dynamic_cast<RestoreController*>(top()) != nullptr; }, 5));
    // No such request has reached the server, so leaving through Cancel deleted nothing there.
    EXPECT_FALSE(server.lastCall("delextbackups"));
    tapNamed("btnLogin");
    ASSERT_TRUE(kvtest::waitFor(
        loop, [this] { return dynamic_cast<RestoreListController*>(top()) != nullptr; }, 20));
    loop.advance(1);
    // Fetched again because Cancel left the earlier list screen and the sign-in opened another;
    // the old pointer must not be used any more.
    list = dynamic_cast<RestoreListController*>(top());
    // Builds the title from the row's data with the listing's own function, so the tap does not
    // depend on a fixed text.
    tapText(BackupListing::rowTitle(*list->rows()[0]));
    auto* restore = dynamic_cast<RestoreFileController*>(top());
    ASSERT_NE(restore, nullptr);
    EXPECT_EQ(restore->backup().file, server.backups("anna")[0].name);
    EXPECT_TRUE(restore->myFiles());
    ASSERT_TRUE(ui::writeSnapshotPng(*app->window(),
                                     (out / ("RestoreFile-app-" + device + ".png")).string()));

    // Restore, Continue: the home screen comes back on the restored file.
    tapNamed("btnDownload");
    loop.advance(0.5);
    {
        const json shownTree = client->tree();
        const json* warning = shownAlert(shownTree);
        ASSERT_NE(warning, nullptr);
        const json* go = nullptr;
        // Chooses the action by its localized title, so the order of the alert's buttons does not
        // matter.
        for (const auto& action : (*warning)["alert"]["actions"])
            if (action["title"] == fnd::localized("Continue")) go = &action;
        ASSERT_NE(go, nullptr);
        post({{"type", "tap"},
              {"x", (*go)["frame"][0].get<double>() + 20},
              {"y", (*go)["frame"][1].get<double>() + 20}});
    }
    // The download runs in real time; the reload after it waits a tenth of a second on the
    // program's clock, which only the test moves.
    ASSERT_TRUE(kvtest::waitFor(
        loop,
        [this] {
            // Each poll moves the clock by 0.02, so five polls cover the tenth of a second that
            // the reload waits.
            loop.advance(0.02);
            // The order of these conditions matters: the query runs only once a database is open,
            // as the null checks before it stop the evaluation while the file is being exchanged.
            return app->navController()->viewControllers().size() == 1 && app->kv() != nullptr &&
                   app->kv()->db() != nullptr &&
                   !rows("SELECT name FROM workout WHERE id=-77").empty();
        },
        30))
        << "screens " << app->navController()->viewControllers().size() << ", file open "
        << (app->kv() != nullptr && app->kv()->db() != nullptr);
    EXPECT_EQ(rows("SELECT name FROM workout WHERE id=-77"),
              (std::vector<std::vector<std::string>>{{"Only in the backup"}}));
    EXPECT_EQ(app->prefsRef().fileId, 0);
}

// Bool() supplies false and true; the test reads true as tablet, and the name generator labels the
// runs to match.
INSTANTIATE_TEST_SUITE_P(Devices, SignInDisplayTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Tablet" : "Phone"; });

}  // namespace
