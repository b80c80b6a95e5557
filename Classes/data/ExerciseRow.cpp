/*
 * Fills an exercise from a result row by column position, so the numbers here must change together
 * with kExerciseColumns.
 */
#include "Classes/data/ExerciseRow.h"

#include "Classes/data/SqlStatement.h"
#include "Classes/entities/Exercise.h"

std::shared_ptr<Exercise> exerciseFromRow(const SqlStatement& row, bool withDescr) {
    auto ex = std::make_shared<Exercise>();
    ex->idn = row.columnInt(0);
    ex->uid = row.columnInt(1);
    ex->name = row.columnText(2);
    ex->names = row.columnText(3);
    ex->exType = row.columnInt(4);
    ex->equipType = row.columnInt(5);
    ex->useType = row.columnInt(6);
    ex->isoType = row.columnInt(7);
    ex->dif = row.columnInt(8);
    ex->media = row.columnInt(9) != 0;
    ex->price = row.columnInt(10);
    ex->logsets = row.columnInt(11) != 0;
    ex->logvals = row.columnInt(12);
    ex->bdyPcnt = row.columnInt(13);
    ex->wgtx2 = row.columnInt(14) != 0;
    if (ex->logvals == 0) ex->resetLogType();
    // A NULL configuration is passed on as no value, which keeps it distinct from an empty text.
    ex->decodeConf(row.isNull(15) ? std::nullopt : std::optional(row.columnText(15)));
    // The shared columns take positions 0 to 15, so a description selected after them is number
    // 16.
    if (withDescr) ex->descr = row.columnText(16);
    return ex;
}
