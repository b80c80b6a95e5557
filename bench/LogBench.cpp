// The exercise log against raw SQLite on ten years of training: four sessions a week, each with
// its header and eight moves of four sets. Each measurement runs beside its baseline in the same
// process.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "Classes/data/DbTime.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/data/SqlTransaction.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WsUtils.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/foundation/Locale.h"
#include "Platform/foundation/TimeZone.h"

namespace {

// Builds one database of generated training sessions and times three jobs on it: replacing a
// session, reading one whole, and writing a year's report. Each job runs once through the model's
// log and once as hand-written SQL on the same connection, so both work on the same data. The
// database is created by whichever benchmark asks for it first, before that benchmark's timed loop
// starts. Writes go to a day that the generated log leaves empty and that lies outside the report
// year, so they do not disturb the session being read or the report.
constexpr int kYears = 10;
constexpr int kMoves = 8;
constexpr int kSets = 4;
constexpr int kFirstYear = 2014;
// Must lie inside the generated years, because both the report and the sampled session are taken
// from it. The log runs from 6 January 2014 to 23 December 2023.
constexpr int kReportYear = 2020;

fnd::AbsTime localDay(int year, int month, int day) {
    fnd::DateComponents c;
    c.year = year;
    c.month = month;
    c.day = day;
    return fnd::Calendar::current().date(c);
}

// A session as the training-day editor stores it: its header, then its moves with their sets.
std::shared_ptr<ELDay> makeSession(fnd::AbsTime key,
                                   const std::vector<std::shared_ptr<Exercise>>& exercises) {
    auto day = std::make_shared<ELDay>();
    day->date = key;
    day->title = "Upper body";
    day->descr = "felt good";
    // The session runs from one to two hours after its key, which is why the total time is 3600 s.
    day->tmStart = key + 3600;
    day->tmEnd = key + 7200;
    day->ttltm = 3600;
    day->ttlcal = 320;
    day->moves.emplace();
    // Takes exercise m for move m + 1, so the list passed in must hold at least kMoves entries.
    for (int m = 0; m < kMoves; ++m) {
        auto move = std::make_shared<WMove>(key, m + 1, exercises[static_cast<size_t>(m)]);
        move->wgtunit = 1;
        // The totals are given as fixed figures instead of being worked out from the sets. The raw
        // write binds these same fields, so both writers store equal values.
        move->ttlwgt = 2000 + m;
        move->maxwgt = 62.5;
        move->minwgt = 50;
        move->ttlrep = 40;
        move->orm = 80.25;
        move->descr = m == 0 ? "felt good" : "";
        move->sets.emplace();
        for (int s = 0; s < kSets; ++s) {
            auto set = std::make_shared<WSet>();
            set->reps = 10;
            // Weights climb by 2.5 a set: 50, 52.5, 55 and 57.5.
            set->weight = 50 + 2.5 * s;
            set->rest = 90;
            move->sets->push_back(set);
        }
        day->moves->push_back(move);
    }
    return day;
}

// A user database with ten years of log, built once for all benchmarks.
class LogDb {
  public:
    // The static local is built on the first call and destroyed at program exit. Callers fetch it
    // ahead of their timed loop to keep the long build out of the measurement.
    static LogDb& shared() {
        static LogDb db;
        return db;
    }

    KVModel& kv() { return *kv_; }
    // The model's own connection, borrowed: callers must not close it. Using it gives the
    // baselines the same file, settings and page cache as the log.
    sqlite3* raw() { return kv_->db(); }
    const std::vector<std::shared_ptr<Exercise>>& exercises() const { return exercises_; }
    // The key of a session that is in the log, for the read benchmarks.
    fnd::AbsTime sampleKey() const { return sampleKey_; }
    // The key of a day without a generated session, for the write benchmarks.
    fnd::AbsTime freeKey() const { return freeKey_; }

