#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "Classes/data/DataChanges.h"
#include "Classes/data/DbTime.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/data/SqlTimeRange.h"
#include "Classes/data/UserDb.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/WsUtils.h"

namespace {

constexpr double kProfileDate = 1.0;
// Just after the profile value: an open start never takes it in.
constexpr double kFirstDatedTime = 2.0;
constexpr double kDay = 86400;
constexpr double kYear = 31536000;
constexpr int kAvgFatId = 105;
constexpr int kLeanMassId = 2010;
constexpr int kFatMassId = 2011;
constexpr int kWeightId = 0;
constexpr std::array<int, 6> kFatMethodIds = {18, 100, 101, 102, 103, 104};

DatedVals logRecord(fnd::AbsTime date, double val, double units, double src) {
    DatedVals record;
    record.date = date;
    record.getVals()[1] = val;
    record.getVals()[2] = units;
    record.getVals()[3] = src;
    return record;
}

double val(const DatedVals& record) {
    return record.getVals()[1];
}

// The value at `date` on the straight line through two dated values.
double valueOnLine(const DatedVals& a, const DatedVals& b, fnd::AbsTime date) {
    const double slope = (val(b) - val(a)) / (b.date - a.date);
    const double intercept = val(a) - slope * a.date;
    return intercept + slope * date;
}

DatedVals leanMass(const DatedVals& weight, const DatedVals& fat) {
    const double w = val(weight);
    return logRecord(weight.date, w - w * val(fat) / 100, weight.getVals()[2], 0);
}

DatedVals fatMass(const DatedVals& weight, const DatedVals& fat) {
    return logRecord(weight.date, val(weight) * val(fat) / 100, weight.getVals()[2], 0);
}

DatedVals sideAverage(const DatedVals& left, const DatedVals& right) {
    const double l = val(left);
    const double r = val(right);
    const double avg = l == 0 ? r : r == 0 ? l : (l + r) * 0.5;
    return logRecord(left.date, avg, left.getVals()[2], 0);
}

// Lean and fat mass need both a weight and a body fat: without either there is none.
MsrLog massFromWeightAndFat(MeasurementStore& store, fnd::AbsTime from, fnd::AbsTime to,
                            const MsrLog& avgFat, const MeasurementStore::MsrLogOp& op) {
    MsrLog weight;
    store.loadLogsOfMsr(kWeightId, weight, from, to);
    if (weight.empty() || avgFat.empty()) return {};
    return MeasurementStore::msrlogCombine1(weight, avgFat, op);
}

}  // namespace

void MeasurementStore::loadLogsOfMsrFromDb(int idn, MsrLog& outLog, fnd::AbsTime from,
                                           fnd::AbsTime to) {
    BoundSql range = sqlTimeRange("dt", from, to);
    SqlStatement query(
        db_.get(), "SELECT val,units,src,dt FROM msr WHERE idn=? AND val<>0 AND dt<>?" + range.sql +
                       " ORDER BY dt");
    query.bindAll(idn, msrStoredTime(kProfileDate));
    query.bindList(range.values, 3);
    while (query.step()) {
        if (query.columnDouble(0) == 0) continue;
        outLog.push_back(logRecord(fromDbTime(query.columnDouble(3)), query.columnDouble(0),
                                   query.columnInt(1), query.columnInt(2)));
    }
}

void MeasurementStore::loadLogsOfMsr(int idn, MsrLog& outLog, fnd::AbsTime from, fnd::AbsTime to) {
    if (from == 0) from = kFirstDatedTime;
    if (to == 0) to = userDb_.tdDate() + kYear;
    auto cachePart = [&](fnd::AbsTime start, fnd::AbsTime end) {
        const MsrList* list = msrCachedList(idn);
        if (!list) return;
        for (const auto& m : *list) {
            if (m->date >= start && m->date < end && m->val != 0) {
                outLog.push_back(logRecord(m->date, m->val, m->units, m->src));
            }
        }
    };
    const TimeRange window = msrCacheBounds();
    if (from < window.from) {
        loadLogsOfMsrFromDb(idn, outLog, from, std::min(to, window.from));
        if (to >= window.from) cachePart(window.from, std::min(to, window.to));
        if (to > window.to) loadLogsOfMsrFromDb(idn, outLog, window.to, to);
    } else if (from < window.to) {
        cachePart(from, std::min(to, window.to));
        if (to > window.to) loadLogsOfMsrFromDb(idn, outLog, window.to, to);
    } else {
        loadLogsOfMsrFromDb(idn, outLog, from, to);
    }
}

