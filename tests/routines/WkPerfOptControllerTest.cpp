/*
 * Drives the dialog that asks what to do with a routine's planned performance, and the training
 * type dialog it opens on top. A host screen presents the dialog and records each close, while the
 * decision itself is read from the dialog's logic().choice(). The tests tap and type through the
 * driver and settle after each step that opens or closes a screen, so that the next lookup sees
 * the finished state.
 */
#include "Classes/routines/WkPerfOptController.h"

#include <gtest/gtest.h>

#include "Classes/routines/WkWgtTrainTypeController.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Classes/ui/KVMessageDelegate.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/graphics/CairoTextMeasurer.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/testing/Driver.h"
#include "Platform/ui/testing/LayoutCheck.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// The screen the dialog reports to, as the routine screen is.
class WkPerfOptHost : public ui::ViewController, public KVMessageDelegate {
  public:
    // One entry is added per closed dialog, so an empty list means the dialog is still open.
    void kvMessageDidClose(KVMessageController& dialog) override {
        results.push_back(dialog.messageResult());
    }
    std::vector<int> results;
};

class WkPerfOptControllerTest : public ::testing::Test {
  protected:
    // The layout types are registered before any screen is made, and the host is shown first
    // because the dialog is presented from it.
    WkPerfOptControllerTest() : ctx(KV_BUNDLE_DIR) {
        KVLayoutTypes::registerAll();
        host = std::make_shared<WkPerfOptHost>();
        ctx.show(host);
    }
    // The delegate is set before presenting, so no close can be missed. The delegate is passed as
    // a bare pointer; the fixture's host member keeps it alive. The returned pointer lets a test
    // read the choice after the dialog has closed.
    std::shared_ptr<WkPerfOptController> open(const WkExAdding::PerfChoice& start) {
        auto dialog = std::make_shared<WkPerfOptController>(ctx.context(), start);
        dialog->setMessageDelegate(host.get());
        host->presentViewController(dialog, false, nullptr);
        ctx.driver().settle();
        return dialog;
    }
    // Null when nothing is presented or when the presented screen is of another type. The pointer
    // is borrowed, so it has to be fetched again each time the type dialog is opened.
    WkWgtTrainTypeController* typeDialog(WkPerfOptController& perf) {
        return dynamic_cast<WkWgtTrainTypeController*>(perf.presentedViewController());
    }
    // Collects the first argument of each recorded dismissal in call order: "1" for animated, "0"
    // for not.
    std::vector<std::string> dismissals() {
        std::vector<std::string> animated;
        for (const auto& c : ctx.callsNamed("dismissPresentedViewController"))
            animated.push_back(c.args.at(0));
        return animated;
    }

    kvtest::TestScreenContext ctx;
    std::shared_ptr<WkPerfOptHost> host;
};

TEST_F(WkPerfOptControllerTest, OkWithoutChangeAndFromHistory) {
    auto perf = open({.perfSchedType = 0});
    // Schedule type 0 hides the history button; type 1 below shows it.
    EXPECT_TRUE(perf->fromHistoryButton()->isHidden());
    ASSERT_TRUE(ctx.driver().tap(*perf->okButton()));
    ctx.driver().settle();
    EXPECT_EQ(host->results, std::vector<int>{0});
    EXPECT_EQ(perf->logic().choice().reset, 0);
    EXPECT_EQ(perf->logic().choice().perfSchedType, 0);

    auto again = open({.perfSchedType = 1});
    EXPECT_FALSE(again->fromHistoryButton()->isHidden());
    ASSERT_TRUE(ctx.driver().tap(*again->fromHistoryButton()));
    ctx.driver().settle();
    EXPECT_EQ(again->logic().choice().reset, 1);
    // Both ways of closing report 0, so the result does not tell them apart. The difference is in
    // choice().reset: 0 after OK, 1 after taking the sets from history and 2 after applying new
    // ones.
    EXPECT_EQ(host->results, (std::vector<int>{0, 0}));
}

