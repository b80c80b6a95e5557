#include <sqlite3.h>

#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "Classes/data/ComparisonStore.h"
#include "Classes/data/SqlErrors.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/data/SqlTransaction.h"
#include "Classes/data/UserDb.h"
#include "Classes/entities/GzipData.h"
#include "Platform/foundation/FileSystem.h"

ComparisonStore::ComparisonStore(UserDb& db) : userDb_(db), db_(db.connection()) {}

namespace fs = std::filesystem;

namespace {

constexpr const char* kTeamDbName = "kvteam.db3";
constexpr int kCountColumns = 80;
constexpr int kEveryAgeBucket = 39;
constexpr int kBucketCount = 40;
// Downloaded files are a few hundred kilobytes; anything inflating far beyond is not ours.
constexpr std::size_t kMaxInflatedSize = std::size_t{32} << 20;
// Shorter than the smallest meaningful record.
constexpr std::size_t kMinInflatedSize = 11;

// Age ranges of the buckets, both ends included.
constexpr std::array<std::array<int, 2>, kBucketCount> kAgeBuckets = {{
    {0, 5},   {4, 6},   {5, 7},   {6, 8},   {7, 9},   {8, 10},  {9, 11},   {10, 12},
    {11, 13}, {12, 14}, {13, 15}, {14, 16}, {15, 17}, {16, 18}, {17, 19},  {18, 20},
    {15, 20}, {20, 25}, {25, 30}, {30, 35}, {35, 40}, {20, 30}, {25, 35},  {30, 40},
    {35, 45}, {40, 50}, {45, 55}, {50, 60}, {55, 65}, {60, 70}, {65, 75},  {70, 80},
    {20, 40}, {30, 50}, {40, 60}, {50, 70}, {60, 80}, {70, 90}, {80, 999}, {0, 999},
}};

// Variable of each code of the exercise files: the statistic's position in the user summary
// maps to its statistic type, three variables (minimum, maximum, average) per type.
constexpr std::array<int, 10> kTypeOfPosition = {0, 4, 6, 12, 14, 20, 16, 24, 25, 26};
constexpr int kCodeCount = 30;

int varOfCode(int code) {
    return 3 * kTypeOfPosition[code / 3] + code % 3;
}

// Gender 0 counts live in columns 0 to 39, gender 1 in 100 to 139.
std::string countColumn(int gender, int bucket) {
    return "cnt" + std::to_string(gender * 100 + bucket);
}

bool validGender(int gender) {
    return gender == 0 || gender == 1;
}

bool validBucket(int bucket) {
    return bucket >= 0 && bucket < kBucketCount;
}

std::string_view skipSpace(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\n' || text.front() == '\r' ||
                             text.front() == '\t')) {
        text.remove_prefix(1);
    }
    return text;
}

// Numbers are read from the start of the field like the file's writer expects: leading space
// skipped, trailing text ignored, nothing readable giving 0. A number too large for its type is
// no number of ours: nullopt.
template <typename T>
std::optional<T> leadingNumber(std::string_view field) {
    field = skipSpace(field);
    T value{};
    std::errc ec = std::from_chars(field.data(), field.data() + field.size(), value).ec;
    if (ec == std::errc::result_out_of_range) return std::nullopt;
    if (ec != std::errc()) return T{};
    return value;
}

std::string countColumnList() {
    std::string columns;
    for (int gender = 0; gender < 2; ++gender) {
        for (int bucket = 0; bucket < kBucketCount; ++bucket) {
            columns += "," + countColumn(gender, bucket);
        }
    }
    return columns;
}

std::optional<ByteBuffer> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    ByteBuffer bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

// Far longer than any field of a well-formed record (the longest holds 80 counts).
constexpr std::size_t kMaxFieldLength = 2048;

// The `count` fields of a record split at `separator`, found in place. nullopt when the record
// has another number of fields or one of them is longer than kMaxFieldLength; the walk stops at
// the first such fault, so that a malformed record costs no more than its length.
template <size_t Count>
std::optional<std::array<std::string_view, Count>> fieldsOf(std::string_view record,
                                                            char separator) {
    std::array<std::string_view, Count> fields;
    for (size_t i = 0;; ++i) {
        if (i == Count) return std::nullopt;
        size_t end = record.find(separator);
        size_t length = end == std::string_view::npos ? record.size() : end;
        if (length > kMaxFieldLength) return std::nullopt;
        fields[i] = record.substr(0, length);
        if (end == std::string_view::npos) {
            if (i + 1 != Count) return std::nullopt;
            return fields;
        }
        record.remove_prefix(end + 1);
    }
}

