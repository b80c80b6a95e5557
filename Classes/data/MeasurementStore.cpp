/*
 * Keeps dated measurement values in the user file's msr table and mirrors the recent ones, plus
 * the profile values, in a map shared with the model. A save or delete changes the map first and
 * yields a statement, which msrWrite then runs in a transaction together with the callback for
 * affected sessions. Reads inside the cache window trust the map alone, so msrLoadCache has to
 * fill it beforehand. Batch operations hold an outer transaction over the single writes, and
 * msrReplace reads the map again when the batch is undone. The list of measurement descriptions is
 * kept separately, decoded from a property of the file.
 */
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "Classes/data/DataChanges.h"
#include "Classes/data/DbTime.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/data/SessionReckoning.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/data/SqlTransaction.h"
#include "Classes/data/UserDb.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/WsUtils.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Clock.h"

// The cache is held by reference and edited in place, so the caller's map must outlive the store.
MeasurementStore::MeasurementStore(
    UserDb& db, std::map<int, std::shared_ptr<std::vector<std::shared_ptr<Msr>>>>& msrCache)
    : userDb_(db), db_(db.connection()), changes_(db.changes()), msrCache_(msrCache) {}

namespace fs = std::filesystem;

namespace {

constexpr double kProfileDate = 1.0;
constexpr double kCacheDaysBack = 2592000;  // 30 days
constexpr double kDay = 86400;
// Derived values (lean and fat mass) are computed, never stored.
constexpr int kFirstUnstoredId = 2000;
// Values closer than this are the same reading in another unit's rounding.
constexpr double kSameValue = 0.001;
// The user file's property that holds the measurement list.
const char* const kMsrInfosProperty = "msrinfo";

// A zero at the profile date still counts as a record; at another date it means there is no value.
bool isDatedZero(const Msr& m) {
    return m.date != kProfileDate && m.val == 0;
}

// The latest element with a date other than the profile's, a non-zero value and a date not
// after `upTo` (any date for 0); the first of equal dates.
std::shared_ptr<Msr> latestCached(const MeasurementStore::MsrList* list, fnd::AbsTime upTo) {
    std::shared_ptr<Msr> best;
    if (!list) return best;
    for (const auto& m : *list) {
        if (m->date == kProfileDate || m->val == 0) continue;
        if (upTo != 0 && m->date > upTo) continue;
        // The strict comparison keeps the first of equal dates, and the list need not be sorted
        // for this.
        if (!best || m->date > best->date) best = m;
    }
    return best;
}

}  // namespace

// The table matches dates in this whole-number form, while the cache compares the unrounded time,
// so a date has to be passed on unchanged to hit the same entry in both.
std::int64_t MeasurementStore::msrStoredTime(fnd::AbsTime t) {
    return sqlWhole(toDbTime(t));
}

const MeasurementStore::MsrList* MeasurementStore::msrCachedList(int idn) const {
    auto found = msrCache_.find(idn);
    return found == msrCache_.end() ? nullptr : found->second.get();
}

// An existing list object is kept and its contents replaced, so whoever shares the pointer sees
// the new values.
void MeasurementStore::msrCacheSetList(int idn, MsrList values) {
    auto& slot = msrCache_[idn];
    if (!slot) slot = std::make_shared<MsrList>();
    *slot = std::move(values);
}

// At noon on 15 June the window runs from 16 May 00:00 up to, but not including, 16 June 00:00.
TimeRange MeasurementStore::msrCacheBounds() const {
    fnd::AbsTime today = WsUtils::dateRemoveTime(fnd::clock().now());
    return timeRangeMake(today - kCacheDaysBack, today + kDay);
}

bool MeasurementStore::msrIsCachedDate(fnd::AbsTime date) const {
    if (date == kProfileDate) return true;
    TimeRange window = msrCacheBounds();
    return date >= window.from && date < window.to;
}

