/*
 * Merges imported training into a real user database and checks which sessions and moves are left.
 * RunKeeper days go straight to rkSave(), while Under Armour workouts are first grouped into
 * sessions by uaSessions() and then saved with uaSave(). Both saves take a period and replace the
 * moves in it that carry a link of their service, while moves without a link belong to the user
 * and must survive. The tests therefore import the same period several times and read the log back
 * by session key, which combines a day with a session number from 1 to 4.
 */
#include "Classes/services/KVImportMerge.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVTimeBounds.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/services/KVUaActDb.h"
#include "tests/support/HostileTexts.h"
#include "tests/support/ServiceLogFixture.h"
#include "tests/support/StoredRows.h"

namespace kvtest {
namespace {

// The first three are exercises of the library, the others activity types of Under Armour
// workouts. Type 100 leads to exercise 31 when no usable pairing is stored.
constexpr int kImRunning = 31;
constexpr int kImBench = 1;
constexpr int kImSquat = 2;
constexpr int kImRunType = 100;
constexpr int kImWorkoutType = 2;
constexpr int kImWeightType = 230;

// Imports merged into a real user file in Berlin's zone. Days are in December 2026.
class ImportMerge : public ServiceLogFixture {
  protected:
    // Times are in seconds, so tests can add a length to a result; the hours are local to the
    // fixture's zone.
    static double day(int d, int h = 0, int mi = 0) {
        return CalendarScope::local(2026, 12, d, h, mi);
    }
    // Ends at the start of the 31st, so days 1 to 30 lie wholly inside.
    static KVTimeBounds december() { return {day(1), day(31)}; }

    // Merges without body data known: what is stored stands.
    KVImportMerge merge() {
        ctx.model().measurements().msrDeleteAll();
        // The first text becomes the title of a session imported without one, the second the
        // subtitle of Under Armour sessions.
        return KVImportMerge(ctx.model(), "no name", "From UA");
    }

    // A move as a service's import makes it: linked in the domain.
    std::shared_ptr<WMove> imported(const std::string& domain, std::shared_ptr<Exercise> ex,
                                    double start, double seconds, const std::string& link) {
        auto m = std::make_shared<WMove>(start, -1, std::move(ex));
        m->tmStart = start;
        m->ttltm = seconds;
        m->tmEnd = start + seconds;
        m->setLink(link, domain);
        return m;
    }
    // Has no link in any domain, which is what marks a move as the user's own and keeps a merge
    // from removing it.
    std::shared_ptr<WMove> own(int exIdn, double start) {
        auto m = std::make_shared<WMove>(0, 0, exercise(exIdn));
        m->tmStart = start;
        m->sets.emplace();
        auto set = std::make_shared<WSet>();
        set->weight = 50;
        set->reps = 5;
        m->sets->push_back(set);
        return m;
    }
    // A RunKeeper session of one run.
    std::shared_ptr<ELDay> rkDay(double start, const std::string& link, int exIdn = kImRunning) {
        auto d = std::make_shared<ELDay>();
        d->devuid = 1;
        // Asks for session number 1. The merge may store the day under another number if that one
        // is taken.
        d->date = ELDay::dateTimeForDate(WsUtils::dateRemoveTime(start), 1);
        d->tmStart = start;
        d->ttltm = 1800;
        d->moves.emplace();
        // With id 0 nothing is looked up, and an id the library lacks finds nothing. Both get a
        // new exercise that still carries the given id, so tests can pass 0 for an unmapped name
        // or -77 for a deleted exercise.
        auto ex = exIdn ? exercise(exIdn) : nullptr;
        if (!ex) {
            ex = std::make_shared<Exercise>();
            ex->name = "Paddle board";
            ex->idn = exIdn;
            ex->exType = Exercise::kTypeCardio;
        }
        d->moves->push_back(imported("rk", ex, start, 1800, link));
        return d;
    }
    // An Under Armour workout as the client reads it.
    std::shared_ptr<WMove> uaWorkout(double start, double seconds, int type,
                                     const std::string& name = "", double kcal = 0,
                                     double metres = 0) {
        // The link is made from the start time, so workouts of one test need different starts to
        // count as different. The exercise stays empty until uaSessions() picks one.
        auto m = imported("ua", nullptr, start, seconds, "workout/" + std::to_string(start));
        // Unit 5 stands for metres here: 5000 of them come out as 5 in unit 1 and as about 3.1 in
        // unit 0.
        m->dstunit = 5;
        m->ttldst = metres;
        m->ttlcal = kcal;
        // Holds the calories as a negative whole number; the session's metCode is later compared
        // with such a value.
        m->caltype = -static_cast<int>(kcal);
        // The plan carries the activity type and the workout's name, from which exercise and title
        // are chosen.
        m->mvPlan = std::make_shared<WMove>(start, type, nullptr);
        m->mvPlan->descr = name;
        return m;
    }
    std::vector<std::shared_ptr<ELDay>> uaSessions(
        const std::vector<std::shared_ptr<WMove>>& workouts,
        const std::map<std::string, std::string>& map = {}, int defUnit = 1) {
        return merge().uaSessions(workouts, map, acts, defUnit);
    }

