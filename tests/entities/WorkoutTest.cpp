/*
 * Checks how a workout plans sets for an exercise, letters its days, and grows, copies and trims
 * its list of days. Planned sets come from the workout's own settings when a number of sets is
 * given, otherwise from its training type.
 */
#include "Classes/entities/Workout.h"

#include <gtest/gtest.h>

#include "Classes/entities/Exercise.h"

namespace {

// A negative setCount leaves the list of sets missing, while 0 creates an empty one.
std::shared_ptr<WMove> moveOfType(int32_t type, int32_t setCount) {
    auto ex = std::make_shared<Exercise>();
    ex->exType = type;
    auto m = std::make_shared<WMove>(0, 0, ex);
    if (setCount >= 0) {
        m->sets.emplace();
        for (int i = 0; i < setCount; ++i) m->sets->push_back(std::make_shared<WSet>());
    }
    return m;
}

std::vector<double> reps(const WMove& m) {
    std::vector<double> out;
    for (const auto& s : *m.sets) out.push_back(s->reps);
    return out;
}

}  // namespace

TEST(Workout, PlannedSetsFromSettingsOrTrainingType) {
    struct Case {
        int32_t type, sets, from, to, existing;
        // Four sets from 12 down to 6 go in steps of 2. With 0 sets the from and to values are
        // ignored, so type 5 gives 10 and 8 despite 12 and 6. Six existing sets are cut to four.
        std::vector<double> expected;
    } cases[] = {
        {0, 4, 12, 6, -1, {12, 10, 8, 6}}, {0, 4, 12, 6, 6, {12, 10, 8, 6}},
        {3, 0, 0, 0, 0, {15, 15, 15, 15}}, {9, 0, 0, 0, 0, {10, 8, 6}},
        {5, 0, 12, 6, 0, {10, 8}},         {4, 0, 0, 0, 0, {12}},
    };
    for (const auto& c : cases) {
        Workout w;
        w.wtTrainType = c.type;
        w.wtSets = c.sets;
        w.wtRepsFrom = c.from;
        w.wtRepsTo = c.to;
        auto m = moveOfType(2, c.existing);
        EXPECT_TRUE(w.createDefSetsForMove(*m));
        EXPECT_EQ(reps(*m), c.expected) << c.type;
        if (c.existing <= 0) {
            EXPECT_EQ((*m->sets)[0]->rest, 60);
        }
        // A second call finds the sets already as planned and reports no change.
        EXPECT_FALSE(w.createDefSetsForMove(*m));
    }
    Workout w;
    auto cardio = moveOfType(4, -1);
    EXPECT_FALSE(w.createDefSetsForMove(*cardio));
    EXPECT_FALSE(cardio->sets);
}

TEST(Workout, DayLetters) {
    Workout w;
    w.setLength(53);
    EXPECT_EQ(w.getLetterOfDay(1), 'A');
    EXPECT_EQ(w.getLetterOfDay(27), 'a');
    // 26 capitals and 26 small letters cover days 1 to 52; later days get '*', and numbers outside
    // the workout give 0.
    EXPECT_EQ(w.getLetterOfDay(53), '*');
    EXPECT_EQ(w.getLetterOfDay(0), 0);
    EXPECT_EQ(w.getLetterOfDay(54), 0);
    w.xmarkOffDays = true;
    // Index 1 is day 2. A move without an exercise is enough to make it a training day, so day 1
    // becomes 'x' and lettering starts at day 2.
    w.days[1]->addNewMoveWithExercise(nullptr);
    EXPECT_EQ(w.getLetterOfDay(1), 'x');
    EXPECT_EQ(w.getLetterOfDay(2), 'A');
}

TEST(Workout, LengthCopyAndOffDays) {
    Workout w;
    w.name = "Split";
    w.setLength(3);
    // A smaller length does not remove days, so none with content is lost.
    w.setLength(1);
    ASSERT_EQ(w.days.size(), 3u);
    EXPECT_EQ(w.days[2]->getDayInd(), 2);
    w.days[1]->addNewMoveWithExercise(std::make_shared<Exercise>());
    w.favs.push_back(std::make_shared<WkFav>());
    auto c = w.copy();
    EXPECT_EQ(c->name, "Split");
    ASSERT_EQ(c->days.size(), 3u);
    // The copied days must point to the new workout, not to the one they were copied from.
    EXPECT_EQ(c->days[0]->parent, c.get());
    EXPECT_TRUE(c->favs.empty());
    EXPECT_EQ(c->countWkDays(), 1);
    c->removeOffDays();
    ASSERT_EQ(c->days.size(), 1u);
    EXPECT_EQ(w.days.size(), 3u);
}
