#include "Classes/data/DbUpgradeLadder.h"

#include "Classes/data/KVModel.h"
#include "Classes/data/MaximumStore.h"
#include "Classes/data/SqlTransaction.h"
#include "Classes/data/UpgradeStore.h"

namespace {

using Step = DbUpgradeLadder::Step;

Step scripted(int bound, int n) {
    return {bound, false, "S" + std::to_string(n),
            [n](KVModel& kv) { kv.upgrade().executeScriptedUpdate(n); }};
}

Step code(int bound, std::string label, std::function<void(KVModel&)> run) {
    return {bound, false, std::move(label), std::move(run)};
}

void setVersion(KVModel& kv, int n) {
    kv.dbProp("version", std::to_string(n));
}

void createEmpty(KVModel& kv, std::initializer_list<const char*> names) {
    for (const char* name : names) kv.dbProp(name, "");
}

std::vector<Step> buildSteps() {
    std::vector<Step> s;
    s.push_back(scripted(4, 5));
    s.push_back(code(5, "U6 move stats", [](KVModel& kv) {
        kv.upgrade().executeUpdateScript(6);
        SqlTransaction transaction(kv.db());
        kv.upgrade().upgRecalcLogMoveStats();
        setVersion(kv, 6);
        transaction.commit();
    }));
    s.push_back(scripted(6, 7));
    s.push_back(code(7, "U8 mail", [](KVModel& kv) {
        kv.upgrade().executeUpdateScript(8);
        createEmpty(kv, {"logmailemail"});
        setVersion(kv, 8);
    }));
    s.push_back(code(8, "server props", [](KVModel& kv) {
        createEmpty(kv, {"srvlogin", "srvpsw", "srvemail"});
        setVersion(kv, 9);
    }));
    for (int n = 10; n <= 16; ++n) s.push_back(scripted(n - 1, n));
    s.push_back(scripted(17, 18));
    for (int n = 19; n <= 25; ++n) s.push_back(scripted(n - 1, n));
    s.push_back(code(25, "heart-rate props", [](KVModel& kv) {
        createEmpty(kv, {"hrrest", "hrresttype", "hrmax", "hrmaxtype", "tdeeact"});
        setVersion(kv, 26);
    }));
    s.push_back(scripted(26, 27));
    s.push_back(code(27, "renumber S28", [](KVModel& kv) {
        SqlTransaction transaction(kv.db());
        if (!kv.upgrade().upgRenumberLogMoves()) return;
        kv.upgrade().executeScriptedUpdate(28);
        transaction.commit();
    }));
    s.push_back(scripted(28, 29));
    s.push_back(code(29, "all exercises", [](KVModel& kv) {
        if (kv.sqlExists("SELECT id FROM exercise WHERE id > 0") &&
            !kv.sqlExists("SELECT id FROM exercise WHERE id = 1")) {
            kv.sqlExecScript(kv.upgrade().updateScriptText("kvAllExsV29"));
        }
    }));
    s.push_back(scripted(29, 30));
    s.push_back(code(30, "lang en S31", [](KVModel& kv) {
        kv.dbProp("lang", "en");
        kv.upgrade().executeScriptedUpdate(31);
    }));
    for (int n = 32; n <= 34; ++n) s.push_back(scripted(n - 1, n));
    s.push_back(code(34, "v35", [](KVModel& kv) { setVersion(kv, 35); }));
    s.push_back(code(35, "ja S36", [](KVModel& kv) {
        kv.upgrade().upgCheckLang("ja");
        kv.upgrade().executeScriptedUpdate(36);
    }));
    s.push_back(scripted(36, 37));
    s.push_back(code(37, "ja v38", [](KVModel& kv) {
        kv.upgrade().upgCheckLang("ja");
        setVersion(kv, 38);
    }));
    s.push_back(scripted(38, 39));
    s.push_back(code(39, "uids S40", [](KVModel& kv) {
        // The edit copy holds routines being edited; they are copied afresh from the stored ones.
        for (const char* table : {"edt_wset", "edt_wmove", "edt_wday", "edt_workout"}) {
            kv.sqlExecStatement(std::string("DELETE FROM ") + table);
        }
        kv.upgrade().upgAssignUids("workout", "wk");
        kv.upgrade().upgAssignUids("wday", "wd");
        kv.upgrade().executeScriptedUpdate(40);
        kv.upgrade().upgAssignUids("exercise", "ex");
    }));
    s.push_back(code(40, "zone offset v41", [](KVModel& kv) {
        kv.upgrade().upgRunZoneOffsetScript();
        setVersion(kv, 41);
    }));
    s.push_back(code(41, "ja v42", [](KVModel& kv) {
        kv.upgrade().upgCheckLang("ja");
        setVersion(kv, 42);
    }));
    s.push_back(
        {43, true, "daylight repair", [](KVModel& kv) { kv.upgrade().upgRepairDaylightSaving(); }});
    s.push_back(code(43, "de S44", [](KVModel& kv) {
        kv.upgrade().upgCheckLang("de");
        kv.upgrade().executeScriptedUpdate(44);
    }));
    s.push_back(scripted(44, 45));
    s.push_back(code(45, "de S46", [](KVModel& kv) {
        kv.upgrade().upgCheckLang("de");
        kv.upgrade().executeScriptedUpdate(46);
    }));
    s.push_back(scripted(46, 47));
    s.push_back(scripted(47, 48));
    s.push_back(code(48, "orm reps v49", [](KVModel& kv) {
        kv.maximums().setOrmMaxRepsIfNeeded();
        setVersion(kv, 49);
    }));
    s.push_back(code(49, "orm limit S50", [](KVModel& kv) {
        kv.dbProp("1rmmaxrep", "10");
        kv.upgrade().executeScriptedUpdate(50);
    }));
    for (int n = 51; n <= 57; ++n) s.push_back(scripted(n - 1, n));
    s.push_back(code(57, "S58 day uids", [](KVModel& kv) {
        kv.upgrade().executeScriptedUpdate(58);
        kv.upgrade().upgRoundSchDayUids();
    }));
    for (int n = 59; n <= 62; ++n) s.push_back(scripted(n - 1, n));
    for (auto [bound, script] : {std::pair{62, 63}, {64, 65}, {65, 66}}) {
        s.push_back(code(bound, "lang S" + std::to_string(script), [n = script](KVModel& kv) {
            kv.dbProp("lang", "");
            kv.upgrade().executeScriptedUpdate(n);
        }));
    }
    s.push_back(scripted(66, 67));
    s.push_back(code(67, "met codes v68", [](KVModel& kv) {
        kv.upgrade().upgWriteMetCodes();
        setVersion(kv, 68);
    }));
    s.push_back(scripted(68, 69));
    s.push_back(code(69, "v70", [](KVModel& kv) { setVersion(kv, 70); }));
    s.push_back(code(70, "birthday", [](KVModel& kv) { kv.upgrade().upgRepairBirthday(); }));
    s.push_back(scripted(70, 71));
    s.push_back(scripted(71, 72));
    s.push_back(code(72, "S73 min max", [](KVModel& kv) {
        kv.upgrade().executeScriptedUpdate(73);
        kv.maximums().recalcMinMaxExStatsFromDate(0, 0);
    }));
    s.push_back(scripted(73, 74));
    s.push_back(scripted(74, 75));
    s.push_back(code(75, "routine 3001", [](KVModel& kv) {
        if (!kv.sqlExists("SELECT id FROM workout WHERE id = 3001")) {
            kv.sqlExecScript(kv.upgrade().updateScriptText("kvDbUpdateV75.1"));
        }
    }));
    s.push_back(scripted(75, 76));
    s.push_back(code(76, "S77 ru", [](KVModel& kv) {
        kv.upgrade().executeScriptedUpdate(77);
        kv.upgrade().upgCheckLang("ru");
    }));
    s.push_back(code(77, "v78 scripts", [](KVModel& kv) {
        for (int part = 0; part <= 4; ++part) {
            kv.sqlExecScript(
                kv.upgrade().updateScriptText("kvDbUpdateV78-" + std::to_string(part)));
        }
        setVersion(kv, 78);
    }));
    s.push_back(code(78, "muscles v79", [](KVModel& kv) {
        kv.upgrade().restoreExMsIfNeeded();
        setVersion(kv, 79);
    }));
    return s;
}

}  // namespace

const std::vector<Step>& DbUpgradeLadder::steps() {
    static const std::vector<Step> table = buildSteps();
    return table;
}

std::vector<const Step*> DbUpgradeLadder::stepsFor(int version) {
    std::vector<const Step*> result;
    for (const Step& step : steps()) {
        if (step.appliesTo(version)) result.push_back(&step);
    }
    return result;
}

void DbUpgradeLadder::run(KVModel& kv, int version) {
    for (const Step* step : stepsFor(version)) step->run(kv);
}
