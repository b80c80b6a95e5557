/*
 * Logs eight days of one weights exercise to the user file, presents the exercise's details page
 * and reads the HTML its web view holds. The weights 101 to 108 identify the logs, so the numbers
 * found in the page tell which days were drawn. Following the "more" link redraws the same page
 * with the older logs added.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Classes/context/ExlibState.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/exlib/ExDetailsController.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/WebView.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/support/screens/LogInvariants.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// The search resumes one character after a match, so overlapping matches would count too.
int occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The exercise details page popped up on its history view draws the exercise's logs read from
// the user file, six at first, and six more through its "more" link.
TEST(ExDetailsHistory, ThePoppedUpHistoryViewShowsTheLogsAndMoreWhileOlderOnesExist) {
    kvtest::TestScreenContext ctx(KV_BUNDLE_DIR);
    KVLayoutTypes::registerAll();
    std::shared_ptr<Exercise> weights;
    // Takes the first weights exercise whose weights print as plain numbers. A doubled weight
    // prints as half with a "×2", and the flags in 6144 (2048 and 4096) put a sign before it, so
    // looking for ">106<" would fail.
    for (int idn = 1; idn < 400 && !weights; ++idn) {
        auto ex = ctx.model().exercises().exByIdn(idn, true);
        if (ex && ex->getExType() == 2 && !ex->getWgtx2() && (ex->logvals & 6144) == 0)
            weights = ex;
    }
    ASSERT_TRUE(weights);
    const double today = fnd::Calendar::current().startOfDay(fnd::mainLoop().now());
    // i counts the days back from today: yesterday's log has the weight 101, the oldest, eight
    // days ago, has 108.
    for (int i = 1; i <= 8; ++i) {
        ELDay logged;
        logged.setDateTimeForDate(today - i * 86400.0, 1);
        logged.moves.emplace();
        auto m = std::make_shared<WMove>(logged.date, 1, weights);
        m->wgtunit = 1;
        m->sets.emplace();
        auto set = std::make_shared<WSet>();
        set->weight = 100 + i;
        set->reps = 5;
        m->sets->push_back(set);
        m->collectActLogVals();
        logged.moves->push_back(m);
        logged.setDate(logged.date);
        kvtest::LogInvariants::sumSets(logged);
        ASSERT_TRUE(ctx.model().log().exlogELDayReplace(logged));
    }
    // The page is given no exercise or view of its own, so both are set in the shared state before
    // it is built.
    ctx.exlibState.exercise = weights;
    ctx.exlibState.lastExInfoType = 1;

    auto owner = std::make_shared<ui::ViewController>();
    ctx.show(owner);
    auto page = std::make_shared<ExDetailsController>(ctx.context(), true);
    owner->presentViewController(page, false);
    ctx.driver().settle();
    const std::string first = page->webView()->html();
    EXPECT_NE(first.find("<link href='exhistory.css'"), std::string::npos);
    EXPECT_NE(first.find("<div class=tblStats><table class=tblhist"), std::string::npos) << first;
    // The localized format is cut at its first % sign and the expected count put there, which
    // keeps the check free of the wording.
    const std::string lastN = fnd::Bundle::main().localizedString("wkHistLastN");
    EXPECT_NE(first.find("<div class=divTitle>" + lastN.substr(0, lastN.find('%')) + "6"),
              std::string::npos);
    EXPECT_NE(first.find("<div class=divMore><a href='exhistmore:'>"), std::string::npos);
    EXPECT_EQ(occurrences(first, "class=valrb"), 6);  // one column and best set per log
    EXPECT_NE(first.find(">106<"), std::string::npos);
    // 107 belongs to the seventh newest log, one past the first six.
    EXPECT_EQ(first.find(">107<"), std::string::npos);
    // Only the log pane links notes and copies.
    EXPECT_EQ(first.find("exhistnote:"), std::string::npos);
    EXPECT_EQ(first.find("exhistcopy:"), std::string::npos);

    ASSERT_TRUE(ctx.driver().clickLink(*page->webView(), "exhistmore:"));
    ctx.driver().settle();
    const std::string all = page->webView()->html();
    // Up to six more may be added but two remain, so eight are drawn and the link goes.
    EXPECT_EQ(occurrences(all, "class=valrb"), 8) << all;
    EXPECT_NE(all.find(">108<"), std::string::npos);
    EXPECT_EQ(all.find("exhistmore:"), std::string::npos);

    // Lets go of the page and replaces the screen that presents it while ctx still exists.
    page.reset();
    ctx.show(std::make_shared<ui::ViewController>());
}

}  // namespace