  private:
    LogDb() : folder_(std::filesystem::temp_directory_path() / "kv_logbench") {
        // Fixed before the first date is made, so that the generated days do not depend on the
        // machine's own settings.
        fnd::Locale::setCurrent("en_US");
        fnd::TimeZone::setCurrent("Europe/Berlin");
        // Clears what an interrupted run may have left. Without this, copy_file would fail on the
        // existing kv.db3.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        std::filesystem::copy_file(KV_BUNDLE_DIR "/kv.db3", folder_ / "kv.db3");
        kv_ = std::make_unique<KVModel>(7, nullptr, "", "");
        kv_->switchToDb((folder_ / "kv.db3").string());
        // The log's own exercises take the place of the template's.
        kv_->sqlExecStatement("DELETE FROM exercise");
        // Each exercise is made twice, as a row and as an object, and the two must agree. Moves
        // store the object's idn in exlog.ex, and the report query joins that to exercise.id.
        // Exercise 3, for example, has uid 300 in both.
        for (int id = 1; id <= kMoves; ++id) {
            kv_->sqlExecStatement("INSERT INTO exercise (id,uid,name,type) VALUES (" +
                                  std::to_string(id) + "," + std::to_string(id * 100) +
                                  ",'Exercise " + std::to_string(id) + "',2)");
            auto ex = std::make_shared<Exercise>();
            ex->idn = id;
            ex->uid = id * 100;
            ex->name = "Exercise " + std::to_string(id);
            ex->exType = 2;
            exercises_.push_back(ex);
        }
        fnd::Calendar calendar = fnd::Calendar::current();
        // One transaction spans all 520 * 4 = 2,080 sessions, which spares the build a separate
        // commit for each of them.
        int own = beginTransaction(raw());
        // A Monday, so the offsets 0, 1, 3 and 5 below give Monday, Tuesday, Thursday and
        // Saturday.
        fnd::AbsTime week = localDay(kFirstYear, 1, 6);
        for (int w = 0; w < kYears * 52; ++w) {
            for (int d : {0, 1, 3, 5}) {
                // Days are added through the calendar, not as 86,400 s, because a local day in
                // this zone lasts 23 or 25 hours when the clocks change.
                kv_->log().exlogELDayReplace(
                    *makeSession(calendar.adding(week, fnd::Calendar::Unit::Day, d), exercises_));
            }
            week = calendar.adding(week, fnd::Calendar::Unit::Day, 7);
        }
        commitTransaction(raw(), own);
        sampleKey_ = localDay(kReportYear, 6, 1);
        // Swaps the provisional 1 June for a date the log really holds. The weekly pattern puts
        // four sessions in any seven days of the log, so front() has an element; a report year
        // outside the log would break that.
        sampleKey_ =
            kv_->log().exlogELMoveDatesFromDate(sampleKey_, sampleKey_ + 7 * 86400).front();
        // After the loop `week` is the Monday following the last generated week, 25 December 2023,
        // so this gives 27 December, later than every generated session.
        freeKey_ = calendar.adding(week, fnd::Calendar::Unit::Day, 2);
    }
    ~LogDb() {
        // The model goes first, so that it no longer uses the database when the folder is deleted.
        kv_.reset();
        std::filesystem::remove_all(folder_);
    }

