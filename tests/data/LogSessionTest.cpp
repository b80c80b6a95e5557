#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/data/ExLogDayChange.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/GpsCombo.h"
#include "Classes/entities/LogDay.h"
#include "Classes/entities/WSet.h"
#include "tests/data/LogTestDb.h"
#include "tests/support/CommitCounter.h"

namespace {

using kvtest::LogTestDb;

class LogSession : public LogTestDb {
  protected:
    void SetUp() override {
        LogTestDb::SetUp();
        bench = addExercise(5, 2, "Bench");
        run = addExercise(9, 4, "Run");
        key = local(2024, 7, 2, 1);
    }

    // A session with a superset of two moves, a cardio move, notes, samples and a track.
    std::shared_ptr<ELDay> fullSession() {
        auto day = std::make_shared<ELDay>();
        day->date = key;
        day->title = "Legs 'heavy'";
        day->subtitle = "Week\n2";
        day->descr = "it's \"done\"\nreally";
        day->uid = 12;
        day->sduid = 34;
        day->tmStart = key + 3600;
        day->tmEnd = key + 7200;
        day->ttltm = 3600;
        day->ttlcal = 250.6;
        day->metCode = 2050;
        for (int s = 0; s < 20; ++s) day->hrVals.emplace_back(key + 3600 + s, 100 + s);
        day->hrVals.emplace_back(key + 3700, 90);
        day->gpsData = std::make_shared<GpsCombo>();
        day->gpsData->addStartTime(0, 0, 0, 0, {1, 0, 2, 39, 0, 255});
        day->moves.emplace();
        auto first = makeMove(key, 0, bench, 3);
        first->supset = 1;
        first->descr = "slow 'eccentric'\nnext time more";
        first->setLink("7", "rk");
        auto second = makeMove(key, 0, run, 1);
        second->supset = 1;
        auto cardio = makeMove(key, 5, run, 2);
        cardio->ttldst = 5.5;
        (*cardio->sets)[1]->note = "hill\n'steep'";
        day->moves->assign({first, second, cardio});
        return day;
    }

    std::string cmpexout() { return text("SELECT value FROM dbprops WHERE name='cmpexout'"); }

