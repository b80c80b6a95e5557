/*
 * Walks through the server account screen in the running program, once as a phone and once as a
 * tablet, against a test server that records the calls it gets. The test logs in, edits the
 * sharing settings, saves them and then sends an invitation by mail. Each step is checked where it
 * leaves a trace: in the controller, in the server's last call, in the server's account, and in
 * the program's preferences, files and database. Answers from the server are waited for with
 * until(), which also moves the program's clock.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVModel.h"
#include "Classes/server/KVServerLogin.h"
#include "Classes/server/SrvAccountController.h"
#include "Classes/server/SrvShrEmailController.h"
#include "Classes/shell/ToolsLogic.h"
#include "Platform/ui/Snapshot.h"
#include "tests/myapp/VendorServerDisplayTest.h"
#include "tests/support/WaitFor.h"

using nlohmann::json;

namespace {

// The server account and the share invitation in the running program.
class AccountDisplayTest : public VendorServerDisplayTest {
  protected:
    bool until(const std::function<bool()>& condition) {
        return kvtest::waitFor(
            loop,
            [&] {
                // The manual loop stands still by itself, so each poll moves it 0.05 seconds
                // before the condition is asked.
                loop.advance(0.05);
                return condition();
            },
            20);
    }
    void snapshot(const std::string& name) {
        const auto out = std::filesystem::path(KV_BUILD_DIR) / "snapshots";
        std::filesystem::create_directories(out);
        // ASSERT_TRUE in a helper leaves just the helper: a failed snapshot fails the test, but
        // its remaining steps still run.
        ASSERT_TRUE(ui::writeSnapshotPng(
            *app->window(),
            (out / (name + "-app-" + (GetParam() ? "tablet" : "phone") + ".png")).string()));
    }
};

TEST_P(AccountDisplayTest, ToolsAccountShowEditShareSaveThenInvite) {
    server.addAccount("anna", {.password = "pw-1", .email = "anna@mail.example"});
    KVServerLogin(*app->kv()).store("anna", "pw-1", "anna@mail.example");
    app->prefs().prefs.srvAutoLogin = true;

    tapNamed("btnXHelp");
    tapText(ToolsLogic::rowKey(1, 2));
    auto* account = dynamic_cast<SrvAccountController*>(top());
    ASSERT_NE(account, nullptr);
    snapshot("SrvAccount");
    tapNamed("btnLogin");
    ASSERT_TRUE(until([&] { return !account->logic().detailsHidden(); }));
    loop.advance(0.5);
    snapshot("SrvAccount-shown");

    // The same button starts editing and, tapped again below, saves. Editing ends some time after
    // the second tap, so that is waited for before the server's call is read.
    tapNamed("btnEditSave");
    ASSERT_TRUE(account->logic().editing());
    tapNamed("swShare");
    ASSERT_TRUE(account->logic().sharing().on);
    tapSegment("sgmShare", 1, 3);
    tapNamed("swShareDetail");
    ASSERT_TRUE(account->logic().sharing().wkOn);
    typeInto("edtShareDetailPsw", 0, "log-pw");
    snapshot("SrvAccount-editing");
    tapNamed("btnEditSave");
    ASSERT_TRUE(until([&] { return !account->logic().editing(); }));
    const auto set = server.lastCall("freeacset");
    ASSERT_TRUE(set);
    EXPECT_EQ(set->object["s"], "1");
    EXPECT_EQ(set->object["sw"], "1");
    EXPECT_EQ(set->object["swp"], "log-pw");
    EXPECT_EQ(set->object["sm"], "0");
    EXPECT_EQ(set->object["nlgn"], "anna");
    // The request shows what the program sent; the account shows what the server made of it.
    const auto kept = server.account("anna");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->sharesLog, 1);
    EXPECT_EQ(kept->logPassword, "log-pw");

    tapNamed("btnEmail");
    loop.advance(1);
    auto* mail =
        dynamic_cast<SrvShrEmailController*>(app->navController()->presentedViewController());
    ASSERT_NE(mail, nullptr);
    snapshot("SrvShrEmail");
    // The invitation's address field is the upper one; the account's lies under the invitation.
    const json tree = client->tree();
    const auto fields = shown(tree, "edtEmail");
    ASSERT_FALSE(fields.empty());
    // Two fields share this name, so the tap and the text go to the view's id instead of the name.
    post({{"type", "tap"}, {"view", (*fields.front().node)["id"]}});
    post({{"type", "text"},
          {"view", (*fields.front().node)["id"]},
          {"start", 0},
          {"length", 0},
          {"text", "friend@mail.example"}});
    snapshot("SrvShrEmail-address");
    tapNamed("btnSave");
    ASSERT_TRUE(until([&] { return server.lastCall("emlinviteshare").has_value(); }));
    ASSERT_TRUE(until([&] { return app->navController()->presentedViewController() == nullptr; }));
    const auto sent = server.lastCall("emlinviteshare");
    ASSERT_TRUE(sent->data);
    // A result of 0 from rfind with start 0 means the data begins with the address, closed by the
    // bar.
    EXPECT_EQ(sent->data->rfind("friend@mail.example|", 0), 0u);
    EXPECT_NE(sent->data->find("log-pw"), std::string::npos);
    EXPECT_EQ(app->prefsTexts().srvShrEml, "friend@mail.example");
    // The personal message is kept beside the open file's database.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(app->kv()->fileInfo()->path()) /
                                        "shrmsg.txt"));
    EXPECT_EQ(rows("SELECT value FROM dbprops WHERE name='srvlogin'"),
              (std::vector<std::vector<std::string>>{{"anna"}}));
}

// Bool() runs the test with false for the phone and true for the tablet, the same reading of the
// parameter as in snapshot().
INSTANTIATE_TEST_SUITE_P(Devices, AccountDisplayTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Tablet" : "Phone"; });

}  // namespace
