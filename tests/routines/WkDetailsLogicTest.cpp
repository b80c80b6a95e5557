/*
 * Checks what the routine screen shows and allows, given a routine, its mode and the open file.
 * Most tests build a routine in memory, wrap it in WkDetailsLogic and ask for buttons, titles,
 * layouts or indexes without showing a screen. The sign of the routine's idn matters throughout:
 * negative is the user's own, positive is built in, and 0 gets limits of its own. Answers are
 * worked out when asked, so changes to the edit mode, the schedule, the messages or the routine
 * show in an existing logic object.
 */
#include "Classes/routines/WkDetailsLogic.h"

#include <gtest/gtest.h>

#include "Classes/data/KVModel.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/SchDay.h"
#include "Classes/entities/Schedule.h"
#include "tests/routines/WkTestRoutines.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

TEST(WkDetailsLogic, BarButtonsByModeKindAndFile) {
    // The bar is 50 wide plus 55 for each button group shown: 160 with copy and edit, 105 with
    // copy alone, 50 with neither. In file 200 there is no edit button, and copying is offered for
    // the user's own routines but not for built-in ones.
    const struct {
        bool editing;
        int idn;
        int fileId;
        bool copy, edit;
        double editX, width;
        bool copyEnabled;
        std::string editTitle;
    } cases[] = {
        {false, -3, 0, true, true, 110, 160, true, "tbEdit"},
        {true, -3, 0, true, true, 110, 160, true, "tbSave"},
        {false, 2, 0, true, true, 110, 160, true, "tbEdit"},
        {true, 2, 0, true, true, 110, 160, false, "tbSave"},
        {false, 0, 0, true, true, 110, 160, false, "tbEdit"},
        {true, 0, 0, true, true, 110, 160, false, "tbSave"},
        {false, -3, 200, true, false, 110, 105, true, "tbEdit"},
        {false, 2, 200, false, false, 55, 50, true, "tbEdit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.editing) + " " + std::to_string(c.idn) + " " +
                     std::to_string(c.fileId));
        // The file is given when the context is made, so each case needs a context of its own.
        kvtest::TestScreenContext ctx(KV_BUNDLE_DIR, {.fileId = c.fileId});
        WkDetailsLogic logic(ctx.context(), routineInMemory(c.idn, {{1}}), {});
        logic.setEditing(c.editing);
        const WkBarButtons b = logic.barButtons();
        EXPECT_EQ(b.hasCopyDelete, c.copy);
        EXPECT_EQ(b.hasEditSave, c.edit);
        // Where a button is hidden its position means nothing, so the table's editX is left
        // unchecked there.
        if (c.edit) {
            EXPECT_EQ(b.editSaveX, c.editX);
        }
        EXPECT_EQ(b.rightWidth, c.width);
        EXPECT_EQ(b.copyDeleteEnabled, c.copyEnabled);
        EXPECT_EQ(b.editSaveTitle, c.editTitle);
        EXPECT_EQ(b.backTitle, c.editing ? "tbCancel" : "tbBack");
        EXPECT_EQ(b.guestCopy, c.fileId == 200);
        EXPECT_EQ(b.favEnabled, c.idn != 0);
    }
}

TEST(WkDetailsLogic, EditingABuiltInRoutineAsksUnlessSwitchedOff) {
    kvtest::TestScreenContext ctx(KV_BUNDLE_DIR);
    EXPECT_FALSE(WkDetailsLogic(ctx.context(), routineInMemory(-1, {{1}}), {}).asksBeforeEditing());
    WkDetailsLogic builtIn(ctx.context(), routineInMemory(2, {{1}}), {});
    EXPECT_TRUE(builtIn.asksBeforeEditing());
    // A routine with idn 0 asks as a built-in one does; a negative idn does not.
    EXPECT_TRUE(WkDetailsLogic(ctx.context(), routineInMemory(0, {{1}}), {}).asksBeforeEditing());
    // Message 6 is this question's switch. It is turned off after builtIn was made, so the answer
    // must be read from the model at each call.
    ctx.model().setMsg(6, false);
    EXPECT_FALSE(builtIn.asksBeforeEditing());
}

TEST(WkDetailsLogic, LogAndScheduleButtonsByDaysWithMoves) {
    kvtest::TestScreenContext ctx(KV_BUNDLE_DIR);
    // Days without moves are not counted, so {{1}, {}} acts as a one-day routine. With one such
    // day the log and run buttons apply to it; with two, both go, as it would be unclear which day
    // is meant. With none the log button stays but is disabled.
    const struct {
        std::vector<std::vector<int>> days;
        int daysCount;
        bool logHidden, logEnabled, run;
    } cases[] = {
        {{{}}, 0, false, false, false},
        {{{1, 2}}, 1, false, true, true},
        {{{1}, {}}, 1, false, true, true},
        {{{1}, {2}}, 2, true, true, false},
    };
    for (const auto& c : cases) {
        WkDetailsLogic logic(ctx.context(), routineInMemory(-1, c.days), {});
        SCOPED_TRACE(c.daysCount);
        EXPECT_EQ(logic.wkDaysCount(), c.daysCount);
        EXPECT_EQ(logic.logHidden(), c.logHidden);
        EXPECT_EQ(logic.logEnabled(), c.logEnabled);
        EXPECT_EQ(logic.runShown(), c.run);
    }
    // A combined screen hides logging even for a one-day routine, which would otherwise show it.
    WkDetailsLogic pick(ctx.context(), routineInMemory(-1, {{1}}), {.combined = true});
    EXPECT_TRUE(pick.scheduleHidden());
    EXPECT_TRUE(pick.logHidden());
}

