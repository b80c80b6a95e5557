#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "Platform/foundation/Time.h"
#include "Platform/ui/Control.h"
#include "Platform/ui/WheelFinger.h"

namespace ui {

class DateWheels;
class WheelLayout;

// Chooses a date, a time, both, or a count-down duration on wheels, one column per field in
// the locale's order. The user's choice (userPick) is rounded to the minute interval, kept
// within the limits and sent as ValueChanged; setting the date in code reports nothing. A finger
// taps a row above or below the middle band, or drags a column by one row per row height.
class DatePicker : public Control {
  public:
    enum class Mode { Time = 0, Date = 1, DateAndTime = 2, CountDownTimer = 3 };

    DatePicker();
    explicit DatePicker(const gfx::Rect& frame);

    Mode mode() const { return mode_; }
    void setMode(Mode m);
    fnd::AbsTime date() const { return date_; }
    void setDate(fnd::AbsTime date, bool animated = false);
    const std::optional<fnd::AbsTime>& minimumDate() const { return min_; }
    void setMinimumDate(std::optional<fnd::AbsTime> d) { min_ = d; }
    const std::optional<fnd::AbsTime>& maximumDate() const { return max_; }
    void setMaximumDate(std::optional<fnd::AbsTime> d) { max_ = d; }
    // Minutes from 1 to 30 that divide 60; other values count as 1.
    int minuteInterval() const { return minuteInterval_; }
    void setMinuteInterval(int minutes);
    double countDownDuration() const { return countDown_; }
    void setCountDownDuration(double seconds);
    const std::string& locale() const { return locale_; }
    // Empty: the current locale.
    void setLocale(const std::string& identifier);

    void userPick(fnd::AbsTime date);
    void userPickCountDown(double seconds);
    // The user turns a column by `rows` (negative: back), stopping at the column's ends (a day
    // stays in its month, minutes step by the interval) and at the limits; the result is picked
    // as by userPick. False when the value stays as it was.
    bool userStep(int component, int rows);
    // The column drawn at x (the picker's own coordinates), -1 where there is none.
    int componentAt(double x) const;

    void drawRect(gfx::Canvas& canvas, const gfx::Rect& rect) override;
    std::string describe() const override;

  protected:
    bool beginTracking(const Touch& touch) override;
    bool continueTracking(const Touch& touch) override;
    void endTracking(const Touch& touch) override;
    void cancelTracking() override;

  private:
    // The texts of a column's rows from two above the middle band to two below; none where the
    // wheel stops (its end or a limit).
    using RowTexts = std::array<std::optional<std::string>, 5>;

    std::string shownText() const;
    const DateWheels& wheels() const;
    WheelLayout layout(const DateWheels& wheels) const;
    // The date, or the count-down's seconds.
    double value() const;
    // What a pick of the value becomes: rounded to the interval and kept within the limits.
    double pickable(double value) const;
    // The pickable value with column c turned by rows.
    double stepped(const DateWheels& wheels, double from, int c, int rows) const;
    RowTexts rowTexts(const DateWheels& wheels, double from, int c) const;

    Mode mode_ = Mode::DateAndTime;
    fnd::AbsTime date_ = 0;
    std::optional<fnd::AbsTime> min_;
    std::optional<fnd::AbsTime> max_;
    int minuteInterval_ = 1;
    double countDown_ = 0;
    std::string locale_;
    mutable std::shared_ptr<const DateWheels> wheels_;
    WheelFinger finger_;
};

}  // namespace ui
