#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/data/CachedList.h"
#include "Classes/data/RecordLists.h"
#include "Classes/data/SqlValue.h"
#include "Classes/entities/MsrGoalStruct.h"
#include "Classes/entities/MsrInfo.h"
#include "Classes/entities/TimeRange.h"
#include "Platform/foundation/Time.h"

class DataChanges;
class IdNameTag;
class Msr;
class MsrPic;
class SqlConnection;
class UserDb;
struct sqlite3;

// The measurements of the user file with their goals, progress pictures and body-fat sets; the
// recent values are the model's cache.
class MeasurementStore {
  public:
    MeasurementStore(UserDb& db,
                     std::map<int, std::shared_ptr<std::vector<std::shared_ptr<Msr>>>>& msrCache);
    MeasurementStore(const MeasurementStore&) = delete;
    MeasurementStore& operator=(const MeasurementStore&) = delete;

    // ---- Measurement values. Profile values are dated 1.0; a dated value of 0 counts as none.
    // The cache holds, per id and oldest first, the profile value and every row of the last 30
    // days and today; readers get copies. Ids of 2000 and above live in the cache only.
    using MsrList = std::vector<std::shared_ptr<Msr>>;
    // "%.0f" of the stored form of an absolute time: how statements carry dates.
    static std::int64_t msrStoredTime(fnd::AbsTime t);
    const std::map<int, std::shared_ptr<MsrList>>& msrCache() const { return msrCache_; }
    // Replaces the cached list of an id (made when missing) with computed values; nothing is
    // written to the table.
    void msrCacheSetList(int idn, MsrList values);
    // From local midnight 30 days back (included) to the next midnight (excluded), by the clock.
    TimeRange msrCacheBounds() const;
    void msrLoadCache();
    std::shared_ptr<Msr> msrLoad(int idn, fnd::AbsTime date, sqlite3* db);
    std::shared_ptr<Msr> msrLoad(int idn, fnd::AbsTime date);
    // YES when a statement ran. An imported value never replaces one entered here, and an equal
    // value writes nothing.
    bool msrSave(const Msr& msr);
    enum MsrSaveInCacheResult { kMsrWritten = 0, kMsrNothingToWrite = 1, kMsrNotCached = 2 };
    // A value of the cache's window only: changes the cache and writes the value; the file's
    // other readers (a backup, the history, a file sent) see it at once. A caller writing many
    // holds one transaction over them.
    int msrSaveInCache(const Msr& msr);
    void msrDelete(const Msr& msr);
    // Drops the value from the cache and the file.
    void msrDeleteInCache(const Msr& msr);
    // Copies of `copy` and `move` put at the date in those units, the originals of `move` deleted:
    // one change, kept only when every copy is stored, else undone with the cache read again.
    bool msrCopyToDate(const MsrList& copy, const MsrList& move, fnd::AbsTime date, int units);
    // Deletes `gone` and then runs `write` (writes of values through this store, NO on a
    // failure) as one change: kept whole, or undone with the cache read again.
    bool msrReplace(const MsrList& gone, const std::function<bool()>& write);
    // Another source's values of the cache's window, taken as one change: the `gone` ones
    // dropped, the `arrived` ones saved. YES when a value was written.
    bool msrTakeImported(const MsrList& gone, const MsrList& arrived);
    // Values, goals and pictures with their files; the goals in memory stay. The log reckons
    // nothing again: without a body weight the figures stored stand.
    void msrDeleteAll();
    // Told inside every write of a value the log's sessions are reckoned with (body weight,
    // height, birthday; SessionReckoning::personOnDate), before the write is final: the sessions
    // dated from `from` to `to` (0 open on that side) may read another value now. NO undoes
    // the write. The model wires it to the log store.
    using BodyDataChanged = std::function<bool(fnd::AbsTime from, fnd::AbsTime to)>;
    void msrOnBodyDataChange(BodyDataChanged changed) { bodyDataChanged_ = std::move(changed); }
    // The dates of the sessions that may read the value of `idn` at `date` (personOnDate):
    // from a day before it (any earlier date when no value precedes it) to the next value.
    TimeRange msrBodyDataReach(int idn, fnd::AbsTime date);
    std::vector<int> msrAllLoggedIds();
    // The newest dated value, from the cache or the table.
    std::shared_ptr<Msr> msrLast(int idn);
    // The latest value dated on or before `date` (any date for 0); 0 when there is none.
    double msrLatest(int idn, fnd::AbsTime date);

