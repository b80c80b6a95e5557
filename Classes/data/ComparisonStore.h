#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Classes/data/SqlConnection.h"

class UserDb;
struct sqlite3;

// Statistics of other users for the comparisons, on a database of their own, and the user's own
// statistics sent for them.
class ComparisonStore {
  public:
    explicit ComparisonStore(UserDb& db);
    ~ComparisonStore() { cmpCloseDb(); }
    ComparisonStore(const ComparisonStore&) = delete;
    ComparisonStore& operator=(const ComparisonStore&) = delete;

    // ---- Comparison statistics of other users: "kvteam.db3" in the documents folder, refilled
    // from the downloaded files in its "kvteam" folder. Genders are 0 or 1 and age buckets 0 to
    // 39; anything else has no data. Queries while the database is closed give empty results.
    sqlite3* dbTeam() const { return dbTeam_.get(); }
    // Opens the comparison database (copying it from the resources when missing) and refills
    // `teamexsum` from the exercise's file, or `teammsrsum` from the measurement file.
    void cmpOpenDb(int exId);
    void cmpOpenDbMsr();
    // A downloaded statistics file that the refill can read: gzip data of a sensible size.
    static bool cmpFileReadable(const std::filesystem::path& file);
    void cmpCloseDb();
    bool hasGender(int gender, int exId, int var);
    bool hasGender(int gender, int msrVar);
    std::vector<int> cmpGendersForEx(int exId, int var);
    std::vector<int> cmpGendersForMsrVar(int var);
    // The age buckets holding the age that have data of the gender, in bucket order.
    std::vector<int> cmpAgesForEx(int exId, int var, int gender, int age);
    std::vector<int> cmpAgesForMsrVar(int var, int gender, int age);
    // A bucket's ages in years, both included (bucket 39 is every age); 0-999 for another.
    static std::pair<int, int> cmpAgeRange(int bucket);
    // Value -> number of users with it.
    std::map<double, int> cmpValsForEx(int exId, int var, int gender, int team, int ageRange);
    std::map<double, int> cmpValsForMsrVar(int var, int gender, int team, int ageRange);

    // ---- The user's own statistics for the comparisons, made at each call: exercises logged in
    // the last 91 days (built-in ones only, `exId` 0 for all) and measurements 0 to 20 of the last
    // 365 days, each statistic as minimum~maximum~average. Null when the handle is null; the empty
    // text when the query fails. `validate` drops exercises logged once and pulls values more
    // than a third away from the average to it.
    std::optional<std::string> cmpExOut(sqlite3* db, int exId, bool validate, bool round);
    std::optional<std::string> cmpExOut(int exId, bool validate, bool round);
    std::optional<std::string> cmpMsrOut(sqlite3* db, bool validate, bool round);
    std::optional<std::string> cmpMsrOutValidate(bool validate, bool round);

  private:
    // ---- Comparison statistics
    void cmpLoadTable(bool exercises, int exId);
    SqlConnection dbTeam_;

    UserDb& userDb_;
    SqlConnection& db_;
};
