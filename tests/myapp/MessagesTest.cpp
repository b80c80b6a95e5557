/*
 * Runs the launched application without a display and checks which messages, hints and dialogs it
 * puts up. Alerts, help pages and dialogs are read from the navigation controller's presented
 * controller, on a tablet from the popover. Showing and closing happen on the loop, so the helpers
 * run it before looking and again after answering. The tests share state within one launch, such
 * as preferences, stored rows and the presented controller, so each step closes or resets what the
 * next one would trip over.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/KVUserInfo.h"
#include "Classes/history/UserBasicStatsController.h"
#include "Classes/shell/HelpController.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/ui/MessageController.h"
#include "Platform/net/NetworkStatus.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/Switch.h"
#include "Platform/ui/WebView.h"
#include "Platform/ui/Window.h"
#include "tests/myapp/MyAppTest.h"

namespace {

class MessagesTest : public MyAppTest {
  protected:
    // The network override is static and would otherwise carry over into the tests that follow.
    void TearDown() override { net::NetworkStatus::setOverride(std::nullopt); }

    MyNavigationController& nav() { return *app->navController(); }
    // Null both when nothing is presented and when what is presented is no alert.
    ui::AlertController* alert() {
        return dynamic_cast<ui::AlertController*>(nav().presentedViewController());
    }
    // The title and message of the alert shown, which is then answered; "" when none shows.
    std::string takeAlert() {
        // The alert may still be queued, so the loop runs before the look; it runs again after the
        // answer so that the next alert finds nothing presented.
        loop.runUntilIdle();
        auto* shown = alert();
        if (shown == nullptr) return "";
        // The bar keeps an alert with an empty message, such as "Error|", apart from no alert at
        // all, which gives "".
        const std::string seen = shown->alertTitle() + "|" + shown->message();
        shown->answer(0);
        loop.runUntilIdle();
        return seen;
    }
    // Lays the window out, as drawing it does, so that shown pages load.
    void settle() {
        // The first run lets a pending presentation reach the window, the layout then starts the
        // page loads, and the second run finishes them.
        loop.runUntilIdle();
        app->window()->layoutIfNeeded();
        loop.runUntilIdle();
    }
    void closePresented() {
        nav().dismissViewController(false);
        loop.runUntilIdle();
    }
};

TEST_F(MessagesTest, ServerRepliesAreCheckedAndConfirmed) {
    ASSERT_TRUE(launch());
    // The code counts as success whether it is the number 0 or the text "0", and also when it is
    // missing. Any other code, or a reply that is no JSON, fails with an error alert whose message
    // is the reply's "em", or empty without one. A success shows an alert only when okMessage is
    // given, which is why the second row expects "".
    const struct {
        const char* reply;
        std::optional<std::string> okMessage;
        bool answer;
        std::string alert;
    } cases[] = {
        {R"({"rc":0})", "Saved.", true, fnd::localized("Finished") + "|Saved."},
        {R"({"rc":"0","x":1})", std::nullopt, true, ""},
        {R"({"rc":3,"em":"Wrong <password> & name"})", "Saved.", false,
         fnd::localized("Error") + "|Wrong <password> & name"},
        {R"({"rc":"7"})", std::nullopt, false, fnd::localized("Error") + "|"},
        {"not json", "Saved.", false, fnd::localized("Error") + "|"},
        {R"({"em":"no code"})", std::nullopt, true, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(app->jsonRequestFinished(c.reply, c.okMessage), c.answer) << c.reply;
        // Taking the alert also answers it, so the next reply starts with nothing presented.
        EXPECT_EQ(takeAlert(), c.alert) << c.reply;
    }
    // A null reply fails as unreadable text does, with an error alert that has no message.
    EXPECT_FALSE(app->jsonValidate(nullptr));
    EXPECT_EQ(takeAlert(), fnd::localized("Error") + "|");

    app->showConnectionError();
    EXPECT_EQ(takeAlert(), fnd::localized("srvErCon") + "|" + fnd::localized("srvErConDtl"));
    app->showKVConnectionError();
    EXPECT_EQ(takeAlert(), fnd::localized("srvErCon") + "|" + fnd::localized("srvErKVConDtl"));
    app->showMsgSrvDidBackup();
    EXPECT_EQ(takeAlert(), fnd::localized("Finished") + "|" + fnd::localized("srvDidBackup"));
    app->showMsgSrvWrongBackup();
    EXPECT_EQ(takeAlert(), fnd::localized("Error") + "|" + fnd::localized("srvWrongBackup"));
}

TEST_F(MessagesTest, TextResourcesPopUpUnlessTheirHintIsOff) {
    ASSERT_TRUE(launch());
    // The hint is remembered under the number 12, the one shouldShowMsg is asked about below.
    app->popupTxtRes("ex104_i", "How to", 12, false);
    settle();
    auto* message = dynamic_cast<MessageController*>(nav().presentedViewController());
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->title(), "How to");
    EXPECT_FALSE(message->swcSupress()->isHidden());
    EXPECT_FALSE(message->btnDismiss()->isHidden());
    EXPECT_FALSE(message->imvBtmMsgBorder()->isHidden());
    const std::string text = *fnd::Bundle::main().text("ex104_i", "txt");
    // The first 20 bytes of the resource are enough to tell that its text reached the page.
    EXPECT_NE(message->webView()->html().find(text.substr(0, 20)), std::string::npos);
    // Turned off for good.
    message->swcSupress()->setOn(false);
    // The switch is read on dismissal: set to off, it makes this and later calls with the number
    // 12 show nothing.
    message->btnDismissAction();
    loop.runUntilIdle();
    EXPECT_EQ(nav().presentedViewController(), nullptr);
    EXPECT_FALSE(app->kv()->shouldShowMsg(12));
    app->popupTxtRes("ex104_i", "How to", 12, false);
    loop.runUntilIdle();
    EXPECT_EQ(nav().presentedViewController(), nullptr);

    // With the number 0 and the last argument true the page still opens, but without the switch
    // and the bottom border.
    app->popupTxtRes("ex104_i", "", 0, true);
    settle();
    message = dynamic_cast<MessageController*>(nav().presentedViewController());
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->swcSupress()->isHidden());
    EXPECT_TRUE(message->imvBtmMsgBorder()->isHidden());
}

TEST_F(MessagesTest, OnATabletTextResourcesShowInThePopover) {
    // The profile is set before the launch, so the application starts up as on a tablet.
    ui::Device::setProfile(ui::DeviceProfile::tablet768x1024());
    ASSERT_TRUE(launch());
    app->popupTxtRes("ex104_i", "How to", 0, false);
    settle();
    ASSERT_NE(app->popover(), nullptr);
    // On the tablet the page is the popover's content instead of a presented controller, and its
    // own dismiss button and border are off.
    auto* message = dynamic_cast<MessageController*>(app->popover()->contentViewController());
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->btnDismissHidden);
    EXPECT_TRUE(message->btmMsgBorderHidden);
    EXPECT_EQ(message->viewPortWidth, 320);
    // The controller's width of 320 has to reach the page's html too, not just the field.
    EXPECT_NE(message->webView()->html().find("width=320,"), std::string::npos);
}

TEST_F(MessagesTest, TheFirstRunPageShowsOncePerVersion) {
    ASSERT_TRUE(launch());
    const std::string version = fnd::Bundle::main().infoValue("CFBundleVersion");
    ASSERT_FALSE(version.empty());
    // The answer tells whether the page was shown: true the first time, false once this version
    // has been seen.
    EXPECT_TRUE(app->showMsgFirstRun());
    loop.runUntilIdle();
    auto* help = dynamic_cast<HelpController*>(nav().presentedViewController());
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->helpTopic(), 1);
    closePresented();
    EXPECT_FALSE(app->showMsgFirstRun());
    EXPECT_EQ(nav().presentedViewController(), nullptr);

    // The version seen is kept in the preferences across runs.
    ASSERT_TRUE(launch());
    EXPECT_EQ(app->prefs().version, version);
    EXPECT_FALSE(app->showMsgFirstRun());
}

TEST_F(MessagesTest, TheReviewIsAskedForOnceTheApplicationIsUsedEnough) {
    enum Result { kReview, kBasicData, kNothing };
    // The review rows have a network, two or more sessions, and one custom routine, two emails or
    // two backups. One session (row 6), or one email and one backup (rows 7 and 8), is not enough.
    // Without a review, the rows with gender 2 or age 0 get the basic data dialog and the others
    // nothing. Row 1 has both gender 2 and age 0 and still expects the review, so the review goes
    // first.
    const struct {
        bool network;
        int customRoutines, emails, backups, sessions, gender, age;
        Result result;
    } cases[] = {
        {true, 1, 0, 0, 2, 2, 0, kReview},      {true, 0, 2, 0, 2, 0, 30, kReview},
        {true, 0, 0, 2, 3, 1, 30, kReview},     {false, 1, 2, 2, 2, 0, 30, kNothing},
        {false, 1, 2, 2, 2, 2, 30, kBasicData}, {true, 1, 0, 0, 1, 1, 0, kBasicData},
        {true, 0, 1, 1, 5, 0, 0, kBasicData},   {true, 0, 1, 1, 5, 0, 40, kNothing},
    };
    ASSERT_TRUE(launch());
    auto& kv = *app->kv();
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.network << c.customRoutines << c.emails << c.backups
                                          << c.sessions << c.gender << c.age);
        net::NetworkStatus::setOverride(c.network);
        // All cases run in one launch, so the rows of the case before are cleared; the custom
        // routines are those with negative ids, -1, -2 and so on.
        kv.sqlExecStatement("DELETE FROM workout WHERE id < 0");
        kv.sqlExecStatement("DELETE FROM wklog");
        for (int i = 0; i < c.customRoutines; ++i)
            kv.sqlExecStatement("INSERT INTO workout (id, name) VALUES (" + std::to_string(-1 - i) +
                                ", 'Mine')");
        // The rows are written straight to the database, so the routine headers have to be loaded
        // again after the inserts.
        kv.routines().loadWkHeaders();
        // The sessions lie 86400 seconds apart, so each falls on a day of its own: 700000000,
        // 700086400 and so on.
        for (int i = 0; i < c.sessions; ++i)
            kv.sqlExecStatement("INSERT INTO wklog (dt, title) VALUES (" +
                                std::to_string(700000000 + 86400 * i) + ", 'Day')");
        app->prefs().prefs.emailDoneCount = c.emails;
        app->prefs().prefs.backupDoneCount = c.backups;
        // A reference into the current file's slot, so the values set here are the ones the
        // application reads.
        auto& slot = *app->prefs().userInfos[app->prefsRef().fileId];
        slot.gender = c.gender;
        slot.age = c.age;

        // The counter runs on over the cases, so only its growth during the call counts.
        const int reviews = ui::Application::shared().reviewRequests();
        // The answer is true for the basic data dialog alone; a review request answers false.
        EXPECT_EQ(app->showMsgReview(), c.result == kBasicData);
        EXPECT_EQ(ui::Application::shared().reviewRequests() - reviews, c.result == kReview);
        // The dialog comes with a delay: not yet there after 0.3 seconds, shown by 0.5.
        loop.advance(0.3);
        EXPECT_EQ(nav().presentedViewController(), nullptr);
        loop.advance(0.2);
        auto* dialog = dynamic_cast<UserBasicStatsController*>(nav().presentedViewController());
        EXPECT_EQ(dialog != nullptr, c.result == kBasicData);
        if (dialog != nullptr) {
            EXPECT_EQ(dialog->messageDelegate(), app.get());
        }
        // A dialog left open would be taken for the next case's.
        closePresented();
    }
}

}  // namespace