// Computed lists of unstored ids are dropped as well, since they have no rows to come back from;
// they must be set again through msrCacheSetList.
void MeasurementStore::msrLoadCache() {
    msrCache_.clear();
    TimeRange window = msrCacheBounds();
    SqlStatement query(db_.get(),
                       "SELECT idn,dt,val,units,src FROM msr WHERE dt=? OR (dt>=? AND dt<?) "
                       "ORDER BY idn,dt");
    query.bindAll(msrStoredTime(kProfileDate), msrStoredTime(window.from),
                  msrStoredTime(window.to));
    std::shared_ptr<MsrList> list;
    int listId = 0;
    while (query.step()) {
        auto m = Msr::msrWithIdn(query.columnInt(0));
        m->date = fromDbTime(query.columnDouble(1));
        m->val = query.columnDouble(2);
        m->units = query.columnInt(3);
        m->src = query.columnInt(4);
        // Rows arrive grouped by id, so a change of id starts the next list. The null test covers
        // the first row, whatever its id.
        if (!list || listId != m->idn) {
            list = std::make_shared<MsrList>();
            listId = m->idn;
            msrCache_[listId] = list;
        }
        list->push_back(std::move(m));
    }
}

// For a date the cache covers, a miss there is the final answer and `db` is not consulted. Other
// dates are read from `db`, and null comes back when it is null or has no non-zero row.
std::shared_ptr<Msr> MeasurementStore::msrLoad(int idn, fnd::AbsTime date, sqlite3* db) {
    if (msrIsCachedDate(date)) {
        auto found = msrCache_.find(idn);
        if (found == msrCache_.end()) return nullptr;
        for (const auto& m : *found->second) {
            if (m->date != date) continue;
            if (isDatedZero(*m)) return nullptr;
            // A copy, so that edits by the caller do not reach the cached entry.
            return m->copy();
        }
        return nullptr;
    }
    if (!db) return nullptr;
    SqlStatement query(db, "SELECT val,units,src,conf FROM msr WHERE val<>0 AND dt=? AND idn=?");
    query.bindAll(msrStoredTime(date), idn);
    if (!query.step()) return nullptr;
    auto m = Msr::msrWithIdn(idn);
    m->date = date;
    m->val = query.columnDouble(0);
    m->units = query.columnInt(1);
    m->src = query.columnInt(2);
    std::string conf = query.columnText(3);
    if (!conf.empty()) m->decodeConf(conf);
    return m;
}

std::shared_ptr<Msr> MeasurementStore::msrLoad(int idn, fnd::AbsTime date) {
    return msrLoad(idn, date, db_.get());
}

// Updates the cache and returns the statement that the caller still has to run. An empty result
// means either that the present value stays or that the id is not stored, in which case the cache
// has changed all the same. The cache may keep the given object itself, so callers pass a copy of
// their own.
std::optional<BoundSql> MeasurementStore::msrAddToCacheAndMakeSql(const std::shared_ptr<Msr>& msr) {
    const bool cached = msrIsCachedDate(msr->date);
    std::shared_ptr<MsrList> list;
    std::shared_ptr<Msr> existing;
    if (cached) {
        std::shared_ptr<MsrList>& slot = msrCache_[msr->idn];
        if (!slot) slot = std::make_shared<MsrList>();
        list = slot;
        for (const auto& m : *list) {
            if (m->date == msr->date) {
                existing = m;
                break;
            }
        }
    } else {
        existing = msrLoad(msr->idn, msr->date);
    }
    if (existing) {
        // A value entered here is never replaced by an imported one.
        if (msr->src != 0 && existing->src == 0) return std::nullopt;
        // With equal source and units, 80.0004 over 80.0 differs by 0.0004 and is skipped, while
        // 80.01 is written. A different source is enough to write, so entering an imported value
        // by hand marks it as entered here.
        if (existing->src == msr->src && std::fabs(existing->val - msr->val) < kSameValue &&
            existing->units == msr->units) {
            return std::nullopt;
        }
    }

    std::optional<BoundSql> sql;
    if (msr->idn < kFirstUnstoredId) {
        const SqlValue val = sqlReal(msr->val);
        const std::string conf = msr->encodeConf().value_or("");
        const std::int64_t dt = msrStoredTime(msr->date);
        const std::int64_t units = msr->units;
        const std::int64_t src = msr->src;
        const std::int64_t idn = msr->idn;
        if (existing) {
            sql = BoundSql{"UPDATE msr SET val=?,units=?,src=?,conf=? WHERE dt=? AND idn=?",
                           {val, units, src, conf, dt, idn}};
        } else {
            sql = BoundSql{"INSERT INTO msr (dt,idn,val,units,src,conf) VALUES (?,?,?,?,?,?)",
                           {dt, idn, val, units, src, conf}};
        }
    }

    if (cached) {
        if (existing) {
            // Here `existing` is the cache's own object, so changing it updates the list without
            // moving the entry.
            existing->val = msr->val;
            existing->units = msr->units;
            existing->src = msr->src;
        } else {
            // Inserting before the first later date keeps the list oldest first: 20 put into 1,
            // 10, 30 lands before 30, and the newest date goes to the end.
            auto later = std::find_if(list->begin(), list->end(),
                                      [&](const auto& m) { return m->date > msr->date; });
            list->insert(later, msr);
        }
    }
    return sql;
}