    std::filesystem::path folder_;
    std::unique_ptr<KVModel> kv_;
    std::vector<std::shared_ptr<Exercise>> exercises_;
    fnd::AbsTime sampleKey_ = 0;
    fnd::AbsTime freeKey_ = 0;
};

// ---- Writing one session

void BM_WriteSession(benchmark::State& state) {
    LogDb& db = LogDb::shared();
    auto day = makeSession(db.freeKey(), db.exercises());
    for (auto _ : state) {
        // The key stays the same throughout, so the first pass writes to an empty day and each
        // later one replaces the session stored by the pass before.
        bool ok = db.kv().log().exlogELDayReplace(*day);
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_WriteSession);

// The same rows through statements prepared once per session with bound values.
void BM_WriteSessionRawBaseline(benchmark::State& state) {
    LogDb& db = LogDb::shared();
    auto day = makeSession(db.freeKey(), db.exercises());
    const auto& moves = *day->moves;
    sqlite3* raw = db.raw();
    for (auto _ : state) {
        double key = toDbTime(day->date);
        // The explicit transaction commits the deletes and inserts together. Without it SQLite
        // would commit each statement by itself, and the baseline would mostly measure commits.
        sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
        // Removes what the previous pass stored under this key, so that repeated passes replace
        // the session and do not pile up rows.
        for (const char* table : {"exlogset", "exlog", "wklog"}) {
            SqlStatement remove(raw, std::string("DELETE FROM ") + table + " WHERE dt=?");
            remove.bindDouble(1, key);
            remove.execute();
        }
        // Columns that the session leaves empty are literals, so parameter numbers are not column
        // numbers: parameter 3 is duid, the seventh column. A change to the list of values shifts
        // the bind calls below.
        SqlStatement header(raw,
                            "INSERT INTO wklog (dt,title,subtitle,color,wduid,sduid,duid,tmstart,"
                            "tmend,ttltm,metcode,ttlcal,rem,hr,gps) VALUES (?,?,'',0,0,0,?,?,?,?,"
                            "0,?,?,'','')");
        header.bindDouble(1, key);
        header.bindText(2, day->title);
        header.bindInt(3, db.kv().deviceUid());
        header.bindDouble(4, toDbTime(day->tmStart));
        header.bindDouble(5, toDbTime(day->tmEnd));
        header.bindInt(6, day->ttltm);
        header.bindDouble(7, day->ttlcal);
        header.bindText(8, day->descr);
        header.execute();
        // Ten of the 32 columns are bound. After ttlrep, parameter 8, come seventeen zeros, then
        // wgtunit as 9 and descr as 10.
        SqlStatement move(raw,
                          "INSERT INTO exlog (dt,movenum,supset,supsetopt,color,ex,orm,ormact,"
                          "ttlwgt,minwgt,maxwgt,ttlrep,minrep,maxrep,ttldst,mindst,maxdst,ttltm,"
                          "mintm,maxtm,tmstart,tmend,ttlcal,caltype,flags,hravg,hrmax,angle,"
                          "dstunit,wgtunit,descr,links) VALUES (?,?,0,0,0,?,?,0,?,?,?,?,0,0,0,0,0,"
                          "0,0,0,0,0,0,0,0,0,0,0,0,?,?,'')");
        SqlStatement set(raw,
                         "INSERT INTO exlogset (dt,movenum,setnum,settype,color,reps,weight,rest,"
                         "dst,tm,cal,caltype,flags,hravg,hrmax,angle,note) "
                         "VALUES (?,?,?,0,0,?,?,?,0,0,0,0,0,0,0,0,'')");
        for (const auto& m : moves) {
            move.bindDouble(1, key);
            move.bindInt(2, m->num);
            move.bindInt(3, m->ex->getIdn());
            move.bindDouble(4, m->orm);
            move.bindDouble(5, m->ttlwgt);
            move.bindDouble(6, m->minwgt);
            move.bindDouble(7, m->maxwgt);
            move.bindInt(8, m->ttlrep);
            move.bindInt(9, m->wgtunit);
            move.bindText(10, m->descr);
            move.execute();
            // SQLite refuses new bindings on a statement that has been stepped and not reset. The
            // reset keeps the old values, so every parameter is bound again for the next move.
            move.reset();
            // Sets are numbered by position, starting again from 1 in each move.
            int setnum = 0;
            for (const auto& s : *m->sets) {
                set.bindDouble(1, key);
                set.bindInt(2, m->num);
                set.bindInt(3, ++setnum);
                set.bindDouble(4, s->reps);
                set.bindDouble(5, s->weight);
                set.bindInt(6, s->rest);
                set.execute();
                set.reset();
            }
        }
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
    }
}
BENCHMARK(BM_WriteSessionRawBaseline);

// ---- Reading one session whole

// As a screen opens a day: a fresh exercise buffer, so the read also loads the exercises of the
// session's moves with their muscles.
void BM_ReadSession(benchmark::State& state) {
    LogDb& db = LogDb::shared();
    for (auto _ : state) {
        ExerciseBuffer buffer;
        auto day = db.kv().log().exlogELDay(db.sampleKey(), &buffer);
        benchmark::DoNotOptimize(day->moves->size());
    }
}
BENCHMARK(BM_ReadSession);

// The same rows (header, moves, sets, the moves' exercises and their muscle links) read by
// statements that know their columns into records made once, so that a read allocates nothing
// but what SQLite itself needs.
struct RawHeader {
    std::string title, subtitle, rem, hr, gps;
    int color = 0, wduid = 0, sduid = 0, duid = 0, ttltm = 0, metcode = 0;
    double tmstart = 0, tmend = 0, ttlcal = 0;
};
// The arrays mirror the SELECT's column order: 14 integers, then 16 reals, then the two texts at
// columns 30 and 31. Reordering the query means changing the sizes, the offsets and the two time
// indexes together.
struct RawMove {
    int ints[14] = {};
    double reals[16] = {};
    std::string descr, links;
};
// Filled by position as well: integers from columns 0 to 7, reals from 8 to 13, the note from 14.
struct RawSet {
    int ints[8] = {};
    double reals[6] = {};
    std::string note;
};
// Thirteen integers from columns 0 to 12, the last of them a literal 0 in the query, then bdypcnt
// and four texts.
struct RawExercise {
    int ints[13] = {};
    double bdypcnt = 0;
    std::string name, names, conf, descr;
};
struct RawMuscleLink {
    int ex = 0, ms = 0, lvl = 0, opt = 0;
};

// Copies a text column into a string that keeps its capacity, so repeated reads need no new
// allocation. The text is fetched before its length because sqlite3_column_text may convert the
// value, and the byte count must describe the converted form. A NULL column becomes an empty
// string.
void assignText(std::string& into, const SqlStatement& row, int column) {
    const auto* text = sqlite3_column_text(row.get(), column);
    into.assign(text ? reinterpret_cast<const char*>(text) : "",
                static_cast<size_t>(sqlite3_column_bytes(row.get(), column)));
}

void BM_ReadSessionRawBaseline(benchmark::State& state) {
    LogDb& db = LogDb::shared();
    sqlite3* raw = db.raw();
    RawHeader header;
    // The record arrays are larger than the session needs (8 moves and 32 sets), and each reading
    // loop stops when its array is full.
    std::array<RawMove, 16> moves;
    std::array<RawSet, 128> sets;
    std::array<RawExercise, 16> exercises;
    std::array<RawMuscleLink, 128> links;
    for (auto _ : state) {
        double key = toDbTime(db.sampleKey());
        // Counts the rows read: 1 header, 8 moves, 32 sets and 8 exercises make 49, plus any
        // muscle links.
        size_t counted = 0;
        {
            SqlStatement row(raw,
                             "SELECT title,subtitle,color,wduid,sduid,tmstart,tmend,ttltm,metcode,"
                             "ttlcal,duid,rem,hr,gps FROM wklog WHERE dt=?");
            row.bindDouble(1, key);
            if (row.step()) {
                assignText(header.title, row, 0);
                assignText(header.subtitle, row, 1);
                header.color = row.columnInt(2);
                header.wduid = row.columnInt(3);
                header.sduid = row.columnInt(4);
                header.tmstart = fromDbTime(row.columnDouble(5));
                header.tmend = fromDbTime(row.columnDouble(6));
                header.ttltm = row.columnInt(7);
                header.metcode = row.columnInt(8);
                header.ttlcal = row.columnDouble(9);
                header.duid = row.columnInt(10);
                assignText(header.rem, row, 11);
                assignText(header.hr, row, 12);
                assignText(header.gps, row, 13);
                ++counted;
            }
        }
        {
            SqlStatement rows(raw,
                              "SELECT ex,movenum,supset,supsetopt,color,ttlrep,minrep,maxrep,"
                              "caltype,flags,hravg,hrmax,dstunit,wgtunit,dt,orm,ormact,ttlwgt,"
                              "minwgt,maxwgt,ttldst,mindst,maxdst,ttltm,mintm,maxtm,tmstart,tmend,"
                              "ttlcal,angle,descr,links FROM exlog WHERE dt=? ORDER BY movenum");
            rows.bindDouble(1, key);
            for (size_t n = 0; n < moves.size() && rows.step(); ++n, ++counted) {
                RawMove& move = moves[n];
                for (int c = 0; c < 14; ++c) move.ints[c] = rows.columnInt(c);
                for (int c = 0; c < 16; ++c) move.reals[c] = rows.columnDouble(14 + c);
                // Elements 12 and 13 are columns 26 and 27, tmstart and tmend, converted from
                // database time like the header's times.
                move.reals[12] = fromDbTime(move.reals[12]);
                move.reals[13] = fromDbTime(move.reals[13]);
                assignText(move.descr, rows, 30);
                assignText(move.links, rows, 31);
            }
        }
        {
            SqlStatement rows(raw,
                              "SELECT movenum,settype,color,rest,caltype,flags,hravg,hrmax,reps,"
                              "weight,dst,tm,cal,angle,note FROM exlogset WHERE dt=? ORDER BY "
                              "movenum,setnum");
            // SQLite compares integers and reals by value, so the integer key matches a stored
            // real as long as the key has no fraction.
            rows.bindInt64(1, static_cast<std::int64_t>(key));
            for (size_t n = 0; n < sets.size() && rows.step(); ++n, ++counted) {
                RawSet& set = sets[n];
                for (int c = 0; c < 8; ++c) set.ints[c] = rows.columnInt(c);
                for (int c = 0; c < 6; ++c) set.reals[c] = rows.columnDouble(8 + c);
                assignText(set.note, rows, 14);
            }
        }
        {
            // The IN subquery yields an exercise once, even if several moves of a session share
            // it.
            SqlStatement rows(raw,
                              "SELECT id,uid,type,tweight,tuse,tiso,diff,media,price,logsets,"
                              "logvals,wgtx2,0,bdypcnt,name,names,conf,descr FROM exercise WHERE "
                              "id IN (SELECT ex FROM exlog WHERE dt=?)");
            rows.bindDouble(1, key);
            for (size_t n = 0; n < exercises.size() && rows.step(); ++n, ++counted) {
                RawExercise& ex = exercises[n];
                for (int c = 0; c < 13; ++c) ex.ints[c] = rows.columnInt(c);
                ex.bdypcnt = rows.columnDouble(13);
                assignText(ex.name, rows, 14);
                assignText(ex.names, rows, 15);
                assignText(ex.conf, rows, 16);
                assignText(ex.descr, rows, 17);
            }
        }
        {
            SqlStatement rows(raw,
                              "SELECT ex,ms,lvl,opt FROM exms WHERE ex IN (SELECT ex FROM exlog "
                              "WHERE dt=?) ORDER BY ex,opt DESC,lvl,ms");
            rows.bindDouble(1, key);
            for (size_t n = 0; n < links.size() && rows.step(); ++n, ++counted) {
                // Fills ex, ms, lvl and opt in the order they are declared, which the SELECT must
                // follow.
                links[n] = {rows.columnInt(0), rows.columnInt(1), rows.columnInt(2),
                            rows.columnInt(3)};
            }
        }
        benchmark::DoNotOptimize(counted);
        // Hands the arrays to the benchmark library, since nothing else uses the records and the
        // compiler could otherwise drop the stores into them.
        benchmark::DoNotOptimize(moves.data());
        benchmark::DoNotOptimize(sets.data());
    }
}
BENCHMARK(BM_ReadSessionRawBaseline);

// ---- Year report

void BM_YearReport(benchmark::State& state) {
    LogDb& db = LogDb::shared();
    for (auto _ : state) {
        // A new stream for each pass, so that the text does not grow from one pass to the next.
        std::ostringstream out;
        db.kv().log().exlogReportForYear(kReportYear, out);
        benchmark::DoNotOptimize(out.str().size());
    }
}
BENCHMARK(BM_YearReport);

// One SELECT of the year's set rows with their moves and exercises, each line formatted as
// the report formats a set line.
void BM_YearReportRawBaseline(benchmark::State& state) {
    LogDb& db = LogDb::shared();
    sqlite3* raw = db.raw();
    // The start is inclusive and the end exclusive, as the query's >= and < treat them. The bounds
    // and the date format are made once, outside the timing.
    KVTimeBoundsRec year = WsUtils::boundariesOfYear(kReportYear);
    fnd::DateFormatter dayFormat = fnd::DateFormatter::withPattern("yyyy-MM-dd");
    // Formats with a fixed number of decimals: 52.5 with 2 gives "52.50".
    auto fixed = [](double value, int decimals) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
        return std::string(buffer);
    };
    for (auto _ : state) {
        std::ostringstream out;
        // The numbered parameters let two bindings serve four conditions. Bounding dt on both
        // tables, though the join makes them equal, lets SQLite narrow whichever it visits first.
        // The ordering keeps a session's rows together and puts set 1 ahead of its move's other
        // sets, which the loop below relies on.
        SqlStatement rows(raw,
                          "SELECT el.dt,ex.uid,ex.name,el.orm,el.ttlwgt,el.maxwgt,s.setnum,"
                          "s.weight,s.reps,el.descr FROM exlog el JOIN exercise ex ON ex.id=el.ex "
                          "JOIN exlogset s ON s.dt=el.dt AND s.movenum=el.movenum "
                          "WHERE s.dt>=?1 AND s.dt<?2 AND el.dt>=?1 AND el.dt<?2 "
                          "ORDER BY s.dt,s.movenum,s.setnum");
        rows.bindDouble(1, toDbTime(year.start));
        rows.bindDouble(2, toDbTime(year.end));
        std::string line;
        double lastKey = 0;
        std::string dayLead;
        while (rows.step()) {
            // Date and session are formatted once per session.
            if (rows.columnDouble(0) != lastKey) {
                lastKey = rows.columnDouble(0);
                fnd::AbsTime date = fromDbTime(lastKey);
                // The session number is the key's whole hours past the start of its day, plus one:
                // a key at midnight gives 1, one at 02:00 gives 3.
                dayLead = dayFormat.format(date) + '\t' +
                          std::to_string(
                              static_cast<int>((date - WsUtils::dateRemoveTime(date)) / 3600) + 1) +
                          '\t';
            }
            bool first = rows.columnInt(6) == 1;
            line = dayLead + std::to_string(rows.columnInt(1)) + '\t';
            if (first) {
                // Name, three figures and unit appear only on a move's first set. The other branch
                // writes five bare tabs, so later columns stay aligned.
                line += KVUtils::strQuote(rows.columnText(2), true) + '\t' +
                        fixed(rows.columnDouble(3), 1) + '\t' + fixed(rows.columnDouble(4), 1) +
                        '\t' + fixed(rows.columnDouble(5), 1) + "\tkg\t";
            } else {
                line.append(5, '\t');
            }
            line += std::to_string(rows.columnInt(6)) + '\t' + fixed(rows.columnDouble(7), 2) +
                    '\t' + WsUtils::doubleToStr(rows.columnDouble(8), 1) + '\t';
            // Nine empty fields stand between the repetitions and the move's note, which makes 21
            // fields on every line.
            line.append(9, '\t');
            if (first) line += KVUtils::strQuote(rows.columnText(9), true);
            line += '\n';
            // One line per set: 2020 holds 209 sessions of 32 sets, hence 6,688 lines a pass.
            out << line;
        }
        benchmark::DoNotOptimize(out.str().size());
    }
}
BENCHMARK(BM_YearReportRawBaseline);

}  // namespace
