/*
 * Takes the account screen through reading, editing and saving an account, inviting a friend to
 * the shared data and logging out. Each test first adds the accounts it needs to the local server,
 * then calls show(), which builds a new context and screen. One button both starts editing and
 * saves, and a request has ended when the screen's logic is no longer busy. Results are checked in
 * the views, in the request sent and in the preferences and files kept.
 */
#include "Classes/server/SrvAccountController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/AppShared.h"
#include "Classes/server/KVServerLogin.h"
#include "Classes/server/SrvShrEmailController.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/SecretStore.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/Switch.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/TextView.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/server/ServerFrameTest.h"

namespace kvtest {
namespace {

using Account = VendorServerPeer::Account;

class SrvAccountControllerTest : public ServerFrameTest {
  protected:
    // The user folder and the secret store are shared by the whole process, so both are put back
    // here; otherwise the next test would start with this one's folder and password.
    ~SrvAccountControllerTest() override {
        screen.reset();
        ctx.reset();
        AppShared::setUserFolder({});
        fnd::SecretStore::current().remove(KVServerLogin::secretName(0));
    }
    // Replaces the context that the base class made, because the device and scheme must be known
    // when a context is built. Preferences set before this call are lost with the old context, so
    // tests set theirs afterwards. The login stored is anna with "pw-1", which the server's
    // account must match.
    void show(const ui::DeviceProfile& device, int scheme = 0) {
        screen.reset();
        ctx.reset();
        ui::Device::setProfile(device);
        ctx = std::make_unique<TestScreenContext>(KV_BUNDLE_DIR,
                                                  TestScreenContext::Options{.scheme = scheme});
        // The invitation's message is later read from this folder, so it must point into the new
        // context's files.
        AppShared::setUserFolder(ctx->model().fileInfo()->path());
        KVServerLogin(ctx->model()).store("anna", "pw-1", "anna@mail.example");
        screen = std::make_shared<SrvAccountController>(ctx->context());
        ctx->show(screen);
    }
    ui::testing::Driver& driver() { return ctx->driver(); }
    template <typename T>
    T& find(const std::string& name) {
        auto* found = driver().find<T>(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    // A view that does not exist counts as not shown, so a false result does not prove that the
    // name is right.
    bool shown(const std::string& name) {
        auto* view = driver().find(name);
        return view != nullptr && !view->isHidden();
    }
    // A failed ASSERT leaves only this helper and not the calling test, which goes on with the
    // failure recorded.
    void tap(ui::Control& control) { ASSERT_TRUE(driver().tap(control)) << driver().lastError(); }
    // Reads the account from the server. When the logic is no longer busy the loop is still run
    // until idle, so that the views have caught up with the reply before a test looks at them.
    void tapShow() {
        tap(find<ui::Button>("btnLogin"));
        ASSERT_TRUE(until([this] { return !screen->logic().busy(); }));
        ctx->loop().runUntilIdle();
    }
    // Null when no invitation is open, which the tests also use to wait for its closing. Either
    // the screen or the navigation controller may be the one presenting it.
    SrvShrEmailController* invitation() {
        ctx->loop().runUntilIdle();
        auto* shown = screen->presentedViewController();
        if (shown == nullptr) shown = ctx->navController()->presentedViewController();
        return dynamic_cast<SrvShrEmailController*>(shown);
    }

    std::shared_ptr<SrvAccountController> screen;
};

TEST_F(SrvAccountControllerTest, ShowEditShareTheLogSaveAndInviteAFriend) {
    server.addAccount("anna", Account{.password = "pw-1", .email = "anna@mail.example"});
    show(ui::DeviceProfile::phone375x667());
    // Before the account is read: the log-out button, titled with the login, and "Show".
    EXPECT_EQ(find<ui::Button>("btnLogout").title(ui::StateNormal), "anna");
    EXPECT_TRUE(shown("btnLogin"));
    EXPECT_FALSE(shown("edtLogin"));
    // Editing is not possible before the account has been read, as there is nothing to edit yet.
    EXPECT_FALSE(screen->editSaveButton()->isEnabled());
    expectCleanLayout();

    tapShow();
    EXPECT_FALSE(shown("btnLogin"));
    EXPECT_EQ(find<ui::TextField>("edtEmail").text(), "anna@mail.example");
    EXPECT_FALSE(find<ui::TextField>("edtEmail").isEnabled());
    // U+2610 is the empty ballot box and U+2611 the ticked one; the label stands for the switch
    // while the account is only shown.
    EXPECT_EQ(find<ui::Label>("lblShareOn").text(), "\u2610");
    EXPECT_FALSE(shown("sgmShare"));
    EXPECT_TRUE(screen->editSaveButton()->isEnabled());
    expectCleanLayout();

    // The first tap on this button opens the fields for editing; the same button saves further
    // down.
    tap(*screen->editSaveButton());
    EXPECT_TRUE(find<ui::TextField>("edtEmail").isEnabled());
    ASSERT_TRUE(driver().toggle(find<ui::Switch>("swShare")));
    EXPECT_TRUE(shown("sgmShare"));
    // Inviting is not offered during an edit, when the sharing on the screen is not yet what the
    // server has.
    EXPECT_FALSE(shown("btnEmail"));
    ASSERT_TRUE(driver().tapSegment(find<ui::SegmentedControl>("sgmShare"), 1));
    ASSERT_TRUE(driver().toggle(find<ui::Switch>("swShareDetail")));
    ASSERT_TRUE(shown("edtShareDetailPsw"));
    ASSERT_TRUE(driver().type(find<ui::TextField>("edtShareDetailPsw"), "log-pw"));
    // Ends the typing before the layout is checked and Save is tapped, so the field has handed
    // over its text.
    ASSERT_TRUE(driver().endEditing());
    expectCleanLayout();
    tap(*screen->editSaveButton());
    ASSERT_TRUE(until([this] { return !screen->logic().busy(); }));
    ctx->loop().runUntilIdle();
    const auto set = server.lastCall("freeacset");
    ASSERT_TRUE(set);
    // The request carries the whole sharing state and not just the change: sharing on, the log
    // shared with its password, the measurements off with an empty one.
    EXPECT_EQ(set->object["s"], "1");
    EXPECT_EQ(set->object["sw"], "1");
    EXPECT_EQ(set->object["swp"], "log-pw");
    EXPECT_EQ(set->object["sm"], "0");
    EXPECT_EQ(set->object["smp"], "");
    EXPECT_FALSE(screen->logic().editing());
    EXPECT_EQ(find<ui::Label>("lblShareOn").text(), "\u2611");
    EXPECT_EQ(find<ui::Label>("lblShareDetailOn").text(), "\u2611");
    EXPECT_TRUE(shown("edtShareDetailPsw"));
    ASSERT_TRUE(shown("btnEmail"));
    EXPECT_TRUE(find<ui::Button>("btnEmail").isEnabled());

    // The invitation: the log row alone, its password left out of this mail.
    tap(find<ui::Button>("btnEmail"));
    auto* mail = invitation();
    ASSERT_NE(mail, nullptr);
    EXPECT_FALSE(mail->wkSwitch()->isHidden());
    EXPECT_TRUE(mail->msSwitch()->isHidden());
    EXPECT_TRUE(mail->wkSwitch()->isOn());
    // The switch starts on, so this tap takes the log's password out of the mail.
    ASSERT_TRUE(driver().toggle(*mail->wkSwitch()));
    ASSERT_TRUE(driver().type(*mail->emailField(), "friend@mail.example"));
    ASSERT_TRUE(driver().returnKey(*mail->emailField()));
    ASSERT_TRUE(driver().type(*mail->messageView(), "Hi Ben"));
    ASSERT_TRUE(driver().tap(*mail->closeKeyboardButton())) << driver().lastError();
    tap(*mail->sendButton());
    // Disabled as soon as the mail is on its way, so a second tap cannot send it twice.
    EXPECT_FALSE(mail->sendButton()->isEnabled());
    ASSERT_TRUE(until([this] { return server.lastCall("emlinviteshare").has_value(); }));
    // The dialog closes over time, so each round of the wait moves the loop's clock on by 0.05
    // before looking again.
    ASSERT_TRUE(until([this] {
        ctx->loop().advance(0.05);
        return invitation() == nullptr;
    }));
    const auto sent = server.lastCall("emlinviteshare");
    ASSERT_TRUE(sent->data);
    // rfind() with position 0 can match only at the start, so this checks that the data begins
    // with the address and its separator.
    EXPECT_EQ(sent->data->rfind("friend@mail.example|", 0), 0u);
    EXPECT_NE(sent->data->find("Hi Ben"), std::string::npos);
    // The password must not appear in any part of the mail's data, wherever the text might have
    // put it.
    EXPECT_EQ(sent->data->find("log-pw"), std::string::npos);
    // Sending stores the choices made in the dialog: the switch in the logic, the address in the
    // preferences and the message in a file of the user folder.
    EXPECT_FALSE(screen->logic().invitation().tellWkPsw);
    EXPECT_EQ(ctx->prefsAll.srvShrEml, "friend@mail.example");
    EXPECT_EQ(AppShared::strFromUsrTxtFile("shrmsg"), "Hi Ben");
}

TEST_F(SrvAccountControllerTest, CancellingTheInvitationKeepsTheChoicesAndUndoesAnEdit) {
    server.addAccount("anna", Account{.password = "pw-1",
                                      .email = "anna@mail.example",
                                      .shared = 1,
                                      .sharesMeasurements = 1,
                                      .measurementsPassword = "ms-pw"});
    show(ui::DeviceProfile::phone375x667());
    // Set after show(), since that call makes new preferences, and before the dialog opens, which
    // fills its field from here.
    ctx->prefsAll.srvShrEml = "kept@mail.example";
    tapShow();
    tap(find<ui::Button>("btnEmail"));
    auto* mail = invitation();
    ASSERT_NE(mail, nullptr);
    // Only the measurements' row, in the log row's place.
    EXPECT_TRUE(mail->wkSwitch()->isHidden());
    EXPECT_FALSE(mail->msSwitch()->isHidden());
    // With the log's row hidden the measurements' row moves up, so both switches have the same
    // top.
    EXPECT_EQ(mail->msSwitch()->frame().y, mail->wkSwitch()->frame().y);
    EXPECT_EQ(mail->emailField()->text(), "kept@mail.example");
    // The bar's Cancel puts the kept address back (the test context has no keyboard to carry
    // the bar, so its actions are called as the bar calls them).
    ASSERT_TRUE(driver().replaceText(*mail->emailField(), "other@mail.example"));
    mail->btnPickerCancelAction();
    EXPECT_EQ(mail->emailField()->text(), "kept@mail.example");
    // A wrong address is refused before any request.
    ASSERT_TRUE(driver().replaceText(*mail->emailField(), "a@b.c"));
    // OK accepts the text into the field without judging it; the address is checked only when Send
    // is tapped.
    mail->btnPickerOKAction();
    tap(*mail->sendButton());
    ASSERT_NE(driver().alert(), nullptr);
    EXPECT_EQ(driver().alert()->alertTitle(), fnd::localized("emlWrongFmtTtl"));
    ASSERT_TRUE(driver().answerAlert(0));
    EXPECT_FALSE(server.lastCall("emlinviteshare"));

    ASSERT_TRUE(driver().toggle(*mail->msSwitch()));
    tap(*mail->cancelButton());
    // 1 is the result for a cancelled dialog. The switch was turned off just before, so the checks
    // below show that neither that change nor the refused address has reached the stored values.
    EXPECT_EQ(mail->messageResult(), 1);
    ASSERT_TRUE(until([this] {
        ctx->loop().advance(0.05);
        return invitation() == nullptr;
    }));
    EXPECT_TRUE(screen->logic().invitation().tellMsPsw);
    EXPECT_EQ(ctx->prefsAll.srvShrEml, "kept@mail.example");
}

TEST_F(SrvAccountControllerTest, ARefusedOrBadSaveKeepsEditingAndStoresNothing) {
    server.addAccount("anna", Account{.password = "pw-1", .email = "anna@mail.example"});
    // Exists only so that the login "ben" is already taken when anna tries to change to it.
    server.addAccount("ben", Account{.password = "x"});
    show(ui::DeviceProfile::phone375x667());
    tapShow();
    tap(*screen->editSaveButton());
    ASSERT_TRUE(driver().replaceText(find<ui::TextField>("edtEmail"), "a@b."));
    ASSERT_TRUE(driver().endEditing());
    tap(*screen->editSaveButton());
    ASSERT_NE(driver().alert(), nullptr);
    EXPECT_EQ(driver().alert()->alertTitle(), fnd::localized("InpErMsgHdr"));
    // The wrong entry is also marked by the colour of its caption, and the check happens before a
    // request is made.
    EXPECT_EQ(find<ui::Label>("lblEmail").textColor(), ctx->theme().clrRedText);
    ASSERT_TRUE(driver().answerAlert(0));
    EXPECT_FALSE(server.lastCall("freeacset"));

    // The address is now well formed, so this attempt gets past the local check and is refused by
    // the server for the login.
    ASSERT_TRUE(driver().replaceText(find<ui::TextField>("edtEmail"), "ben@mail.example"));
    ASSERT_TRUE(driver().replaceText(find<ui::TextField>("edtLogin"), "ben"));
    ASSERT_TRUE(driver().endEditing());
    tap(*screen->editSaveButton());
    ASSERT_TRUE(until([this] { return !screen->logic().busy(); }));
    EXPECT_EQ(shownError(), "This login is taken");
    EXPECT_TRUE(screen->logic().editing());
    // A refused change must leave the old login in place, both on the button and in the stored
    // login, or the next request would use a name that is not anna's.
    EXPECT_EQ(find<ui::Button>("btnLogout").title(ui::StateNormal), "anna");
    EXPECT_EQ(KVServerLogin(ctx->model()).login(), "anna");

    // The edit button is not tapped first, because the refusal has left the screen in editing; the
    // address typed before is still in its field.
    ASSERT_TRUE(driver().replaceText(find<ui::TextField>("edtLogin"), "anna2"));
    ASSERT_TRUE(driver().endEditing());
    tap(*screen->editSaveButton());
    ASSERT_TRUE(until([this] { return !screen->logic().busy(); }));
    EXPECT_EQ(find<ui::Button>("btnLogout").title(ui::StateNormal), "anna2");
    EXPECT_EQ(KVServerLogin(ctx->model()).login(), "anna2");
}

TEST_F(SrvAccountControllerTest, LogOutLeavesForTheSignInWithTheLoginKept) {
    // No account is added to the server here, so logging out must work without a reply from it.
    show(ui::DeviceProfile::phone375x667());
    ctx->prefs.srvAutoLogin = true;
    tap(find<ui::Button>("btnLogout"));
    // Automatic login is turned off, or the sign-in screen could lead straight back in; the login
    // itself stays stored.
    EXPECT_FALSE(ctx->prefs.srvAutoLogin);
    EXPECT_TRUE(ctx->called("showSrvAcc"));
    EXPECT_EQ(KVServerLogin(ctx->model()).login(), "anna");
}

TEST_F(SrvAccountControllerTest, EachStateOnPhoneAndTabletInTheLightAndDarkSchemes) {
    for (const auto& look : looks()) {
        const std::string prefix =
            std::string("SrvAccount-") + look.name + "-scheme" + std::to_string(look.scheme);
        SCOPED_TRACE(prefix);
        // The server lives through all the looks and the save below writes to it, so each round
        // adds the account again.
        server.addAccount("anna", Account{.password = "pw-1",
                                          .email = "anna@mail.example",
                                          .shared = 1,
                                          .sharesLog = 1,
                                          .sharesMeasurements = 1,
                                          .logPassword = "log-pw",
                                          .measurementsPassword = "ms-pw"});
        show(look.device, look.scheme);
        ctx->serverState.needMsgSrvAccOK = true;
        // The first screen was built by show() before the flag was set, so a second one is built
        // that can see it.
        screen = std::make_shared<SrvAccountController>(ctx->context());
        ctx->show(screen);
        EXPECT_TRUE(shown("lblNewAccountOK"));
        expectCleanLayout();
        snapshot(prefix + "-hidden");
        tapShow();
        // The notice about the new account gives way once the account's data is shown.
        EXPECT_FALSE(shown("lblNewAccountOK"));
        ASSERT_TRUE(driver().tapSegment(find<ui::SegmentedControl>("sgmShare"), 1));
        expectCleanLayout();
        snapshot(prefix + "-shown");
        tap(*screen->editSaveButton());
        expectCleanLayout();
        snapshot(prefix + "-editing");
        // Saves without a change, which ends editing and brings back the invitation button tapped
        // next.
        tap(*screen->editSaveButton());
        ASSERT_TRUE(until([this] { return !screen->logic().busy(); }));
        tap(find<ui::Button>("btnEmail"));
        auto* mail = invitation();
        ASSERT_NE(mail, nullptr);
        expectCleanLayout();
        snapshot("SrvShrEmail-" + std::string(look.name) + "-scheme" + std::to_string(look.scheme));
        // The empty dialog has been recorded already; a typed message gives the second picture of
        // the same dialog.
        ASSERT_TRUE(driver().type(*mail->messageView(), "Hello"));
        ctx->loop().runUntilIdle();
        snapshot("SrvShrEmail-" + std::string(look.name) + "-scheme" + std::to_string(look.scheme) +
                 "-message");
        tap(*mail->cancelButton());
        // Waits until the dialog is gone, so the next round does not drop the screen while it is
        // still presenting.
        ASSERT_TRUE(until([this] {
            ctx->loop().advance(0.05);
            return invitation() == nullptr;
        }));
    }
}

}  // namespace
}  // namespace kvtest
