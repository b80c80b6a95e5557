/*
 * Keeps the day rows of a schedule, works out which day is due and on what date, and converts the
 * schedule to and from JSON. In a weekly plan a row's weekday follows from its position and
 * `firstWeekday_`, so the two have to change together. A cyclic plan has no weekdays: it finds its
 * place from the latest `lastDt` and counts on from there, wrapping at the end of the list.
 */
#include "Classes/entities/Schedule.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "Classes/entities/WsDic.h"
#include "Classes/entities/WsUtils.h"
#include "Platform/foundation/Calendar.h"

namespace {

// Rows of every 7-row block taken from `offset` on, wrapping inside the block.
std::vector<std::shared_ptr<SchDay>> rotatedBlocks(const std::vector<std::shared_ptr<SchDay>>& days,
                                                   int32_t offset) {
    std::vector<std::shared_ptr<SchDay>> out;
    out.reserve(days.size());
    for (size_t block = 0; block < days.size(); block += 7) {
        for (size_t k = 0; k < 7; ++k) {
            // With offset 2 a full block comes out as rows 2, 3, 4, 5, 6, 0, 1. In a last block
            // shorter than 7 the rows beyond the list are skipped, so each day appears exactly
            // once.
            const size_t row = block + (static_cast<size_t>(offset) + k) % 7;
            if (row < days.size()) out.push_back(days[row]);
        }
    }
    return out;
}

// Place 0 is 'A', 25 is 'Z', 26 is 'a' and 51 is 'z'; later places share the star.
char letterAt(int32_t place) {
    if (place < 26) return static_cast<char>('A' + place);
    if (place < 52) return static_cast<char>('a' + place - 26);
    return '*';
}

}  // namespace

Schedule::Schedule() {
    wkIds.reserve(2);
    orderedDays.reserve(7);
}

std::shared_ptr<Schedule> Schedule::withProps(const nlohmann::json& dic) {
    auto s = std::make_shared<Schedule>();
    s->propsFromDic(dic);
    return s;
}

void Schedule::setFirstWeekday(int32_t w) {
    if (w == firstWeekday_) return;
    const auto kept = orderedDays;
    // This must be worked out while `firstWeekday_` still has its old value. From Monday (2)
    // Sunday is row 6, so rotating by 6 brings the list to Sunday-first; for a new first weekday
    // of 7, `schOrderedDays` then rotates by 6 again and Saturday leads.
    const int32_t sundayRow = schWeekDayToRow(1);
    orderedDays = !isCyclic() && sundayRow != 0 ? rotatedBlocks(kept, sundayRow) : kept;
    firstWeekday_ = w;
    orderedDays = schOrderedDays();
}

// Takes a weekly list to be Sunday-first, as `setFirstWeekday` has just made it; a list already in
// display order would be rotated a second time.
std::vector<std::shared_ptr<SchDay>> Schedule::schOrderedDays() const {
    if (isCyclic() || schRowToWeekDay(0) == 1) return orderedDays;
    return rotatedBlocks(orderedDays, ((firstWeekday_ - 1) % 7 + 7) % 7);
}

std::shared_ptr<Schedule> Schedule::copy() const {
    auto s = std::make_shared<Schedule>();
    s->idn = idn;
    s->stype = stype;
    // Set while the new list is still empty, so nothing is rotated: the days added below already
    // stand in the order that belongs to this weekday.
    s->setFirstWeekday(firstWeekday_);
    s->wkIds = wkIds;
    for (const auto& d : orderedDays) s->orderedDays.push_back(d->copy());
    return s;
}

bool Schedule::empty() const {
    return std::all_of(orderedDays.begin(), orderedDays.end(),
                       [](const auto& d) { return d->isEmpty(); });
}

bool Schedule::hasWkIdn(int32_t wkIdn) const {
    return std::find(wkIds.begin(), wkIds.end(), wkIdn) != wkIds.end();
}

// Growing appends empty days. Shrinking drops empty days first, from the end backwards, and cuts
// filled ones only if the list is still too long: filled, empty, filled, empty set to 2 keeps both
// filled days. A negative length counts as 0.
void Schedule::setLength(int32_t n) {
    const size_t target = static_cast<size_t>(std::max(n, 0));
    while (orderedDays.size() < target) orderedDays.push_back(std::make_shared<SchDay>());
    for (size_t i = orderedDays.size(); i-- > 0 && orderedDays.size() > target;) {
        if (orderedDays[i]->isEmpty()) orderedDays.erase(orderedDays.begin() + i);
    }
    if (orderedDays.size() > target) orderedDays.resize(target);
}