// False covers a skipped value as well as a failed write, so a caller that must know whether the
// value is in the file asks msrStored.
bool MeasurementStore::msrSave(const Msr& msr) {
    std::optional<BoundSql> sql = msrAddToCacheAndMakeSql(msr.copy());
    if (!sql) return false;
    userDb_.dbProp("cmpmsrout", "1");
    return msrWrite(*sql, msr.idn, msr.date);
}

int MeasurementStore::msrSaveInCache(const Msr& msr) {
    std::shared_ptr<Msr> copy = msr.copy();
    std::optional<BoundSql> sql = msrAddToCacheAndMakeSql(copy);
    if (!sql) return kMsrNothingToWrite;
    // For a date outside the window the cache was left alone above, and the statement is dropped
    // without being run.
    if (!msrIsCachedDate(copy->date)) return kMsrNotCached;
    msrWrite(*sql, copy->idn, copy->date);
    return kMsrWritten;
}

// The statement is made even when the cache held no such entry, because older rows exist in the
// table alone.
std::optional<BoundSql> MeasurementStore::msrDeleteFromCacheAndMakeSql(const Msr& msr) {
    auto sameValue = [&](const Msr* m) { return m && m->idn == msr.idn && m->date == msr.date; };
    auto found = msrCache_.find(msr.idn);
    if (found != msrCache_.end()) {
        std::erase_if(*found->second, [&](const auto& m) { return sameValue(m.get()); });
    }
    if (msr.idn >= kFirstUnstoredId) return std::nullopt;
    return BoundSql{"DELETE FROM msr WHERE dt=? AND idn=?",
                    {msrStoredTime(msr.date), std::int64_t{msr.idn}}};
}

// The callback runs after the statement and before the commit, so it reads the new state of the
// table and can still refuse it. Leaving before the commit undoes both.
bool MeasurementStore::msrWrite(const BoundSql& sql, int idn, fnd::AbsTime date) {
    SqlTransaction transaction(db_.get());
    if (!userDb_.execList(sql.sql, sql.values)) return false;
    if (bodyDataChanged_ && SessionReckoning::readsMeasurement(idn)) {
        const TimeRange reach = msrBodyDataReach(idn, date);
        if (!bodyDataChanged_(reach.from, reach.to)) return false;
    }
    return transaction.commit();
}

