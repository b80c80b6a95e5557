#pragma once

#include <optional>
#include <string>

#include "Platform/foundation/Time.h"
#include "Platform/ui/Control.h"

namespace ui {

// Chooses a date, a time, both, or a count-down duration. The user's choice (userPick) is
// rounded to the minute interval, kept within the limits and sent as ValueChanged; setting the
// date in code reports nothing.
class DatePicker : public Control {
  public:
    enum class Mode { Time = 0, Date = 1, DateAndTime = 2, CountDownTimer = 3 };

    DatePicker();
    explicit DatePicker(const gfx::Rect& frame);

    Mode mode() const { return mode_; }
    void setMode(Mode m) { mode_ = m; }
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
    void setLocale(const std::string& identifier) { locale_ = identifier; }

    void userPick(fnd::AbsTime date);
    void userPickCountDown(double seconds);

    void drawRect(gfx::Canvas& canvas, const gfx::Rect& rect) override;
    std::string describe() const override;

  private:
    std::string shownText() const;

    Mode mode_ = Mode::DateAndTime;
    fnd::AbsTime date_ = 0;
    std::optional<fnd::AbsTime> min_;
    std::optional<fnd::AbsTime> max_;
    int minuteInterval_ = 1;
    double countDown_ = 0;
    std::string locale_;
};

}  // namespace ui
