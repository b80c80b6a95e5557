/*
 * Turns the logged days of a range into rows that can be selected. load() reads the headers and
 * drops those without weights, and buildRows() makes one row for each different uid among the
 * sessions whose switch is on. The headers are kept, so flipping a switch rebuilds the rows
 * without reading the log again. Each rebuild makes new row objects with tag 1, so earlier choices
 * are lost; setSession() and setSessions() change the switches alone and leave the rows as they
 * are.
 */
#include "Classes/history/PeriodWksModel.h"

#include <algorithm>

#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/DayPeriods.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/LogDay.h"
#include "Classes/entities/Workout.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Calendar.h"

bool PeriodWksModel::session(int number) const {
    // A number outside 1 to 4 counts as off, so a header with session number 5 gets no row.
    return number >= 1 && number <= 4 && ses_[static_cast<size_t>(number - 1)];
}

void PeriodWksModel::setSession(int number, bool on) {
    if (number >= 1 && number <= 4) ses_[static_cast<size_t>(number - 1)] = on;
}

void PeriodWksModel::load(fnd::AbsTime from, fnd::AbsTime to, int maxdays) {
    headers_.clear();
    if (kv_) {
        const auto [first, last] =
            DayPeriods::fromDialog(from, to, maxdays, fnd::Calendar::current());
        headers_ = kv_->log().exlogELDayHdrsFromDate(first, last + 1);
    }
    if (!headers_.empty()) {
        std::vector<std::shared_ptr<LogDay>> days;
        days.reserve(headers_.size());
        for (const auto& header : headers_) {
            auto day = std::make_shared<LogDay>();
            day->date = header->date;
            day->data = header;
            days.push_back(std::move(day));
        }
        // Flags are fetched for all days in one call; days and headers_ share their indexes, which
        // the loop below relies on.
        kv_->log().exlogDayFlags(days);
        // Runs from the end, so an erased header shifts none of those still to be tested.
        for (size_t i = days.size(); i-- > 0;)
            if (!days[i]->flags().weights) headers_.erase(headers_.begin() + static_cast<long>(i));
    }
    buildRows();
}

void PeriodWksModel::buildRows() {
    rows_.clear();
    std::vector<int> uids;
    // Uids keep the order of their first session: 7, 9, 7 gives the rows 7 and 9.
    for (const auto& header : headers_)
        if (session(header->sessionNum()) &&
            std::find(uids.begin(), uids.end(), header->uid) == uids.end())
            uids.push_back(header->uid);
    // Loads the workouts of all the uids together, ahead of the cached lookups in the loop below.
    if (kv_ && !uids.empty()) kv_->routines().wkLoadForIds(kv_->routines().wkIdsForDaysUids(uids));
    for (int uid : uids) {
        std::string first, second;
        const auto day = kv_ ? kv_->routines().wkDayByUidCached(uid) : nullptr;
        if (day && day->parent) {
            // The only day of a routine goes by the routine's name alone, and the second line
            // stays empty.
            if (day->parent->days.size() == 1) {
                first = day->parent->name;
            } else {
                first = day->title;
                second = day->parent->name;
            }
        } else {
            // A session of no routine, or of one deleted since, keeps its own names.
            const auto header = std::find_if(headers_.begin(), headers_.end(),
                                             [uid](const auto& h) { return h->uid == uid; });
            if (header != headers_.end()) {
                first = (*header)->title;
                second = (*header)->subtitle;
            }
        }
        auto row = std::make_shared<IdNameTag>(uid, first + "|" + second);
        row->tag = 1;
        rows_.push_back(std::move(row));
    }
}

void PeriodWksModel::flipSession(int index) {
    if (index < 0 || index > 3) return;
    ses_[static_cast<size_t>(index)] = !ses_[static_cast<size_t>(index)];
    buildRows();
}

void PeriodWksModel::toggleRow(size_t index) {
    if (index < rows_.size()) rows_[index]->tag = rows_[index]->tag == 1 ? 0 : 1;
}

bool PeriodWksModel::anySelected() const {
    return std::any_of(rows_.begin(), rows_.end(), [](const auto& r) { return r->tag == 1; });
}

std::pair<std::string, std::string> PeriodWksModel::lines(const IdNameTag& row) {
    // Splits at the first bar, so a further one stays in the second line.
    const size_t bar = row.name.find('|');
    if (bar == std::string::npos) return {{}, {}};
    return {row.name.substr(0, bar), row.name.substr(bar + 1)};
}

std::string PeriodWksModel::segmentTitle(int index) const {
    if (index < 0 || index > 3) return {};
    return std::string(ses_[static_cast<size_t>(index)] ? "◆" : "◇") + " " +
           std::to_string(index + 1);
}

std::string PeriodWksModel::sessionsText() const {
    std::string numbers;
    for (int i = 0; i < 4; ++i) {
        if (!ses_[static_cast<size_t>(i)]) continue;
        if (!numbers.empty()) numbers += ", ";
        numbers += std::to_string(i + 1);
    }
    return fnd::localized("exlogSessions") + " " + numbers;
}
