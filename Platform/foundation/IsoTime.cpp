/*
 * Converts between date-time text and AbsTime by way of seconds since 1970 on a calendar without
 * zones. Parsing turns the date into a day number, adds the time of day and subtracts the zone's
 * offset last; formatting adds the offset first and then splits the sum. The two date helpers are
 * inverses and must keep the same March-based year.
 */
#include "Platform/foundation/IsoTime.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Platform/foundation/TimeZone.h"

namespace fnd {
namespace {

// Days from 1970-01-01 of a proleptic Gregorian date, and back.
long long isoDaysFromCivil(long long y, unsigned m, unsigned d) {
    // January and February count as the last months of the year before, so a leap day ends its
    // year. 1970-01-01 becomes year 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 +
    // 135080 - 719468 is 0.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void isoCivilFromDays(long long z, long long& y, unsigned& m, unsigned& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    // Gives January and February back to the calendar year that the March-based count took them
    // from.
    y = static_cast<long long>(yoe) + era * 400 + (m <= 2);
}

}  // namespace

std::optional<AbsTime> IsoTime::parse(std::string_view view, Unzoned unzoned) {
    const std::string text(view);
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, consumed = 0;
    double s = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%lf%n", &y, &mo, &d, &h, &mi, &s,
                    &consumed) != 6)
        return std::nullopt;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s < 0 || s >= 61)
        return std::nullopt;
    const double wall = static_cast<double>(isoDaysFromCivil(y, static_cast<unsigned>(mo),
                                                             static_cast<unsigned>(d))) *
                            86400.0 +
                        h * 3600.0 + mi * 60.0 + s;
    const std::string zone = text.substr(static_cast<std::size_t>(consumed));
    double offset = 0;
    if (zone.empty()) {
        if (unzoned == Unzoned::Local) {
            // The offset of the instant the wall time names.
            const auto local = TimeZone::current();
            // Reads the wall time as UTC first. In a zone one hour ahead, 07:00 finds the offset
            // 3600, and the second lookup then asks at 06:00 UTC.
            const AbsTime guess = absTimeFromUnix(wall);
            offset = local.offsetAt(guess - local.offsetAt(guess));
        }
    } else if (zone != "Z") {
        int zh = 0, zm = 0, used = 0;
        char sign = 0;
        // Comparing the consumed length with the whole zone refuses anything that follows the
        // minutes.
        if (std::sscanf(zone.c_str(), "%c%2d:%2d%n", &sign, &zh, &zm, &used) != 3 ||
            static_cast<std::size_t>(used) != zone.size() || (sign != '+' && sign != '-') ||
            zh > 14 || zm > 59)
            return std::nullopt;
        offset = (sign == '-' ? -1 : 1) * (zh * 3600.0 + zm * 60.0);
    }
    return absTimeFromUnix(wall - offset);
}

std::string IsoTime::formatLocal(AbsTime t) {
    const int offset = TimeZone::current().offsetAt(t);
    const double wall = unixFromAbsTime(t) + offset;
    // Rounding down keeps the seconds positive before 1970: a wall time of -1 is day -1 with 86399
    // seconds, or 23:59:59.
    const double days = std::floor(wall / 86400.0);
    double secs = wall - days * 86400.0;
    long long y = 0;
    unsigned m = 0, d = 0;
    isoCivilFromDays(static_cast<long long>(days), y, m, d);
    const int h = static_cast<int>(secs / 3600);
    secs -= h * 3600;
    const int mi = static_cast<int>(secs / 60);
    secs -= mi * 60;
    const long long ms = std::llround(secs * 1000);
    char second[24];
    if (ms % 1000 == 0)
        std::snprintf(second, sizeof second, "%02lld", ms / 1000);
    else
        std::snprintf(second, sizeof second, "%06.3f", static_cast<double>(ms) / 1000);
    // The sign is printed apart, so -12600 gives 210 minutes and "-03:30".
    const int zoneMinutes = std::abs(offset) / 60;
    char text[96];
    std::snprintf(text, sizeof text, "%04lld-%02u-%02uT%02d:%02d:%s%c%02d:%02d", y, m, d, h, mi,
                  second, offset < 0 ? '-' : '+', zoneMinutes / 60, zoneMinutes % 60);
    return text;
}

}  // namespace fnd