fnd::AbsTime MeasurementStore::msrlogFirstDateForMsr(int idn) {
    std::optional<fnd::AbsTime> first;
    if (const MsrList* list = msrCachedList(idn)) {
        for (const auto& m : *list) {
            if (m->date != kProfileDate && m->val != 0 && (!first || m->date < *first)) {
                first = m->date;
            }
        }
    }
    SqlStatement query(db_.get(),
                       "SELECT dt FROM msr WHERE idn=? AND dt<>? AND val<>0 ORDER BY dt LIMIT 1");
    query.bindAll(idn, msrStoredTime(kProfileDate));
    if (query.step()) {
        fnd::AbsTime stored = fromDbTime(query.columnDouble(0));
        if (!first || stored < *first) first = stored;
    }
    return first.value_or(0);
}

MsrLog MeasurementStore::msrlogAvgFatFromDate(fnd::AbsTime from, fnd::AbsTime to) {
    struct Method {
        MsrLog log;
        size_t next = 0;
        std::optional<DatedVals> lastUsed;
    };
    std::array<Method, kFatMethodIds.size()> methods;
    for (size_t i = 0; i < methods.size(); ++i) {
        loadLogsOfMsr(kFatMethodIds[i], methods[i].log, from, to);
    }
    MsrLog result;
    while (true) {
        std::optional<fnd::AbsTime> date;
        for (const Method& m : methods) {
            if (m.next < m.log.size() && (!date || m.log[m.next].date < *date)) {
                date = m.log[m.next].date;
            }
        }
        if (!date) break;
        double sum = 0;
        int count = 0;
        for (Method& m : methods) {
            if (m.next >= m.log.size()) continue;
            const DatedVals& first = m.log[m.next];
            double value = 0;
            if (first.date == *date) {
                value = val(first);
                m.lastUsed = first;
                ++m.next;
            } else if (m.lastUsed) {
                value = valueOnLine(*m.lastUsed, first, *date);
            }
            if (value != 0) {
                sum += value;
                ++count;
            }
        }
        if (count > 0 && sum != 0) result.push_back(logRecord(*date, sum / count, 0, 0));
    }
    return result;
}

MsrLog MeasurementStore::msrlogCombine1(const MsrLog& log1, const MsrLog& log2,
                                        const MsrLogOp& op) {
    struct Side {
        explicit Side(const MsrLog& log) : log(log) {}

        const MsrLog& log;
        size_t next = 0;
        std::optional<DatedVals> lastUsed;
        DatedVals scratch;

        bool hasNext() const { return next < log.size(); }
        void take(fnd::AbsTime date) {
            if (!hasNext()) {
                // After this side's last value that value stands in; a side with no value gives 0.
                scratch = lastUsed ? logRecord(date, val(*lastUsed), lastUsed->getVals()[2],
                                               lastUsed->getVals()[3])
                                   : logRecord(date, 0, 0, 0);
                return;
            }
            const DatedVals& first = log[next];
            if (first.date == date) {
                scratch = logRecord(date, val(first), first.getVals()[2], first.getVals()[3]);
                lastUsed = first;
                ++next;
            } else if (lastUsed && val(*lastUsed) != 0) {
                scratch = logRecord(date, valueOnLine(*lastUsed, first, date),
                                    lastUsed->getVals()[2], lastUsed->getVals()[3]);
            } else {
                // Before this side's first value, that value stands in.
                scratch = logRecord(date, val(first), first.getVals()[2], first.getVals()[3]);
            }
        }
        void fillZero() {
            if (val(scratch) == 0 && lastUsed) scratch.getVals()[1] = val(*lastUsed);
        }
    };
    Side side1(log1);
    Side side2(log2);
    MsrLog result;
    while (side1.hasNext() || side2.hasNext()) {
        const fnd::AbsTime date = !side2.hasNext() ? log1[side1.next].date
                                  : !side1.hasNext()
                                      ? log2[side2.next].date
                                      : std::min(log1[side1.next].date, log2[side2.next].date);
        side1.take(date);
        side2.take(date);
        if (val(side1.scratch) == 0 && val(side2.scratch) == 0) continue;
        side1.fillZero();
        side2.fillZero();
        result.push_back(op(side1.scratch, side2.scratch));
    }
    return result;
}

