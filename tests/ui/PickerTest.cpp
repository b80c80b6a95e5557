/*
 * Checks that a wheel picker and a date picker report what the user picks and stay silent when
 * code sets the value. Weights serves as data source, delegate and log in one object, which the
 * test owns while the picker is given its address. The driver plays the user; direct calls to
 * selectRow or setDate play the program.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/ui/DatePicker.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/PickerViewDataSource.h"
#include "Platform/ui/PickerViewDelegate.h"
#include "UiTest.h"

using namespace ui;

namespace {

// Weights 0..N in one wheel, units in the other.
class Weights : public PickerViewDataSource, public PickerViewDelegate {
  public:
    int count = 5;
    std::vector<std::pair<int, int>> picked;
    int numberOfComponents(PickerView&) override { return 2; }
    int numberOfRows(PickerView&, int c) override { return c == 0 ? count : 2; }
    std::optional<std::string> titleForRow(PickerView&, int row, int c) override {
        return c == 0 ? std::to_string(row * 5) : (row ? "lb" : "kg");
    }
    void didSelectRow(PickerView&, int row, int c) override { picked.emplace_back(row, c); }
};

}  // namespace

class PickerTest : public UiTest {};

TEST_F(PickerTest, UserPicksAreReportedAndCodeSelectionIsNot) {
    auto picker = std::make_shared<PickerView>();
    window->addSubview(picker);
    Weights weights;
    picker->setDataSource(&weights);
    picker->setDelegate(&weights);
    picker->reloadAllComponents();

    picker->selectRow(4, 0);
    EXPECT_TRUE(weights.picked.empty());
    ASSERT_TRUE(driver->pickRow(*picker, 1, 1));
    // The second wheel has rows 0 and 1, so row 2 is refused and nothing is added to picked.
    EXPECT_FALSE(driver->pickRow(*picker, 2, 1));
    EXPECT_EQ(weights.picked, (std::vector<std::pair<int, int>>{{1, 1}}));
    // Row 4 of the first wheel is 4 * 5 = 20, left there by selectRow; row 1 of the second is lb.
    EXPECT_EQ(picker->describe(), "20 | lb");

    // Fewer rows after a reload keep the selection inside the wheel.
    weights.count = 2;
    picker->reloadComponent(0);
    EXPECT_EQ(picker->selectedRow(0), 1);
}

TEST_F(PickerTest, DatePickerRoundsTheUsersDateAndKeepsItsLimits) {
    auto picker = std::make_shared<DatePicker>();
    window->addSubview(picker);
    int changes = 0;
    picker->addTarget(this, ValueChanged, [&](Control&) { ++changes; });
    picker->setMinuteInterval(15);
    picker->setMinimumDate(3600.0);
    picker->setMaximumDate(86400.0);

    ASSERT_TRUE(driver->pickDate(*picker, 7000));  // 1:56:40 shows as 1:45
    // 7000 / 900 is about 7.8; the seven whole quarter hours make 7 * 900 = 6300.
    EXPECT_EQ(picker->date(), 6300);
    ASSERT_TRUE(driver->pickDate(*picker, 100));
    EXPECT_EQ(picker->date(), 3600);
    picker->setDate(1e9);
    EXPECT_EQ(picker->date(), 86400);
    // Only the two user picks count; setDate was cut to the maximum without a report.
    EXPECT_EQ(changes, 2);

    picker->setMode(DatePicker::Mode::CountDownTimer);
    ASSERT_TRUE(driver->pickDate(*picker, 1000));
    EXPECT_EQ(picker->countDownDuration(), 900);
    picker->setMinuteInterval(7);  // does not divide an hour
    EXPECT_EQ(picker->minuteInterval(), 1);
}