TEST(WkDetailsLogic, SchedulePictureShowsWhenADayIsScheduled) {
    kvtest::TestScreenContext ctx(KV_BUNDLE_DIR);
    auto wk = routineInMemory(-1, {{1}, {1}});
    WkDetailsLogic logic(ctx.context(), wk, {});
    EXPECT_EQ(logic.schedulePicture(), "BPicSchedWk.png");
    auto schedule = std::make_shared<Schedule>();
    auto day = std::make_shared<SchDay>();
    // The uid is that of the routine's second day, placed in the third slot, so the search has to
    // cover more than first entries.
    day->wdUids()[2] = wk->days[1]->uid;
    schedule->orderedDays.push_back(day);
    ctx.routinesState.schedule = schedule;
    EXPECT_EQ(logic.schedulePicture(), "BPicSchedWkOn.png");
}

TEST(WkDetailsLogic, ModesSectionsRowsHeaderAndNavData) {
    kvtest::TestScreenContext ctx(KV_BUNDLE_DIR);
    auto wk = routineInMemory(-4, {{1}, {1}, {1}});
    WkDetailsLogic all(ctx.context(), wk, {});
    // showOnlyDayNum counts from 1 while sections and days count from 0, so day number 3 is
    // section 0 and day index 2.
    WkDetailsLogic oneDay(ctx.context(), wk, {.showOnlyDayNum = 3});
    EXPECT_EQ(all.getDayIndForSection(1), 1);
    EXPECT_EQ(oneDay.getDayIndForSection(0), 2);
    EXPECT_EQ(oneDay.getDayForSection(0), wk->days[2]);
    EXPECT_EQ(all.getDayForSection(3), nullptr);
    // With both flags true an extra row stands above the moves, and row 2 is move 1. If either
    // flag is false, rows and moves have the same index.
    EXPECT_EQ(WkDetailsLogic::getMoveIndForRow(2, true, true), 1);
    EXPECT_EQ(WkDetailsLogic::getMoveIndForRow(2, true, false), 2);
    EXPECT_EQ(WkDetailsLogic::getMoveIndForRow(2, false, true), 2);
    EXPECT_FALSE(oneDay.canLogDay());
    EXPECT_TRUE(all.canLogDay());

    EXPECT_EQ(all.headerLayout(), "WkHdr");
    // The routine's idn, then 1 while editing and 0 otherwise.
    EXPECT_EQ(all.navData(), "-4;0");
    all.setEditing(true);
    EXPECT_EQ(all.headerLayout(), "WkHdrEditCust");
    EXPECT_EQ(all.navData(), "-4;1");
    EXPECT_TRUE(all.canEditDayName());
    EXPECT_FALSE(all.canLogDay());
    WkDetailsLogic builtIn(ctx.context(), routineInMemory(3, {{1}}), {});
    builtIn.setEditing(true);
    EXPECT_EQ(builtIn.headerLayout(), "WkHdrEditBund");
    EXPECT_FALSE(builtIn.canEditDayName());
    WkDetailsLogic modal(ctx.context(), wk, {.modal = true, .showOnlyDayNum = 1});
    EXPECT_EQ(modal.headerLayout(), "WkHdrModal");
}

TEST(WkDetailsLogic, DescriptionAndDateLine) {
    kvtest::TestScreenContext ctx(KV_BUNDLE_DIR);
    auto wk = routineInMemory(-1, {{1}});
    wk->days[0]->descr = "Warm up first";
    WkDetailsLogic logic(ctx.context(), wk, {});
    // The quoted letters print as they stand, so the S in the date line tells that the second
    // format was used and not the first.
    logic.setDateFormats("'Y' yyyy", "'S' MM-dd");
    const std::string d = logic.description();
    EXPECT_NE(d.find("\nWarm up first\n"), std::string::npos) << d;
    EXPECT_EQ(logic.dateLine(), "");
    // One hour into today, which selects the format without the year.
    wk->tmLast = ctx.model().tdDate() + 3600;
    EXPECT_NE(logic.dateLine().find(": S "), std::string::npos) << logic.dateLine();
    // A last date is shown for a routine of one day; adding a second day empties the line although
    // tmLast is still set.
    wk->days.push_back(std::make_shared<CDay>(wk.get()));
    EXPECT_EQ(logic.dateLine(), "");
}

TEST(WkDetailsLogic, CopySheetNamesEachFileOnceBracketed) {
    kvtest::TestScreenContext ctx(KV_BUNDLE_DIR);
    // The file index counts from 0 and the title from 1. An empty name is replaced by a text, so
    // the brackets are never left empty.
    EXPECT_EQ(WkDetailsLogic::copyToFileTitle(1, "Ann"), "Copy to file 2 (Ann)");
    EXPECT_EQ(WkDetailsLogic::copyToFileTitle(0, ""), "Copy to file 1 (no name)");
}

}  // namespace
