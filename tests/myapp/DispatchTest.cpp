#include <gtest/gtest.h>

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/ExlibState.h"
#include "Classes/context/ExlogOpeners.h"
#include "Classes/context/ServerOpeners.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/Muscle.h"
#include "Classes/entities/SchDay.h"
#include "Classes/exlib/ExDetailsController.h"
#include "Classes/exlib/ExlibScreenOpeners.h"
#include "Classes/exlib/ExlibSelection.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/exlog/ExLogOptionsController.h"
#include "Classes/history/WkLogDayEditController.h"
#include "Classes/routines/RoutinesScreenOpeners.h"
#include "Classes/routines/RoutinesSelection.h"
#include "Classes/sensors/HrSelectController.h"
#include "Classes/server/BackupController.h"
#include "Classes/server/LogSignInController.h"
#include "Classes/server/RestoreController.h"
#include "Classes/server/ServerSelection.h"
#include "Classes/server/SrvAccountController.h"
#include "Classes/shell/KVPlaceholderController.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/ui/QZAlertManage.h"
#include "Platform/foundation/Settings.h"
#include "Platform/ui/Label.h"
#include "tests/myapp/MyAppTest.h"
#include "tests/support/screens/StandInDialog.h"

namespace {

// Each test gets a freshly launched application. A failed launch is a fatal failure in SetUp, so
// the test body, which dereferences app and its navigation controller, does not run.
class DispatchTest : public MyAppTest {
  protected:
    void SetUp() override { ASSERT_TRUE(launch()); }

    MyNavigationController& nav() { return *app->navController(); }
    // Builds a sheet that is never shown: only its tag and row layout matter to the delegate. Rows
    // count from 0 with the destructive one first and the cancel one last. Without "Delete", "a"
    // to "c" are 0 to 2 and "Cancel" is 3; with it, "a" moves to 1.
    std::shared_ptr<QZAlertManage> sheet(int tag, bool destructive, bool cancel) {
        auto s = QZAlertManage::actionSheet(
            std::nullopt, app.get(), cancel ? std::optional<std::string>("Cancel") : std::nullopt,
            destructive ? std::optional<std::string>("Delete") : std::nullopt, {"a", "b", "c"});
        s->setTag(tag);
        return s;
    }
};

TEST_F(DispatchTest, SheetRowsOfTheReplaceAndMovieSheets) {
    // The openers are handed this controller as a raw pointer below, so the shared pointer held
    // here has to outlive the loop over the cases.
    auto adding = std::make_shared<KVPlaceholderController>("ExListController", 0, "");
    app->addViewController(adding);
    loop.runUntilIdle();
    // Three muscles match the sheet's three plain rows, so row 2 still finds one and row 7 finds
    // none.
    for (int idn : {210, 220, 230}) {
        auto m = std::make_shared<Muscle>();
        m->idn = idn;
        exlibSelection(app->exlibOpeners()).mssExReplace.push_back(m);
    }
    // The details row of the tag 2 sheet takes its exercise from here; the loop expects the same
    // 42 in the opened state.
    exlibSelection(app->exlibOpeners()).infoExIdn = 42;
    // addingCleared tells whether the answer ends the adding of an exercise. Cancelling or
    // dismissing the tag 1 sheet ends it, but an unknown muscle row does not, nor does any answer
    // to the tag 6 sheet or to the tag 9 one.
    const struct {
        int tag;
        bool destructive;
        std::int64_t index;
        const char* search;
        bool addingCleared;
    } cases[] = {
        // A muscle row opens the picker's muscle table on that group's type (cardio here).
        {1, false, 0, "1:4", false}, {1, false, 2, "1:4", false},
        {1, true, 1, "1:4", false},  // "first" skips the destructive row
        {1, false, 3, "", true},     // the cancel row
        {1, false, -1, "", true},    // dismissed on a tablet
        {1, false, 7, "", false},    // no such muscle
        {2, false, 0, "", true},     // the details page, popped up
        {2, false, 1, "1:4", false}, {2, false, 3, "", true},
        {6, false, 0, "", false},  // introduction movie 11, played a moment later
        {6, false, 1, "", false},    {6, false, 2, "", false},
        {6, false, -1, "", false},   {9, false, 0, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.tag) + " row " + std::to_string(c.index));
        // Set again for each case, because several answers clear it and the next case would then
        // pass or fail on a leftover null.
        app->exlibOpeners().setAddingExToController(adding.get());
        app->exlibOpeners().actionSheetDidDismiss(*sheet(c.tag, c.destructive, true), c.index);
        EXPECT_EQ(pickerSearch(), c.search);
        EXPECT_EQ(app->screenContext().open.exlib.addingExToController() == nullptr,
                  c.addingCleared);
        if (*c.search != '\0') {
            // The picker is presented over the asking screen with the group's list on top.
            auto* picker = dynamic_cast<ui::NavigationController*>(nav().presentedViewController());
            ASSERT_NE(picker, nullptr);
            EXPECT_EQ(picker->viewControllers().size(), 2u);
        }
        if (c.tag == 2 && c.index == 0) {
            ASSERT_TRUE(app->exlibOpeners().state().exercise);
            EXPECT_EQ(app->exlibOpeners().state().exercise->idn, 42);
            EXPECT_TRUE(dynamic_cast<ExDetailsController*>(nav().presentedViewController()));
        }
        // A case may leave a screen presented by the navigation controller or by the adding
        // screen. Both are dismissed, without animation, so that the next case starts with nothing
        // presented.
        for (ui::ViewController* presenter : {static_cast<ui::ViewController*>(&nav()),
                                              static_cast<ui::ViewController*>(adding.get())})
            if (presenter->presentedViewController() != nullptr) {
                presenter->dismissViewController(false);
                loop.runUntilIdle();
            }
    }
}

