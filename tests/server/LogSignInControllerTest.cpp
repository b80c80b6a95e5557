/*
 * Drives the sign-in screen as a user would, by taps and typing, against the test server, and
 * checks its fields, buttons, alerts and layout. show() builds a new context and screen for a
 * chosen device and colour scheme; the screen reports its end to the Owner, whose results tell a
 * test that the sign-in is over. The run over devices and schemes also writes pictures of the
 * forms, which nothing here compares. The password goes into a store shared by the process, so the
 * fixture removes it after each test.
 */
#include "Classes/server/LogSignInController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Classes/data/KVModel.h"
#include "Classes/server/KVServerLogin.h"
#include "Classes/ui/KVMessageDelegate.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/SecretStore.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/Snapshot.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/Driver.h"
#include "Platform/ui/testing/LayoutCheck.h"
#include "tests/server/ServerFrameTest.h"

namespace kvtest {
namespace {

// Takes the place of the screen that opened the sign-in and keeps the result of each close, so an
// empty list means that the dialog has not closed yet.
class Owner : public KVMessageDelegate {
  public:
    void kvMessageDidClose(KVMessageController& dialog) override {
        results.push_back(dialog.messageResult());
    }
    std::vector<int> results;
};

class LogSignInControllerTest : public ServerFrameTest {
  protected:
    ~LogSignInControllerTest() override {
        // The screen is built on the context and has to go before it.
        screen.reset();
        ctx.reset();
        fnd::SecretStore::current().remove(KVServerLogin::secretName(0));
    }
    void show(const ui::DeviceProfile& device, int scheme = 0) {
        screen.reset();
        ctx.reset();
        // The device profile is shared state and is set before context and screen are built, so
        // that both are made for the new device.
        ui::Device::setProfile(device);
        ctx = std::make_unique<TestScreenContext>(KV_BUNDLE_DIR,
                                                  TestScreenContext::Options{.scheme = scheme});
        screen = std::make_shared<LogSignInController>(ctx->context());
        screen->setMessageDelegate(&owner);
        ctx->show(screen);
    }
    ui::testing::Driver& driver() { return ctx->driver(); }
    template <typename T>
    T* find(const std::string& name) {
        return driver().find<T>(name);
    }
    // The test context's background is a stand-in colour and its bar's back button a recorded
    // stand-in: what is drawn over them is judged in the running program (SignInDisplayTest).
    void expectCleanLayout() {
        ui::testing::LayoutCheck check;
        check.forbidStringKeys(std::string(KV_BUNDLE_DIR) + "/strings", "en");
        std::vector<ui::testing::LayoutFinding> findings;
        for (auto& f : check.run(ctx->window()))
            if (f.rule != ui::testing::LayoutFinding::Rule::Unreadable &&
                f.detail.find("btnNavBack") == std::string::npos)
                findings.push_back(f);
        EXPECT_TRUE(findings.empty()) << ui::testing::describe(findings);
    }
    void snapshot(const std::string& name) {
        // An ASSERT in here ends just this helper; the calling test goes on.
        const auto out = std::filesystem::path(KV_BUILD_DIR) / "snapshots";
        std::filesystem::create_directories(out);
        ASSERT_TRUE(ui::writeSnapshotPng(ctx->window(), (out / (name + ".png")).string()));
    }

