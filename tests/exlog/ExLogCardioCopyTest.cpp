#include "Classes/exlog/ExLogCardioCopy.h"

#include <gtest/gtest.h>

#include "Classes/entities/WMove.h"
#include "Platform/foundation/Calendar.h"

namespace {

TEST(ExLogCardioCopy, LoadAndSaveKeepTheMovesValues) {
    WMove m;
    m.tmStart = 1000;
    m.tmEnd = 900;  // earlier than the start: raised to it
    m.ttltm = -5;
    m.caltype = 0;
    m.hrauto = m.dstauto = true;
    m.ttlrep = 12;
    ExLogCardioCopy c;
    c.load(m, false, 0);
    EXPECT_EQ(c.ttlTmEnd, 1000);
    EXPECT_EQ(c.ttlTm, 0);
    EXPECT_EQ(c.calType, 1);
    EXPECT_FALSE(c.hrauto || c.dstauto);  // not logged on this device
    c.ttlReps = 12.7;
    c.save(m, 0);
    EXPECT_EQ(m.ttlrep, 12);
    EXPECT_EQ(m.caltype, 1);
    EXPECT_FALSE(m.hrauto);
}

TEST(ExLogCardioCopy, TypedCaloriesHeartRateAndDistance) {
    ExLogCardioCopy c;
    c.calType = 2;
    ExLogCardioCopy::Texts t;
    t.cal = "350";
    auto r = c.typed("edtCal", t, true, 1);
    EXPECT_EQ(c.calType, -2);
    EXPECT_EQ(c.ttlCal, 350);
    EXPECT_TRUE(r.calories);
    t.cal = "";
    r = c.typed("edtCal", t, true, 1);
    EXPECT_EQ(c.calType, 2);  // back to the chosen activity
    EXPECT_TRUE(r.calories);

    // Clearing the distance of a recent log of this device turns it automatic, in the person's
    // units; on an old log it stays typed.
    c.ttlDst = 400;
    c.ttlDstUnits = 5;
    t.dst = "";
    r = c.typed("edtDist", t, true, 0);
    EXPECT_TRUE(c.dstauto);
    EXPECT_EQ(c.ttlDstUnits, 0);
    EXPECT_EQ(c.ttlDst, 400);
    EXPECT_TRUE(r.distance);
    ExLogCardioCopy old;
    old.ttlDst = 5;
    old.typed("edtDist", t, false, 0);
    EXPECT_FALSE(old.dstauto);
    EXPECT_EQ(old.ttlDst, 0);

    t.hrAvg = "142";
    t.hrMax = "171";
    c.hrauto = true;
    r = c.typed("edtHRAvg", t, true, 1);
    EXPECT_FALSE(c.hrauto);
    EXPECT_EQ(c.ttlHrAvg, 142);
    EXPECT_EQ(c.ttlHrMax, 171);
    EXPECT_TRUE(r.heartRate);
    EXPECT_TRUE(c.cardioDirty);
}

TEST(ExLogCardioCopy, PickedTimesAndUnits) {
    const double day = fnd::Calendar::current().startOfDay(800000000);
    ExLogCardioCopy c;
    c.ttlTmStart = day + 10 * 3600;
    c.ttlTmEnd = day + 10 * 3600 + 1800;
    c.pickTime("edtTimeTo", day + 10 * 3600 + 37 * 60 + 45);  // 10:37:45
    EXPECT_EQ(c.ttlTmEnd, day + 10 * 3600 + 37 * 60);
    EXPECT_EQ(c.ttlTm, 37 * 60);
    c.pickTime("edtTimeFrom", day + 23 * 3600);  // past the end: across midnight
    EXPECT_EQ(c.ttlTm, 86400 - 23 * 3600 + 10 * 3600 + 37 * 60);

    ExLogCardioCopy t;
    t.ttlTmStart = day + 3600;
    t.ttlTm = 3725;
    t.chooseTimeRow(1, 0, 10, day);
    EXPECT_EQ(t.ttlTm, 4205);
    EXPECT_EQ(t.ttlTmEnd, day + 3600 + 4205);

    ExLogCardioCopy d;
    d.ttlDst = 10;
    d.ttlDstUnits = 1;
    d.chooseDistUnitRow(0, 1);  // miles, typed: the number stays
    EXPECT_EQ(d.ttlDst, 10);
    d.ttlDstUnits = 1;
    d.dstauto = true;
    d.chooseDistUnitRow(0, 1);
    EXPECT_NEAR(d.ttlDst, 6.2137, 1e-4);
    d.chooseDistUnitRow(2, 1);  // metres: the person's kilometres instead
    EXPECT_EQ(d.ttlDstUnits, 1);
    EXPECT_NEAR(d.ttlDst, 10, 1e-9);
}

}  // namespace
