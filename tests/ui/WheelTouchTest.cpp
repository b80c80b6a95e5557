/*
 * Plays taps and drags on picker wheels and date picker columns, and checks both the resulting
 * value and how often a change was reported. A gesture names a column and a number of rows; the
 * helpers find the column's x by asking the picker and turn rows into points for the driver. Most
 * cases run from tables, with a new picker for each case that is taken off the window at its end.
 * Direct calls of userStep cover the same limits without a gesture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/TimeZone.h"
#include "Platform/ui/DatePicker.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/PickerViewDataSource.h"
#include "Platform/ui/PickerViewDelegate.h"
#include "UiTest.h"

using namespace ui;

namespace {

// Ten numbers in one wheel, two units in the other.
class Rows : public PickerViewDataSource, public PickerViewDelegate {
  public:
    // Pairs of row and component, in that order, one for each report.
    std::vector<std::pair<int, int>> picked;
    int numberOfComponents(PickerView&) override { return 2; }
    int numberOfRows(PickerView&, int c) override { return c == 0 ? 10 : 2; }
    std::optional<std::string> titleForRow(PickerView&, int row, int c) override {
        return c == 0 ? std::to_string(row) : (row ? "lb" : "kg");
    }
    void didSelectRow(PickerView&, int row, int c) override { picked.emplace_back(row, c); }
};

// A finger on a 216-point high picker: a tap on the row `rows` away from the middle band, or a
// drag from the band that moves up by `rows` row heights (down when negative).
struct Gesture {
    bool tap;
    int column;
    int rows;
};

// Half of the 216-point height. With rows 32 points high, a tap two rows below lands at 108 + 64 =
// 172, and a drag up by two rows ends at 108 - 64 = 44.
constexpr double kMiddle = 108;
constexpr double kRow = 32;

// The middle of the span of x where the view says the column lies.
template <class Picker>
double middleOf(const Picker& picker, int column) {
    // Both stay at -1 when no x belongs to the column, so the result is then -1, which columnCount
    // takes as its end mark.
    double first = -1, last = -1;
    for (double x = 0; x < picker.bounds().width; x += 1) {
        if (picker.componentAt(x) != column) continue;
        if (first < 0) first = x;
        last = x;
    }
    return (first + last) / 2;
}

// Probes columns 0, 1, 2 and so on until one has no width, so it relies on the columns being
// numbered without gaps.
template <class Picker>
int columnCount(const Picker& picker) {
    int count = 0;
    while (middleOf(picker, count) >= 0) ++count;
    return count;
}

// Returns whether the driver could deliver the gesture, not whether a value changed: a tap on the
// middle band succeeds and changes nothing.
template <class Picker>
bool play(ui::testing::Driver& driver, Picker& picker, const Gesture& g) {
    const double x = middleOf(picker, g.column);
    if (g.tap) return driver.tapAt(picker, {x, kMiddle + g.rows * kRow});
    // y grows downwards, so a positive count is subtracted to move the finger up, which brings
    // later rows to the band.
    return driver.drag(picker, {x, kMiddle}, {x, kMiddle - g.rows * kRow});
}

}  // namespace

class WheelTouchTest : public UiTest {
  protected:
    // The current zone is global, so the old one is kept and put back. With UTC set, the dates
    // that at() builds in GMT read the same in the pickers.
    WheelTouchTest() : savedZone_(fnd::TimeZone::current().id()) {
        fnd::TimeZone::setCurrent("UTC");
    }
    ~WheelTouchTest() override { fnd::TimeZone::setCurrent(savedZone_); }

    // Starts with row 4 of 10 in the first wheel and row 0 in the second, which leaves room to
    // turn the first both ways. The selection made here is not reported to the delegate, so
    // `picked` holds only what the user did.
    std::shared_ptr<PickerView> picker(Rows& rows) {
        auto p = std::make_shared<PickerView>();
        window->addSubview(p);
        p->setDataSource(&rows);
        p->setDelegate(&rows);
        p->reloadAllComponents();
        p->selectRow(4, 0);
        return p;
    }
    std::shared_ptr<DatePicker> datePicker(DatePicker::Mode mode, const std::string& locale) {
        auto p = std::make_shared<DatePicker>();
        window->addSubview(p);
        p->setMode(mode);
        p->setLocale(locale);
        // Counts what the user's turns send; setting a date or duration from code does not add to
        // it.
        p->addTarget(this, ValueChanged, [this](Control&) { ++changes; });
        return p;
    }
    static fnd::AbsTime at(int year, int month, int day, int hour, int minute) {
        return fnd::Calendar("en_US", fnd::TimeZone::gmt()).date({year, month, day, hour, minute});
    }

    int changes = 0;

  private:
    std::string savedZone_;
};

// Turns are held within the wheel: 12 rows on from row 4 would be 16 and stops at 9. The second
// wheel starts on its first row, so a tap above it or a drag towards it leaves the row alone and
// reports nothing.
TEST_F(WheelTouchTest, PickerTapsANeighbourOrDragsByRowsAndTellsTheDelegateOnce) {
    struct Case {
        const char* name;
        Gesture gesture;
        // The rows of both wheels afterwards; nullopt: nothing changed and no one was told.
        std::optional<std::pair<int, int>> rows;
    } cases[] = {
        {"tap the row above", {true, 0, -1}, {{3, 0}}},
        {"tap two rows below", {true, 0, 2}, {{6, 0}}},
        {"tap the middle band", {true, 0, 0}, std::nullopt},
        {"tap where no row is drawn", {true, 1, -1}, std::nullopt},
        {"tap the other wheel", {true, 1, 1}, {{1, 1}}},
        {"drag up two rows", {false, 0, 2}, {{6, 0}}},
        {"drag down three rows", {false, 0, -3}, {{1, 0}}},
        {"drag past the last row", {false, 0, 12}, {{9, 0}}},
        {"drag past the first unit", {false, 1, -2}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rows rows;
        auto p = picker(rows);
        ASSERT_TRUE(play(*driver, *p, c.gesture)) << driver->lastError();
        if (!c.rows) {
            EXPECT_TRUE(rows.picked.empty());
            EXPECT_EQ(p->selectedRow(0), 4);
            EXPECT_EQ(p->selectedRow(1), 0);
        } else {
            // The pair is row first, then column, as didSelectRow records it.
            const auto [row, column] = *c.rows;
            EXPECT_EQ(rows.picked, (std::vector<std::pair<int, int>>{{row, column}}));
            EXPECT_EQ(p->selectedRow(column), row);
        }
        // The window holds the picker too, so it must be removed before the next case adds its own
        // and before `rows` goes.
        p->removeFromSuperview();
    }
}

TEST_F(WheelTouchTest, PickerStepsAComponentUnderTheWheel) {
    Rows rows;
    auto p = picker(rows);
    // The picker is 320 points wide, so -1 and 320 lie just outside it and belong to no component.
    EXPECT_EQ(p->componentAt(10), 0);
    EXPECT_EQ(p->componentAt(170), 1);
    EXPECT_EQ(p->componentAt(-1), -1);
    EXPECT_EQ(p->componentAt(320), -1);

    // From row 4, two steps reach 6 and a hundred back stop at 0. A further step back moves
    // nothing, and component 2 does not exist: both return false and add no report.
    EXPECT_TRUE(p->userStep(0, 2));
    EXPECT_TRUE(p->userStep(0, -100));
    EXPECT_FALSE(p->userStep(0, -1));
    EXPECT_FALSE(p->userStep(2, 1));
    EXPECT_EQ(rows.picked, (std::vector<std::pair<int, int>>{{6, 0}, {0, 0}}));
}

TEST_F(WheelTouchTest, DatePickerTurnsAColumnWithinItsEndsAndLimits) {
    using Mode = DatePicker::Mode;
    struct Case {
        const char* name;
        Mode mode;
        fnd::AbsTime start;
        std::optional<fnd::AbsTime> maximum;
        Gesture gesture;
        // The value afterwards; nullopt: nothing changed and nothing was sent.
        std::optional<fnd::AbsTime> result;
    };
    // In American English: month, day, year; hour, minute, AM/PM; minutes by 15.
    const fnd::AbsTime march10 = at(2024, 3, 10, 9, 30);
    // A turn keeps the other fields where it can and otherwise moves to the nearest allowed value:
    // a month after 31 January 2024 is 29 February, and four days after 30 March stops at the
    // 31st. Count-down values are seconds: 5400 is 1:30, an hour on is 9000, and two quarter-hour
    // steps back give 3600.
    const Case cases[] = {
        {"next month", Mode::Date, march10, {}, {true, 0, 1}, at(2024, 4, 10, 9, 30)},
        {"two days back", Mode::Date, march10, {}, {true, 1, -2}, at(2024, 3, 8, 9, 30)},
        {"a year on by drag", Mode::Date, march10, {}, {false, 2, 1}, at(2025, 3, 10, 9, 30)},
        {"the middle band", Mode::Date, march10, {}, {true, 1, 0}, std::nullopt},
        {"a month on from the 31st",
         Mode::Date,
         at(2024, 1, 31, 9, 30),
         {},
         {true, 0, 1},
         at(2024, 2, 29, 9, 30)},
        {"the day stays in its month",
         Mode::Date,
         at(2024, 3, 30, 9, 30),
         {},
         {false, 1, 4},
         at(2024, 3, 31, 9, 30)},
        {"a drag stops at the maximum",
         Mode::Date,
         march10,
         at(2024, 3, 12, 9, 30),
         {false, 1, 5},
         at(2024, 3, 12, 9, 30)},
        {"no day is drawn past the maximum",
         Mode::Date,
         march10,
         at(2024, 3, 10, 12, 0),
         {true, 1, 1},
         std::nullopt},
        {"the next quarter hour", Mode::Time, march10, {}, {true, 1, 1}, at(2024, 3, 10, 9, 45)},
        {"PM", Mode::Time, march10, {}, {true, 2, 1}, at(2024, 3, 10, 21, 30)},
        {"two hours back by drag", Mode::Time, march10, {}, {false, 0, -2}, at(2024, 3, 10, 7, 30)},
        {"the next day keeps the time",
         Mode::DateAndTime,
         march10,
         {},
         {true, 0, 1},
         at(2024, 3, 11, 9, 30)},
        {"an hour on", Mode::CountDownTimer, 5400, {}, {true, 0, 1}, 9000},
        {"minutes back by drag", Mode::CountDownTimer, 5400, {}, {false, 1, -2}, 3600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        changes = 0;
        auto p = datePicker(c.mode, "en_US");
        // Time columns step by 15 minutes, so one row on from 9:30 is 9:45.
        p->setMinuteInterval(c.mode == Mode::Date ? 1 : 15);
        p->setMaximumDate(c.maximum);
        const bool countDown = c.mode == Mode::CountDownTimer;
        if (countDown) {
            p->setCountDownDuration(c.start);
        } else {
            p->setDate(c.start);
        }
        ASSERT_TRUE(play(*driver, *p, c.gesture)) << driver->lastError();
        // A case without a result must still show its start value, and the next check wants no
        // event for it.
        EXPECT_EQ(countDown ? p->countDownDuration() : p->date(), c.result.value_or(c.start));
        EXPECT_EQ(changes, c.result ? 1 : 0);
        p->removeFromSuperview();
    }
}

// The first column is the month in American English, the day in German and the year in Japanese,
// so the same single step gives three different dates. Only the American time has a third column,
// for AM/PM.
TEST_F(WheelTouchTest, DatePickerColumnsFollowTheLocale) {
    const fnd::AbsTime march10 = at(2024, 3, 10, 9, 30);
    struct Case {
        const char* locale;
        // The first column turned on by one, and the number of time columns.
        fnd::AbsTime firstColumnOn;
        int timeColumns;
    } cases[] = {
        {"en_US", at(2024, 4, 10, 9, 30), 3},
        {"de", at(2024, 3, 11, 9, 30), 2},
        {"ja", at(2025, 3, 10, 9, 30), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        auto p = datePicker(DatePicker::Mode::Date, c.locale);
        p->setDate(march10);
        EXPECT_EQ(columnCount(*p), 3);
        EXPECT_TRUE(p->userStep(0, 1));
        EXPECT_EQ(p->date(), c.firstColumnOn);
        p->setMode(DatePicker::Mode::Time);
        EXPECT_EQ(columnCount(*p), c.timeColumns);
        p->removeFromSuperview();
    }
}

TEST_F(WheelTouchTest, DatePickerStepsAColumnUnderTheWheel) {
    auto p = datePicker(DatePicker::Mode::Date, "en_US");
    p->setDate(at(2024, 3, 10, 9, 30));
    p->setMinimumDate(at(2024, 3, 1, 0, 0));
    EXPECT_EQ(p->componentAt(-1), -1);
    EXPECT_EQ(p->componentAt(319), 2);
    // Three days back from the 10th is the 7th, still above the minimum.
    EXPECT_TRUE(p->userStep(1, -3));
    EXPECT_EQ(p->date(), at(2024, 3, 7, 9, 30));
    EXPECT_TRUE(p->userStep(0, -1));  // kept at the minimum
    // A month back from 7 March would be 7 February, so the value becomes the minimum itself, with
    // its time of 0:00 rather than 9:30.
    EXPECT_EQ(p->date(), at(2024, 3, 1, 0, 0));
    EXPECT_FALSE(p->userStep(0, -1));
    EXPECT_FALSE(p->userStep(3, 1));
    // The two steps that returned false sent nothing.
    EXPECT_EQ(changes, 2);
}
