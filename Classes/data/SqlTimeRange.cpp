/*
 * Each end adds its condition and its value together, so placeholders and values keep one order;
 * the leading AND needs a condition before it.
 */
#include "Classes/data/SqlTimeRange.h"

#include "Classes/data/DbTime.h"

BoundSql sqlTimeRange(const std::string& column, fnd::AbsTime from, fnd::AbsTime to) {
    BoundSql where;
    if (from != 0) {
        where.sql += " AND " + column + ">=?";
        where.values.emplace_back(sqlWhole(toDbTime(from)));
    }
    if (to != 0) {
        where.sql += " AND " + column + "<?";
        where.values.emplace_back(sqlWhole(toDbTime(to)));
    }
    return where;
}