// With values on days 10, 20 and 30, a change on day 20 reaches sessions from day 19 to day 30.
// Without the value on day 10 the start is 0, since earlier sessions fall back to the first later
// value. Both searches exclude `date` itself, so the result is the same whether the row was just
// written or just deleted.
TimeRange MeasurementStore::msrBodyDataReach(int idn, fnd::AbsTime date) {
    const auto nearest = [&](const char* sql) -> std::optional<fnd::AbsTime> {
        SqlStatement query(db_.get(), sql);
        query.bindAll(idn, msrStoredTime(date));
        if (!query.step()) return std::nullopt;
        return fromDbTime(query.columnDouble(0));
    };
    const auto before =
        nearest("SELECT dt FROM msr WHERE idn=? AND val<>0 AND dt<? ORDER BY dt DESC LIMIT 1");
    const auto after =
        nearest("SELECT dt FROM msr WHERE idn=? AND val<>0 AND dt>? ORDER BY dt LIMIT 1");
    // A session reads the values of its day (its date to a day later), else the latest before
    // it, else the first after it.
    return timeRangeMake(before ? date - kDay : 0, after.value_or(0));
}

bool MeasurementStore::msrStored(int idn, fnd::AbsTime date) {
    return userDb_.queryExists("SELECT 1 FROM msr WHERE val<>0 AND idn=? AND dt=?", idn,
                               msrStoredTime(date));
}

// The outer transaction ties the property to the deletion: when msrWrite fails, neither is kept.
// An id without rows ends after the cache change.
void MeasurementStore::msrDelete(const Msr& msr) {
    std::optional<BoundSql> sql = msrDeleteFromCacheAndMakeSql(msr);
    if (!sql) return;
    SqlTransaction transaction(db_.get());
    userDb_.dbProp("cmpmsrout", "1");
    if (msrWrite(*sql, msr.idn, msr.date)) transaction.commit();
}

void MeasurementStore::msrDeleteInCache(const Msr& msr) {
    std::optional<BoundSql> sql = msrDeleteFromCacheAndMakeSql(msr);
    if (sql) msrWrite(*sql, msr.idn, msr.date);
    // The cache changed even where no row was written.
    changes_.announce(DataChange::Kind::Measurements);
}

bool MeasurementStore::msrCopyToDate(const MsrList& copy, const MsrList& move, fnd::AbsTime date,
                                     int units) {
    return msrReplace(move, [&] {
        bool stored = true;
        for (const auto* list : {&copy, &move})
            for (const auto& original : *list) {
                auto msr = original->copy();
                msr->date = date;
                msr->units = units;
                // The result is not used, because an equal value already at the date also gives
                // false. Asking the table accepts that case, while a value of 0 or an unstored id
                // counts as not stored and undoes the whole change.
                msrSave(*msr);
                stored = stored && msrStored(msr->idn, msr->date);
            }
        return stored;
    });
}

// Deletions come first, so `write` does not meet the old values, which could otherwise make a save
// be skipped.
bool MeasurementStore::msrReplace(const MsrList& gone, const std::function<bool()>& write) {
    bool done = false;
    {
        SqlTransaction transaction(db_.get());
        for (const auto& msr : gone) msrDelete(*msr);
        done = write() && transaction.commit();
    }
    // The cache took the writes the file refused.
    if (!done) msrLoadCache();
    return done;
}

// Dropping `gone` first matters when an arriving value has the same id and date, since an entry
// made here would otherwise block the import.
bool MeasurementStore::msrTakeImported(const MsrList& gone, const MsrList& arrived) {
    SqlTransaction transaction(db_.get());
    for (const auto& msr : gone) msrDeleteInCache(*msr);
    bool written = !gone.empty();
    // The save stands left of the `||` so that it runs for each value, even once `written` is
    // true.
    for (const auto& msr : arrived) written = msrSaveInCache(*msr) == kMsrWritten || written;
    transaction.commit();
    return written;
}

