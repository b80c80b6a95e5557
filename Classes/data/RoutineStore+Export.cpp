/*
 * Trims a database copy down to a routine file: runs the given script, renumbers a single day, and
 * refuses the result unless ten tables of personal data are empty.
 */
#include "Classes/data/RoutineStore.h"
#include "Classes/data/UserDb.h"
#include "Platform/foundation/Log.h"

bool RoutineStore::wkExportTrimCopy(const std::string& script, bool allDays) {
    if (!userDb_.sqlExecScript(script)) return false;
    // A single day travels as day 1.
    if (!allDays && (!userDb_.sqlExecStatement("UPDATE wday SET num = 1") ||
                     !userDb_.sqlExecStatement("UPDATE wmove SET daynum = 1") ||
                     !userDb_.sqlExecStatement("UPDATE wset SET daynum = 1"))) {
        return false;
    }
    // The fallback of -1 also fails the test below, so a count that could not be read stops the
    // export like a leftover row does.
    const int privateRows = userDb_.sqlInt(
        "SELECT (SELECT COUNT(*) FROM exlog) + (SELECT COUNT(*) FROM exlogset) + "
        "(SELECT COUNT(*) FROM wklog) + (SELECT COUNT(*) FROM msr) + "
        "(SELECT COUNT(*) FROM msrpic) + (SELECT COUNT(*) FROM notes) + "
        "(SELECT COUNT(*) FROM sch) + (SELECT COUNT(*) FROM schday) + "
        "(SELECT COUNT(*) FROM exfav) + (SELECT COUNT(*) FROM wkfav)",
        -1);
    if (privateRows != 0) {
        fnd::logMessage("A routine file would hold private rows; nothing is sent");
        return false;
    }
    // VACUUM rebuilds the file without its free pages, where deleted rows could linger; SQLite
    // refuses it inside an open transaction.
    return userDb_.sqlExecStatement("VACUUM;");
}
