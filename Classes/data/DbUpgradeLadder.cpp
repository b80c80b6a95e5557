/*
 * Builds the table of upgrade steps once and runs those that fit the version a file started from.
 * The choice is made against that one number before the first step runs, so the versions written
 * along the way do not affect which steps follow. Steps run in the order they are pushed, and
 * several may share a bound, in which case a step without a version of its own relies on a later
 * one to write it. Each step reaches the file through the stores in Target.
 */
#include "Classes/data/DbUpgradeLadder.h"

#include "Classes/data/MaximumStore.h"
#include "Classes/data/SqlTransaction.h"
#include "Classes/data/UpgradeStore.h"
#include "Classes/data/UserDb.h"

namespace {

using Step = DbUpgradeLadder::Step;
using Target = DbUpgradeLadder::Target;

// The bound is given apart from the script number because the numbering has gaps; the label is
// made from the script number.
Step scripted(int bound, int n) {
    return {bound, false, "S" + std::to_string(n),
            [n](const Target& file) { file.upgrade.executeScriptedUpdate(n); }};
}

Step code(int bound, std::string label, std::function<void(const Target&)> run) {
    return {bound, false, std::move(label), std::move(run)};
}

void setVersion(const Target& file, int n) {
    file.db.dbProp("version", std::to_string(n));
}

void createEmpty(const Target& file, std::initializer_list<const char*> names) {
    for (const char* name : names) file.db.dbProp(name, "");
}

std::vector<Step> buildSteps() {
    std::vector<Step> s;
    s.push_back(scripted(4, 5));
    s.push_back(code(5, "U6 move stats", [](const Target& file) {
        // The script runs before the transaction opens; the recalculated statistics and the
        // version number are then committed together.
        file.upgrade.executeUpdateScript(6);
        SqlTransaction transaction(file.db.db());
        file.upgrade.upgRecalcLogMoveStats();
        setVersion(file, 6);
        transaction.commit();
    }));
    s.push_back(scripted(6, 7));
    s.push_back(code(7, "U8 mail", [](const Target& file) {
        file.upgrade.executeUpdateScript(8);
        createEmpty(file, {"logmailemail"});
        setVersion(file, 8);
    }));
    s.push_back(code(8, "server props", [](const Target& file) {
        createEmpty(file, {"srvlogin", "srvpsw", "srvemail"});
        setVersion(file, 9);
    }));
    // The bounds here are 9 to 15, each one below its script, so a file at version 12 starts with
    // script 13.
    for (int n = 10; n <= 16; ++n) s.push_back(scripted(n - 1, n));
    // There is no step for 17: a file at 16 or 17 goes straight to script 18.
    s.push_back(scripted(17, 18));
    for (int n = 19; n <= 25; ++n) s.push_back(scripted(n - 1, n));
    s.push_back(code(25, "heart-rate props", [](const Target& file) {
        createEmpty(file, {"hrrest", "hrresttype", "hrmax", "hrmaxtype", "tdeeact"});
        setVersion(file, 26);
    }));
    s.push_back(scripted(26, 27));
    s.push_back(code(27, "renumber S28", [](const Target& file) {
        SqlTransaction transaction(file.db.db());
        // When the renumbering reports false, the step ends without running script 28 and without
        // reaching the commit.
        if (!file.upgrade.upgRenumberLogMoves()) return;
        file.upgrade.executeScriptedUpdate(28);
        transaction.commit();
    }));
    s.push_back(scripted(28, 29));
    s.push_back(code(29, "all exercises", [](const Target& file) {
        // The full set is added when the file has exercises with positive ids but lacks number 1.
        // A file with no such exercises, or one that already has number 1, is left alone. No
        // version is written here; the next step has the same bound and goes on to 30.
        if (file.db.sqlExists("SELECT id FROM exercise WHERE id > 0") &&
            !file.db.sqlExists("SELECT id FROM exercise WHERE id = 1")) {
            file.db.sqlExecScript(file.upgrade.updateScriptText("kvAllExsV29"));
        }
    }));
    s.push_back(scripted(29, 30));
    s.push_back(code(30, "lang en S31", [](const Target& file) {
        file.db.dbProp("lang", "en");
        file.upgrade.executeScriptedUpdate(31);
    }));
    for (int n = 32; n <= 34; ++n) s.push_back(scripted(n - 1, n));
    s.push_back(code(34, "v35", [](const Target& file) { setVersion(file, 35); }));
    s.push_back(code(35, "ja S36", [](const Target& file) {
        file.upgrade.upgCheckLang("ja");
        file.upgrade.executeScriptedUpdate(36);
    }));
    s.push_back(scripted(36, 37));
    s.push_back(code(37, "ja v38", [](const Target& file) {
        file.upgrade.upgCheckLang("ja");
        setVersion(file, 38);
    }));
    s.push_back(scripted(38, 39));
    s.push_back(code(39, "uids S40", [](const Target& file) {
        // The edit copy holds routines being edited; they are copied afresh from the stored ones.
        for (const char* table : {"edt_wset", "edt_wmove", "edt_wday", "edt_workout"}) {
            file.db.sqlExecStatement(std::string("DELETE FROM ") + table);
        }
        // Routines and days get their uids before script 40 and exercises after it, so moving one
        // of these lines changes the data the script works on.
        file.upgrade.upgAssignUids("workout", "wk");
        file.upgrade.upgAssignUids("wday", "wd");
        file.upgrade.executeScriptedUpdate(40);
        file.upgrade.upgAssignUids("exercise", "ex");
    }));
    s.push_back(code(40, "zone offset v41", [](const Target& file) {
        file.upgrade.upgRunZoneOffsetScript();
        setVersion(file, 41);
    }));
    s.push_back(code(41, "ja v42", [](const Target& file) {
        file.upgrade.upgCheckLang("ja");
        setVersion(file, 42);
    }));
    // The flag makes this run for version 43 alone; a file at 42 or 44 passes it by. It stands
    // before the other step with bound 43, so the repair is done before script 44.
    s.push_back({43, true, "daylight repair",
                 [](const Target& file) { file.upgrade.upgRepairDaylightSaving(); }});
    s.push_back(code(43, "de S44", [](const Target& file) {
        file.upgrade.upgCheckLang("de");
        file.upgrade.executeScriptedUpdate(44);
    }));
    s.push_back(scripted(44, 45));
    s.push_back(code(45, "de S46", [](const Target& file) {
        file.upgrade.upgCheckLang("de");
        file.upgrade.executeScriptedUpdate(46);
    }));
    s.push_back(scripted(46, 47));
    s.push_back(scripted(47, 48));
    s.push_back(code(48, "orm reps v49", [](const Target& file) {
        file.maximums.setOrmMaxRepsIfNeeded();
        setVersion(file, 49);
    }));
    s.push_back(code(49, "orm limit S50", [](const Target& file) {
        file.db.dbProp("1rmmaxrep", "10");
        file.upgrade.executeScriptedUpdate(50);
    }));
    for (int n = 51; n <= 57; ++n) s.push_back(scripted(n - 1, n));
    s.push_back(code(57, "S58 day uids", [](const Target& file) {
        // The script comes first, so the rounding works on the schedule as script 58 leaves it.
        file.upgrade.executeScriptedUpdate(58);
        file.upgrade.upgRoundSchDayUids();
    }));
    for (int n = 59; n <= 62; ++n) s.push_back(scripted(n - 1, n));
    // Script 64 does not exist, so a file at 63 or 64 continues with script 65. The stored
    // language is emptied before each of the three scripts.
    for (auto [bound, script] : {std::pair{62, 63}, {64, 65}, {65, 66}}) {
        // The script number is copied into the function, which is kept in the table long after the
        // loop has ended.
        s.push_back(
            code(bound, "lang S" + std::to_string(script), [n = script](const Target& file) {
                file.db.dbProp("lang", "");
                file.upgrade.executeScriptedUpdate(n);
            }));
    }
    s.push_back(scripted(66, 67));
    s.push_back(code(67, "met codes v68", [](const Target& file) {
        file.upgrade.upgWriteMetCodes();
        setVersion(file, 68);
    }));
    s.push_back(scripted(68, 69));
    s.push_back(code(69, "v70", [](const Target& file) { setVersion(file, 70); }));
    // This shares bound 70 with script 71 and runs ahead of it, leaving the version number to that
    // step.
    s.push_back(code(70, "birthday", [](const Target& file) { file.upgrade.upgRepairBirthday(); }));
    s.push_back(scripted(70, 71));
    s.push_back(scripted(71, 72));
    s.push_back(code(72, "S73 min max", [](const Target& file) {
        file.upgrade.executeScriptedUpdate(73);
        file.maximums.recalcMinMaxExStatsFromDate(0, 0);
    }));
    s.push_back(scripted(73, 74));
    s.push_back(scripted(74, 75));
    s.push_back(code(75, "routine 3001", [](const Target& file) {
        // The check keeps the script from adding routine 3001 to a file that already has it. The
        // version is left to script 76, which has the same bound.
        if (!file.db.sqlExists("SELECT id FROM workout WHERE id = 3001")) {
            file.db.sqlExecScript(file.upgrade.updateScriptText("kvDbUpdateV75.1"));
        }
    }));
    s.push_back(scripted(75, 76));
    s.push_back(code(76, "S77 ru", [](const Target& file) {
        file.upgrade.executeScriptedUpdate(77);
        file.upgrade.upgCheckLang("ru");
    }));
    s.push_back(code(77, "v78 scripts", [](const Target& file) {
        // The parts run in order from 0 to 4 and the version is written after the last, so an
        // upgrade cut short between them still finds an older version and starts again from part
        // 0.
        for (int part = 0; part <= 4; ++part) {
            file.db.sqlExecScript(
                file.upgrade.updateScriptText("kvDbUpdateV78-" + std::to_string(part)));
        }
        setVersion(file, 78);
    }));
    s.push_back(code(78, "muscles v79", [](const Target& file) {
        file.upgrade.restoreExMsIfNeeded();
        setVersion(file, 79);
    }));
    return s;
}

}  // namespace

const std::vector<Step>& DbUpgradeLadder::steps() {
    // The table is built at the first call and never altered afterwards, which keeps the step
    // pointers handed out by stepsFor valid.
    static const std::vector<Step> table = buildSteps();
    return table;
}

// A file at version 75 gets five steps: routine 3001, S76, S77 ru, v78 scripts and muscles v79. At
// 79 the list is empty, since the highest bound is 78.
std::vector<const Step*> DbUpgradeLadder::stepsFor(int version) {
    std::vector<const Step*> result;
    for (const Step& step : steps()) {
        if (step.appliesTo(version)) result.push_back(&step);
    }
    return result;
}

void DbUpgradeLadder::run(const Target& file, int version) {
    // Steps return nothing, so one that leaves early does not hold back the rest; an exception
    // does, and passes to the caller.
    for (const Step* step : stepsFor(version)) step->run(file);
}