    std::shared_ptr<Exercise> bench, run;
    fnd::AbsTime key = 0;
};

TEST_F(LogSession, FullSessionRoundTrip) {
    auto day = fullSession();
    ASSERT_TRUE(kv->log().exlogELDayReplace(*day));
    EXPECT_EQ(day->devuid, 77);
    EXPECT_EQ(text("SELECT ttlcal FROM wklog"), "251.0");
    EXPECT_EQ(cmpexout(), "1");

    ExerciseBuffer buffer;
    auto read = kv->log().exlogELDay(key, &buffer);
    EXPECT_EQ(read->date, key);
    EXPECT_EQ(read->title, day->title);
    EXPECT_EQ(read->subtitle, day->subtitle);
    EXPECT_EQ(read->descr, day->descr);
    EXPECT_EQ(read->uid, 12);
    EXPECT_EQ(read->sduid, 34);
    EXPECT_EQ(read->devuid, 77);
    EXPECT_EQ(read->tmStart, day->tmStart);
    EXPECT_EQ(read->ttlcal, 251);
    EXPECT_EQ(read->metCode, 2050);
    ASSERT_EQ(read->hrVals.size(), day->hrVals.size());
    for (size_t i = 0; i < day->hrVals.size(); ++i) {
        EXPECT_EQ(read->hrVals[i].tm, day->hrVals[i].tm) << i;
        EXPECT_EQ(read->hrVals[i].val, day->hrVals[i].val) << i;
    }
    ASSERT_TRUE(read->gpsData);
    EXPECT_EQ(read->gpsData->data(), day->gpsData->data());

    ASSERT_TRUE(read->moves);
    ASSERT_EQ(read->moves->size(), 3u);
    const auto& moves = *read->moves;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(moves[i]->num, i + 1);
    // The superset was aligned to three sets before it was stored.
    EXPECT_EQ(moves[0]->sets->size(), 3u);
    EXPECT_EQ(moves[1]->sets->size(), 3u);
    EXPECT_EQ(moves[2]->sets->size(), 2u);
    EXPECT_EQ(moves[1]->supset, 1);
    EXPECT_EQ(moves[0]->descr, "slow 'eccentric'\nnext time more");
    ASSERT_TRUE(moves[0]->links);
    EXPECT_EQ(*moves[0]->links, (WMove::LinkList{"_rk:7"}));
    EXPECT_EQ((*moves[2]->sets)[1]->note, "hill\n'steep'");
    EXPECT_EQ(moves[2]->ttldst, 5.5);
    EXPECT_EQ(moves[0]->ex, buffer.front());
    EXPECT_EQ(buffer.size(), 2u);

    auto cardioOnly = kv->log().exlogELCarDay(key, nullptr);
    ASSERT_EQ(cardioOnly->moves->size(), 2u);
    EXPECT_EQ((*cardioOnly->moves)[1]->sets->size(), 2u);
}

TEST_F(LogSession, StoredFormsOfSamplesAndTracks) {
    struct Case {
        std::string hr;
        std::string gps;
        size_t samples;
        bool track;
    } cases[] = {
        {"NULL", "''", 0, false},
        {"''", "NULL", 0, false},
        // Older files began the text with a point.
        {"'." + stored(key + 60) + "`80` " + stored(key + 600) + "`90`'", "x'0102'", 2, true},
    };
    for (const Case& c : cases) {
        kv->sqlExecStatement("DELETE FROM wklog");
        ASSERT_TRUE(kv->sqlExecStatement("INSERT INTO wklog (dt, hr, gps) VALUES (" + stored(key) +
                                         "," + c.hr + "," + c.gps + ")"));
        auto day = kv->log().exlogELDay(key, nullptr);
        EXPECT_EQ(day->hrVals.size(), c.samples) << c.hr;
        EXPECT_EQ(static_cast<bool>(day->gpsData), c.track) << c.gps;
        EXPECT_TRUE(day->moves && day->moves->empty());
    }
    auto empty = kv->log().exlogELDay(local(2020, 1, 1), nullptr);
    EXPECT_EQ(empty->devuid, 0);
    EXPECT_FALSE(empty->gpsData);
}

TEST_F(LogSession, HeaderWithoutSamplesOrTrackBytesStoresEmptyTexts) {
    for (bool emptyTrack : {false, true}) {
        ELDay day;
        day.date = key;
        if (emptyTrack) day.gpsData = std::make_shared<GpsCombo>();
        ASSERT_TRUE(kv->log().exlogELDayReplaceHdr(day));
        EXPECT_EQ(text("SELECT typeof(hr) || '/' || hr || '/' || typeof(gps) || '/' || gps FROM "
                       "wklog"),
                  "text//text/")
            << emptyTrack;
    }
}

TEST_F(LogSession, ReorderMovesTheRowsWithTheirSets) {
    auto day = fullSession();
    ASSERT_TRUE(kv->log().exlogELDayReplace(*day));
    // A stored move the day no longer lists.
    ASSERT_TRUE(kv->log().exlogELMoveInsert(makeMove(key, 4, bench, 1)));
    kv->dbProp("cmpexout", "0");
    auto& moves = *day->moves;
    std::rotate(moves.begin(), moves.begin() + 2, moves.end());  // 3, 1, 2
    EXPECT_TRUE(kv->log().exlogELDayReorderMoves(*day));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(moves[static_cast<size_t>(i)]->num, i + 1);
    EXPECT_EQ(cmpexout(), "0");

    auto read = kv->log().exlogELDay(key, nullptr);
    ASSERT_EQ(read->moves->size(), 4u);
    const auto& stored = *read->moves;
    EXPECT_EQ(stored[0]->ttldst, 5.5);
    EXPECT_EQ(stored[0]->sets->size(), 2u);
    EXPECT_EQ(stored[1]->descr, "slow 'eccentric'\nnext time more");
    EXPECT_EQ(stored[1]->sets->size(), 3u);
    EXPECT_EQ(stored[2]->ex->getIdn(), run->idn);
    // The unlisted move stays parked with its set.
    EXPECT_EQ(stored[3]->num, 1004);
    EXPECT_EQ(stored[3]->sets->size(), 1u);
}

TEST_F(LogSession, FailedReorderKeepsRowsAndNumbers) {
    auto day = fullSession();
    ASSERT_TRUE(kv->log().exlogELDayReplace(*day));
    ASSERT_TRUE(
        kv->sqlExecStatement("CREATE TRIGGER refuse BEFORE UPDATE ON exlogset WHEN NEW.movenum=2 "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    auto& moves = *day->moves;
    std::rotate(moves.begin(), moves.begin() + 2, moves.end());
    EXPECT_FALSE(kv->log().exlogELDayReorderMoves(*day));
    EXPECT_EQ(moves[0]->num, 3);
    EXPECT_EQ(moves[1]->num, 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM exlog WHERE movenum>3"), 0);
    EXPECT_EQ(text("SELECT descr FROM exlog WHERE movenum=1"), "slow 'eccentric'\nnext time more");
    // Nothing is left open for the next writer.
    EXPECT_TRUE(sqlite3_get_autocommit(kv->db()));
}

// A move performed before the logged ones: the moves are numbered again and it is inserted, in
// one change. Failing at the insert, the change keeps the rows and the moves' numbers as they
// were; going through, it is one COMMIT.
TEST_F(LogSession, AChangeNumbersTheMovesAgainBeforeInsertingOrKeepsThem) {
    auto day = fullSession();
    ASSERT_TRUE(kv->log().exlogELDayReplace(*day));
    auto added = makeMove(key, -1, bench, 2);
    day->moves->insert(day->moves->begin(), added);
    const ExLogDayChange change{.renumber = true, .inserted = {added}};
    const auto storedNums = [&] {
        return text("SELECT group_concat(movenum) FROM (SELECT movenum FROM exlog ORDER BY 1)");
    };
    const std::string stored = storedNums();

    ASSERT_TRUE(
        kv->sqlExecStatement("CREATE TEMP TRIGGER refuse BEFORE INSERT ON exlog "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_FALSE(kv->log().exlogSaveDayChange(*day, change));
    EXPECT_EQ(storedNums(), stored);
    std::vector<int> nums;
    for (const auto& m : *day->moves) nums.push_back(m->num);
    EXPECT_EQ(nums, (std::vector<int>{-1, 1, 2, 3}));

    ASSERT_TRUE(kv->sqlExecStatement("DROP TRIGGER refuse"));
    kvtest::CommitCounter commits(kv->db());
    EXPECT_TRUE(kv->log().exlogSaveDayChange(*day, change));
    EXPECT_EQ(commits.take(), 1);
    auto read = kv->log().exlogELDay(key, nullptr);
    ASSERT_EQ(read->moves->size(), 4u);
    EXPECT_EQ((*read->moves)[0]->ex->getIdn(), bench->idn);
    EXPECT_EQ((*read->moves)[0]->sets->size(), 2u);
    EXPECT_EQ((*read->moves)[3]->ex->getIdn(), run->idn);
    EXPECT_EQ(added->num, 1);
}

// A move's totals are the sums of its sets whichever write stores it: a weight typed without
// repetitions counts one, an empty set none; a run whose sets hold no distance keeps its own.
TEST_F(LogSession, MovesAreStoredWithTheSumsOfTheirSets) {
    auto day = fullSession();
    auto& lift = *(*day->moves)[0];  // 50 x 10, 51 x 10, 52 x 10
    (*lift.sets)[2]->reps = 0;
    lift.sets->push_back(std::make_shared<WSet>());
    auto& ran = *(*day->moves)[2];
    ran.ttldst = 5.5;
    for (const auto& set : *ran.sets) *set = WSet();
    (*ran.sets)[0]->tm = 600;
    ASSERT_TRUE(kv->log().exlogELDayReplace(*day));
    const auto stored = [&](size_t i) { return (*kv->log().exlogELDay(key, nullptr)->moves)[i]; };
    EXPECT_EQ(stored(0)->ttlrep, 21);
    EXPECT_DOUBLE_EQ(stored(0)->ttlwgt, 500 + 510 + 52);
    EXPECT_EQ(stored(2)->ttlrep, 1);
    EXPECT_EQ(stored(2)->ttltm, 600);
    EXPECT_EQ(stored(2)->ttldst, 5.5);

    // Typed into a set, the totals in memory left as they were.
    (*lift.sets)[2]->reps = 5;
    lift.ttlrep = 0;
    ASSERT_TRUE(kv->log().exlogSaveDayChange(
        *day, {.typedSets = ExLogDayChange::Moves::of({(*day->moves)[0]})}));
    EXPECT_EQ(stored(0)->ttlrep, 25);
    EXPECT_DOUBLE_EQ(stored(0)->ttlwgt, 500 + 510 + 260);
}

// Weights in pounds sum to kilograms of more decimals than a stored number keeps: a session
// reckoned again that nothing changed writes nothing.
TEST_F(LogSession, ASessionReckonedAgainUnchangedWritesNothing) {
    auto day = fullSession();
    (*day->moves)[0]->wgtunit = 0;
    ASSERT_TRUE(kv->log().exlogELDayReplace(*day));
    const int written = sqlite3_total_changes(kv->db());
    ASSERT_TRUE(kv->log().exlogELDayReckon(key));
    EXPECT_EQ(sqlite3_total_changes(kv->db()), written);
}

// A move newly logged after one the log lists but has not performed, numbered by its place,
// takes the number that follows the stored moves; one numbered as a stored move takes the
// next: the stored moves stay numbered 1, 2, 3 ... without a gap.
TEST_F(LogSession, NewMovesTakeTheNumbersThatFollowTheStoredOnes) {
    auto day = fullSession();
    ASSERT_TRUE(kv->log().exlogELDayReplace(*day));
    day->moves->push_back(makeMove(key, 0, bench, 1));
    auto added = makeMove(key, 5, run, 1);
    day->moves->push_back(added);
    ASSERT_TRUE(kv->log().exlogSaveDayChange(*day, {.dayHdr = true, .inserted = {added}}));
    EXPECT_EQ(added->num, 4);
    auto again = makeMove(key, 4, bench, 2);
    day->moves->push_back(again);
    ASSERT_TRUE(kv->log().exlogSaveDayChange(*day, {.inserted = {again}}));
    EXPECT_EQ(again->num, 5);
    EXPECT_EQ(text("SELECT group_concat(movenum) FROM (SELECT movenum FROM exlog ORDER BY 1)"),
              "1,2,3,4,5");
    EXPECT_EQ(count("SELECT COUNT(*) FROM exlogset WHERE movenum=5"), 2);
}

// The workout clock restarted when the finished log was opened again counts ten minutes; the
// session holds a run of 52. Stored, it lasts at least as long as its run, and ends as late.
TEST_F(LogSession, ASessionNeverLastsLessThanTheMovesItHolds) {
    auto day = fullSession();
    ASSERT_TRUE(kv->log().exlogELDayReplace(*day));
    auto& ran = *day->moves->back();
    ran.ttltm = 52 * 60;
    day->ttltm = 626;
    day->tmEnd = day->tmStart + day->ttltm;
    ASSERT_TRUE(kv->log().exlogSaveDayChange(
        *day, {.dayHdr = true, .moveHdrs = ExLogDayChange::Moves::of({day->moves->back()})}));
    auto read = kv->log().exlogELDay(key, nullptr);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->ttltm, 52 * 60);
    EXPECT_EQ(read->tmEnd, read->tmStart + 52 * 60);
    EXPECT_EQ(day->ttltm, 52 * 60) << "the log shows what is stored";
}

// A session of two runs and nothing else: read back whole or as a header of the year, its
// cardio share is the two runs' time, as its moves hold it.
TEST_F(LogSession, TheCardioShareOfASessionOfTwoRunsReadsBack) {
    auto day = fullSession();
    day->moves->erase(day->moves->begin());
    (*day->moves)[0]->supset = 0;
    (*day->moves)[0]->ttltm = 41;
    (*day->moves)[1]->ttltm = 41;
    ASSERT_TRUE(kv->log().exlogELDayReplace(*day));
    EXPECT_EQ(day->cartm, 82) << "as the store took it";
    auto read = kv->log().exlogELDay(key, nullptr);
    ASSERT_TRUE(read && read->moves && read->moves->size() == 2u);
    EXPECT_EQ(read->cartm, 82);
    const auto headers = kv->log().exlogELDayHdrsFromDate(key, key + 1);
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_EQ(headers[0]->cartm, 82);
}

TEST_F(LogSession, HeaderReplaceKeepsMovesAndDayDeleteRemovesAll) {
    auto day = fullSession();
    ASSERT_TRUE(kv->log().exlogELDayReplace(*day));
    kv->dbProp("cmpexout", "0");
    day->title = "Renamed";
    ASSERT_TRUE(kv->log().exlogELDayReplaceHdr(*day));
    EXPECT_EQ(text("SELECT title FROM wklog"), "Renamed");
    EXPECT_EQ(count("SELECT COUNT(*) FROM wklog"), 1);
    EXPECT_EQ(cmpexout(), "0");
    EXPECT_EQ(count("SELECT COUNT(*) FROM exlog"), 3);
    (*(*day->moves)[2]->sets).pop_back();
    ASSERT_TRUE(kv->log().exlogELDayReplaceSets(*day));
    EXPECT_EQ(count("SELECT COUNT(*) FROM exlogset"), 3 + 3 + 1);
    ASSERT_TRUE(kv->log().exlogELDayDelete(key));
    EXPECT_EQ(count("SELECT (SELECT COUNT(*) FROM wklog) + (SELECT COUNT(*) FROM exlog) + "
                    "(SELECT COUNT(*) FROM exlogset)"),
              0);
}

TEST_F(LogSession, DayFlagsFollowTheTypesWhicheverWayDaysAreListed) {
    auto stretch = addExercise(7, 3, "Stretch");
    fnd::AbsTime d1 = local(2024, 8, 1), d2 = local(2024, 8, 2), d3 = local(2024, 8, 3);
    ASSERT_TRUE(kv->log().exlogELMovesInsert(
        {makeMove(d1, 1, bench, 0), makeMove(d1, 2, run, 0), makeMove(d3, 1, stretch, 0)}));
    for (bool newestFirst : {false, true}) {
        std::vector<std::shared_ptr<LogDay>> days;
        for (fnd::AbsTime date : {d1, d2, d3}) {
            days.push_back(std::make_shared<LogDay>());
            days.back()->date = date;
        }
        if (newestFirst) std::reverse(days.begin(), days.end());
        kv->log().exlogDayFlags(days);
        if (newestFirst) std::reverse(days.begin(), days.end());
        EXPECT_TRUE(days[0]->flags().weights && days[0]->flags().cardio) << newestFirst;
        EXPECT_FALSE(days[0]->flags().stretch);
        EXPECT_FALSE(days[1]->flags().weights || days[1]->flags().cardio);
        EXPECT_TRUE(days[2]->flags().stretch);
    }
}

}  // namespace
