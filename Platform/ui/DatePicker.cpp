#include "Platform/ui/DatePicker.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "Platform/graphics/Canvas.h"
#include "Platform/ui/TextDrawing.h"

namespace ui {
namespace {

// Seconds between 1970-01-01 and 2001-01-01.
constexpr double kReferenceOffset = 978307200;

}  // namespace

DatePicker::DatePicker() : Control(gfx::Rect{0, 0, 320, 216}) {}

DatePicker::DatePicker(const gfx::Rect& frame) : Control(frame) {}

void DatePicker::setDate(fnd::AbsTime date, bool) {
    if (min_) date = std::max(date, *min_);
    if (max_) date = std::min(date, *max_);
    date_ = date;
}

void DatePicker::setMinuteInterval(int minutes) {
    minuteInterval_ = (minutes >= 1 && minutes <= 30 && 60 % minutes == 0) ? minutes : 1;
}

void DatePicker::setCountDownDuration(double seconds) {
    // The wheel counts whole minutes of the interval, up to 23:59.
    double step = minuteInterval_ * 60.0;
    countDown_ = std::clamp(std::floor(seconds / step) * step, 0.0, 86399.0);
}

void DatePicker::userPick(fnd::AbsTime date) {
    double step = minuteInterval_ * 60.0;
    // The wheels show whole minutes of the interval.
    date = std::floor(date / step) * step;
    setDate(date);
    sendActions(ValueChanged);
}

void DatePicker::userPickCountDown(double seconds) {
    setCountDownDuration(seconds);
    sendActions(ValueChanged);
}

std::string DatePicker::shownText() const {
    if (mode_ == Mode::CountDownTimer) {
        int minutes = static_cast<int>(countDown_ / 60);
        return std::to_string(minutes / 60) + " h " + std::to_string(minutes % 60) + " min";
    }
    std::time_t t = static_cast<std::time_t>(date_ + kReferenceOffset);
    std::tm tm{};
    localtime_r(&t, &tm);
    const char* format = mode_ == Mode::Time   ? "%H:%M"
                         : mode_ == Mode::Date ? "%Y-%m-%d"
                                               : "%Y-%m-%d %H:%M";
    char buf[64];
    std::strftime(buf, sizeof buf, format, &tm);
    return buf;
}

void DatePicker::drawRect(gfx::Canvas& canvas, const gfx::Rect& rect) {
    canvas.setFillColor(gfx::Color::white());
    canvas.fillRect(rect);
    gfx::Rect band{rect.x, rect.midY() - 18, rect.width, 36};
    canvas.setStrokeColor(gfx::Color::grey(0.75));
    canvas.setLineWidth(1);
    canvas.strokeRect(band);
    TextStyle style;
    style.font = gfx::Font::system(21);
    style.alignment = gfx::TextAlignment::Center;
    drawText(canvas, shownText(), band, style);
}

std::string DatePicker::describe() const {
    return shownText();
}

}  // namespace ui