// Binds one record; NO when it is not a well-formed record of its file.
template <size_t Count>
bool bindFields(SqlStatement& insert, const std::array<std::string_view, Count>& fields) {
    constexpr bool exercises = Count == 5;
    size_t next = 0;
    int param = 1;
    auto bindInt = [&](std::string_view field) {
        std::optional<int> value = leadingNumber<int>(field);
        if (value) insert.bindInt(param++, *value);
        return value.has_value();
    };
    if (!bindInt(fields[next++])) return false;
    if (exercises) {
        std::optional<int> code = leadingNumber<int>(fields[next++]);
        if (!code || *code < 0 || *code >= kCodeCount) return false;
        insert.bindInt(param++, varOfCode(*code));
    }
    std::optional<double> val = leadingNumber<double>(fields[next++]);
    if (!val || !std::isfinite(*val)) return false;
    insert.bindDouble(param++, *val);
    if (!bindInt(fields[next++])) return false;
    // Counts beyond the table's columns are ignored; the field's length bounds the walk.
    std::string_view counts = fields[next];
    for (int i = 0; i < kCountColumns; ++i) {
        size_t end = counts.find('~');
        if (!bindInt(counts.substr(0, end))) return false;
        if (end == std::string_view::npos) break;
        counts.remove_prefix(end + 1);
    }
    return true;
}

bool bindRecord(SqlStatement& insert, std::string_view record, bool exercises) {
    if (exercises) {
        auto fields = fieldsOf<5>(record, ',');
        return fields && bindFields(insert, *fields);
    }
    auto fields = fieldsOf<4>(record, ',');
    return fields && bindFields(insert, *fields);
}

}  // namespace

namespace {

// The text of a downloaded statistics file; none when it is not one the refill can read.
std::optional<ByteBuffer> statisticsText(const fs::path& file) {
    std::optional<ByteBuffer> gzipped = readFile(file);
    if (!gzipped) return std::nullopt;
    std::optional<ByteBuffer> text = dataWithGzippedData(*gzipped, kMaxInflatedSize);
    if (!text || text->size() < kMinInflatedSize) return std::nullopt;
    return text;
}

}  // namespace

bool ComparisonStore::cmpFileReadable(const fs::path& file) {
    return statisticsText(file).has_value();
}

void ComparisonStore::cmpOpenDb(int exId) {
    cmpLoadTable(true, exId);
}

void ComparisonStore::cmpOpenDbMsr() {
    cmpLoadTable(false, 0);
}

void ComparisonStore::cmpCloseDb() {
    dbTeam_.close();
}

void ComparisonStore::cmpLoadTable(bool exercises, int exId) {
    const fs::path docs =
        userDb_.fileInfo() ? fs::path(userDb_.fileInfo()->path()).parent_path() : fs::path();
    const fs::path dbPath = docs / kTeamDbName;
    std::error_code ec;
    if (!fs::exists(dbPath, ec))
        fnd::FileSystem::copyFile(fs::path(userDb_.pathRes()) / kTeamDbName, dbPath);
    dbTeam_.close();
    if (!dbTeam_.open(dbPath.string(), SQLITE_OPEN_READWRITE)) return;
    sqlite3* team = dbTeam();

    const std::string table = exercises ? "teamexsum" : "teammsrsum";
    if (!userDb_.sqlExecStatement("DELETE FROM " + table, team)) return;
    const std::string head = exercises ? "ex,var,val,team" : "var,val,team";
    const int params = (exercises ? 4 : 3) + kCountColumns;
    std::string sql = "INSERT INTO " + table + " (" + head + countColumnList() + ") VALUES (?";
    for (int i = 1; i < params; ++i) sql += ",?";
    sql += ")";
    SqlStatement insert(team, sql);
    if (!insert.prepared()) return;

    const std::string fileName =
        exercises ? "kvteam_ex" + std::to_string(exId) + ".txt.gz" : "kvteam_msr.txt.gz";
    std::optional<ByteBuffer> text = statisticsText(docs / "kvteam" / fileName);
    if (!text) return;
    std::string_view rest(reinterpret_cast<const char*>(text->data()), text->size());

    // The rows of one file go in together or not at all: a failed insert leaves the table empty
    // rather than holding part of the file.
    SqlTransaction transaction(team);
    for (size_t end = rest.find(';'); end != std::string_view::npos; end = rest.find(';')) {
        std::string_view record = rest.substr(0, end);
        rest.remove_prefix(end + 1);
        // A short record must not inherit the counts of the one before.
        sqlite3_clear_bindings(insert.get());
        if (!bindRecord(insert, record, exercises)) continue;
        if (!insert.execute()) return;
        insert.reset();
    }
    transaction.commit();
}

bool ComparisonStore::hasGender(int gender, int exId, int var) {
    if (!dbTeam() || !validGender(gender)) return false;
    SqlStatement query(dbTeam(), "SELECT 1 FROM teamexsum WHERE ex=? AND var=? AND " +
                                     countColumn(gender, kEveryAgeBucket) + ">0 LIMIT 1");
    query.bindInt(1, exId);
    query.bindInt(2, var);
    return query.step();
}

