/*
 * Formats a time as the date texts the log shows. Two helpers do the work: one turns a style into
 * the locale's pattern, the other applies a pattern. The forms without a year use templates
 * instead, and the last two functions choose between forms by year.
 */
#include "Classes/exlog/ExLogDates.h"

#include "Classes/entities/WsUtils.h"
#include "Platform/foundation/DateFormatter.h"

namespace {

using Style = fnd::DateFormatter::Style;

std::string exLogDatesFormat(const std::string& pattern, double t) {
    return fnd::DateFormatter::withPattern(pattern).format(t);
}

std::string exLogDatesPattern(Style style) {
    // The time style is None, so the pattern holds the date alone.
    return fnd::DateFormatter::withStyles(style, Style::None).pattern();
}

}  // namespace

std::string ExLogDates::shortDate(double t) {
    return exLogDatesFormat(exLogDatesPattern(Style::Short), t);
}

std::string ExLogDates::shortNoYear(double t) {
    // A template names only the wanted fields; the locale decides their order and separators.
    return fnd::DateFormatter::withTemplate("Md").format(t);
}

std::string ExLogDates::medium(double t) {
    return exLogDatesFormat(exLogDatesPattern(Style::Medium), t);
}

std::string ExLogDates::mediumNoYear(double t) {
    return fnd::DateFormatter::withTemplate("MMMd").format(t);
}

std::string ExLogDates::weekday(double t) {
    return exLogDatesFormat("EEE", t);
}

std::string ExLogDates::shortHideCurrentYear(double t, int64_t currentYear) {
    // The year is dropped only when `t` falls in `currentYear`, where it would add nothing.
    return WsUtils::dateIsSameYear(t, currentYear) ? shortNoYear(t) : shortDate(t);
}

std::string ExLogDates::weekdayAndDate(double t, int64_t currentYear) {
    return weekday(t) + " " +
           (WsUtils::dateIsSameYear(t, currentYear) ? mediumNoYear(t) : shortDate(t));
}