// Days count from 1, and a number outside the list gives the zero character. With `xmarkOffDays`
// an empty day uses up no letter, so filled, empty, filled reads A, x, B.
char Schedule::getLetterOfDay(int32_t dayNum) const {
    if (dayNum < 1 || dayNum > static_cast<int64_t>(orderedDays.size())) return 0;
    if (!xmarkOffDays) return letterAt(dayNum - 1);
    if (orderedDays[dayNum - 1]->isEmpty()) return 'x';
    int32_t place = 0;
    for (int32_t i = 0; i < dayNum - 1; ++i) {
        if (!orderedDays[i]->isEmpty()) ++place;
    }
    return letterAt(place);
}

void Schedule::removeOffDays() {
    std::erase_if(orderedDays, [](const auto& d) { return d->isEmpty(); });
}

int32_t Schedule::countWkDays() const {
    return static_cast<int32_t>(std::count_if(orderedDays.begin(), orderedDays.end(),
                                              [](const auto& d) { return !d->isEmpty(); }));
}

// A `lastDt` of 0 never matches. Among equal dates the first row wins, and -1 means that no day
// qualifies.
int32_t Schedule::lastDayIndBeforeDate(double t) const {
    int32_t best = -1;
    for (size_t i = 0; i < orderedDays.size(); ++i) {
        const double dt = orderedDays[i]->lastDt;
        if (dt > 0 && dt <= t && (best < 0 || dt > orderedDays[best]->lastDt)) {
            best = static_cast<int32_t>(i);
        }
    }
    return best;
}

int32_t Schedule::dayIndForToday(double today) const {
    if (!isCyclic()) return 0;
    const int32_t n = static_cast<int32_t>(orderedDays.size());
    const int32_t last = lastDayIndBeforeDate(today);
    if (last < 0 || last >= n) return 0;
    const double lastDt = orderedDays[last]->lastDt;
    if (lastDt == today) return last;
    const int32_t days = WsUtils::daysSinceTime(lastDt, today);
    if (days < 1) return last;
    if (days >= n) return 0;
    int32_t ind = last;
    // Goes one row on for each day passed but stops at the first filled row, so a workout that was
    // missed stays due. For filled, empty, filled with row 0 trained yesterday the answer is row
    // 1, a day off; two days after the training it is row 2.
    for (int32_t k = 1;; ++k) {
        ind = (ind + 1) % n;
        if (!orderedDays[ind]->isEmpty() || k == days) return ind;
    }
}

std::optional<double> Schedule::dateForDayInd(int32_t i, double today) const {
    const int32_t n = static_cast<int32_t>(orderedDays.size());
    // A day that is not in the list would never be reached by the cyclic walk.
    if (i < 0 || i >= n) return std::nullopt;
    const double midnight = WsUtils::dateRemoveTime(today);
    const auto calendar = fnd::Calendar::current();
    if (isCyclic()) {
        const int32_t last = lastDayIndBeforeDate(midnight);
        // With no trained day, or the latest one dated exactly at today's midnight, every row gets
        // today.
        if (last < 0 || orderedDays[last]->lastDt == 0 || !(orderedDays[last]->lastDt < midnight)) {
            return midnight;
        }
        int added = 0;
        int32_t ind = last;
        // Steps before it compares, so the last trained day itself comes a full cycle later: 3
        // days on in a list of 3.
        do {
            ind = (ind + 1) % n;
            ++added;
        } while (ind != i);
        return calendar.adding(orderedDays[last]->lastDt, fnd::Calendar::Unit::Day, added);
    }
    // Whole calendar days: a day after a clock change is not an even 86,400 s away.
    return calendar.adding(midnight, fnd::Calendar::Unit::Day,
                           schRowToWeekDay(i) - WsUtils::weekDayForDate(midnight));
}

// With first weekday 2, row 6 gives 8, which wraps to 1, and row 7 is 2 again.
int32_t Schedule::schRowToWeekDay(int64_t row) const {
    const int32_t w = firstWeekday_ + static_cast<int32_t>(row % 7);
    return w > 7 ? w - 7 : w;
}

int32_t Schedule::schWeekDayToRow(int32_t weekday) const {
    const int32_t r = weekday - firstWeekday_;
    return r < 0 ? r + 7 : r;
}

nlohmann::json Schedule::propsToDic() const {
    nlohmann::json days = nlohmann::json::array();
    for (const auto& d : orderedDays) days.push_back(d->propsToDic());
    return {{"i", idn}, {"t", stype}, {"f", firstWeekday_}, {"d", std::move(days)}};
}

void Schedule::propsFromDic(const nlohmann::json& dic) {
    idn = WsDic::intOf(dic, "i");
    stype = WsDic::intOf(dic, "t");
    // Assigned directly, not through `setFirstWeekday`, because the days were written in the order
    // that belongs to this weekday.
    firstWeekday_ = WsDic::intOf(dic, "f");
    orderedDays.clear();
    if (const auto* d = WsDic::find(dic, "d"); d && d->is_array()) {
        for (const auto& el : *d) orderedDays.push_back(SchDay::withProps(el));
    }
}

std::string Schedule::toString() const {
    return WsDic::dump(propsToDic());
}