    Owner owner;
    std::shared_ptr<LogSignInController> screen;
};

TEST_F(LogSignInControllerTest, TheStoredLoginFillsTheFormAndATapSignsIn) {
    // show() is not used here: it builds context and screen in one go, but the login has to be
    // stored between the two for the new form to be filled from it.
    ui::Device::setProfile(ui::DeviceProfile::phone375x667());
    ctx.reset();
    ctx = std::make_unique<TestScreenContext>(KV_BUNDLE_DIR);
    KVServerLogin(ctx->model()).store("anna", "pw-1", "anna@mail.example");
    server.addAccount("anna", {.password = "pw-1"});
    screen = std::make_shared<LogSignInController>(ctx->context());
    screen->setMessageDelegate(&owner);
    ctx->show(screen);
    EXPECT_EQ(screen->loginField()->text(), "anna");
    EXPECT_EQ(screen->passwordField()->text(), "pw-1");
    EXPECT_TRUE(screen->passwordField()->isSecureTextEntry());
    EXPECT_TRUE(screen->emailField()->isHidden());
    expectCleanLayout();

    auto* main = find<ui::Button>("btnLogin");
    ASSERT_TRUE(driver().tap(*main)) << driver().lastError();
    // The button is off while the request runs, which keeps a second tap from sending it again.
    EXPECT_FALSE(main->isEnabled());
    EXPECT_TRUE(ctx->called("showActIndWithOptions"));
    ASSERT_TRUE(until([this] { return !owner.results.empty(); }));
    // The screen has closed once, with 0 for success.
    EXPECT_EQ(owner.results, std::vector<int>{0});
    EXPECT_TRUE(main->isEnabled());
    EXPECT_TRUE(ctx->called("hideActIndMsg"));
}

TEST_F(LogSignInControllerTest, BadInputMarksTheLabelAndSendsNothing) {
    show(ui::DeviceProfile::phone375x667());
    ASSERT_TRUE(driver().tapSegment(*find<ui::SegmentedControl>("sgmAccount"), 1));
    EXPECT_FALSE(screen->emailField()->isHidden());
    // The blank in the password is the fault under test. The password's label has to turn red
    // while the login's does not, and the check has to stop the request before it leaves.
    ASSERT_TRUE(driver().type(*screen->loginField(), "ben"));
    ASSERT_TRUE(driver().type(*screen->passwordField(), "a b"));
    ASSERT_TRUE(driver().endEditing());
    ASSERT_TRUE(driver().tap(*find<ui::Button>("btnLogin"))) << driver().lastError();
    ASSERT_NE(driver().alert(), nullptr);
    EXPECT_EQ(driver().alert()->alertTitle(), fnd::localized("InpErMsgHdr"));
    EXPECT_EQ(find<ui::Label>("lblPsw")->textColor(), ctx->theme().clrRedText);
    EXPECT_NE(find<ui::Label>("lblLogin")->textColor(), ctx->theme().clrRedText);
    ASSERT_TRUE(driver().answerAlert(0));
    EXPECT_TRUE(find<ui::Button>("btnLogin")->isEnabled());
    EXPECT_TRUE(server.calls().empty());
    expectCleanLayout();
}

TEST_F(LogSignInControllerTest, EachFormOnPhoneAndTabletInTheLightAndDarkSchemes) {
    // Two devices with two schemes give four looks of four pictures each. The scheme goes into the
    // file name, such as LogSignIn-phone-scheme3-new.png, because the looks of one device share
    // their name.
    const struct {
        const char* name;
        ui::DeviceProfile device;
        int scheme;
    } looks[] = {{"phone", ui::DeviceProfile::phone375x667(), 0},
                 {"phone", ui::DeviceProfile::phone375x667(), 3},
                 {"tablet", ui::DeviceProfile::tablet768x1024(), 0},
                 {"tablet", ui::DeviceProfile::tablet768x1024(), 3}};
    for (const auto& look : looks) {
        const std::string prefix =
            std::string("LogSignIn-") + look.name + "-scheme" + std::to_string(look.scheme);
        SCOPED_TRACE(prefix);
        show(look.device, look.scheme);
        expectCleanLayout();
        snapshot(prefix + "-existing");
        ASSERT_TRUE(driver().tapSegment(*find<ui::SegmentedControl>("sgmAccount"), 1));
        expectCleanLayout();
        snapshot(prefix + "-new");
        // The form is still empty, so the tap leads to the input alert instead of a request.
        ASSERT_TRUE(driver().tap(*find<ui::Button>("btnLogin")));
        ASSERT_NE(driver().alert(), nullptr);
        snapshot(prefix + "-inputerror");
        ASSERT_TRUE(driver().answerAlert(0));
        // The form for a new account does not show the forgot button, so the test goes back to the
        // existing account first.
        ASSERT_TRUE(driver().tapSegment(*find<ui::SegmentedControl>("sgmAccount"), 0));
        // The first tap just opens the form for the address: the login field gives way to the
        // address field, and the button takes the title for sending.
        ASSERT_TRUE(driver().tap(*find<ui::Button>("btnForgot")));
        EXPECT_TRUE(screen->loginField()->isHidden());
        EXPECT_FALSE(screen->emailField()->isHidden());
        EXPECT_EQ(find<ui::Button>("btnForgot")->title(ui::StateNormal),
                  fnd::localized("srvEmailLogin"));
        expectCleanLayout();
        snapshot(prefix + "-forgot");
    }
}

TEST_F(LogSignInControllerTest, ThePasswordCanBeShownAndHiddenAgain) {
    show(ui::DeviceProfile::phone375x667());
    // The button's title stands for what the next tap does: "***" hides the password, "abc" shows
    // it. Switching must leave the typed text alone.
    auto* toggle = find<ui::Button>("btnPswHide");
    ASSERT_TRUE(driver().type(*screen->passwordField(), "secret"));
    ASSERT_TRUE(driver().tap(*toggle));
    EXPECT_FALSE(screen->passwordField()->isSecureTextEntry());
    EXPECT_EQ(toggle->title(ui::StateNormal), "***");
    EXPECT_EQ(screen->passwordField()->text(), "secret");
    ASSERT_TRUE(driver().tap(*toggle));
    EXPECT_TRUE(screen->passwordField()->isSecureTextEntry());
    EXPECT_EQ(toggle->title(ui::StateNormal), "abc");
}

}  // namespace
}  // namespace kvtest
