#include "Classes/exlog/ExLogCardioValues.h"

#include <gtest/gtest.h>

#include <memory>

#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/MetItem.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/entities/WsUtils.h"
#include "Platform/foundation/Bundle.h"

namespace {

using Values = ExLogCardioValues;

TEST(ExLogCardioValues, SpeedByUnit) {
    const struct {
        double dst;
        int32_t unit;
        double seconds;
        double kmh;
    } cases[] = {{5, 1, 1800, 10.0}, {3, 0, 1800, 9.66}, {400, 5, 100, 14.4},
                 {400, 7, 100, 0},   {5, 1, 0, 0},       {0, 1, 1800, 0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Values::speedKmHForDst(c.dst, c.unit, c.seconds), c.kmh)
            << c.dst << " " << c.unit;
}

std::shared_ptr<WMove> moveOfType(int32_t type, int32_t num, double ttltm) {
    auto ex = std::make_shared<Exercise>();
    ex->exType = type;
    auto m = std::make_shared<WMove>(0, num, ex);
    m->ttltm = ttltm;
    return m;
}

TEST(ExLogCardioValues, MoveCaloriesFromTheCorrectedMet) {
    auto m = moveOfType(4, 1, 1800);
    // Without a height the MET stays as it is.
    const Values::Person person{.weightKg = 80, .heightCm = 0, .gender = 0, .age = 30};
    EXPECT_EQ(Values::autoCaloriesForMove(*m, 1800, 10, person), 0);  // no MET item
    m->metItem = MetItem::create(1, "run", 8, false, 0, nullptr);
    EXPECT_EQ(Values::autoCaloriesForMove(*m, 1800, 10, person), 320);
    EXPECT_DOUBLE_EQ(m->metWgt, 640);
}

TEST(ExLogCardioValues, WorkoutCaloriesSplitCardioAndTheRest) {
    const Values::Person person{.weightKg = 80};
    auto personOn = [&](double) { return person; };
    auto makeDay = [](int32_t metCode) {
        auto day = std::make_shared<ELDay>();
        day->metCode = metCode;
        day->moves.emplace();
        return day;
    };

    // Cardio only: the rest of the workout counts nothing, even typed by hand.
    auto cardioOnly = makeDay(-250);
    auto run = moveOfType(4, 1, 1200);
    run->ttlcal = 150;
    cardioOnly->moves->push_back(run);
    EXPECT_EQ(Values::calcWkCalories(*cardioOnly, 3600, nullptr, personOn), 0);
    EXPECT_EQ(cardioOnly->cartm, 1200);
    EXPECT_EQ(cardioOnly->carcal, 150);

    // With a weights move the typed value of the rest is taken.
    auto mixed = makeDay(-250);
    mixed->moves->push_back(run);
    mixed->moves->push_back(moveOfType(2, 2, 0));
    mixed->moves->push_back(moveOfType(4, 0, 900));  // planned only
    EXPECT_EQ(Values::calcWkCalories(*mixed, 3600, nullptr, personOn), 250);
    EXPECT_EQ(mixed->cartm, 1200);

    // The rest from the day's MET: 2400 s at 5 MET for 80 kg.
    auto metDay = makeDay(0);
    metDay->metItem = MetItem::create(2052, "weights", 5, false, 0, nullptr);
    metDay->moves->push_back(run);
    metDay->moves->push_back(moveOfType(2, 2, 0));
    EXPECT_EQ(Values::calcWkCalories(*metDay, 3600, nullptr, personOn), 267);
    EXPECT_DOUBLE_EQ(metDay->metWgt, 400);

    // A cardio move with sets sums its sets' MET calories and leaves its own total out.
    auto sets = makeDay(0);
    auto intervals = moveOfType(4, 1, 600);
    intervals->ttlcal = 999;
    intervals->dstunit = 1;
    intervals->metItem = MetItem::create(1, "run", 6, false, 0, nullptr);
    intervals->sets.emplace();
    for (int i = 0; i < 2; ++i) {
        auto set = std::make_shared<WSet>();
        set->tm = 300;
        set->dst = 1;
        intervals->sets->push_back(set);
    }
    sets->moves->push_back(intervals);
    Values::calcWkCalories(*sets, 600, nullptr, personOn);
    EXPECT_EQ(sets->carcal, 80);  // 2 x round(6 x 80 x 300 / 3600)
}

TEST(ExLogCardioValues, TimeLengthCodesAndCaptions) {
    auto& bundle = fnd::Bundle::main();
    bundle.setResourcePath(KV_BUNDLE_DIR);
    const std::string h = bundle.localizedString("hrShrt"), m = bundle.localizedString("minShrt"),
                      s = bundle.localizedString("secShrt");
    const struct {
        double seconds;
        int32_t code;
        std::string caption;
    } cases[] = {{59, 2, s},
                 {3599, 6, m + ":" + s},
                 {3600, 9, h + ":" + m},
                 {3601, 8, h + ":" + m + ":" + s}};
    for (const auto& c : cases) {
        EXPECT_EQ(WsUtils::timeLenForExTime(c.seconds), c.code) << c.seconds;
        EXPECT_EQ(Values::strLblForTimeLen(c.code), c.caption) << c.seconds;
    }
    // Tenths for an exercise timed in tenths.
    EXPECT_EQ(WsUtils::timeLenAddMsTo(WsUtils::timeLenForExTime(59.5)), 1);
    EXPECT_EQ(Values::strLblForTimeLen(1), h + ":" + m + ":" + s);
    EXPECT_EQ(WsUtils::timeLenAddMsTo(9), 9);
    // A workout of 45 minutes is written in whole minutes.
    EXPECT_EQ(WsUtils::timeLenForWkTime(45 * 60), 7);
    EXPECT_EQ(Values::strLblForTimeLen(7), bundle.localizedString("min"));
    EXPECT_EQ(WsUtils::timeLenForWkTime(3600), 9);
}

TEST(ExLogCardioValues, RoundedHoursAndMinutesWithUnit) {
    auto& bundle = fnd::Bundle::main();
    bundle.setResourcePath(KV_BUNDLE_DIR);
    const std::string min = " " + bundle.localizedString("min"),
                      h = " " + bundle.localizedString("hrShrt");
    const std::pair<double, std::string> cases[] = {
        {29, "00" + min},   {30, "01" + min},   {115, "02" + min},  {3569, "59" + min},
        {3570, "1:00" + h}, {3600, "1:00" + h}, {5430, "1:31" + h}, {36000, "10:00" + h},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(Values::strRoundedHMWithUnit(seconds), text) << seconds;
}

TEST(ExLogCardioValues, DistanceUnitRowsAndButtonTitles) {
    const int32_t rows[][2] = {{0, 0}, {1, 1}, {5, 2}, {7, 3}, {2, 4},
                               {3, 5}, {6, 6}, {4, 7}, {8, -1}};
    for (const auto& r : rows) EXPECT_EQ(Values::orderOfDistUnit(r[0]), r[1]) << r[0];
    auto& bundle = fnd::Bundle::main();
    bundle.setResourcePath(KV_BUNDLE_DIR);
    EXPECT_EQ(Values::calBtnTitle(-1),
              bundle.localizedString("exInpCal") + ": " + bundle.localizedString("manual"));
    EXPECT_EQ(Values::hrBtnTitle(true),
              bundle.localizedString("HRs") + ": " + bundle.localizedString("automatic"));
    EXPECT_EQ(Values::dstBtnTitle(false), bundle.localizedString("manual"));
}

}  // namespace
