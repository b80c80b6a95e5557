/*
 * Checks the logic that edits a schedule's type, length, days and sessions, and the logic that
 * picks a routine day for one session. The two are tested apart: the editor only reports that a
 * picker or a sheet is needed, and the test passes the answer back with `pickerResult` or
 * `offSheetAnswer`. A length edit runs through begin, text changed and apply, in that order.
 * Changed days lose their uid while editing, and settling before storage gives back those that
 * still fit.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/Schedule.h"
#include "Classes/entities/Workout.h"
#include "Classes/routines/SchEditLogic.h"
#include "Classes/routines/SchSelectWkLogic.h"
#include "Platform/foundation/Locale.h"
#include "Platform/ui/Device.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// Built-in routine days of the template: routine 1 has one day, routine 2 three.
constexpr std::int32_t kFullBody = 0x4B580000 + 16 * 1 + 1;
// The id is a base plus 16 times the routine plus the day, counted from 1. Routine 2 thus adds 33,
// 34 and 35 for its three days, and routine 1 adds 17 for its single one.
constexpr std::int32_t kPush = 0x4B580000 + 16 * 2 + 1;
constexpr std::int32_t kPull = 0x4B580000 + 16 * 2 + 2;
constexpr std::int32_t kLegs = 0x4B580000 + 16 * 2 + 3;

class SchEditLogicTest : public ::testing::Test {
  protected:
    // The tests compare English texts and weekday names, so the locale is fixed and the old one
    // kept for the destructor. The routine headers are loaded first, then the days of three
    // routines, because the logic looks names and days up there.
    SchEditLogicTest() : ctx(KV_BUNDLE_DIR) {
        savedLocale = fnd::Locale::current();
        fnd::Locale::setCurrent("en_US");
        ctx.model().routines().loadWkHeaders();
        ctx.model().routines().wkLoadForIds({1, 2, 3});
    }
    ~SchEditLogicTest() override { fnd::Locale::setCurrent(savedLocale); }

    // A schedule of the given sessions per day; day i has uid 10 (i + 1).
    static Schedule schedule(const std::vector<std::vector<std::int32_t>>& days, int stype = 0,
                             std::vector<std::int32_t> wkIds = {1, 2}) {
        Schedule sch;
        sch.idn = 1;
        sch.stype = stype;
        sch.wkIds = std::move(wkIds);
        for (std::size_t i = 0; i < days.size(); ++i) {
            auto day = std::make_shared<SchDay>();
            // Slots beyond the given sessions stay 0, which means no session. The slots are a
            // plain array with no check here, and the tests fill at most four.
            for (std::size_t s = 0; s < days[i].size(); ++s) day->wdUids()[s] = days[i][s];
            // An empty day keeps uid 0, so for sessions on days 0 and 2 only, the uids are 10, 0
            // and 30.
            if (!day->isEmpty()) day->uid = static_cast<std::int32_t>(10 * (i + 1));
            sch.orderedDays.push_back(day);
        }
        return sch;
    }

    // Takes the first session of each day, 0 for an empty one, which is enough to see which days
    // are left and in what order.
    std::vector<std::int32_t> firstSlots(SchEditLogic& logic) {
        std::vector<std::int32_t> out;
        for (const auto& d : logic.schedule().orderedDays) out.push_back(d->wdUids()[0]);
        return out;
    }

    kvtest::TestScreenContext ctx;
    std::string savedLocale;
};

TEST_F(SchEditLogicTest, TypeAndLength) {
    struct Case {
        int stype, days;
        int newType;        // -1 keeps the type
        const char* typed;  // nullptr types nothing
        int length;
    };
    // Type 0 reads the text as weeks and type 1 as days, and both end at 147 days. So 21 weeks are
    // accepted as 21 * 7 = 147, while 22 weeks, which would be 154, leave the length at 14. In
    // days, 147 is accepted and 148 refused.
    const Case cases[] = {
        {1, 10, 0, nullptr, 14},  // weekly rounds up to whole weeks
        {0, 14, 1, nullptr, 14},  // cyclic keeps the days
        // An emptied field, 0 and a length past the end keep the length: they are refused.
        {1, 10, -1, "0", 10},
        {1, 10, -1, "", 10},
        {0, 14, -1, "0", 14},
        {0, 14, -1, "", 14},
        {1, 7, -1, "", 7},
        {0, 14, -1, "22", 14},
        {0, 14, -1, "21", 147},
        {1, 10, -1, "99", 99},
        {1, 3, -1, "148", 3},
        {1, 3, -1, "147", 147},
        {1, 3, -1, "12", 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stype << " " << c.days << " " << c.newType << " "
                                        << (c.typed ? c.typed : "-"));
        // Builds as many empty days as the case asks for, so only the type and the length play a
        // part.
        SchEditLogic logic(ctx.context(), schedule(std::vector<std::vector<std::int32_t>>(
                                                       c.days, std::vector<std::int32_t>{}),
                                                   c.stype));
        if (c.newType >= 0) logic.setType(c.newType);
        if (c.typed) {
            // The edit has to be begun first, since beginning it loads the current length and
            // would overwrite text typed before.
            logic.beginLengthEdit();
            logic.lengthTextChanged(c.typed);
            logic.applyLength();
        }
        EXPECT_EQ(logic.dayCount(), c.length);
    }

    SchEditLogic logic(ctx.context(), schedule({{kPush}, {}, {}, {}, {}, {}, {}, {}, {}, {}}, 1));
    logic.setType(0);
    EXPECT_EQ(logic.dayCount(), 14);
    // The 10 days are filled up to 14, and the four new ones, at indexes 10 to 13, come at the end
    // and are empty.
    for (int i = 10; i < 14; ++i) EXPECT_TRUE(logic.schedule().orderedDays[i]->isEmpty());
    EXPECT_EQ(logic.lengthText(), "2");
    EXPECT_EQ(logic.lengthCaptionKey(), "schLengthW");

    // This check runs on the characters alone. 99999 passes although it is far out of range,
    // because the range is judged later with a message, while seven digits, letters, signs, spaces
    // and digits of other scripts are kept out.
    for (const auto& [text, accepted] :
         std::vector<std::pair<std::string, bool>>{{"12", true},
                                                   {"7", true},
                                                   {"99999", true},
                                                   {"1234567", false},
                                                   {"ab", false},
                                                   {"1a", false},
                                                   {"-1", false},
                                                   {" 3", false},
                                                   {"\u0663", false}})
        EXPECT_EQ(SchEditLogic::acceptsLengthText(text), accepted) << text;

    // The logic is weekly by now, so the range is given in weeks. At 21, the last accepted value,
    // there is no refusal text at all.
    EXPECT_EQ(logic.lengthField().read("22").refusal, "Weeks: enter a value from 1 to 21.");
    EXPECT_EQ(logic.lengthField().read("0").refusal, "Weeks: enter a value from 1 to 21.");
    EXPECT_EQ(logic.lengthField().read("21").refusal, std::nullopt);

    // Cancel: the typed length is dropped, the edit starts again from the schedule's.
    logic.beginLengthEdit();
    // Never applied. Had the 5 survived the second begin, the result would be 35 days instead of
    // 14.
    logic.lengthTextChanged("5");
    logic.beginLengthEdit();
    logic.applyLength();
    EXPECT_EQ(logic.dayCount(), 14);
}

TEST_F(SchEditLogicTest, ShorteningRemovesEmptyDaysFirst) {
    // One of four days has to go. Cutting the end would lose kLegs; instead the empty day at index
    // 1 is taken out and the three filled ones close up.
    SchEditLogic logic(ctx.context(), schedule({{kPush}, {}, {kPull}, {kLegs}}, 1));
    logic.beginLengthEdit();
    logic.lengthTextChanged("3");
    logic.applyLength();
    EXPECT_EQ(firstSlots(logic), (std::vector<std::int32_t>{kPush, kPull, kLegs}));
}

TEST_F(SchEditLogicTest, DayNames) {
    std::vector<std::vector<std::int32_t>> week(7), twoWeeks(14);
    SchEditLogic weekly(ctx.context(), schedule(week));
    weekly.setWeekDaySymbols({"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"});
    EXPECT_EQ(weekly.dayName(0, false), "Su");
    // Weekdays count from 1 for Sunday, so 2 starts the week on Monday. Each name moves on by one
    // and wraps around: day 0 is Mo, and day 6 reaches Su again.
    weekly.schedule().setFirstWeekday(2);
    EXPECT_EQ(weekly.dayName(0, false), "Mo");
    EXPECT_EQ(weekly.dayName(6, false), "Su");

    SchEditLogic longer(ctx.context(), schedule(twoWeeks));
    longer.setWeekDaySymbols({"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"});
    // Index 8 is in the second week, as 8 / 7 is 1 with 1 left over, which gives week 2 and Mo. A
    // schedule of a single week shows no week number.
    EXPECT_EQ(longer.dayName(8, false), "2\nMo");
    EXPECT_EQ(longer.dayName(8, true), "2 Mo");  // rewritten after a row move

    SchEditLogic cyclic(ctx.context(), schedule(week, 1));
    // A cyclic schedule has no weekdays; its days are numbered from 1, so index 4 reads 5.
    EXPECT_EQ(cyclic.dayName(4, false), "5");
}

TEST_F(SchEditLogicTest, RowsShowTheFilledSessionsAndOneFreeAfterThem) {
    SchEditLogic logic(ctx.context(),
                       schedule({{}, {kFullBody, kPull}, {kPush, kPull, kLegs, kFullBody}}));
    // One session line makes 62 and each further one adds 42. The empty day shows 1 line, two
    // sessions show 3 lines with the free one, 62 + 2 * 42 = 146, and four sessions show 4 lines,
    // 62 + 3 * 42 = 188.
    EXPECT_EQ(logic.rowHeight(0), 62);
    EXPECT_EQ(logic.rowHeight(1), 146);
    EXPECT_EQ(logic.rowHeight(2), 188);
    const auto sessions = logic.sessions(1);
    ASSERT_EQ(sessions.size(), 3u);
    EXPECT_EQ(sessions[0].label, "Full body basics");
    EXPECT_EQ(sessions[1].label, "Pull");
    EXPECT_TRUE(sessions[1].on && sessions[1].info);
    // The free line carries the next session number, but it is off and has no info button, as
    // there is no routine day to show.
    EXPECT_EQ(sessions[2].num, 3);
    EXPECT_FALSE(sessions[2].on || sessions[2].info);
    // Four sessions fill the day, so no free line follows them.
    EXPECT_EQ(logic.sessions(2).size(), 4u);
}

TEST_F(SchEditLogicTest, SwitchingSessionsOnAndOff) {
    // One routine of one day: linked at once.
    SchEditLogic one(ctx.context(), schedule({{}, {}}, 1, {1}));
    // Days are given by index from 0 and sessions by number from 1. With a single routine day to
    // choose from, no picker is needed.
    EXPECT_EQ(one.switchOn(0, 1), SchEditLogic::Switched::Done);
    EXPECT_EQ(one.schedule().orderedDays[0]->wdUids()[0], kFullBody);

    // Two routines: the picker, titled by the day and the session.
    SchEditLogic two(ctx.context(), schedule({{}, {kPush}, {}, {}, {}, {}, {}}));
    EXPECT_EQ(two.switchOn(0, 1), SchEditLogic::Switched::OpenPicker);
    EXPECT_EQ(two.pickerTitle(0, 1), "Select a routine day");
    EXPECT_EQ(two.switchOn(1, 2), SchEditLogic::Switched::OpenPicker);
    EXPECT_EQ(two.pickerTitle(1, 2), "Monday, Session 2");
    // Day 1 had uid 20. Switching a session on already sets it to 0, before anything is picked.
    EXPECT_EQ(two.schedule().orderedDays[1]->uid, 0);  // touched
    // The third argument tells how the picker ended: 0 for a pick, 1 for closed. With 1 the id
    // passed along is ignored, and the kPull picked just before is cleared too.
    two.pickerResult(1, 2, 0, kPull);
    EXPECT_EQ(two.schedule().orderedDays[1]->wdUids()[1], kPull);
    two.pickerResult(1, 2, 1, kLegs);  // closed without a pick: the session stays empty
    EXPECT_EQ(two.schedule().orderedDays[1]->wdUids()[1], 0);

    // The only session off: cleared at once.
    EXPECT_EQ(two.switchOff(1, 1), SchEditLogic::Switched::Done);
    EXPECT_TRUE(two.schedule().orderedDays[1]->isEmpty());
}

TEST_F(SchEditLogicTest, TheOffSheetOfThreeSessions) {
    struct Case {
        int sesNum;
        std::vector<std::string> others;
        std::int64_t index;  // with Delete at 0 and Cancel last
        std::vector<std::int32_t> after;
    };
    const std::vector<std::int32_t> start{kPush, kPull, kLegs, 0};
    // Session 1 cannot move up and session 3 cannot move down, so index 1 means down for the first
    // and up for the others. Moving swaps two neighbours: session 2 moved down turns kPush, kPull,
    // kLegs into kPush, kLegs, kPull. Deleting session 3 leaves a 0 in its slot.
    const Case cases[] = {
        {1, {"\u25BC Move down"}, 1, {kPull, kPush, kLegs, 0}},
        {2, {"\u25B2 Move up", "\u25BC Move down"}, 1, {kPull, kPush, kLegs, 0}},
        {2, {"\u25B2 Move up", "\u25BC Move down"}, 2, {kPush, kLegs, kPull, 0}},
        {3, {"\u25B2 Move up"}, 1, {kPush, kLegs, kPull, 0}},
        {3, {"\u25B2 Move up"}, 0, {kPush, kPull, 0, 0}},
        {2, {"\u25B2 Move up", "\u25BC Move down"}, 3, start},  // Cancel
        {2, {"\u25B2 Move up", "\u25BC Move down"}, -1, start},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sesNum << " " << c.index);
        SchEditLogic logic(ctx.context(), schedule({{kPush, kPull, kLegs}}));
        // With several sessions, switching one off only asks for the sheet. The change is made
        // when the answer arrives.
        EXPECT_EQ(logic.switchOff(0, c.sesNum), SchEditLogic::Switched::OffSheet);
        const auto sheet = logic.offSheet(0, c.sesNum);
        EXPECT_EQ(sheet.title, "Session " + std::to_string(c.sesNum));
        EXPECT_EQ(sheet.others, c.others);
        // Delete takes 0 and the other choices follow, so Cancel is 2 with one other choice and 3
        // with two. An answer of -1 matches no button and changes nothing.
        const std::int64_t cancel = 1 + static_cast<std::int64_t>(c.others.size());
        logic.offSheetAnswer(0, c.sesNum, c.index, 0, cancel);
        const auto* uids = logic.schedule().orderedDays[0]->wdUids();
        EXPECT_EQ(std::vector<std::int32_t>(uids, uids + 4), c.after);
    }
    // Without a cancel button and with the destructive button not first, indexes shift.
    SchEditLogic shifted(ctx.context(), schedule({{kPush, kPull, kLegs}}));
    // Delete sits at 2 and there is no Cancel, so the other choices take 0 and 1, and answer 0 is
    // the first of them.
    shifted.offSheetAnswer(0, 2, 0, 2, -1);  // Move up
    EXPECT_EQ(shifted.schedule().orderedDays[0]->wdUids()[0], kPull);
}

TEST_F(SchEditLogicTest, UidsAtSave) {
    struct Case {
        const char* what;
        std::vector<std::vector<std::int32_t>> days;
        std::function<void(SchEditLogic&)> edit;
        std::vector<std::int32_t> uids;
    };
    // The days start with uids 10, 20 and so on. Each edit runs through the normal calls, which
    // set a touched day's uid to 0, and settling then compares sessions with the days as they were
    // at the start.
    const Case cases[] = {
        {"touched but unchanged keeps its uid",
         {{kPush}, {kPull}},
         [](SchEditLogic& l) {
             // Switching off the only session empties the day at once. Picking kPull again brings
             // back the same sessions, so 20 returns.
             l.switchOff(1, 1);
             l.switchOn(1, 1);
             l.pickerResult(1, 1, 0, kPull);
         },
         {10, 20}},
        {"the second of two identical days keeps its own uid",
         {{kPush}, {kPush}},
         [](SchEditLogic& l) {
             // By content alone the day would match uid 10 as well. Its own former place counts
             // first, so no uid is used twice.
             l.switchOff(1, 1);
             l.switchOn(1, 1);
             l.pickerResult(1, 1, 0, kPush);
         },
         {10, 20}},
        {"a changed day takes the uid of the day that had its sessions",
         {{kPush}, {kPull}},
         [](SchEditLogic& l) {
             // Emptying day 0 frees uid 10. Day 1 now holds kPush, which belonged to 10, and takes
             // that uid over, while 20 is dropped and the empty day ends with 0.
             l.switchOff(0, 1);
             l.switchOff(1, 1);
             l.switchOn(1, 1);
             l.pickerResult(1, 1, 0, kPush);
         },
         {0, 10}},
        {"unless another day still holds it",
         {{kPush}, {kPull}},
         [](SchEditLogic& l) {
             // Here day 0 still has kPush and uid 10, so the changed day cannot take it and ends
             // with 0.
             l.switchOn(1, 1);
             l.pickerResult(1, 1, 0, kPush);
         },
         {10, 0}},
        {"a moved day keeps its uid",
         {{kPush}, {kPull}, {}},
         [](SchEditLogic& l) { l.moveDay(0, 2); },
         {20, 0, 10}},
    };
    // In the last case day 0 goes to index 2. The uids 10, 20, 0 travel with their days and become
    // 20, 0, 10, with nothing to match again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SchEditLogic logic(ctx.context(), schedule(c.days));
        c.edit(logic);
        logic.settleUids();
        std::vector<std::int32_t> uids;
        for (const auto& d : logic.schedule().orderedDays) uids.push_back(d->uid);
        EXPECT_EQ(uids, c.uids);
    }
}

TEST_F(SchEditLogicTest, SavingAnEmptyScheduleDeletesTheStoredOne) {
    Schedule stored = schedule({{kPush}, {}, {}, {}, {}, {}, {}});
    ASSERT_TRUE(ctx.model().routines().schSave(stored));
    ASSERT_TRUE(ctx.model().routines().schLoad());
    // These values are set to something other than their defaults, so that the checks after saving
    // can tell that they were cleared.
    ctx.routinesState.lastWkNavData = "1;2;3;4;5;6";
    ctx.routinesState.lastWkExitTime = 5;
    ctx.prefs.tipLastType = 2;

    // Loads the schedule first, so that it is known to be up to date; only then does the stale
    // state after saving show that the save caused it.
    ctx.schLoadIfNeeded();
    ASSERT_FALSE(ctx.schStale());
    SchEditLogic logic(ctx.context(), stored);
    // Removes the only session. The seven days remain, but with none of them filled the schedule
    // counts as empty and its stored copy goes.
    logic.switchOff(0, 1);
    logic.save();
    EXPECT_EQ(ctx.model().routines().schLoad(), nullptr);
    EXPECT_TRUE(ctx.schStale());
    EXPECT_TRUE(ctx.routinesState.lastWkNavData.empty());
    EXPECT_EQ(ctx.routinesState.lastWkExitTime, 0);
    EXPECT_EQ(ctx.prefs.tipLastType, 0);

    // A schedule with sessions is stored, a touched day under its old uid.
    SchEditLogic again(ctx.context(), schedule({{kPull}, {}, {}, {}, {}, {}, {}}));
    again.save();
    const auto loaded = ctx.model().routines().schLoad();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->orderedDays[0]->wdUids()[0], kPull);
    EXPECT_EQ(loaded->orderedDays[0]->uid, 10);
}

TEST_F(SchEditLogicTest, TheManyRoutinesHint) {
    SchEditLogic logic(ctx.context(), schedule({{kPush}}));
    // The default schedule lists two routines, which makes the hint due. One routine does not,
    // even with three days to choose from.
    EXPECT_TRUE(logic.manyRoutinesTipDue());
    logic.manyRoutinesTipOff();
    EXPECT_EQ(ctx.callsNamed("setMsg").size(), 1u);
    SchEditLogic one(ctx.context(), schedule({{kPush}}, 0, {2}));
    EXPECT_FALSE(one.manyRoutinesTipDue());
}

// ---- The session picker

TEST_F(SchEditLogicTest, PickerListsRemovesAndPicks) {
    // Routine 999 does not exist, so it gets no row in the picker but still stands in the
    // schedule's list.
    Schedule sch = schedule({{}}, 0, {1, 2, 999});
    SchSelectWkLogic picker(ctx.context(), sch, 0, 1);
    ASSERT_EQ(picker.wkHdrs().size(), 2u);  // no cached header for 999
    EXPECT_TRUE(picker.hasRemoveButtons());
    EXPECT_EQ(picker.rowTitle(0, 0), "Full body basics");
    EXPECT_EQ(picker.rowTitle(1, 2), "Legs");
    EXPECT_EQ(picker.numberOfRows(1), 3);
    EXPECT_EQ(picker.numberOfRows(2), 0);

    // Removed and closed: the schedule keeps all its routines.
    EXPECT_TRUE(picker.removeRoutine(0));
    EXPECT_FALSE(picker.removeRoutine(0));  // one left
    EXPECT_EQ(sch.wkIds, (std::vector<std::int32_t>{1, 2, 999}));
    // With routine 1 removed, section 0 is routine 2, and row 1 is its second day, kPull. The pick
    // also writes the remaining list to the schedule, and 999 drops out with it.
    picker.pick(0, 1);
    EXPECT_EQ(picker.messageResult(), 0);
    EXPECT_EQ(picker.selectedWdUid(), kPull);
    EXPECT_EQ(sch.wkIds, (std::vector<std::int32_t>{2}));

    Schedule single = schedule({{}}, 0, {2});
    SchSelectWkLogic alone(ctx.context(), single, 0, 1);
    EXPECT_FALSE(alone.hasRemoveButtons());
    // The result is 1 until something is picked and 0 after that, the same two values
    // `pickerResult` takes as its third argument.
    EXPECT_EQ(alone.messageResult(), 1);
}

TEST_F(SchEditLogicTest, PickerPicturesPerDevice) {
    // A day of seven moves.
    auto wk = ctx.model().routines().wkHdrByIdn(2);
    // A reference into the loaded routine, so the moves added here are what the picker finds.
    // Filling up repeats the first move, which needs the day to have at least one.
    auto& moves = *wk->days[0]->moves;
    while (moves.size() < 7) moves.push_back(moves.front());
    Schedule sch = schedule({{}}, 0, {2});
    SchSelectWkLogic phone(ctx.context(), sch, 0, 1);
    EXPECT_EQ(phone.rowExercises(0, 0).size(), 5u);
    // The picker is the same object as before. The limit of five pictures on a phone is worked out
    // at each call, so the tablet profile takes effect at once and all seven appear.
    ui::Device::setProfile(ui::DeviceProfile::tablet768x1024());
    EXPECT_EQ(phone.rowExercises(0, 0).size(), 7u);
    // The profile is shared by the whole process, so the phone is put back for the tests that
    // follow.
    ui::Device::setProfile(ui::DeviceProfile::phone320x480());
}

}  // namespace
