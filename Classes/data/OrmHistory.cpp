#include "Classes/data/OrmHistory.h"

#include <algorithm>

#include "Classes/data/DbTime.h"
#include "Classes/entities/WsUtils.h"

namespace {
constexpr double kOrmHistoryDay = 86400;
}

fnd::AbsTime OrmHistory::windowStart(fnd::AbsTime dayStart, int lastDays) {
    return dayStart - lastDays * kOrmHistoryDay;
}

void OrmHistory::add(int exId, double storedTime, double orm) {
    rows_[exId].push_back({storedTime, orm});
}

std::optional<std::map<int, DatedVals>> OrmHistory::best(const std::vector<int>& exIds,
                                                         fnd::AbsTime toDate,
                                                         int lastDays) const {
    const fnd::AbsTime dayStart = WsUtils::dateRemoveTime(toDate);
    const fnd::AbsTime start = windowStart(dayStart, lastDays);
    if (start < from_ || dayStart > to_) return std::nullopt;
    std::map<int, DatedVals> best;
    // Compared in stored time, as the file's query compares them.
    const double lo = toDbTime(start);
    const double hi = toDbTime(dayStart);
    for (int exId : exIds) {
        const auto rows = rows_.find(exId);
        if (rows == rows_.end()) continue;
        auto row = std::lower_bound(rows->second.begin(), rows->second.end(), lo,
                                    [](const Row& r, double t) { return r.stored < t; });
        const Row* top = nullptr;
        for (; row != rows->second.end() && row->stored < hi; ++row)
            if (!top || row->orm > top->orm) top = &*row;
        if (!top) continue;
        DatedVals record;
        record.date = fromDbTime(top->stored);
        record.getVals()[0] = top->orm;
        best[exId] = record;
    }
    return best;
}
