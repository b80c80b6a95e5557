#include "Classes/data/RoutineStore.h"
#include "Classes/data/UserDb.h"
#include "Platform/foundation/Log.h"

bool RoutineStore::wkExportTrimCopy(const std::string& script, bool allDays) {
    if (!kv_.sqlExecScript(script)) return false;
    // A single day travels as day 1.
    if (!allDays && (!kv_.sqlExecStatement("UPDATE wday SET num = 1") ||
                     !kv_.sqlExecStatement("UPDATE wmove SET daynum = 1") ||
                     !kv_.sqlExecStatement("UPDATE wset SET daynum = 1"))) {
        return false;
    }
    const int privateRows = kv_.sqlInt(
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
    return kv_.sqlExecStatement("VACUUM;");
}
