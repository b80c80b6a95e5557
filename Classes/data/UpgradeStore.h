#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

class ExerciseStore;
class MaximumStore;
class MeasurementStore;
class SqlConnection;
class UserDb;

// The upgrade of the user file's schema, its localisation and the repair passes run on opening.
class UpgradeStore {
  public:
    UpgradeStore(UserDb& db, ExerciseStore& exercises, MeasurementStore& measurements,
                 MaximumStore& maximums);
    UpgradeStore(const UpgradeStore&) = delete;
    UpgradeStore& operator=(const UpgradeStore&) = delete;

    // ---- Database upgrade. A user database records its schema version in "version"; the
    // upgrade runs the ladder of steps on a copy ("tmp.db3" in the scratch folder) and puts the
    // copy in place of the user's file only when every step has run.
    static constexpr int kDbVersion = 79;
    // "version" through the cache; 1 when missing.
    int dbVersion();
    // Runs the script resource "kvDbUpdateV<n>.txt"; a missing resource runs nothing.
    void executeUpdateScript(int n);
    // The script, then "version" = n.
    void executeScriptedUpdate(int n);
    // Null when the database is current or was upgraded; else the reason, also logged: "File
    // copy", "Db switching" or "Db version is too old".
    std::optional<std::string> updateDbIfNeeded();
    // The text of an upgrade script resource ("<name>.txt"); empty when missing.
    std::string updateScriptText(const std::string& name) const;
    // Steps of the frame that a test can make fail.
    enum class UpgradeStage { CopyToTmp, SwitchToTmp, ReplaceUserFile, SwitchBack };
    void setUpgradeFaultForTesting(std::function<bool(UpgradeStage)> fault) {
        upgradeFault_ = std::move(fault);
    }
    // Code steps of the ladder, each on the current handle.
    void upgRecalcLogMoveStats();
    // NO when a statement failed; the caller's transaction must then not be committed.
    bool upgRenumberLogMoves();
    // Records of the table without a uid get one made with the subject.
    void upgAssignUids(const std::string& table, const std::string& subject);
    void upgRunZoneOffsetScript();
    void upgRepairDaylightSaving();
    // Rounds the schedule-day uids and moves the recent sessions that refer to them along.
    void upgRoundSchDayUids();
    static std::int32_t roundSchDayUid(std::int32_t uid);
    void upgRepairBirthday();
    // Built-in cardio exercises get their MET activity codes.
    void upgWriteMetCodes();
    // Empties "lang" when the stored and the interface language are both `code`, so that the
    // localisation copies that language's names again.
    void upgCheckLang(const std::string& code);

    // ---- Localisation and repair passes
    // The interface language: the string tables' value of "lang".
    static std::string interfaceLanguage();
    // Whether the next full open will upgrade, localise or recompute one-repetition maximums.
    // Reads the file on a read-only handle of its own; NO when that cannot be opened.
    bool needUpdateDb_Lang_OrmReps();
    // The file was written by an older version of the program: the next full open upgrades its
    // tables, not only its names. Read as needUpdateDb_Lang_OrmReps reads.
    bool dbVersionOutdated();
    // Copies the names of built-in muscles, exercises and routines from the strings database
    // when "lang" differs from the interface language. All or nothing: a failure keeps "lang".
    void localizeDbIfNeeded();
    // Clears the routine and log columns an exercise no longer records ("exvalsdrtex", from the
    // log date "exvalsdrtdt" on). YES when a clearing statement ran.
    bool enforceExLogValsIfNeeded();
    // Gives built-in exercises without muscle rows those of the template database.
    void restoreExMsIfNeeded();
    // Fills the empty digests of exercise and measurement pictures: thumbnail digest, "_",
    // picture digest (an empty text for a missing file).
    void calcPicsMD5();

  private:
    // ---- Database upgrade
    std::function<bool(UpgradeStage)> upgradeFault_;
    bool upgradeFails(UpgradeStage stage) const { return upgradeFault_ && upgradeFault_(stage); }

    UserDb& userDb_;
    SqlConnection& db_;
    ExerciseStore& exercises_;
    MeasurementStore& measurements_;
    MaximumStore& maximums_;
};
