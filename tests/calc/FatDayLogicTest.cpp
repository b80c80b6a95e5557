/*
 * Tests the body fat logic without a screen: a test stores measurements, opens the logic for a
 * method and a date, hands it an entry as the form would, and reads the result, the page text and
 * the stored rows. Rows of past days, the profile and earlier entries all feed the same logic, so
 * the tests check which source wins and which values are written back. Inputs marked as changed in
 * the form are treated as measured anew, whereas unmarked prefilled ones are not. The last part
 * moves and copies records between dates, including a move that the database refuses.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cctype>
#include <cmath>

#include "Classes/calc/FatDayLogic.h"
#include "Classes/data/DbTime.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/data/MsrProfile.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/WsTexts.h"
#include "Classes/entities/WsUtils.h"
#include "Platform/foundation/Bundle.h"
#include "tests/calc/CalcTestSupport.h"

namespace {

// Seconds in a day. Dates here are counted in seconds, so `today() - 3 * kDay` is three days back.
constexpr double kDay = 86400;

// A user file whose profile says male, 80 kg and 180 cm (no birthday stored); metric.
class FatDayLogicTest : public ::testing::Test {
  protected:
    // `phoneBundle()` runs before the context is constructed, as its argument, so the device
    // profile and the layouts are in place when the context needs them. Loading the cache
    // afterwards readies the measurement store for the tests.
    FatDayLogicTest() : ctx(calctest::phoneBundle()) {
        ctx.language = 1;
        ctx.model().measurements().msrLoadCache();
    }
    // Takes the time from the context's clock and cuts it to the start of the day, the form in
    // which the records are dated.
    double today() { return WsUtils::dateRemoveTime(ctx.clock().now()); }
    void store(int idn, double date, double val) { calctest::storeMsr(ctx, idn, date, val); }
    // The male example of the tape screen saved on a day, with its result.
    void storeTapeDay(double date, double result) {
        // 15 is the height. The numbers agree with the metric tape formula for men: 495 / (1.0324
        // - 0.19077 × log10(85 - 38) + 0.15456 × log10(178)) - 450 is about 16.44, the result
        // expected throughout.
        store(15, date, 178);
        store(FatDayLogic::kNeck, date, 38);
        store(FatDayLogic::kAbdomen, date, 85);
        store(0, date, 80);
        store(FatDayLogic::kTape, date, result);
    }
    // Opens the logic the way a screen does and loads its data. A date of 0 means today. Gender 2
    // means none was given, so it is found from the record or the profile; 0 and 1 are taken as
    // they are. Units are 1 for metric and 0 for imperial.
    FatDayLogic open(int method, double dt, bool editing, int gender = 2, int units = 1) {
        FatDayLogic logic(
            ctx.context(),
            {.method = method, .dt = dt, .units = units, .gender = gender, .editing = editing});
        logic.loadData();
        return logic;
    }
    // The entry that matches `storeTapeDay`, without its result. An age of 0 stands for an empty
    // field, and agreement to store a birth date is left unset.
    static FatDayLogic::Entry maleTape(double age = 30) {
        return {.age = age,
                .weight = 80,
                .inputs = {{15, 178}, {FatDayLogic::kNeck, 38}, {FatDayLogic::kAbdomen, 85}}};
    }
    // Reads the database file and not the store's cache, so the tests see what was really written.
    std::map<int, double> at(double date) { return calctest::storedAt(ctx, date); }
    // The entry as typed into every field: the screen marks each field a key press changes.
    static void calculateTyped(FatDayLogic& logic, const FatDayLogic::Entry& entry) {
        // Marks the weight and the inputs of the current method. Tests that call `calculate`
        // directly leave the marks out and so check how prefilled values are treated.
        logic.form().markChanged(CalcFormLogic::kWeightIdn);
        for (const int idn : logic.inputIds()) logic.form().markChanged(idn);
        logic.calculate(entry);
    }

    kvtest::TestScreenContext ctx;
};

// Three combinations settle when a calculation is stored: today follows the saving preference,
// while a given date is logged even with saving off.
TEST_F(FatDayLogicTest, OpeningDecidesDateAndSaving) {
    const double past = today() - 10 * kDay;
    struct Case {
        double dt;
        bool saveCalc;
        bool shouldLog;
    };
    for (const Case c : {Case{0, false, false}, Case{0, true, true}, Case{past, false, true}}) {
        ctx.prefs.saveCalc = c.saveCalc;
        auto logic = open(FatDayLogic::kTape, c.dt, false);
        EXPECT_EQ(logic.shouldLog(), c.shouldLog) << c.dt << c.saveCalc;
        // The date 0 is replaced by the start of today; a given date is used unchanged.
        EXPECT_EQ(logic.curDtPerformed(), c.dt == 0 ? today() : c.dt);
    }
    // Not saving: a calculation writes nothing at all.
    ctx.prefs.saveCalc = false;
    auto logic = open(FatDayLogic::kTape, 0, false);
    logic.calculate(maleTape());
    // The result is still worked out in full. Saving off only keeps it from the database and from
    // the health store.
    EXPECT_NEAR(logic.fatPcnt(), 16.44, 0.01);
    EXPECT_TRUE(at(today()).empty());
    EXPECT_TRUE(ctx.callsNamed("hkSyncMeasurements").empty());
}

// Opens a day without records of its own, five days after the last tape measurement. The inputs
// are filled from that earlier day, but its result is not: a percentage of 0 means nothing has
// been calculated for this day yet.
TEST_F(FatDayLogicTest, NotEditingFallsBackToEarlierValuesWithoutResult) {
    const double day = today() - 3 * kDay;
    storeTapeDay(day - 5 * kDay, 16.44);
    auto logic = open(FatDayLogic::kTape, day, false);
    EXPECT_EQ(logic.value(FatDayLogic::kAbdomen), 85);
    EXPECT_EQ(logic.value(FatDayLogic::kNeck), 38);
    EXPECT_EQ(logic.value(15), 178);
    EXPECT_EQ(logic.fatPcnt(), 0);
    EXPECT_EQ(logic.gender(), 0);  // the profile's
}

TEST_F(FatDayLogicTest, StoredResultIsCheckedAgainstItsInputs) {
    const double day = today() - 3 * kDay;
    struct Case {
        double stored;
        bool ok;
    };
    // 16.48 is 0.04 off the recomputed 16.44 and still counts as matching, whereas 20 does not. In
    // all three cases the recomputed value is shown, not the stored one.
    for (const Case c : {Case{16.44, true}, Case{16.48, true}, Case{20, false}}) {
        storeTapeDay(day, c.stored);
        auto logic = open(FatDayLogic::kTape, day, true);
        EXPECT_NEAR(logic.fatPcnt(), 16.44, 0.01) << c.stored;
        EXPECT_EQ(logic.fCalcOK(), c.ok) << c.stored;
        // Lean mass is the weight without its fat share: 80 × (100 - 16.44) / 100 is about 66.85
        // kg.
        EXPECT_NEAR(logic.leanBM(), 80 * (100 - logic.fatPcnt()) / 100, 1e-9);
        const auto page = logic.resultPage("fatMaleInstr", 30);
        // The note about recalculation has to appear exactly when the stored result did not match.
        EXPECT_EQ(page.find(fnd::localized("msrRecalc")) != std::string::npos, !c.ok);
        EXPECT_NE(page.find("16.4"), std::string::npos);
    }
    // Saving again keeps the recomputed value.
    auto logic = open(FatDayLogic::kTape, day, true);
    // The last case left 20 stored for the day, so 16.44 can only come from this calculation.
    logic.calculate(maleTape());
    EXPECT_NEAR(at(day)[FatDayLogic::kTape], 16.44, 0.01);
}

// The day is stored in metric and opened in imperial units: 80 kg / 0.45359237 = 176.37 lb. Lean
// and fat mass are in pounds as well and add up to the weight shown.
TEST_F(FatDayLogicTest, ImperialUnitsShowMassesInPounds) {
    const double day = today() - kDay;
    storeTapeDay(day, 16.44);
    auto logic = open(FatDayLogic::kTape, day, true, 2, 0);
    EXPECT_NEAR(logic.weightShown(), 176.37, 0.01);
    EXPECT_NEAR(logic.leanBM() + logic.fatM(), 176.37, 0.01);
    EXPECT_NE(logic.resultPage("fatMaleInstr", 30).find(fnd::localized("lb")), std::string::npos);
}

// Without a stored gender the logic falls back to 0. A gender stored at the profile date is used
// when none is given on opening, but a given 0 still wins over the stored 1.
TEST_F(FatDayLogicTest, GenderFromTheProfile) {
    EXPECT_EQ(open(FatDayLogic::kTape, 0, false).gender(), 0);
    store(CalcFormLogic::kGenderIdn, MsrProfile::kProfileDate, 1);
    EXPECT_EQ(open(FatDayLogic::kTape, 0, false).gender(), 1);
    EXPECT_EQ(open(FatDayLogic::kTape, 0, false, 0).gender(), 0);
}

TEST_F(FatDayLogicTest, StoredRecordReopensWithTheGenderItWasMadeWith) {
    const double day = today() - 3 * kDay;
    // The abdomen is an input of the male formula. It is included so that the male result can be
    // computed from the same record and compared with the female one.
    const std::map<int, double> female = {{15, 165},
                                          {FatDayLogic::kNeck, 32},
                                          {FatDayLogic::kWaist, 72},
                                          {FatDayLogic::kHips, 98},
                                          {FatDayLogic::kAbdomen, 80}};
    const double result = FatDayLogic::methodPcnt(FatDayLogic::kTape, 1, 0, female);
    // The two results must be clearly apart, or the stored value could fit both genders and the
    // reopened record would prove nothing about which one was chosen.
    ASSERT_GT(std::fabs(result - FatDayLogic::methodPcnt(FatDayLogic::kTape, 0, 0, female)), 1);
    for (const auto& [idn, value] : female) store(idn, day, value);
    store(FatDayLogic::kTape, day, result);
    // The profile says male; the record is a woman's.
    auto logic = open(FatDayLogic::kTape, day, true);
    EXPECT_EQ(logic.gender(), 1);
    EXPECT_TRUE(logic.fCalcOK());
    EXPECT_NEAR(logic.fatPcnt(), result, 1e-9);
    // A gender given on opening is kept.
    EXPECT_EQ(open(FatDayLogic::kTape, day, true, 0).gender(), 0);
}

// Saves a typed entry, repeats it unchanged, then changes one input. New values go both to the day
// and to the profile date, from which later forms can be filled.
TEST_F(FatDayLogicTest, SavingWritesChangedValuesToProfileAndDay) {
    const double day = today() - 2 * kDay;
    auto logic = open(FatDayLogic::kTape, day, true);
    auto agreed = maleTape();
    // Without this agreement the birth date would stay unstored and the profile's age unchanged,
    // as another test checks.
    agreed.storesBirthday = true;
    calculateTyped(logic, agreed);
    auto stored = at(day);
    EXPECT_EQ(stored[15], 178);
    EXPECT_EQ(stored[FatDayLogic::kNeck], 38);
    EXPECT_EQ(stored[FatDayLogic::kAbdomen], 85);
    EXPECT_EQ(stored[0], 80);
    EXPECT_NEAR(stored[FatDayLogic::kTape], 16.44, 0.01);
    EXPECT_EQ(stored.count(FatDayLogic::kHips), 0u);  // a male's hips are never saved
    EXPECT_EQ(stored.count(FatDayLogic::kWaist), 0u);
    const auto profile = at(MsrProfile::kProfileDate);
    EXPECT_EQ(profile.at(FatDayLogic::kNeck), 38);
    EXPECT_NE(profile.at(CalcFormLogic::kBirthdayIdn), 0);
    EXPECT_EQ(ctx.userInfos[0]->age, 30);
    EXPECT_FALSE(ctx.callsNamed("hkSyncMeasurements").empty());

    // The same values again write nothing.
    auto again = open(FatDayLogic::kTape, day, true);
    sqlite3* db = ctx.model().db();
    // SQLite counts the rows changed on one connection since it was opened, so the count is taken
    // on the model's own connection. An equal count afterwards shows that not even an identical
    // row was rewritten.
    const int before = sqlite3_total_changes(db);
    again.calculate(maleTape());
    EXPECT_EQ(sqlite3_total_changes(db), before);

    // A changed neck updates the profile and the day.
    auto entry = maleTape();
    // The neck is not marked as changed, but 39 differs from the stored 38, and that alone is
    // enough to have it written.
    entry.inputs[FatDayLogic::kNeck] = 39;
    again.calculate(entry);
    EXPECT_EQ(at(day)[FatDayLogic::kNeck], 39);
    EXPECT_EQ(at(MsrProfile::kProfileDate)[FatDayLogic::kNeck], 39);
}

TEST_F(FatDayLogicTest, AnEmptyFieldStoresNoZeroOverTheDaysValues) {
    struct Case {
        const char* what;
        FatDayLogic::Entry entry;
        double abdomen, weight, result;
    };
    // Empty input comes in more than one shape: the abdomen is missing from the map, while weight
    // and height are present as 0. None of them may be stored as a measurement.
    auto noAbdomen = maleTape();
    noAbdomen.inputs.erase(FatDayLogic::kAbdomen);
    auto noWeight = maleTape();
    noWeight.weight = 0;
    auto noHeight = maleTape();
    noHeight.inputs[15] = 0;
    const Case cases[] = {
        // No result: nothing is stored, the day keeps its sites and its earlier result.
        {"an empty abdomen", noAbdomen, 90, 82, 20},
        {"an empty height", noHeight, 90, 82, 20},
        // A result without the weight: the sites and the result are stored, the weight stays.
        {"an empty weight", noWeight, 85, 82, 16.44},
    };
    const double day = today() - kDay;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case first puts the day back to values that differ from the entry: 90 against 85
        // for the abdomen, 82 against 80 for the weight, 20 against 16.44 for the result. Any
        // overwriting is then visible.
        storeTapeDay(day, 20);
        store(FatDayLogic::kAbdomen, day, 90);
        store(0, day, 82);
        auto logic = open(FatDayLogic::kTape, day, true);
        logic.calculate(c.entry);
        auto stored = at(day);
        // For the empty weight the abdomen becomes 85 and the result 16.44, because the tape
        // formula does not use the weight. The weight itself stays at 82.
        EXPECT_EQ(stored[FatDayLogic::kAbdomen], c.abdomen);
        EXPECT_EQ(stored[0], c.weight);
        EXPECT_NEAR(stored[FatDayLogic::kTape], c.result, 0.01);
        EXPECT_EQ(stored[15], 178);
    }
}

// A typed age that would store another birth date is asked about first; tried for one result, it
// leaves the profile's age and birth date, and so every screen's ranges, as they were.
TEST_F(FatDayLogicTest, ATypedAgeIsStoredOnlyOnceThePersonAgrees) {
    // Another age than the typed 30, so that storing the birth date would really change the
    // profile.
    ctx.userInfos[0]->age = 44;
    auto logic = open(FatDayLogic::kTape, today() - kDay, true);
    const auto question = logic.birthdayQuestion(30);
    ASSERT_TRUE(question);
    EXPECT_NE(question->find("from the age 30 typed?"), std::string::npos);
    // An empty age (0) and one beyond the accepted range (141) raise no question, since no birth
    // date could be taken from them.
    EXPECT_EQ(logic.birthdayQuestion(0), std::nullopt);
    EXPECT_EQ(logic.birthdayQuestion(141), std::nullopt);
    // Calculates without the agreement: the result is valid, and the profile keeps its age of 44
    // and gets no birth date row.
    logic.calculate(maleTape());
    EXPECT_TRUE(logic.fCalcOK());
    EXPECT_EQ(ctx.userInfos[0]->age, 44);
    EXPECT_EQ(at(MsrProfile::kProfileDate).count(CalcFormLogic::kBirthdayIdn), 0u);
}

TEST_F(FatDayLogicTest, EmptyAgeLeavesTheProfileAgeAndShowsNoNorms) {
    ctx.userInfos[0]->age = 44;
    auto logic = open(FatDayLogic::kTape, today() - kDay, true);
    // Age 0 is the empty field. The tape method gives a result without it, but the profile is not
    // touched and no table of norms is asked for, either here or when the page is built.
    logic.calculate(maleTape(0));
    EXPECT_EQ(ctx.userInfos[0]->age, 44);
    EXPECT_EQ(at(MsrProfile::kProfileDate).count(CalcFormLogic::kBirthdayIdn), 0u);
    EXPECT_TRUE(ctx.callsNamed("fatNormHtmlForAge").empty());
    logic.resultPage("fatMaleInstr", 0);
    EXPECT_TRUE(ctx.callsNamed("fatNormHtmlForAge").empty());
    // The norms are asked for in whole years: 30.4 is passed on as "30".
    const auto page = logic.resultPage("fatMaleInstr", 30.4);
    ASSERT_EQ(ctx.callsNamed("fatNormHtmlForAge").size(), 1u);
    EXPECT_EQ(ctx.callsNamed("fatNormHtmlForAge")[0].args[0], "30");
    EXPECT_NE(page.find("WPicFat"), std::string::npos);
}

TEST_F(FatDayLogicTest, ManualEntryWithinTheRangeGivesMasses) {
    struct Case {
        int units;
        double weight, typed;
        double pcnt, lean, fat;
    };
    // The masses stay in the unit the weight was typed in: 20 % of 80 kg is 16 kg, and 20 % of 176
    // lb is 35.2 lb, which leaves 140.8 lb lean.
    const Case cases[] = {
        {1, 80, 20, 20, 64, 16},
        {0, 176, 20, 20, 140.8, 35.2},
        // Beyond any person's body fat: no result, nothing stored, the range said.
        {1, 80, 120, 0, 0, 0},
        {1, 80, -5, 0, 0, 0},
    };
    const double day = today() - kDay;
    for (const auto& c : cases) {
        // Rows of the previous cases are still there, so a refused value is checked against the
        // day as it was just before.
        const auto before = at(day);
        auto logic = open(FatDayLogic::kManual, day, true, 2, c.units);
        logic.calculate(
            {.age = 30, .weight = c.weight, .inputs = {{FatDayLogic::kManual, c.typed}}});
        EXPECT_DOUBLE_EQ(logic.fatPcnt(), c.pcnt) << c.typed;
        EXPECT_NEAR(logic.leanBM(), c.lean, 1e-9) << c.typed;
        EXPECT_NEAR(logic.fatM(), c.fat, 1e-9) << c.typed;
        const auto page = logic.resultPage("fatEntry", 30);
        if (c.pcnt > 0) {
            EXPECT_EQ(at(day)[FatDayLogic::kManual], c.pcnt);
        } else {
            EXPECT_EQ(at(day), before);
            // The page names the upper limit of 75 % instead of a result.
            EXPECT_NE(page.find("75 %"), std::string::npos) << c.typed;
        }
        // The placeholder for the lean mass has to be replaced even when there is no result to put
        // there.
        EXPECT_EQ(page.find("%LEANBM%"), std::string::npos);
    }
}

TEST_F(FatDayLogicTest, MovingOwnRecordCopiesWhatAnotherMethodNeeds) {
    const double from = today() - 5 * kDay, to = today() - 2 * kDay;
    storeTapeDay(from, 16.44);
    store(FatDayLogic::kManual, from, 18);
    auto logic = open(FatDayLogic::kTape, from, true);
    // One hour past midnight. The rows are looked up below at midnight, so the time of day must be
    // dropped from the picked date.
    logic.pickDate(to + 3600);
    // The first argument chooses between moving and copying, the second between the method's own
    // record and all of the day. Here the tape record moves alone.
    auto change = logic.dateChangeLists(true, false);
    EXPECT_FALSE(logic.overwrites(change));
    const auto message = logic.applyDateChange(change);
    ASSERT_TRUE(message);
    // The manual method needs none of the tape's inputs: everything moves.
    EXPECT_EQ(message->find(fnd::localized("didCopy")), std::string::npos);
    auto moved = at(to);
    EXPECT_NEAR(moved[FatDayLogic::kTape], 16.44, 1e-9);
    EXPECT_EQ(moved[FatDayLogic::kAbdomen], 85);
    auto left = at(from);
    EXPECT_EQ(left.count(FatDayLogic::kTape), 0u);
    EXPECT_EQ(left[FatDayLogic::kManual], 18);
    // The day's body weight is not the method's: it stays at its date and is not listed.
    EXPECT_EQ(moved.count(0), 0u);
    EXPECT_EQ(left[0], 80);
    // Lower-cases both texts, so the weight's name is found in whatever case the message uses it.
    // The cast matters because `tolower` is undefined for negative values, which bytes beyond
    // ASCII can be.
    auto lower = [](std::string text) {
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    EXPECT_EQ(lower(*message).find(lower(WsTexts::getMsrDefName(0))), std::string::npos);
}

// The counterpart of the tape move: the manual percentage goes to the new date, and the tape
// result of the same day stays where it was.
TEST_F(FatDayLogicTest, MovingManualLeavesTheTapeResult) {
    const double from = today() - 5 * kDay, to = today() - 2 * kDay;
    storeTapeDay(from, 16.44);
    store(FatDayLogic::kManual, from, 18);
    auto logic = open(FatDayLogic::kManual, from, true);
    logic.pickDate(to);
    const auto change = logic.dateChangeLists(true, false);
    const auto message = logic.applyDateChange(change);
    ASSERT_TRUE(message);
    EXPECT_EQ(at(to)[FatDayLogic::kManual], 18);
    EXPECT_EQ(at(from).count(FatDayLogic::kManual), 0u);
    EXPECT_NEAR(at(from)[FatDayLogic::kTape], 16.44, 1e-9);
}

TEST_F(FatDayLogicTest, AllOfTheDayAndTheOverwriteQuestion) {
    const double from = today() - 5 * kDay, to = today() - 2 * kDay;
    storeTapeDay(from, 16.44);
    store(FatDayLogic::kManual, from, 18);
    store(FatDayLogic::kManual, to, 25);
    auto logic = open(FatDayLogic::kTape, from, true);
    logic.pickDate(to);
    // Copies the whole day. The target already has a manual value of 25, so the overwrite question
    // is due before the change is applied.
    const auto change = logic.dateChangeLists(false, true);
    EXPECT_TRUE(logic.overwrites(change));
    const auto message = logic.applyDateChange(change);
    ASSERT_TRUE(message);
    // Searching backwards from position 0 finds a match only at the start, so the message has to
    // begin with the copied list.
    EXPECT_EQ(message->rfind(fnd::localized("didCopy"), 0), 0u);
    // The copy replaces the 25 at the target with 18, and the source keeps its own 18.
    EXPECT_EQ(at(to)[FatDayLogic::kManual], 18);
    EXPECT_EQ(at(from)[FatDayLogic::kManual], 18);
    EXPECT_NEAR(at(to)[FatDayLogic::kTape], 16.44, 1e-9);
    // Cancelling puts the record's own date back.
    logic.restoreDate();
    EXPECT_EQ(logic.curDtPerformed(), from);
}

// Moves the same open record twice, in all four combinations of moving it alone or with the whole
// day. The second move has to start from the date the first one ended at, not from the date the
// record was opened with.
TEST_F(FatDayLogicTest, ASecondMoveOnTheSameScreenStartsWhereTheRecordIsNow) {
    const double first = today() - 6 * kDay, second = today() - 10 * kDay;
    struct Case {
        bool firstAll, secondAll;
    } cases[] = {{true, false}, {true, true}, {false, false}, {false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.firstAll) + std::to_string(c.secondAll));
        for (const double day : {today(), first, second}) {
            char when[32];
            std::snprintf(when, sizeof when, "%.0f", toDbTime(day));
            // Deletes the rows directly in the database, which the measurement cache does not
            // notice. The cache is therefore loaded again before the next case stores its day.
            ASSERT_TRUE(
                ctx.model().sqlExecStatement(std::string("DELETE FROM msr WHERE dt=") + when));
        }
        ctx.model().measurements().msrLoadCache();
        storeTapeDay(today(), 16.44);
        auto logic = open(FatDayLogic::kTape, today(), true);
        logic.pickDate(first);
        ASSERT_TRUE(logic.applyDateChange(logic.dateChangeLists(true, c.firstAll)));
        // Back to the day the record came from, or on to another one.
        for (const double target : {today(), second}) {
            // The first target is the day the record came from, the second a day not used so far.
            // Both moves use the same logic object, so its idea of the current date has to follow
            // along.
            logic.pickDate(target);
            const auto message = logic.applyDateChange(logic.dateChangeLists(true, c.secondAll));
            ASSERT_TRUE(message);
            EXPECT_EQ(message->rfind(fnd::localized("didMove"), 0), 0u) << *message;
            EXPECT_NEAR(at(target)[FatDayLogic::kTape], 16.44, 1e-9);
            EXPECT_EQ(at(target)[FatDayLogic::kAbdomen], 85);
            // After a move the tape result exists at the target alone; a leftover at one of the
            // other two days would be a copy.
            for (const double other : {today(), first, second})
                if (other != target) EXPECT_EQ(at(other).count(FatDayLogic::kTape), 0u);
        }
    }
}

TEST_F(FatDayLogicTest, MovingAllOfTheDayTakesOnlyStoredValuesEachNamedOnce) {
    const double to = today() - 3 * kDay;
    storeTapeDay(today(), 16.44);
    // The average of the methods, computed for the charts and the health store, is never stored.
    auto average = Msr::msrWithIdn(FatDayLogic::kAverage);
    // Puts the average into the cache without a database row, as a computed value would be. Moving
    // all of the day must not turn it into a stored one.
    average->date = today();
    average->val = 16.44;
    ctx.model().measurements().msrCacheSetList(FatDayLogic::kAverage, {average});
    auto logic = open(FatDayLogic::kTape, today(), true);
    logic.pickDate(to);
    const auto message = logic.applyDateChange(logic.dateChangeLists(true, true));
    ASSERT_TRUE(message);
    // The full text is compared, so a name listed twice or an entry for the average would fail.
    // The body weight is listed here because the whole day moves, not just the method's record.
    EXPECT_EQ(*message, "Moved:\nBody Fat, Height, Neck, Abdomen, Body Weight");
    EXPECT_EQ(at(to).count(FatDayLogic::kAverage), 0u);
    EXPECT_TRUE(at(today()).empty());
}

// Makes the database refuse one row in the middle of a move and checks that no part of the move
// remains.
TEST_F(FatDayLogicTest, FailedMoveLeavesTheRecordsAtTheirOldDate) {
    const double from = today() - 5 * kDay, to = today() - 2 * kDay;
    storeTapeDay(from, 16.44);
    char when[32];
    std::snprintf(when, sizeof when, "%.0f", toDbTime(to));
    // The trigger aborts the insert of id 18, the tape result, at the target date. Inserts of the
    // other ids at that date are let through, so the move has to undo those as well.
    ASSERT_TRUE(ctx.model().sqlExecStatement(
        std::string("CREATE TRIGGER refuse BEFORE INSERT ON msr WHEN NEW.dt=") + when +
        " AND NEW.idn=18 BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    auto logic = open(FatDayLogic::kTape, from, true);
    logic.pickDate(to);
    EXPECT_FALSE(logic.applyDateChange(logic.dateChangeLists(true, false)));
    const auto left = at(from);
    EXPECT_NEAR(left.at(FatDayLogic::kTape), 16.44, 1e-9);
    EXPECT_EQ(left.at(FatDayLogic::kAbdomen), 85);
    EXPECT_TRUE(at(to).empty());
    // The store has to agree with the file: the abdomen can still be loaded at its old date.
    EXPECT_TRUE(ctx.model().measurements().msrLoad(FatDayLogic::kAbdomen, from));
}

TEST_F(FatDayLogicTest, ChartMenuOfTheMethod) {
    auto logic = open(FatDayLogic::kTape, 0, false);
    const auto titles = logic.chartTitles();
    ASSERT_EQ(titles.size(), 4u);
    EXPECT_EQ(titles[1], fnd::localized("msrFatTypeAvgS"));
    // The first button charts the method itself, and -1 answers a button beyond the four titles.
    const int ids[] = {18, 105, 2010, 2011, -1};
    for (int b = 0; b < 5; ++b) EXPECT_EQ(logic.chartMsrIdn(b), ids[b]);
    // The segment and method mappings must be inverses for segments 0 to 5. A negative segment
    // gives -1 and no method.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(FatDayLogic::segmentOfMethod(FatDayLogic::methodOfSegment(i)), i);
    EXPECT_EQ(FatDayLogic::methodOfSegment(1), 18);
    EXPECT_EQ(FatDayLogic::methodOfSegment(-1), -1);
}

// An age of 16.5 falls between two bands of the skinfold method and gives no result, shown as "?"
// on the page. With the same folds and the age 17 there is one, so the age is the only cause.
TEST_F(FatDayLogicTest, SkinfoldAgeBetweenBandsGivesNoResult) {
    ctx.prefs.saveCalc = false;
    auto logic = open(101, 0, false, 0);
    // The order counts as well as the set: this is the sequence in which the method lists its
    // fields.
    EXPECT_EQ(logic.inputIds(), (std::vector<int>{201, 200, 202, 203}));
    EXPECT_EQ(logic.chartTitles()[0], fnd::localized("msrFatTypeSFDW4S"));
    const FatDayLogic::Entry entry{
        .age = 16.5, .weight = 80, .inputs = {{201, 10}, {200, 10}, {202, 10}, {203, 10}}};
    logic.calculate(entry);
    EXPECT_EQ(logic.fatPcnt(), 0);
    EXPECT_NE(logic.resultPage("fatSFDW4", 16.5).find(">?<"), std::string::npos);
    auto aged = entry;
    aged.age = 17;
    logic.calculate(aged);
    EXPECT_GT(logic.fatPcnt(), 0);
}

TEST_F(FatDayLogicTest, PrefilledInputsAreNotStoredAgainAsTodaysNorDrift) {
    ctx.prefs.saveCalc = true;
    const double earlier = today() - 10 * kDay;
    store(15, earlier, 178);
    store(FatDayLogic::kNeck, earlier, 39.7);
    store(FatDayLogic::kAbdomen, earlier, 91.7);
    store(0, earlier, 80);
    // Imperial: the form shows lengths in inches to three decimals, the height in whole inches
    // and the weight in pounds; calculating reads them back.
    auto logic = open(FatDayLogic::kTape, 0, false, 2, 0);
    // Repeats the rounding of the form: 39.7 cm are 15.6299 in, shown as 15.630, which reads back
    // as 39.7002 cm. Such a small difference must not count as a new measurement.
    const auto shown = [](double cm) { return std::round(cm / 2.54 * 1000) / 1000 * 2.54; };
    // The weight is in pounds, while the lengths are already back in centimetres. Whole inches
    // change the height most: 178 cm becomes 70 in, that is 177.8 cm.
    FatDayLogic::Entry entry{.age = 30,
                             .weight = std::round(80 / 0.45359237 * 1000) / 1000,
                             .inputs = {{15, std::round(178 / 2.54) * 2.54},
                                        {FatDayLogic::kNeck, shown(39.7)},
                                        {FatDayLogic::kAbdomen, shown(91.7)}}};
    // No field is marked as changed, so the inputs count as the earlier day's and are not stored
    // for today or in the profile. The result is stored for today nevertheless.
    logic.calculate(entry);
    EXPECT_GT(logic.fatPcnt(), 0);
    auto stored = at(today());
    EXPECT_EQ(stored.count(FatDayLogic::kNeck), 0u);
    EXPECT_EQ(stored.count(FatDayLogic::kAbdomen), 0u);
    EXPECT_EQ(stored.count(15), 0u);
    EXPECT_EQ(stored.count(0), 0u);
    EXPECT_NEAR(stored.at(FatDayLogic::kTape), logic.fatPcnt(), 1e-4);
    EXPECT_EQ(at(MsrProfile::kProfileDate).count(FatDayLogic::kNeck), 0u);
    // The day's record reopens with the inputs it was made with.
    EXPECT_TRUE(open(FatDayLogic::kTape, today(), true, 2, 0).fCalcOK());

    // The neck measured again at the same length is today's, as stored before; a new
    // abdomen is today's too.
    logic.form().markChanged(FatDayLogic::kNeck);
    // 36 in are 91.44 cm, well away from the earlier 91.7 cm. This is more than rounding, so the
    // abdomen is stored although it is not marked.
    entry.inputs[FatDayLogic::kAbdomen] = 36 * 2.54;
    logic.calculate(entry);
    stored = at(today());
    // The marked neck is stored for today with its exact earlier value of 39.7, not with the
    // 39.7002 that the form reads back.
    EXPECT_EQ(stored.at(FatDayLogic::kNeck), 39.7);
    EXPECT_DOUBLE_EQ(stored.at(FatDayLogic::kAbdomen), 36 * 2.54);
    EXPECT_EQ(stored.count(15), 0u);
}

// The tape takes a stored weight beyond a person's range (an imported 500 kg weigh-in) as the
// form shows it; a weight typed over it is held to the range.
TEST_F(FatDayLogicTest, AStoredWeightBeyondTheRangeIsUsedUntilAnotherIsTyped) {
    ctx.prefs.saveCalc = true;
    store(0, today() - kDay, 500);
    auto logic = open(FatDayLogic::kTape, 0, false);
    auto entry = maleTape();
    entry.weight = 500;
    logic.calculate(entry);
    // The entry repeats the stored 500 kg without a mark, so the range is not applied, and the
    // weight is not stored again for today.
    EXPECT_FALSE(logic.problem()) << logic.problem()->text;
    EXPECT_GT(logic.fatPcnt(), 0);
    EXPECT_EQ(at(today()).count(0), 0u);

    entry.weight = 501;
    // Now the weight counts as typed. 501 kg is refused, the problem names the weight field, and
    // still no weight is stored for today.
    calculateTyped(logic, entry);
    ASSERT_TRUE(logic.problem());
    EXPECT_EQ(logic.problem()->idn, CalcFormLogic::kWeightIdn);
    EXPECT_EQ(at(today()).count(0), 0u);
}

TEST_F(FatDayLogicTest, InputsWithoutABodyFatSayWhyAndStoreNothing) {
    ctx.prefs.saveCalc = true;
    const double day = today() - kDay;
    storeTapeDay(day, 16.44);
    const auto before = at(day);
    struct Case {
        const char* what;
        FatDayLogic::Entry entry;
        std::string said;
    };
    // Within an adult's ranges (the neck up to 70 cm).
    auto neckOverAbdomen = maleTape();
    neckOverAbdomen.inputs[FatDayLogic::kNeck] = 65;
    neckOverAbdomen.inputs[FatDayLogic::kAbdomen] = 60;
    // Equal girths leave a difference of 0 and the case above one of -5; the logarithm in the tape
    // formula is defined for neither.
    auto sameNeck = maleTape();
    sameNeck.inputs[FatDayLogic::kNeck] = 60;
    sameNeck.inputs[FatDayLogic::kAbdomen] = 60;
    // Girths typed in inches and read as cm: the neck is smaller, the abdomen too small.
    auto small = maleTape();
    small.inputs[FatDayLogic::kNeck] = 15.98;
    // 36.22 - 15.98 = 20.24 does have a logarithm, but for a height of 178 the formula gives about
    // -12 %, so this case has a message of its own.
    small.inputs[FatDayLogic::kAbdomen] = 36.22;
    auto heavy = maleTape();
    heavy.weight = 700;
    auto tall = maleTape();
    tall.inputs[15] = 602;
    const Case cases[] = {
        {"neck over abdomen", neckOverAbdomen, fnd::localized("msrFatUndefined")},
        {"neck as abdomen", sameNeck, fnd::localized("msrFatUndefined")},
        {"girths too small for the height", small, fnd::localized("msrFatTooSmall")},
        // The range of an adult, as on the entry screen.
        {"a weight beyond an adult's", heavy, "400 kg"},
        {"a height beyond an adult's", tall, "250 cm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto logic = open(FatDayLogic::kTape, day, true);
        // Cleared after opening, so the call that hides the indicator must come from the
        // calculation. It is needed even without a result, or the indicator would stay up.
        ctx.clearCalls();
        calculateTyped(logic, c.entry);
        EXPECT_EQ(logic.fatPcnt(), 0);
        // The activity indicator the calculate button showed goes.
        EXPECT_TRUE(ctx.called("hideActIndMsg"));
        EXPECT_NE(logic.resultPage("fatMaleInstr", 30).find(c.said), std::string::npos);
        // The comparison covers the earlier result of 16.44 too: a refused entry shows 0 but
        // leaves the stored record alone.
        EXPECT_EQ(at(day), before);
    }
}

}  // namespace