TEST_F(DispatchTest, EveryDialogRow) {
    // Presents the dialog, lets the loop finish showing it, then closes it with the result and
    // runs the loop again, so that whatever the application does in answer is done on return.
    auto close = [&](const std::string& name, int result) {
        std::shared_ptr<KVMessageController> dialog;
        if (name == "HrSelectController")
            dialog = std::make_shared<HrSelectController>(app->screenContext());
        else
            dialog = std::make_shared<StandInDialog>(name, app->screenContext());
        dialog->setMessageDelegate(app.get());
        nav().presentViewController(dialog, false);
        loop.runUntilIdle();
        dialog->closeWithResult(result);
        loop.runUntilIdle();
    };
    // Names the top screen by its type, or by its own name if it is a placeholder. Any other
    // controller reads as "home", including a sign-in screen that has stayed on top.
    auto topName = [&] {
        if (dynamic_cast<BackupController*>(nav().topViewController()) != nullptr)
            return std::string("BackupController");
        if (dynamic_cast<RestoreController*>(nav().topViewController()) != nullptr)
            return std::string("RestoreController");
        if (dynamic_cast<SrvAccountController*>(nav().topViewController()) != nullptr)
            return std::string("SrvAccountController");
        auto* top = dynamic_cast<KVPlaceholderController*>(nav().topViewController());
        return top != nullptr ? top->name() : std::string("home");
    };
    ASSERT_TRUE(app->kv()->dbProp("srvlogin", "me@example.org"));
    fnd::Settings::shared().replace({{"vendorServerUrl", "https://server.example"},
                                     {"vendorWebUrl", "https://www.example"},
                                     {"vendorMailSender", "mail@example"},
                                     {"vendorScrambleWord", "abcdef"}});

    // Sign-in closes: the intent decides what opens, and the setting follows the result.
    const struct {
        // The intent picks the server screen asked for: 0 backup, 1 restore, 2 account. Result 0
        // is a successful sign-in and the others are cancels, for which only the auto-login
        // setting is compared.
        int intent, result;
        const char* opens;
        bool autoLogin;
    } signIns[] = {{0, 0, "BackupController", true},
                   {1, 0, "RestoreController", true},
                   {2, 0, "SrvAccountController", true},
                   {0, 1, "home", false},
                   {2, 2, "home", false}};
    for (const auto& c : signIns) {
        SCOPED_TRACE(std::to_string(c.intent) + "/" + std::to_string(c.result));
        // The previous row leaves its screen on the stack; without this the count of two
        // controllers below would not hold.
        nav().popToRootViewController(false);
        loop.runUntilIdle();
        // Starts from false, so that a true afterwards can only come from this row's sign-in.
        app->prefs().prefs.srvAutoLogin = false;
        if (c.intent == 0) app->screenContext().open.server.showBackupToServer();
        if (c.intent == 1) app->screenContext().open.server.showRestoreFromServer();
        if (c.intent == 2) app->screenContext().open.server.showSrvAcc();
        loop.runUntilIdle();
        // Raised once the sign-in screen is up and before it closes, so that the check below shows
        // the success path clearing it.
        serverSelection(app->screenContext().open.server).needMsgSrvAccOK = true;
        auto* signIn = dynamic_cast<LogSignInController*>(nav().topViewController());
        ASSERT_NE(signIn, nullptr);
        signIn->closeWithResult(c.result);
        loop.runUntilIdle();
        EXPECT_EQ(app->prefsRef().srvAutoLogin, c.autoLogin);
        // The sign-in screen goes without a trace on success; it stays on a cancel.
        if (c.result == 0) {
            // Two controllers are the root and the opened screen: the sign-in screen has been
            // taken out from between them.
            EXPECT_EQ(nav().viewControllers().size(), 2u);
            EXPECT_EQ(topName(), c.opens);
            // The account screen shows the new account's confirmation once and clears it.
            EXPECT_FALSE(app->screenContext().open.server.state().needMsgSrvAccOK);
            if (auto* account = dynamic_cast<SrvAccountController*>(nav().topViewController()))
                EXPECT_FALSE(account->newAccountLabel()->isHidden());
        }
    }

    // The settings are shared by the whole process, so the server values are removed before the
    // remaining steps.
    fnd::Settings::shared().replace({});

    // Log options: a date edits the day without a current exercise or routine, else logs.
    nav().popToRootViewController(false);
    loop.runUntilIdle();
    auto schDay = std::make_shared<SchDay>();
    schDay->uid = 1230;
    // Opens the options for day 3 of the schedule and answers them. The loop then advances by a
    // tenth of a second, which lets work deferred by a short delay run before the caller looks at
    // the top screen.
    auto logOptions = [&](bool log) {
        app->screenContext().open.exlog.showExLogOptionsForSchDay(schDay, 0, 3);
        loop.runUntilIdle();
        auto* options = dynamic_cast<ExLogOptionsController*>(nav().presentedViewController());
        ASSERT_NE(options, nullptr);
        if (log)
            options->logAction();
        else
            options->cancelAction();
        loop.advance(0.1);
    };
    // Worked out from the same day number, 3, that the options are opened with, so the day editor
    // and the log screen can both be compared with it exactly.
    const double tmLog = ELDay::dateTimeForDate(app->kv()->tdDate(), 3);
    logOptions(false);
    EXPECT_EQ(topName(), "home");
    logOptions(true);
    auto* editor = dynamic_cast<WkLogDayEditController*>(nav().topViewController());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->logic().eldCopy()->date, tmLog);
    // With a routine selected, the same answer now leads to the log screen instead of the day
    // editor, so this has to follow the editor's checks.
    routinesSelection(app->routinesOpeners()).workout = std::make_shared<Workout>();
    logOptions(true);
    auto* log = dynamic_cast<ExLogMoveController*>(nav().topViewController());
    ASSERT_NE(log, nullptr);
    EXPECT_FALSE(app->actIndShown());
    EXPECT_EQ(log->session().dtPerformed(), tmLog);
    ASSERT_TRUE(log->session().elDay());
    // The logged day's sduid is 1232, two above the schedule day's uid of 1230.
    EXPECT_EQ(log->session().elDay()->sduid, 1232);

    // The monitor choice brings the top menu back; the profile dialog does nothing more.
    const size_t screens = nav().viewControllers().size();
    // The two closings that must change nothing come first, since the last one shows the top menu
    // and would hide a wrong appearance.
    close("HrSelectController", 1);
    close("UserBasicStatsController", 0);
    EXPECT_EQ(nav().viewControllers().size(), screens);
    EXPECT_FALSE(app->topMenuShown());
    close("HrSelectController", 0);
    // The menu is looked for after a further second of the loop's time, not straight after the
    // dialog closes.
    loop.advance(1);
    EXPECT_TRUE(app->topMenuShown());
}

}  // namespace
