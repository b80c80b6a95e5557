/*
 * Tests the flat list behind the activity editor, in which each activity is followed by its
 * sub-activities and one add row comes after the last item. Rows are numbered over that whole
 * list, while apply returns the activities without their sub-activities.
 */
#include "Classes/exlib/ExMetsFlat.h"

#include <gtest/gtest.h>

#include "Classes/entities/MetItem.h"

namespace {

// Running (12000) with two speeds, cycling (01000) with one, walking (17000) alone.
struct Dictionary {
    // Members are initialised in the order they are declared, so each parent has to stand above
    // the sub-activities that take its pointer.
    std::shared_ptr<MetItem> run = MetItem::create(12000, "Running", 8, true, 0, nullptr);
    std::shared_ptr<MetItem> run8 =
        MetItem::create(12010, "Running 8 km/h", 8.3, true, 8, run.get());
    std::shared_ptr<MetItem> run12 =
        MetItem::create(12020, "Running 12 km/h", 11.8, true, 12, run.get());
    std::shared_ptr<MetItem> bike = MetItem::create(1000, "Cycling", 7.5, true, 0, nullptr);
    std::shared_ptr<MetItem> bike20 =
        MetItem::create(1010, "Cycling 20 km/h", 8, true, 20, bike.get());
    std::shared_ptr<MetItem> walk = MetItem::create(17000, "Walking", 3.5, true, 0, nullptr);
};

std::vector<std::int32_t> codes(const ExMetsFlat::Items& items) {
    std::vector<std::int32_t> out;
    for (const auto& item : items) out.push_back(item->code);
    return out;
}

TEST(ExMetsFlat, ListsEachActivityWithItsSubActivitiesThenTheAddRow) {
    Dictionary d;
    // Gives rows 0 for running, 1 and 2 for its speeds, 3 for walking and 4 for adding. Only rows
    // 0 and 3 can be moved.
    ExMetsFlat flat({d.run, d.walk});
    EXPECT_EQ(codes(flat.items()), (std::vector<std::int32_t>{12000, 12010, 12020, 17000}));
    using E = ExMetsFlat::Editing;
    EXPECT_EQ(flat.editingStyle(0), E::Delete);
    EXPECT_EQ(flat.editingStyle(1), E::None);
    EXPECT_EQ(flat.editingStyle(4), E::Insert);
    EXPECT_TRUE(flat.canMove(3));
    EXPECT_FALSE(flat.canMove(2));
    EXPECT_FALSE(flat.canMove(4));
    EXPECT_EQ(flat.moveTarget(3, 1), 3u);  // onto a listed sub-activity
    EXPECT_EQ(flat.moveTarget(3, 4), 3u);  // onto the add row
    EXPECT_EQ(flat.moveTarget(3, 0), 0u);
    flat.move(3, 0);
    EXPECT_EQ(codes(flat.apply({})), (std::vector<std::int32_t>{17000, 12000}));
}

TEST(ExMetsFlat, DeletingTakesTheSubActivitiesAndTheLastBringsTheDefaults) {
    Dictionary d;
    ExMetsFlat flat({d.run, d.walk});
    EXPECT_TRUE(flat.remove(1).empty());
    // The rows come back highest first, so taking them out one by one does not shift those still
    // to go.
    EXPECT_EQ(flat.remove(0), (std::vector<size_t>{2, 1, 0}));
    EXPECT_EQ(codes(flat.items()), std::vector<std::int32_t>{17000});
    flat.remove(0);
    // The list is empty by now, so apply falls back on the defaults passed to it and also keeps
    // them as its items.
    EXPECT_EQ(codes(flat.apply({d.bike})), std::vector<std::int32_t>{1000});
    EXPECT_EQ(codes(flat.items()), std::vector<std::int32_t>{1000});
}

TEST(ExMetsFlat, TheChoiceKeepsTheFirstOfRepeatsAndDropsSubActivitiesOfAChosenParent) {
    Dictionary d;
    // The second walk is a repeat, and both speeds go because running is chosen. The cycling speed
    // stays, as its parent is not in the choice.
    const auto reduced = ExMetsFlat::reduced({d.walk, d.run, d.run8, d.walk, d.bike20, d.run12});
    EXPECT_EQ(codes(reduced), (std::vector<std::int32_t>{17000, 12000, 1010}));
}

}  // namespace