void MeasurementStore::msrDeleteAll() {
    msrCache_.clear();
    {
        SqlTransaction transaction(db_.get());
        userDb_.dbProp("cmpmsrout", "1");
        if (userDb_.sqlExecStatement("DELETE FROM msr") &&
            userDb_.sqlExecStatement("DELETE FROM msrgoal") &&
            userDb_.sqlExecStatement("DELETE FROM msrpic")) {
            transaction.commit();
        }
    }
    if (!userDb_.fileInfo()) return;
    std::error_code ec;
    // The error_code forms report failure without throwing, so an absent or unreadable folder just
    // ends the loop.
    for (fs::directory_iterator it(userDb_.fileInfo()->pathPics(), ec), end; !ec && it != end;
         it.increment(ec)) {
        std::string name = it->path().filename().string();
        // Matches the prefix in either case, such as "msr12.jpg" or "MSR12s.jpg"; the length test
        // guards the three index reads.
        if (name.size() >= 3 && std::tolower(static_cast<unsigned char>(name[0])) == 'm' &&
            std::tolower(static_cast<unsigned char>(name[1])) == 's' &&
            std::tolower(static_cast<unsigned char>(name[2])) == 'r') {
            // A separate code, because a failed removal stored in `ec` would stop the loop before
            // the remaining files.
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
}

std::vector<int> MeasurementStore::msrAllLoggedIds() {
    std::vector<int> ids;
    SqlStatement query(db_.get(),
                       "SELECT DISTINCT idn FROM msr WHERE val<>0 AND dt<>? ORDER BY idn");
    query.bindAll(msrStoredTime(kProfileDate));
    while (query.step()) ids.push_back(query.columnInt(0));
    return ids;
}

// The cache has to be asked too, because computed ids have no rows. On equal dates the cached
// value wins.
std::shared_ptr<Msr> MeasurementStore::msrLast(int idn) {
    std::shared_ptr<Msr> cached = latestCached(msrCachedList(idn), 0);
    std::shared_ptr<Msr> stored;
    fnd::AbsTime t =
        fromDbTime(userDb_.queryDouble("SELECT MAX(dt) FROM msr WHERE idn=? AND val<>0 AND dt<>?",
                                       0, idn, msrStoredTime(kProfileDate)));
    if (t != 0) stored = msrLoad(idn, t);
    if (cached && (!stored || cached->date >= stored->date)) return cached->copy();
    return stored;
}

// The profile value is left out on both sides, so an id with nothing else gives 0. A cached value
// as new as the row found is preferred.
double MeasurementStore::msrLatest(int idn, fnd::AbsTime date) {
    std::shared_ptr<Msr> cached = latestCached(msrCachedList(idn), date);
    SqlStatement query(db_.get(), date == 0
                                      ? "SELECT val,dt FROM msr WHERE idn=? AND val<>0 AND dt<>? "
                                        "ORDER BY dt DESC LIMIT 1"
                                      : "SELECT val,dt FROM msr WHERE idn=? AND val<>0 AND dt<>? "
                                        "AND dt<=? ORDER BY dt DESC LIMIT 1");
    query.bindAll(idn, msrStoredTime(kProfileDate), msrStoredTime(date));
    const bool hasRow = query.step();
    if (cached && (!hasRow || cached->date >= fromDbTime(query.columnDouble(1)))) {
        return cached->val;
    }
    return hasRow ? query.columnDouble(0) : 0;
}

// The remembered text is unset at first, so the first call decodes even an empty property. A later
// decode replaces the list behind the returned reference.
const MsrInfo::List& MeasurementStore::msrInfos() {
    std::string text = userDb_.dbPropRead(kMsrInfosProperty).value_or("");
    const std::string& language = fnd::Bundle::main().language();
    // Another file, a restore, another writer: whatever wrote the property changed its text.
    if (msrInfosText_ != text || msrInfosLanguage_ != language) {
        msrInfos_ = MsrInfo::decodeList(text);
        msrInfosText_ = std::move(text);
        msrInfosLanguage_ = language;
    }
    return msrInfos_;
}

bool MeasurementStore::msrInfosSave(MsrInfo::List entries) {
    std::string text = MsrInfo::encodeList(entries);
    // The file is written before the members change, so a failure leaves the old list in use.
    // Storing text and language alongside spares the next msrInfos call a decode.
    if (!userDb_.dbProp(kMsrInfosProperty, text)) return false;
    msrInfos_ = std::move(entries);
    msrInfosText_ = std::move(text);
    msrInfosLanguage_ = fnd::Bundle::main().language();
    return true;
}
