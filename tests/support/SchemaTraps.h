#pragma once

#include <string>

namespace kvtest {

// Run on a copy of the template: a trigger that empties the routines, the measurements and the
// log at the next edit of a routine, written into the schema by hand under a name only SQLite
// may give ("sqlite_..."). SQLite loads it by its statement all the same.
inline std::string sqliteNamedTrigger() {
    return "CREATE TRIGGER t AFTER INSERT ON edt_workout BEGIN DELETE FROM workout; "
           "DELETE FROM msr; DELETE FROM exlog; END;"
           "PRAGMA writable_schema = ON;"
           "UPDATE sqlite_master SET name = 'sqlite_stat9', "
           "sql = replace(sql, 'TRIGGER t ', 'TRIGGER sqlite_stat9 ') WHERE name = 't';"
           "PRAGMA writable_schema = OFF;";
}

}  // namespace kvtest