    // ---- Measurement logs: oldest first, one record per value with value 1 the value, value 2
    // its units and value 3 its source; values of 0 never enter. A from or to of 0 is open.
    using MsrLogOp = std::function<DatedVals(const DatedVals&, const DatedVals&)>;
    void loadLogsOfMsrFromDb(int idn, MsrLog& outLog, fnd::AbsTime from, fnd::AbsTime to);
    // Stored values, with those of the cache window taken from the cache.
    void loadLogsOfMsr(int idn, MsrLog& outLog, fnd::AbsTime from, fnd::AbsTime to);
    fnd::AbsTime msrlogFirstDateForMsr(int idn);
    // The mean of the body-fat methods, each interpolated between its own values only.
    MsrLog msrlogAvgFatFromDate(fnd::AbsTime from, fnd::AbsTime to);
    // One record per date of either log: the side without a value at a date is interpolated,
    // its first value standing in before it starts and its last value after it ends (0 for an
    // empty log).
    static MsrLog msrlogCombine1(const MsrLog& log1, const MsrLog& log2, const MsrLogOp& op);
    MsrLog msrlogLeanBMFromDate(fnd::AbsTime from, fnd::AbsTime to, const MsrLog& avgFat);
    MsrLog msrlogBFatMFromDate(fnd::AbsTime from, fnd::AbsTime to, const MsrLog& avgFat);
    // Derived ids (105 average fat, 2010 lean and 2011 fat mass) are computed; a left-side id
    // also fills the right side and the average of both when asked.
    void msrlog(int idn, fnd::AbsTime from, fnd::AbsTime to, MsrLog& outLogLeft,
                MsrLog* outLogRight, MsrLog* outLogAvg);
    void msrlogForYear(int idn, std::int64_t year, MsrLog& outLogLeft, MsrLog* outLogRight,
                       MsrLog* outLogAvg);
    // The values of the range (its last day included); else the nearest earlier value (the
    // profile value at worst); else the nearest later one.
    MsrLog msrForExs(int idn, fnd::AbsTime from, fnd::AbsTime to);
    // The whole weight log (`msrForExs` of the weight), kept until measurements change.
    const MsrLog& bodyWeights();

    // ---- Measurement goals, one per measurement id, edited in place and saved by id; and the
    // progress pictures with their files "msr%d.jpg" and "msr%ds.jpg".
    static constexpr int kMsrGoalCount = 2102;
    MsrGoalStruct* msrgoalsRef() { return msrgoals_.data(); }
    void msrLoadGoals();
    void msrSaveGoal(int idn);
    int msrPicNextId();
    void msrPicInsert(const MsrPic& pic);
    bool msrPicExists(int picId);
    // Whether a value other than 0 is stored for the measurement at that time.
    bool msrStored(int idn, fnd::AbsTime date);
    void msrPicUpdate(const MsrPic& pic);
    // The row only; the files stay until msrPicFileDelete.
    void msrPicDelete(int picId);
    std::string msrPicFile(int picId) const;
    std::string msrPicFileSml(int picId) const;
    void msrPicFileDelete(int picId);
    // Ordered by date, then order number.
    std::vector<std::shared_ptr<MsrPic>> msrPicsFromDate(int idn, fnd::AbsTime from,
                                                         fnd::AbsTime to);
    std::vector<std::shared_ptr<MsrPic>> msrPicsForYear(int idn, std::int64_t year);
    // Picture id and digest of every picture.
    std::vector<std::shared_ptr<IdNameTag>> msrListAllPics();

    // ---- The user's measurement list: which measurements the measurements screen lists, in
    // which order, under which names, which of them are shown. Kept until the file's property
    // holding it or the interface language changes; its entries are shared by every reader.
    const MsrInfo::List& msrInfos();
    // False when the user file could not store it.
    bool msrInfosSave(MsrInfo::List entries);

    // ---- Body-fat measurement sets: a method's result (18 tape, 100 by hand, 101 to 104
    // skinfolds) with its inputs, gender 0 male and any other female. Copies the caller owns.
    // Every non-zero body-fat value, input and weight saved at exactly that date.
    MsrList msrAllFatMsrsSavedOn(fnd::AbsTime date);
    // The result, its inputs and the weight (last) saved at the date; empty without a result
    // unless `createMissing`, which also fills every gap with an empty record.
    MsrList msrFatMsrsForMethodSavedOn(int method, int gender, fnd::AbsTime date,
                                       bool createMissing);
    // The result and its inputs to prefill an entry: the value at the date, else the latest
    // before it, else the profile value, else an empty record.
    MsrList msrFatMsrsForMethodForDt(int method, int gender, fnd::AbsTime date);

  private:
    // ---- Measurement values
    bool msrIsCachedDate(fnd::AbsTime date) const;
    std::optional<BoundSql> msrAddToCacheAndMakeSql(const std::shared_ptr<Msr>& msr);
    std::optional<BoundSql> msrDeleteFromCacheAndMakeSql(const Msr& msr);
    // The one way a value's statement is run: with the sessions whose body data it changes
    // reckoned again, as one change. NO when either failed.
    bool msrWrite(const BoundSql& sql, int idn, fnd::AbsTime date);
    const MsrList* msrCachedList(int idn) const;
    std::array<MsrGoalStruct, kMsrGoalCount> msrgoals_{};

    UserDb& userDb_;
    SqlConnection& db_;
    DataChanges& changes_;
    std::map<int, std::shared_ptr<MsrList>>& msrCache_;
    CachedList<MsrLog> bodyWeights_;
    BodyDataChanged bodyDataChanged_;
    MsrInfo::List msrInfos_;
    // The property's text and the language the list was read in; none before the first read.
    std::optional<std::string> msrInfosText_;
    std::string msrInfosLanguage_;
};
