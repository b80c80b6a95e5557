#pragma once

#include <memory>

class Exercise;
class SqlStatement;

// The columns every exercise load selects, in the order exerciseFromRow reads them.
inline constexpr const char* kExerciseColumns =
    "id, uid, name, names, type, tweight, tuse, tiso, diff, media, price, logsets, logvals, "
    "bdypcnt, wgtx2, conf";

// A new exercise from a row of kExerciseColumns, followed by the description when `withDescr`.
// The type is set before the configuration text is read; a logged-value mask of 0 gives the
// type's default log settings.
std::shared_ptr<Exercise> exerciseFromRow(const SqlStatement& row, bool withDescr);