TEST_F(WkPerfOptControllerTest, CancellingTheTypeDialogKeepsThisOneApplyingClosesBoth) {
    auto perf =
        open({.perfSchedType = 1, .wtTrainType = 5, .wtSets = 4, .wtRepsFrom = 9, .wtRepsTo = 7});
    ASSERT_TRUE(ctx.driver().tap(*perf->newSetsButton()));
    ctx.driver().settle();
    auto* type = typeDialog(*perf);
    ASSERT_TRUE(type);
    // The type dialog starts from the counts the first dialog was opened with.
    EXPECT_EQ(type->setsField()->text(), "4");
    ASSERT_TRUE(ctx.driver().tap(*type->cancelButton()));
    ctx.driver().settle();
    EXPECT_FALSE(typeDialog(*perf));
    // Cancelling ends just the upper dialog: the host hears nothing and the choice is untouched.
    EXPECT_TRUE(host->results.empty());
    EXPECT_EQ(perf->logic().choice().reset, 0);

    // Forgets the dismissal made by the cancel, so that dismissals() below holds just those caused
    // by Apply.
    ctx.clearCalls();
    ASSERT_TRUE(ctx.driver().tap(*perf->newSetsButton()));
    ctx.driver().settle();
    type = typeDialog(*perf);
    ASSERT_TRUE(type);
    // Choosing the first level replaces the counts that were passed in: sets go from 4 to 1 and
    // the first repetition count from 9 to 12, and the type changes from 5 to 4.
    ASSERT_TRUE(ctx.driver().tapSegment(*type->levelSegments(), 0));
    EXPECT_EQ(type->setsField()->text(), "1");
    // The caption is built from a format string; a leftover %d would mean its number was not
    // filled in.
    EXPECT_EQ(type->repsToCaption()->text().find("%d"), std::string::npos);
    ASSERT_TRUE(ctx.driver().tap(*type->applyButton()));
    ctx.driver().settle();
    // The type dialog goes at once, then this one with animation.
    EXPECT_EQ(dismissals(), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(host->results, std::vector<int>{0});
    const auto& c = perf->logic().choice();
    EXPECT_EQ(c.reset, 2);
    EXPECT_EQ(c.wtTrainType, 4);
    EXPECT_EQ(c.wtSets, 1);
    EXPECT_EQ(c.wtRepsFrom, 12);
}

TEST_F(WkPerfOptControllerTest, TheTypeFieldsRefuseSignsLettersAndExtraDigits) {
    auto perf = open({.perfSchedType = 1, .wtTrainType = 2});
    ASSERT_TRUE(ctx.driver().tap(*perf->newSetsButton()));
    ctx.driver().settle();
    auto* type = typeDialog(*perf);
    ASSERT_TRUE(type);
    ASSERT_TRUE(ctx.driver().replaceText(*type->setsField(), ""));
    // A pasted negative number is refused whole; a typed sign with its reason, and the digits
    // after it are not kept.
    ctx.driver().replaceText(*type->setsField(), "-5");
    EXPECT_EQ(type->setsField()->text(), "");
    // Clears an alert the paste may have left, so the one examined below comes from the typed
    // sign. The result is not checked, as there may be none.
    ctx.driver().answerAlert("OK");
    ctx.driver().type(*type->setsField(), "-4x123");
    EXPECT_EQ(type->setsField()->text(), "");
    ASSERT_NE(ctx.driver().alert(), nullptr);
    EXPECT_EQ(ctx.driver().alert()->message(), "No negative values.");
    ASSERT_TRUE(ctx.driver().answerAlert("OK")) << ctx.driver().lastError();
    ctx.driver().type(*type->setsField(), "12");
    EXPECT_EQ(type->setsField()->text(), "12");
    ctx.driver().replaceText(*type->repsFromField(), "");
    // The fourth digit is dropped and the first three stay, which matches the upper limit of 999.
    ctx.driver().type(*type->repsFromField(), "1234");
    EXPECT_EQ(type->repsFromField()->text(), "123");
    // An emptied count is not dropped for the code's row at Apply: it is refused with its range.
    ctx.driver().replaceText(*type->repsToField(), "");
    ASSERT_TRUE(ctx.driver().tap(*type->applyButton()));
    ctx.driver().settle();
    EXPECT_EQ(type->warningLabel()->text(), "Repetitions: enter a value from 1 to 999.");
    // The refused Apply leaves the same dialog open with its other entries, so filling in the one
    // missing count is enough.
    ASSERT_EQ(typeDialog(*perf), type);
    ctx.driver().type(*type->repsToField(), "8");
    ASSERT_TRUE(ctx.driver().tap(*type->applyButton()));
    ctx.driver().settle();
    const auto& c = perf->logic().choice();
    EXPECT_EQ(c.wtSets, 12);
    // The first count may be larger than the second: 123 to 8 is taken as entered.
    EXPECT_EQ(c.wtRepsFrom, 123);
    EXPECT_EQ(c.wtRepsTo, 8);
}

TEST_F(WkPerfOptControllerTest, TheOptionsQuestionIsReadWholeInEveryLanguage) {
    // Static, because the measurer is handed over by address and has to outlive this test.
    static gfx::CairoTextMeasurer cairo;
    gfx::setTextMeasurer(&cairo);
    ui::testing::LayoutCheck check;
    for (const char* language : {"en", "de", "es", "fr", "ja", "ru"}) {
        // The language is set before the dialog is made, so its texts and layout are built in that
        // language.
        ASSERT_TRUE(fnd::Bundle::main().setLanguage(language));
        auto perf = open({.perfSchedType = 1});
        const auto findings = check.run(ctx.window());
        EXPECT_TRUE(findings.empty()) << language << ": " << ui::testing::describe(findings);
        // The host has to be free again before the next language's dialog is presented from it.
        host->dismissViewController(false);
        ctx.driver().settle();
    }
    // The language belongs to the shared main bundle, so it is put back for the tests that follow.
    fnd::Bundle::main().setLanguage("en");
}

}  // namespace