    // Session keys of the period and each session's move count.
    std::map<double, std::size_t> sessions(double from, double to) {
        std::map<double, std::size_t> out;
        for (double key : ctx.model().log().exlogELMoveDatesFromDate(from, to)) {
            auto s = ctx.model().log().exlogELDay(key, nullptr);
            out[key] = s && s->moves ? s->moves->size() : 0;
        }
        return out;
    }
    std::shared_ptr<ELDay> stored(double key) { return ctx.model().log().exlogELDay(key, nullptr); }
    // Counts moves and not sessions, so a second copy within the same session is noticed.
    std::size_t linked(const std::string& domain) {
        std::size_t n = 0;
        for (double key : ctx.model().log().exlogELMoveDatesForDomain(domain, day(1), day(31)))
            if (const auto session = stored(key))
                for (const auto& m : *session->moves) n += m->linkForDomain(domain) ? 1 : 0;
        return n;
    }
    // The log's rows as text, to see that nothing changed.
    std::string dump() {
        // The fixed order of each query makes two dumps comparable. Exercises with a negative id
        // are included because a merge creates such rows.
        std::string out;
        for (const char* sql :
             {"SELECT * FROM wklog ORDER BY dt", "SELECT * FROM exlog ORDER BY dt, movenum",
              "SELECT * FROM exlogset ORDER BY 1, 2, 3",
              "SELECT id, name FROM exercise WHERE id < 0"}) {
            // The C interface takes a plain function, so the lambda captures nothing and gets the
            // text through the void pointer. A NULL column is written as "-", and returning 0
            // keeps the query going.
            sqlite3_exec(
                ctx.model().db(), sql,
                [](void* text, int n, char** values, char**) {
                    auto& into = *static_cast<std::string*>(text);
                    for (int i = 0; i < n; ++i)
                        into += std::string(values[i] ? values[i] : "-") + "|";
                    into += "\n";
                    return 0;
                },
                &out, nullptr);
        }
        return out;
    }