MsrLog MeasurementStore::msrlogLeanBMFromDate(fnd::AbsTime from, fnd::AbsTime to,
                                              const MsrLog& avgFat) {
    return massFromWeightAndFat(*this, from, to, avgFat, leanMass);
}

MsrLog MeasurementStore::msrlogBFatMFromDate(fnd::AbsTime from, fnd::AbsTime to,
                                             const MsrLog& avgFat) {
    return massFromWeightAndFat(*this, from, to, avgFat, fatMass);
}

void MeasurementStore::msrlog(int idn, fnd::AbsTime from, fnd::AbsTime to, MsrLog& outLogLeft,
                              MsrLog* outLogRight, MsrLog* outLogAvg) {
    outLogLeft.clear();
    if (outLogRight) outLogRight->clear();
    if (outLogAvg) outLogAvg->clear();
    switch (idn) {
        case kFatMassId:
            outLogLeft = msrlogBFatMFromDate(from, to, msrlogAvgFatFromDate(from, to));
            return;
        case kLeanMassId:
            outLogLeft = msrlogLeanBMFromDate(from, to, msrlogAvgFatFromDate(from, to));
            return;
        case kAvgFatId:
            outLogLeft = msrlogAvgFatFromDate(from, to);
            return;
    }
    loadLogsOfMsr(idn, outLogLeft, from, to);
    if (!outLogRight || Msr::sideOfMsr(idn) != 1) return;
    loadLogsOfMsr(idn + 1, *outLogRight, from, to);
    if (outLogAvg) *outLogAvg = msrlogCombine1(outLogLeft, *outLogRight, sideAverage);
}

void MeasurementStore::msrlogForYear(int idn, std::int64_t year, MsrLog& outLogLeft,
                                     MsrLog* outLogRight, MsrLog* outLogAvg) {
    KVTimeBoundsRec bounds = WsUtils::boundariesOfYear(year);
    msrlog(idn, bounds.start, bounds.end, outLogLeft, outLogRight, outLogAvg);
}

MsrLog MeasurementStore::msrForExs(int idn, fnd::AbsTime from, fnd::AbsTime to) {
    if (to != 0) to += kDay;
    MsrLog log;
    loadLogsOfMsr(idn, log, from, to);
    const MsrList* list = msrCachedList(idn);
    // The nearest value on one side of the range, over the cache and the table.
    auto nearest = [&](bool before) -> std::optional<DatedVals> {
        const fnd::AbsTime edge = before ? from : to;
        std::optional<DatedVals> best;
        if (list) {
            for (const auto& m : *list) {
                if (m->date == kProfileDate || m->val == 0) continue;
                if (before ? m->date >= edge : m->date <= edge) continue;
                if (!best || (before ? m->date > best->date : m->date < best->date)) {
                    best = logRecord(m->date, m->val, m->units, 0);
                }
            }
        }
        SqlStatement query(db_.get(), before
                                          ? "SELECT val,units,dt FROM msr WHERE idn=? AND dt<? AND "
                                            "val<>0 ORDER BY dt DESC LIMIT 1"
                                          : "SELECT val,units,dt FROM msr WHERE idn=? AND dt>? AND "
                                            "val<>0 ORDER BY dt ASC LIMIT 1");
        query.bindAll(idn, msrStoredTime(edge));
        if (query.step()) {
            fnd::AbsTime date = fromDbTime(query.columnDouble(2));
            if (!best || (before ? date > best->date : date < best->date)) {
                best = logRecord(date, query.columnDouble(0), query.columnInt(1), 0);
            }
        }
        return best;
    };
    if (log.empty() && from != 0) {
        if (auto found = nearest(true)) log.push_back(*found);
    }
    if (log.empty() && to != 0) {
        if (auto found = nearest(false)) log.push_back(*found);
    }
    return log;
}

const MsrLog& MeasurementStore::bodyWeights() {
    return bodyWeights_.current(changes_.generation(DataChange::Kind::Measurements),
                                [this] { return msrForExs(0, 0, 0); });
}
