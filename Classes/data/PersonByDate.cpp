#include "Classes/data/PersonByDate.h"

#include <algorithm>

#include "Classes/data/DbTime.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/data/SqlValue.h"

namespace {

constexpr double kDay = 86400;

std::int64_t storedDate(double t) {
    return sqlWhole(toDbTime(t));
}

}  // namespace

PersonByDate::PersonByDate(sqlite3* db, const SessionReckoning::Profile& profile)
    : profile_(profile) {
    SqlStatement rows(db,
                      "SELECT idn, dt, val FROM msr WHERE idn IN (?, ?, ?) AND val<>0 "
                      "ORDER BY idn, dt");
    rows.bindAll(SessionReckoning::kWeightIdn, SessionReckoning::kHeightIdn,
                 SessionReckoning::kBirthdayIdn);
    while (rows.step()) {
        const int idn = rows.columnInt(0);
        Values& values = idn == SessionReckoning::kWeightIdn   ? weights_
                         : idn == SessionReckoning::kHeightIdn ? heights_
                                                               : birthdays_;
        values.push_back({sqlWhole(rows.columnDouble(1)), rows.columnDouble(2)});
    }
}

double PersonByDate::onDay(const Values& values, std::int64_t from, std::int64_t to) {
    const auto byDate = [](const Value& v, std::int64_t t) { return v.stored < t; };
    const auto first = std::lower_bound(values.begin(), values.end(), from, byDate);
    if (first != values.end() && first->stored < to) return first->val;
    if (first != values.begin()) return std::prev(first)->val;
    const auto after =
        std::upper_bound(values.begin(), values.end(), to,
                         [](std::int64_t t, const Value& v) { return t < v.stored; });
    return after != values.end() ? after->val : 0;
}

SessionReckoning::Person PersonByDate::operator()(double date) const {
    const std::int64_t from = storedDate(date), to = storedDate(date + kDay);
    return SessionReckoning::personOf(onDay(weights_, from, to), onDay(heights_, from, to),
                                      onDay(birthdays_, from, to), profile_, date);
}
