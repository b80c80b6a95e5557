// The exercise log against raw SQLite on ten years of training: four sessions a week, eight
// moves of four sets each. Each measurement runs beside its baseline in the same process.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "Classes/data/DbTime.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/data/SqlTransaction.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WsUtils.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/foundation/Locale.h"
#include "Platform/foundation/TimeZone.h"

namespace {

constexpr int kYears = 10;
constexpr int kMoves = 8;
constexpr int kSets = 4;
constexpr int kFirstYear = 2014;
constexpr int kReportYear = 2020;

fnd::AbsTime localDay(int year, int month, int day) {
    fnd::DateComponents c;
    c.year = year;
    c.month = month;
    c.day = day;
    return fnd::Calendar::current().date(c);
}

std::vector<std::shared_ptr<WMove>> makeSession(
    fnd::AbsTime key, const std::vector<std::shared_ptr<Exercise>>& exercises) {
    std::vector<std::shared_ptr<WMove>> moves;
    for (int m = 0; m < kMoves; ++m) {
        auto move = std::make_shared<WMove>(key, m + 1, exercises[static_cast<size_t>(m)]);
        move->wgtunit = 1;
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
            set->weight = 50 + 2.5 * s;
            set->rest = 90;
            move->sets->push_back(set);
        }
        moves.push_back(move);
    }
    return moves;
}

// A session stored whole: what was under its key goes, its moves and sets come in, all in one
// transaction.
bool storeSession(KVModel& kv, const std::vector<std::shared_ptr<WMove>>& moves) {
    SqlTransaction transaction(kv.db());
    return kv.exlogELDayDelete(moves.front()->date) && kv.exlogELMovesInsert(moves) &&
           transaction.commit();
}

// A user database with ten years of log, built once for all benchmarks.
class LogDb {
  public:
    static LogDb& shared() {
        static LogDb db;
        return db;
    }

    KVModel& kv() { return *kv_; }
    sqlite3* raw() { return kv_->db(); }
    const std::vector<std::shared_ptr<Exercise>>& exercises() const { return exercises_; }
    fnd::AbsTime sampleKey() const { return sampleKey_; }
    fnd::AbsTime freeKey() const { return freeKey_; }

  private:
    LogDb() : folder_(std::filesystem::temp_directory_path() / "kv_logbench") {
        fnd::Locale::setCurrent("en_US");
        fnd::TimeZone::setCurrent("Europe/Berlin");
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        std::filesystem::copy_file(KV_BUNDLE_DIR "/kv.db3", folder_ / "kv.db3");
        kv_ = std::make_unique<KVModel>(7, nullptr, "", "");
        kv_->switchToDb((folder_ / "kv.db3").string());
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
        int own = beginTransaction(raw());
        fnd::AbsTime week = localDay(kFirstYear, 1, 6);
        for (int w = 0; w < kYears * 52; ++w) {
            for (int d : {0, 1, 3, 5}) {
                storeSession(*kv_, makeSession(calendar.adding(week, fnd::Calendar::Unit::Day, d),
                                               exercises_));
            }
            week = calendar.adding(week, fnd::Calendar::Unit::Day, 7);
        }
        commitTransaction(raw(), own);
        sampleKey_ = localDay(kReportYear, 6, 1);
        sampleKey_ = kv_->exlogELMoveDatesFromDate(sampleKey_, sampleKey_ + 7 * 86400).front();
        freeKey_ = calendar.adding(week, fnd::Calendar::Unit::Day, 2);
    }
    ~LogDb() {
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
    auto moves = makeSession(db.freeKey(), db.exercises());
    for (auto _ : state) {
        bool ok = storeSession(db.kv(), moves);
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_WriteSession);

void BM_WriteSessionRawBaseline(benchmark::State& state) {
    LogDb& db = LogDb::shared();
    auto moves = makeSession(db.freeKey(), db.exercises());
    sqlite3* raw = db.raw();
    for (auto _ : state) {
        double key = toDbTime(moves.front()->date);
        sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
        for (const char* table : {"exlogset", "exlog", "wklog"}) {
            SqlStatement remove(raw, std::string("DELETE FROM ") + table + " WHERE dt=?");
            remove.bindDouble(1, key);
            remove.execute();
        }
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
            move.reset();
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

// ---- Year report

void BM_YearReport(benchmark::State& state) {
    LogDb& db = LogDb::shared();
    for (auto _ : state) {
        std::ostringstream out;
        db.kv().exlogReportForYear(kReportYear, out);
        benchmark::DoNotOptimize(out.str().size());
    }
}
BENCHMARK(BM_YearReport);

// One SELECT of the year's set rows with their moves and exercises, each line formatted as
// the report formats a set line.
void BM_YearReportRawBaseline(benchmark::State& state) {
    LogDb& db = LogDb::shared();
    sqlite3* raw = db.raw();
    KVTimeBoundsRec year = WsUtils::boundariesOfYear(kReportYear);
    fnd::DateFormatter dayFormat = fnd::DateFormatter::withPattern("yyyy-MM-dd");
    auto fixed = [](double value, int decimals) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
        return std::string(buffer);
    };
    for (auto _ : state) {
        std::ostringstream out;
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
                dayLead = dayFormat.format(date) + '\t' +
                          std::to_string(
                              static_cast<int>((date - WsUtils::dateRemoveTime(date)) / 3600) + 1) +
                          '\t';
            }
            bool first = rows.columnInt(6) == 1;
            line = dayLead + std::to_string(rows.columnInt(1)) + '\t';
            if (first) {
                line += KVUtils::strQuote(rows.columnText(2), true) + '\t' +
                        fixed(rows.columnDouble(3), 1) + '\t' + fixed(rows.columnDouble(4), 1) +
                        '\t' + fixed(rows.columnDouble(5), 1) + "\tkg\t";
            } else {
                line.append(5, '\t');
            }
            line += std::to_string(rows.columnInt(6)) + '\t' + fixed(rows.columnDouble(7), 2) +
                    '\t' + WsUtils::doubleToStr(rows.columnDouble(8), 1) + '\t';
            line.append(9, '\t');
            if (first) line += KVUtils::strQuote(rows.columnText(9), true);
            line += '\n';
            out << line;
        }
        benchmark::DoNotOptimize(out.str().size());
    }
}
BENCHMARK(BM_YearReportRawBaseline);

}  // namespace
