#include "Classes/exlog/ExLogGpsHr.h"

#include <gtest/gtest.h>

#include <memory>

#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/GpsCombo.h"
#include "Classes/entities/KVLocation.h"
#include "Classes/entities/WMove.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// A session of this device from 10:00 to 11:00 of a day, with a performed cardio move that ran
// from 9:30 to 11:30 and an added one (number 0) from 8:00 to 12:00.
class ExLogGpsHrTest : public ::testing::Test {
  protected:
    ExLogGpsHrTest() {
        ctx.prefs.deviceUid = 77;
        day.devuid = 77;
        day.tmStart = t0;
        day.tmEnd = t0 + 3600;
        day.moves.emplace();
        std::shared_ptr<Exercise> cardio;
        for (int idn = 1; idn < 600 && !cardio; ++idn)
            if (auto ex = ctx.model().exercises().exByIdn(idn, true); ex && ex->getExType() == 4)
                cardio = ex;
        auto performed = std::make_shared<WMove>(t0, 1, cardio);
        performed->tmStart = t0 - 1800;
        performed->tmEnd = t0 + 5400;
        auto added = std::make_shared<WMove>(t0, 0, cardio);
        added->tmStart = t0 - 7200;
        added->tmEnd = t0 + 7200;
        day.moves->push_back(performed);
        day.moves->push_back(added);
    }

    kvtest::TestScreenContext ctx{KV_BUNDLE_DIR};
    const double t0 = 700000000;
    ELDay day;
};

TEST_F(ExLogGpsHrTest, ReloadsThePerformedSpanAndKeepsPointsNotYetStored) {
    const auto span = ExLogGpsHr::spanOf(day);
    EXPECT_EQ(span.from, t0 - 1800);
    EXPECT_EQ(span.to, t0 + 5401);

    // The store holds the track up to 10:30; the session's own track has two later points.
    for (double t : {t0 - 60, t0 + 600, t0 + 1800}) ctx.gpsStored.emplace_back(t, 50, 8, 0);
    day.gpsData = std::make_shared<GpsCombo>();
    for (double t : {t0 + 1800, t0 + 1900, t0 + 2000}) day.gpsData->addTime(t, 50.1, 8.1, 0);
    const double now = t0 + 2010;
    ctx.gpsRecordingNow = true;
    ExLogGpsHr::reloadIfNeeded(day, 77, ctx, now);

    EXPECT_EQ(ctx.callsNamed("gpsCombo").at(0).args,
              (std::vector<std::string>{"699998200", "700005401"}));
    EXPECT_EQ(ctx.callsNamed("hrLoadFromTime").at(0).args,
              (std::vector<std::string>{"699998200", "700005401"}));
    const auto points = day.gpsData->locationsFromTime(0, 0);
    ASSERT_EQ(points.size(), 5u);
    EXPECT_EQ(points[2].time, t0 + 1800);
    EXPECT_EQ(points[4].time, t0 + 2000);
    // Recording runs within the session: its track is the one recorded into.
    EXPECT_EQ(ctx.gpsComboToGraph(), day.gpsData.get());

    // After the session's end the recorded track is none.
    ExLogGpsHr::reloadIfNeeded(day, 77, ctx, t0 + 7200);
    EXPECT_EQ(ctx.gpsComboToGraph(), nullptr);
}

TEST_F(ExLogGpsHrTest, ASessionOfAnotherDeviceIsLeftAlone) {
    ExLogGpsHr::reloadIfNeeded(day, 78, ctx, t0);
    EXPECT_FALSE(ctx.called("gpsCombo"));
    EXPECT_FALSE(ctx.called("hrLoadFromTime"));
    EXPECT_FALSE(day.gpsData);
}

}  // namespace
