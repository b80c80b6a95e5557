/*
 * Checks what a logged day adds to CDay: keys that tell several sessions of one date apart,
 * copying, the watch form, and heart-rate figures worked out for a move from the day's samples.
 */
#include "Classes/entities/ELDay.h"

#include <gtest/gtest.h>

#include "Classes/entities/Exercise.h"
#include "Classes/entities/WsELDay.h"
#include "Classes/entities/WsUtils.h"

// Session n is stored as local midnight plus n - 1 hours, so session 3 lies 7200 seconds after
// midnight. Midnight is computed here, since it depends on the zone the test runs in.
TEST(ELDay, SessionKeysFromLocalMidnight) {
    const double day = 800000000;
    const double midnight = WsUtils::dateRemoveTime(day);
    EXPECT_EQ(ELDay::dateTimeForDate(day, 1), midnight);
    EXPECT_EQ(ELDay::dateTimeForDate(day, 3), midnight + 7200);
    EXPECT_EQ(ELDay::sessionNumForDateTime(midnight + 7200), 3);
    ELDay d;
    d.setDateTimeForDate(day, 4);
    EXPECT_EQ(d.sessionNum(), 4);
}

TEST(ELDay, CopyGivesMovesTheSessionDate) {
    ELDay d;
    d.date = 5000;
    d.title = "Push";
    d.ttlcal = 300;
    d.hrVals.push_back(HrValue(5000, 120));
    auto m = d.addNewMoveWithExercise(std::make_shared<Exercise>());
    EXPECT_EQ(m->date, 5000);
    // Gives the move a date unlike the session's, to show that copy takes the date from the day:
    // the copied move gets 5000, not 1.
    m->date = 1;
    auto c = d.copy();
    EXPECT_EQ((*c->moves)[0]->date, 5000);
    EXPECT_NE((*c->moves)[0], m);
    EXPECT_EQ(c->title, "Push");
    EXPECT_EQ(c->ttlcal, 0);
    EXPECT_EQ(c->hrVals, d.hrVals);
    EXPECT_FALSE(c->hasPerformedMoves());
    m->num = 1;
    EXPECT_TRUE(d.hasPerformedMoves());
}

TEST(ELDay, WatchFormCarriesSessionFields) {
    ELDay d;
    d.uid = 9;
    d.date = 1000.4;
    d.subtitle = "Routine";
    d.metWgt = 300;
    // The call goes through the base type on purpose: the session fields must survive when the
    // caller knows just a CDay.
    CDay& asDay = d;
    auto f = asDay.ws();
    EXPECT_EQ(f->uid, 9);
    EXPECT_EQ(f->date, 1000.4);
    EXPECT_EQ(f->subtitle, "Routine");
    EXPECT_EQ(f->metWgt, 300);
}

TEST(ELDay, HeartRateOfMoveNeedsSamplesAndAutoFlag) {
    ELDay d;
    WMove m;
    m.hrauto = true;
    m.tmStart = 100;
    m.tmEnd = 110;
    EXPECT_FALSE(d.calcHrForMove(m, 0));
    // Eleven samples, one a second from start to end inclusive. Before they exist the call returns
    // false, and with hrauto off it leaves the move's values alone.
    for (int t = 100; t <= 110; ++t) d.hrVals.push_back(HrValue(t, 130));
    EXPECT_TRUE(d.calcHrForMove(m, 0));
    EXPECT_EQ(m.hrAvg, 130);
    EXPECT_EQ(m.hrMax, 130);
    m.hrauto = false;
    m.hrAvg = 0;
    EXPECT_FALSE(d.calcHrForMove(m, 0));
    EXPECT_EQ(m.hrAvg, 0);
}