bool ComparisonStore::hasGender(int gender, int msrVar) {
    if (!dbTeam() || !validGender(gender)) return false;
    SqlStatement query(dbTeam(), "SELECT 1 FROM teammsrsum WHERE var=? AND " +
                                     countColumn(gender, kEveryAgeBucket) + ">0 LIMIT 1");
    query.bindInt(1, msrVar);
    return query.step();
}

std::vector<int> ComparisonStore::cmpGendersForEx(int exId, int var) {
    std::vector<int> genders;
    for (int gender : {0, 1}) {
        if (hasGender(gender, exId, var)) genders.push_back(gender);
    }
    return genders;
}

std::vector<int> ComparisonStore::cmpGendersForMsrVar(int var) {
    std::vector<int> genders;
    for (int gender : {0, 1}) {
        if (hasGender(gender, var)) genders.push_back(gender);
    }
    return genders;
}

namespace {

// `where` selects the rows of one variable; its parameters are bound by `bind`.
template <typename Bind>
std::vector<int> agesWithData(sqlite3* team, const std::string& table, const std::string& where,
                              int gender, int age, Bind bind) {
    std::vector<int> candidates;
    for (int bucket = 0; bucket < kBucketCount; ++bucket) {
        if (age >= kAgeBuckets[bucket][0] && age <= kAgeBuckets[bucket][1]) {
            candidates.push_back(bucket);
        }
    }
    if (!team || !validGender(gender) || candidates.empty()) return {};
    std::string columns;
    for (int bucket : candidates) {
        columns += (columns.empty() ? "" : ",") + countColumn(gender, bucket);
    }
    SqlStatement query(team, "SELECT " + columns + " FROM " + table + " WHERE " + where + " AND " +
                                 countColumn(0, kEveryAgeBucket) + "+" +
                                 countColumn(1, kEveryAgeBucket) + ">0");
    bind(query);
    std::vector<bool> found(candidates.size(), false);
    size_t missing = candidates.size();
    while (missing > 0 && query.step()) {
        for (size_t i = 0; i < candidates.size(); ++i) {
            if (!found[i] && query.columnInt(static_cast<int>(i)) >= 1) {
                found[i] = true;
                --missing;
            }
        }
    }
    std::vector<int> buckets;
    for (size_t i = 0; i < candidates.size(); ++i) {
        if (found[i]) buckets.push_back(candidates[i]);
    }
    return buckets;
}

template <typename Bind>
std::map<double, int> valueCounts(sqlite3* team, const std::string& table, const std::string& where,
                                  int gender, int ageRange, Bind bind) {
    std::map<double, int> counts;
    if (!team || !validGender(gender) || !validBucket(ageRange)) return counts;
    const std::string column = countColumn(gender, ageRange);
    SqlStatement query(team, "SELECT val," + column + " FROM " + table + " WHERE " + where +
                                 " AND " + column + ">0");
    bind(query);
    while (query.step()) counts[query.columnDouble(0)] = query.columnInt(1);
    return counts;
}

}  // namespace

std::pair<int, int> ComparisonStore::cmpAgeRange(int bucket) {
    if (!validBucket(bucket)) return {0, 999};
    const auto& range = kAgeBuckets[static_cast<std::size_t>(bucket)];
    return {range[0], range[1]};
}

std::vector<int> ComparisonStore::cmpAgesForEx(int exId, int var, int gender, int age) {
    return agesWithData(dbTeam(), "teamexsum", "ex=? AND var=?", gender, age,
                        [&](SqlStatement& query) {
                            query.bindInt(1, exId);
                            query.bindInt(2, var);
                        });
}

std::vector<int> ComparisonStore::cmpAgesForMsrVar(int var, int gender, int age) {
    return agesWithData(dbTeam(), "teammsrsum", "var=?", gender, age,
                        [&](SqlStatement& query) { query.bindInt(1, var); });
}

std::map<double, int> ComparisonStore::cmpValsForEx(int exId, int var, int gender, int team,
                                                    int ageRange) {
    return valueCounts(dbTeam(), "teamexsum", "ex=? AND var=? AND team=?", gender, ageRange,
                       [&](SqlStatement& query) {
                           query.bindInt(1, exId);
                           query.bindInt(2, var);
                           query.bindInt(3, team);
                       });
}

std::map<double, int> ComparisonStore::cmpValsForMsrVar(int var, int gender, int team,
                                                        int ageRange) {
    return valueCounts(dbTeam(), "teammsrsum", "var=? AND team=?", gender, ageRange,
                       [&](SqlStatement& query) {
                           query.bindInt(1, var);
                           query.bindInt(2, team);
                       });
}
