/*
 * Restores one backup through the screen and checks what reaches the server and the local
 * database. A test calls show(), which puts the same backup on the server and in the listing entry
 * given to the screen, and then taps the download button. An own backup leads to a warning, while
 * a friend's leads to a password dialog where one is needed. The end of a restore is seen by the
 * context's recorded reloadFile call.
 */
#include "Classes/server/RestoreFileController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Classes/data/KVFileInfo.h"
#include "Classes/entities/GzipData.h"
#include "Classes/entities/KVUserInfo.h"
#include "Classes/server/KVServerLogin.h"
#include "Classes/server/SrvRestorePswController.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/SecretStore.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/Switch.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/server/ServerFrameTest.h"
#include "tests/support/StoredRows.h"

namespace kvtest {
namespace {

namespace fs = std::filesystem;

// Reads the bundled kv.db3 as raw bytes and packs it with gzip, so that the restore unpacks and
// opens a real database, which the friend's test later queries with SQL.
std::string templateBackup() {
    std::ifstream in(fs::path(KV_BUNDLE_DIR) / "kv.db3", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    const auto packed =
        gzipDeflate({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    return {packed->begin(), packed->end()};
}

class RestoreFileControllerTest : public ServerFrameTest {
  protected:
    RestoreFileControllerTest() {
        KVLayoutTypes::registerAll();
        server.addAccount("anna", {.password = "pw"});
        // Both parts of bob's data have their own password, lp for the log and mp for the
        // measurements, so a test can send one and withhold the other.
        server.addAccount("bob", {.shared = 1,
                                  .sharesLog = 1,
                                  .sharesMeasurements = 1,
                                  .logPassword = "lp",
                                  .measurementsPassword = "mp"});
        KVServerLogin(ctx->model()).store("anna", "pw", "");
        ctx->prefsTexts().gstLogin = "bob";
        // User 0 is what an own restore replaces. The number is shown one higher, so number 0 with
        // this name and age reads "1: Anna (30)".
        auto user = std::make_shared<KVUserInfo>(0);
        user->enabled = true;
        user->fname = "Anna";
        user->age = 30;
        user->email = "anna@mail.example";
        ctx->userInfos[0] = user;
    }
    ~RestoreFileControllerTest() override {
        screen.reset();
        ctx.reset();
        fnd::SecretStore::current().remove(KVServerLogin::secretName(0));
    }
    // The accounts must already be on the server, which the constructor sees to. The file name
    // begins with the login and is the same in the server's backup and in the listing entry, which
    // is how the request finds its data. Number 2 is shown as 3, giving "3: Anna old". Only an own
    // backup carries properties; a friend's has an empty text.
    void show(const std::string& login, bool myFiles, BackupListing::Sharing sharing = {}) {
        VendorServerPeer::Backup kept;
        kept.name = login + "_20260101120000_20261201100000_1";
        kept.database = templateBackup();
        server.addBackup(login, kept);
        auto backup = std::make_shared<ExtBackup>();
        backup->file = kept.name;
        backup->num = 2;
        backup->name = "Anna old";
        backup->dtUsr = 818000000;
        backup->props = myFiles ? KVUserInfo(0).toString() : "";
        screen = std::make_shared<RestoreFileController>(ctx->context(), backup, myFiles, sharing);
        ctx->show(screen);
    }
    ui::testing::Driver& driver() { return ctx->driver(); }
    // A missing label and a hidden one both give "<hidden>", so a check against that word passes
    // in either case.
    std::string text(const std::string& outlet) {
        auto* label = driver().find<ui::Label>(outlet);
        return label != nullptr && !label->isHidden() ? label->text() : "<hidden>";
    }
    // Runs the loop first so that a pending presentation has taken place. The dialog may be
    // presented by the screen or by the navigation controller, so both are asked. The result is
    // null when nothing is presented or when it is some other controller.
    SrvRestorePswController* dialog() {
        ctx->loop().runUntilIdle();
        auto* shown = screen->presentedViewController();
        if (shown == nullptr) shown = ctx->navController()->presentedViewController();
        return dynamic_cast<SrvRestorePswController*>(shown);
    }

    std::shared_ptr<RestoreFileController> screen;
};

TEST_F(RestoreFileControllerTest, AnOwnRestoreSaysWhatItReplacesAndRunsAfterTheWarning) {
    show("anna", true);
    EXPECT_EQ(text("lblFileOldCap"), fnd::localized("srvReplaceFile"));
    EXPECT_EQ(text("lblFileOld"), "1: Anna (30)");
    EXPECT_EQ(text("lblFileNew"), "3: Anna old");
    EXPECT_NE(text("lblDate"), "<hidden>");
    EXPECT_EQ(text("lblOptProps"), fnd::localized("srvReplaceProps"));
    auto& props = *driver().find<ui::Switch>("swOptProps");
    // The tap turns the replacement of the properties off: their new value disappears from the
    // screen and the restore object follows the switch at once.
    ASSERT_TRUE(driver().toggle(props));
    EXPECT_EQ(text("lblNewProps"), "<hidden>");
    EXPECT_FALSE(screen->restore().replaceProps());

    // The warning speaks of the backup, and offers only what the screen has: Cancel leaves
    // everything; Continue restores.
    ASSERT_TRUE(driver().tap(*driver().find<ui::Button>("btnDownload")));
    ASSERT_NE(driver().alert(), nullptr);
    EXPECT_EQ(driver().alert()->message(), fnd::localized("srvRestoreWarn"));
    ASSERT_TRUE(driver().answerAlert(fnd::localized("Cancel")));
    // No call of any kind has been made, so the screen sends nothing before the warning is
    // answered with Continue.
    EXPECT_TRUE(server.calls().empty());
    ASSERT_TRUE(driver().tap(*driver().find<ui::Button>("btnDownload")));
    ASSERT_TRUE(driver().answerAlert(fnd::localized("Continue")));
    ASSERT_TRUE(until([this] { return ctx->called("reloadFile"); }));
    EXPECT_EQ(ctx->callsNamed("reloadFile")[0].args, (std::vector<std::string>{"0", "0"}));
}

TEST_F(RestoreFileControllerTest, AFriendsRestoreAsksThePasswordsAndSendsOnlyThoseKnown) {
    ctx->prefsTexts().gstMsPsw = "mp";
    // The flags stand in the order wk, ms, wkPsw, msPsw. Here both parts are shared and both need
    // a password.
    show("bob", false, {true, true, true, true});
    EXPECT_EQ(text("lblFileOld"), "<hidden>");
    EXPECT_EQ(text("lblFileNewCap"), "bob");
    ASSERT_TRUE(driver().tap(*driver().find<ui::Button>("btnDownload")));
    ASSERT_NE(dialog(), nullptr);
    auto& wkField = *driver().find<ui::TextField>("edtPsw1");
    auto& msField = *driver().find<ui::TextField>("edtPsw2");
    // The stored measurement password is known; the log's is not.
    EXPECT_TRUE(wkField.isHidden());
    EXPECT_FALSE(msField.isHidden());
    EXPECT_EQ(msField.text(), "mp");
    // The log's field is hidden until its switch is turned on, so this must come before typing
    // into it.
    ASSERT_TRUE(driver().toggle(*driver().find<ui::Switch>("sw1")));
    ASSERT_TRUE(driver().type(wkField, "lp"));
    auto& hide = *driver().find<ui::Button>("bbtnPswHide1");
    // The button switches the field to plain text and changes its own title. The text typed so far
    // must survive the switch.
    ASSERT_TRUE(driver().tap(hide));
    EXPECT_EQ(hide.title(ui::StateNormal), "***");
    EXPECT_FALSE(wkField.isSecureTextEntry());
    EXPECT_EQ(wkField.text(), "lp");
    ASSERT_TRUE(driver().endEditing());
    // Turned off, the measurement password is not sent though its field still held it.
    ASSERT_TRUE(driver().toggle(*driver().find<ui::Switch>("sw2")));
    EXPECT_TRUE(msField.isHidden());
    ASSERT_TRUE(driver().tap(*driver().find<ui::Button>("btnSave")));
    // Moves the loop's clock on so that the dialog can finish closing before the wait for the
    // restore begins.
    ctx->loop().advance(1);
    ASSERT_TRUE(until([this] { return ctx->called("reloadFile"); }));
    const auto sent = server.lastCall("getextbackup")->object;
    EXPECT_EQ(sent["swp"], "lp");
    EXPECT_EQ(sent["smp"], "");
    // The friend's data is looked up in file 200, apart from the user's own file 0. The
    // measurements, whose password was withheld, are marked as locked with 1, while lockwk is not,
    // since the log's password was sent.
    const std::string db = KVFileInfo(200, ctx->pathDbRoot()).pathDb();
    EXPECT_EQ(storedText(db, "SELECT value FROM dbprops WHERE name='lockms'"), "1");
    EXPECT_EQ(storedText(db, "SELECT value FROM dbprops WHERE name='lockwk'"), "?");
}

TEST_F(RestoreFileControllerTest, CancellingThePasswordsRestoresNothing) {
    // In the order wk, ms, wkPsw, msPsw this is a shared log with a password and no measurements
    // at all.
    show("bob", false, {true, false, true, false});
    ASSERT_TRUE(driver().tap(*driver().find<ui::Button>("btnDownload")));
    ASSERT_NE(dialog(), nullptr);
    // Only the log needs a password: the measurement block is not there.
    EXPECT_TRUE(driver().find<ui::Switch>("sw2")->isHidden());
    EXPECT_TRUE(driver().find<ui::Label>("lblFeature2")->isHidden());
    ASSERT_TRUE(driver().tap(*driver().find<ui::Button>("btnCancel")));
    // Both the clock and the pending work are run out, so a late request would have reached the
    // server before the calls are checked.
    ctx->loop().advance(1);
    ctx->loop().runUntilIdle();
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_TRUE(server.calls().empty());
}

TEST_F(RestoreFileControllerTest, OnPhoneAndTabletInTheLightAndDarkSchemes) {
    for (const auto& look : looks()) {
        for (const bool own : {true, false}) {
            const std::string name = std::string("RestoreFile-") + (own ? "own-" : "friend-") +
                                     look.name + "-scheme" + std::to_string(look.scheme);
            SCOPED_TRACE(name);
            // The old screen and context are dropped before the device profile changes, and the
            // new context is then built under the new profile. The server is a member of the
            // fixture and keeps its accounts, but the login and bob's name belong to the context's
            // state and are set again.
            screen.reset();
            ctx.reset();
            ui::Device::setProfile(look.device);
            ctx = std::make_unique<TestScreenContext>(
                KV_BUNDLE_DIR, TestScreenContext::Options{.scheme = look.scheme});
            KVServerLogin(ctx->model()).store("anna", "pw", "");
            ctx->prefsTexts().gstLogin = "bob";
            show(own ? "anna" : "bob", own, {true, true, true, true});
            expectCleanLayout();
            snapshot(name);
            // Only a friend's restore has the password dialog; for an own one the button would
            // bring up the warning instead.
            if (own) continue;
            ASSERT_TRUE(driver().tap(*driver().find<ui::Button>("btnDownload")));
            ASSERT_NE(dialog(), nullptr);
            expectCleanLayout();
            snapshot("RestorePsw-" + std::string(look.name) + "-scheme" +
                     std::to_string(look.scheme));
        }
    }
}

}  // namespace
}  // namespace kvtest