    KVUaActDb acts{KV_BUNDLE_DIR};
};

// ---------------------------------------------------------------- RunKeeper

TEST_F(ImportMerge, RunKeeperPeriodImportedTwiceLeavesOneCopyInTheEarliestSessionThatHeldIt) {
    // The user's session takes number 1, so the imported run of that day has to go to number 2.
    logSession(day(10), 1, "Mine", {own(kImBench, day(10, 7))});
    ASSERT_TRUE(merge().rkSave({rkDay(day(10, 18), "a/1")}, december()));
    // A second run's import finds the first in session 2 and puts the new copy there.
    ASSERT_TRUE(merge().rkSave({rkDay(day(10, 18), "a/1"), rkDay(day(12, 9), "a/2")}, december()));
    ASSERT_TRUE(merge().rkSave({rkDay(day(10, 18), "a/1"), rkDay(day(12, 9), "a/2")}, december()));
    EXPECT_EQ(linked("rk"), 2u);
    // After three imports the run of the 10th is still a single move in session 2, and the user's
    // session has not gained one.
    const std::map<double, std::size_t> expected = {{ELDay::dateTimeForDate(day(10), 1), 1},
                                                    {ELDay::dateTimeForDate(day(10), 2), 1},
                                                    {ELDay::dateTimeForDate(day(12), 1), 1}};
    EXPECT_EQ(sessions(day(1), day(31)), expected);
    EXPECT_EQ(stored(ELDay::dateTimeForDate(day(10), 2))->title, "no name");
    EXPECT_EQ(stored(ELDay::dateTimeForDate(day(10), 2))->ttltm, 1800);
}

TEST_F(ImportMerge, RunKeeperReimportKeepsOwnMovesAndAnEmptyListClearsTheEarlierImports) {
    auto mixed = rkDay(day(10, 18), "a/1")->moves->front();
    logSession(day(10), 1, "Mixed", {own(kImBench, day(10, 17)), mixed});
    // Holds nothing but an imported move, so the session itself must disappear with it.
    logSession(day(11), 1, "", {rkDay(day(11, 18), "a/2")->moves->front()});
    // Another run within the hour of the session's start goes into it.
    ASSERT_TRUE(merge().rkSave({rkDay(day(10, 17, 30), "a/3")}, december()));
    // The session starts with the user's move at 17:00 and the new run at 17:30, so they belong
    // together. The earlier import "a/1" is replaced and the count stays at 2.
    auto kept = stored(ELDay::dateTimeForDate(day(10), 1));
    ASSERT_EQ(kept->moves->size(), 2u);
    EXPECT_EQ(kept->title, "Mixed");
    EXPECT_EQ(kept->moves->at(0)->ex->getIdn(), kImBench);
    EXPECT_EQ(*kept->moves->at(1)->linkForDomain("rk"), "_rk:a/3");
    EXPECT_TRUE(ctx.model().log().exlogELDatesFromDate(day(11), day(12)).empty());

    // An empty list is a valid import: it removes the linked moves of the period and leaves the
    // session with the user's move alone.
    ASSERT_TRUE(merge().rkSave({}, december()));
    const std::map<double, std::size_t> expected = {{ELDay::dateTimeForDate(day(10), 1), 1}};
    EXPECT_EQ(sessions(day(1), day(31)), expected);
}

// The morning session (a run and the strength workout it joined) and the noon class, imported
// twice: each stays in its own session with its own length, however the second import comes.
TEST_F(ImportMerge, RunKeeperReimportLeavesEachMoveInTheSessionItsTimeBelongsTo) {
    // Builds new objects on each call, since a merge may change the days it is given. The session
    // lasts from 07:30 to 09:00, 5400 seconds, while its moves add up to 1800, so a length
    // computed again from the moves would be noticed.
    const auto morning = [&] {
        auto d = rkDay(day(16, 7, 30), "e/1");
        auto strength = imported("rk", exercise(kImBench), day(16, 8), 0, "e/2");
        d->moves->push_back(strength);
        d->tmEnd = day(16, 9);
        d->ttltm = 5400;
        return d;
    };
    const auto noon = [&] {
        auto d = rkDay(day(16, 12), "e/3");
        // rkDay() gives number 1 to each day, so the second session of the date has to be numbered
        // here.
        d->date = ELDay::dateTimeForDate(day(16), 2);
        return d;
    };
    ASSERT_TRUE(merge().rkSave({morning(), noon()}, december()));
    const auto first = sessions(day(16), day(17));
    ASSERT_EQ(first.size(), 2u);
    // The service may hand the same moves under new pages, or under none (twice: then no
    // stored move has a page either): their time still places them.
    const std::pair<const char*, const char*> pages[] = {
        {"e/1", "e/3"}, {"f/1", "f/3"}, {"", ""}, {"", ""}};
    // Each pass merges into what the pass before stored, so the order of the rows matters: the
    // first pass without pages still meets stored moves that have them, the last one does not.
    for (const auto& [morningPage, noonPage] : pages) {
        SCOPED_TRACE(std::string(morningPage) + " " + noonPage);
        auto again = morning();
        auto later = noon();
        // Only the first move of the morning gets a new page; the strength move keeps "e/2".
        again->moves->front()->setLink(morningPage, "rk");
        later->moves->front()->setLink(noonPage, "rk");
        ASSERT_TRUE(merge().rkSave({again, later}, december()));
        EXPECT_EQ(sessions(day(16), day(17)), first);
        const auto one = stored(ELDay::dateTimeForDate(day(16), 1));
        const auto two = stored(ELDay::dateTimeForDate(day(16), 2));
        ASSERT_TRUE(one && two);
        EXPECT_EQ(one->moves->size(), 2u);
        EXPECT_EQ(one->tmStart, day(16, 7, 30));
        EXPECT_EQ(one->tmEnd, day(16, 9));
        EXPECT_EQ(one->ttltm, 5400);
        ASSERT_EQ(two->moves->size(), 1u);
        EXPECT_EQ(two->moves->front()->tmStart, day(16, 12));
        EXPECT_EQ(two->ttltm, 1800);
    }
}

TEST_F(ImportMerge, RunKeeperDaysOfOneDateTakeTheFreeNumbersInTurnAndAFullDayJoinsSessionFour) {
    // Both days ask for number 1, and the later one must move on to 2 instead of replacing the
    // first.
    ASSERT_TRUE(merge().rkSave({rkDay(day(14, 8), "b/1"), rkDay(day(14, 20), "b/2")}, december()));
    EXPECT_EQ(sessions(day(14), day(15)).size(), 2u);
    EXPECT_NE(stored(ELDay::dateTimeForDate(day(14), 2)), nullptr);

    // Fills all four numbers with the user's sessions at 7, 8, 9 and 10 o'clock, so the run at
    // 22:00 finds no free number and becomes the second move of session 4.
    for (int n = 1; n <= 4; ++n) logSession(day(20), n, "Own", {own(kImSquat, day(20, 6 + n))});
    // Lies just before the period and must stay as it is, even though the import looks for room on
    // the next day.
    logSession(day(19), 4, "Evening", {own(kImBench, day(19, 21))});
    const auto before = sessions(day(19), day(20));
    ASSERT_TRUE(merge().rkSave({rkDay(day(20, 22), "c/1")}, {day(20), day(21)}));
    EXPECT_EQ(sessions(day(19), day(20)), before);
    const std::map<double, std::size_t> expected = {{ELDay::dateTimeForDate(day(20), 1), 1},
                                                    {ELDay::dateTimeForDate(day(20), 2), 1},
                                                    {ELDay::dateTimeForDate(day(20), 3), 1},
                                                    {ELDay::dateTimeForDate(day(20), 4), 2}};
    EXPECT_EQ(sessions(day(20), day(21)), expected);
    EXPECT_EQ(stored(ELDay::dateTimeForDate(day(20), 4))->title, "Own");
}

TEST_F(ImportMerge, RunKeeperMovesWithoutALibraryExerciseWantOneAndAreCreatedOnSave) {
    auto known = rkDay(day(5, 8), "d/1");
    EXPECT_FALSE(merge().rkNeedsExercises({known}));
    auto deleted = rkDay(day(5, 9), "d/2", -77);
    // The check also changes the days: an exercise missing from the library gets id 0, which marks
    // it as still to be created.
    EXPECT_TRUE(merge().rkNeedsExercises({known, deleted}));
    EXPECT_EQ(deleted->moves->front()->ex->getIdn(), 0);

    // Two moves of one unmapped name become two exercises of that name.
    auto twin = rkDay(day(6, 9), "d/3", 0);
    ASSERT_TRUE(merge().rkSave({deleted, twin}, december()));
    const int a = stored(ELDay::dateTimeForDate(day(5), 1))->moves->front()->ex->getIdn();
    const int b = stored(ELDay::dateTimeForDate(day(6), 1))->moves->front()->ex->getIdn();
    // Exercises created by the save get negative ids.
    EXPECT_LT(a, 0);
    EXPECT_LT(b, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(exercise(a)->name, "Paddle board");
}

// ---------------------------------------------------------------- Under Armour grouping

TEST_F(ImportMerge, UnderArmourWorkoutsGroupIntoSessionsByTheirGaps) {
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> workouts;       // start, seconds
        // A session takes the date of its first workout. The one from 22:40 ends at 23:40, so the
        // workout at 00:30 is stored under the 3rd. In the last case the gaps are 2 h 50 min,
        // which would make five sessions, but a day has only four numbers.
        std::vector<std::pair<double, std::size_t>> sessions;  // key, moves
    };
    const Case cases[] = {
        {"1 h 59 min apart: one session",
         {{day(3, 8), 1800}, {day(3, 8, 30) + 7140, 600}},
         {{ELDay::dateTimeForDate(day(3), 1), 2}}},
        {"2 h apart: two",
         {{day(3, 8), 1800}, {day(3, 8, 30) + 7200, 600}},
         {{ELDay::dateTimeForDate(day(3), 1), 1}, {ELDay::dateTimeForDate(day(3), 2), 1}}},
        {"00:30, 50 min after the evening's end: the evening's session",
         {{day(3, 22, 40), 3600}, {day(4, 0, 30), 1200}},
         {{ELDay::dateTimeForDate(day(3), 1), 2}}},
        {"five apart on a day: the fifth joins session 4",
         {{day(3, 6), 600},
          {day(3, 9), 600},
          {day(3, 12), 600},
          {day(3, 15), 600},
          {day(3, 18), 600}},
         {{ELDay::dateTimeForDate(day(3), 1), 1},
          {ELDay::dateTimeForDate(day(3), 2), 1},
          {ELDay::dateTimeForDate(day(3), 3), 1},
          {ELDay::dateTimeForDate(day(3), 4), 2}}},
    };
    for (const auto& c : cases) {
        std::vector<std::shared_ptr<WMove>> workouts;
        for (const auto& [start, seconds] : c.workouts)
            workouts.push_back(uaWorkout(start, seconds, kImRunType, "Run"));
        std::vector<std::pair<double, std::size_t>> got;
        // Only the grouping runs here and nothing is saved, so the order of the cases does not
        // matter.
        for (const auto& s : uaSessions(workouts)) {
            got.emplace_back(s->date, s->moves->size());
            EXPECT_EQ(s->devuid, 2) << c.name;
        }
        EXPECT_EQ(got, c.sessions) << c.name;
    }
}

TEST_F(ImportMerge, UnderArmourSessionsTakeTitlesExercisesCaloriesAndUnits) {
    // Each name is 31 characters long, so three of them joined by "; " give a title of 97. The
    // fourth name must be left out.
    const std::string thirty(30, 'x');
    // The stored pairing of runs names an exercise deleted since: the type's own is taken.
    const std::map<std::string, std::string> map = {
        {std::to_string(kImRunType), "-5"},
        {std::to_string(kImWeightType), std::to_string(kImBench)}};
    // Each workout starts where the one before ends, so all four fall into one session.
    const auto days = uaSessions({uaWorkout(day(8, 7), 1800, kImRunType, thirty + "1", 300, 5000),
                                  uaWorkout(day(8, 7, 30), 600, kImWeightType, thirty + "2", 120),
                                  uaWorkout(day(8, 7, 40), 600, kImWorkoutType, thirty + "3"),
                                  uaWorkout(day(8, 7, 50), 600, 99999, thirty + "4")},
                                 map, 0);
    ASSERT_EQ(days.size(), 1u);
    const ELDay& s = *days[0];
    EXPECT_EQ(s.title, thirty + "1; " + thirty + "2; " + thirty + "3");
    EXPECT_EQ(s.subtitle, "From UA");
    // The total adds 300 and 120, while metCode does not add up: it is the value of the second
    // workout, -120.
    EXPECT_DOUBLE_EQ(s.ttlcal, 420);
    EXPECT_EQ(s.metCode, -120);
    const auto& moves = *s.moves;
    EXPECT_EQ(moves[0]->ex->getIdn(), kImRunning);
    // A known type puts its activity's name into the plan in place of the workout's own.
    EXPECT_EQ(moves[0]->mvPlan->descr, "Run");
    // No cardio logged yet: the default system's unit, miles here.
    EXPECT_EQ(moves[0]->dstunit, 0);
    EXPECT_NEAR(moves[0]->ttldst, 5000 / 1609.343989, 1e-6);
    EXPECT_EQ(moves[1]->ex->getIdn(), kImBench);
    ASSERT_TRUE(moves[1]->sets && moves[1]->sets->size() == 1u);
    // An exercise done in sets gets one set with one repetition, since the workout brings no sets.
    EXPECT_EQ(moves[1]->sets->front()->reps, 1);
    EXPECT_EQ(moves[2]->ex->getIdn(), KVImportMerge::kOtherActivity);
    EXPECT_EQ(moves[3]->ex->getIdn(), KVImportMerge::kOtherActivity);
    // Type 99999 is unknown, so the plan keeps the workout's name as the only hint of what was
    // done.
    EXPECT_EQ(moves[3]->mvPlan->descr, thirty + "4");
    // Moves left with the general activity are the reason the user still has to choose exercises.
    EXPECT_TRUE(KVImportMerge::uaNeedsExercises(days));

    // Once a run is logged in kilometres, imported runs come in kilometres.
    auto logged = own(kImRunning, day(2, 7));
    // own() makes a strength move; without its sets and with a distance it counts as logged
    // cardio.
    logged->sets.reset();
    logged->dstunit = 1;
    logged->ttldst = 3;
    logSession(day(2), 1, "", {logged});
    // The default unit passed is still miles, so the kilometres can only come from the logged run.
    const auto again = uaSessions({uaWorkout(day(8, 7), 1800, kImRunType, "", 0, 5000)}, {}, 0);
    EXPECT_EQ(again[0]->moves->front()->dstunit, 1);
    EXPECT_DOUBLE_EQ(again[0]->moves->front()->ttldst, 5);
    EXPECT_FALSE(KVImportMerge::uaNeedsExercises(again));
}

// ---------------------------------------------------------------- Under Armour merge

TEST_F(ImportMerge, UnderArmourReimportTakesBackTheEarlierMovesAndTheirTotals) {
    const std::map<std::string, std::string> map = {
        {std::to_string(kImWeightType), std::to_string(kImBench)}};
    // Takes number 1 two hours before the first workout, so the import must open session 2.
    logSession(day(10), 1, "Mine", {own(kImSquat, day(10, 6))});
    ASSERT_TRUE(
        merge().uaSave(uaSessions({uaWorkout(day(10, 8), 1800, kImRunType, "Run", 300),
                                   uaWorkout(day(10, 8, 40), 600, kImWeightType, "Lift", 100)},
                                  map),
                       december()));
    const double key = ELDay::dateTimeForDate(day(10), 2);
    auto lifted = stored(key);
    ASSERT_NE(lifted, nullptr);
    EXPECT_EQ(lifted->metCode, -100);
    EXPECT_DOUBLE_EQ(lifted->ttlcal, 400);
    // Adds the lengths 1800 and 600. The pause from 08:30 to 08:40 is not counted.
    EXPECT_EQ(lifted->ttltm, 2400);
    // The user logs a move of their own into the imported session.
    lifted->moves->push_back(own(kImSquat, day(10, 9)));
    lifted->setDate(key);
    ASSERT_TRUE(ctx.model().log().exlogELDayReplace(*lifted));
    // Was not written by a merge, but its link in the "ua" domain is enough for the next import to
    // remove it.
    logSession(day(12), 1, "", {uaWorkout(day(12, 7), 600, kImRunType)});

    // The period again, with one run on another day: what the first import brought goes.
    ASSERT_TRUE(merge().uaSave(uaSessions({uaWorkout(day(11, 8), 1800, kImRunType, "Run", 300)}),
                               december()));
    const std::map<double, std::size_t> expected = {
        {ELDay::dateTimeForDate(day(10), 1), 1}, {key, 1}, {ELDay::dateTimeForDate(day(11), 1), 1}};
    EXPECT_EQ(sessions(day(1), day(31)), expected);
    auto kept = stored(key);
    EXPECT_EQ(kept->moves->front()->ex->getIdn(), kImSquat);
    // The totals came from the imported moves alone, so they drop to 0 with them: 400 calories and
    // 2400 seconds are taken back. The session stays because the user's move is still in it.
    EXPECT_EQ(kept->metCode, 0);
    EXPECT_DOUBLE_EQ(kept->ttlcal, 0);
    EXPECT_EQ(kept->ttltm, 0);
    EXPECT_EQ(linked("ua"), 1u);
}

// The trigger counts the rows inserted into wklog and aborts the third, so the merge fails after
// two sessions have been written. Everything before that, removed moves and created exercises
// included, has to be rolled back.
TEST_F(ImportMerge, AFailedWriteLeavesTheLogAsItWas) {
    logSession(day(10), 1, "Mine",
               {own(kImSquat, day(10, 6)), uaWorkout(day(10, 7), 600, kImRunType)});
    logSession(day(11), 1, "", {uaWorkout(day(11, 7), 600, kImRunType)});
    const std::string before = dump();
    // The third session written in the merge fails.
    ASSERT_EQ(sqlite3_exec(ctx.model().db(),
                           "CREATE TABLE imwrites (n INTEGER); CREATE TRIGGER imfail AFTER INSERT "
                           "ON wklog BEGIN INSERT INTO imwrites VALUES (1); SELECT RAISE(ABORT, "
                           "'injected') WHERE (SELECT count(*) FROM imwrites) >= 3; END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    auto days = uaSessions(
        {uaWorkout(day(10, 9), 600, kImRunType), uaWorkout(day(13, 9), 600, kImRunType)});
    // This exercise has no id yet, so the merge has to create it. A row left behind would show in
    // the dump.
    auto kayak = std::make_shared<Exercise>();
    kayak->name = "Kayak";
    kayak->exType = Exercise::kTypeCardio;
    days[1]->moves->front()->ex = kayak;
    EXPECT_FALSE(merge().uaSave(days, december()));
    ASSERT_EQ(sqlite3_exec(ctx.model().db(), "DROP TRIGGER imfail; DROP TABLE imwrites;", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    EXPECT_EQ(dump(), before);
    // The exercise the failed merge created is not kept.
    EXPECT_EQ(days[1]->moves->front()->ex->getIdn(), 0);
}

TEST_F(ImportMerge, ImportedTextsAreStoredAsGiven) {
    std::vector<std::string> texts = {"<b>Run</b> & \"fast\"", "two\nlines",
                                      std::string(10000, 'n')};
    for (const std::string& hostile : hostileTexts()) texts.push_back(hostile);
    std::vector<std::shared_ptr<ELDay>> days;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Each text gets a day of its own from the 15th on, so no two share a session. Up to 16
        // texts fit, as the period ends at the start of the 31st.
        auto d = rkDay(day(static_cast<int>(15 + i), 9), "t/" + std::to_string(i));
        d->title = texts[i];
        d->moves->front()->descr = texts[i];
        days.push_back(d);
    }
    ASSERT_TRUE(merge().rkSave(days, december()));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        auto s = stored(ELDay::dateTimeForDate(day(static_cast<int>(15 + i)), 1));
        EXPECT_EQ(s->title, texts[i]);
        EXPECT_EQ(s->moves->front()->descr, texts[i]);
    }
    // The check is given the path of the database file, and "ok" is SQLite's answer when it finds
    // no damage.
    EXPECT_EQ(storedText(ctx.model().fileInfo()->pathDb(), "PRAGMA integrity_check"), "ok");
}

}  // namespace
}  // namespace kvtest
