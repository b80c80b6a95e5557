// Writing one edited set of a logged session through the exercise log's writer, against the same
// rows written by raw prepared SQLite in the same run. The session is a long one: twelve moves of
// four sets, two hours of heart-rate samples and a GPS track, so that a write that touched the
// session header would show. It is written into the ten-year file of the running application,
// whose body data the log's store reckons the session's figures with.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>

#include "Classes/data/DbTime.h"
#include "Classes/data/ExLogDayChange.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/data/SqlTransaction.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/GpsCombo.h"
#include "Classes/entities/WMove.h"
#include "Classes/exlog/ExLogDbWriter.h"
#include "MyApp/MyApp.h"
#include "bench/TenYearApp.h"

namespace {

constexpr int kMoves = 12;
constexpr int kSets = 4;
constexpr int kEditedMove = 5;
constexpr double kSessionKey = 800000000;

class ExLogBenchDb {
  public:
    static ExLogBenchDb& shared() {
        static ExLogBenchDb db;
        return db;
    }
    KVModel& kv() { return *app_.app().kv(); }
    ELDay& day() { return *day_; }

  private:
    ExLogBenchDb() : app_("kv_exlogbench") {
        day_ = std::make_shared<ELDay>();
        day_->date = kSessionKey;
        day_->tmStart = kSessionKey + 3600;
        day_->tmEnd = day_->tmStart + 7200;
        day_->ttltm = 7200;
        for (int s = 0; s < 7200; ++s) day_->hrVals.emplace_back(day_->tmStart + s, 120 + s % 40);
        day_->gpsData = std::make_shared<GpsCombo>();
        std::vector<KVLocation> track;
        for (int s = 0; s < 7200; s += 2)
            track.push_back({day_->tmStart + s, 52.5 + s * 1e-6, 13.4 + s * 1e-6, 40});
        day_->gpsData->addLocations(track);
        day_->moves.emplace();
        for (int m = 0; m < kMoves; ++m) {
            auto ex = kv().exercises().exByIdn(m + 1, false);
            if (!ex) ex = std::make_shared<Exercise>();
            auto move = std::make_shared<WMove>(kSessionKey, m + 1, ex);
            move->sets.emplace();
            for (int s = 0; s < kSets; ++s) {
                auto set = std::make_shared<WSet>();
                set->reps = 10;
                set->weight = 50 + 2.5 * s;
                set->rest = 90;
                move->sets->push_back(set);
            }
            day_->moves->push_back(move);
        }
        kv().log().exlogELDayReplace(*day_);
    }
    TenYearApp app_;
    std::shared_ptr<ELDay> day_;
};

// What the log screen writes when a typed set is stored: the move's sets and its totals.
void BM_ExLogEditedSetWriteThrough(benchmark::State& state) {
    auto& db = ExLogBenchDb::shared();
    ExLogDbWriter writer(db.kv());
    const auto& edited = (*db.day().moves)[kEditedMove];
    auto& move = *edited;
    const ExLogDayChange typed{.typedSets = ExLogDayChange::Moves::of({edited})};
    double weight = 50;
    for (auto _ : state) {
        (*move.sets)[1]->weight = (weight += 0.5);
        move.calcStatsForBdyWgt(80, kOrmMaxRepsDefault);
        writer.write(db.day(), typed);
    }
}
BENCHMARK(BM_ExLogEditedSetWriteThrough);

// The same rows: the move's four sets and its header row, by statements prepared once.
void BM_ExLogEditedSetRawBaseline(benchmark::State& state) {
    auto& db = ExLogBenchDb::shared();
    sqlite3* raw = db.kv().db();
    auto& move = *(*db.day().moves)[kEditedMove];
    SqlStatement set(raw,
                     "UPDATE exlogset SET reps=?,weight=?,rest=? "
                     "WHERE dt=? AND movenum=? AND setnum=?");
    SqlStatement header(raw,
                        "UPDATE exlog SET ttlwgt=?,minwgt=?,maxwgt=?,ttlrep=?,orm=? "
                        "WHERE dt=? AND movenum=?");
    const double key = toDbTime(kSessionKey);
    double weight = 50;
    for (auto _ : state) {
        (*move.sets)[1]->weight = (weight += 0.5);
        move.calcStatsForBdyWgt(80, kOrmMaxRepsDefault);
        SqlTransaction transaction(raw);
        for (int s = 0; s < kSets; ++s) {
            const auto& w = *(*move.sets)[static_cast<size_t>(s)];
            set.reset();
            set.bindDouble(1, w.reps);
            set.bindDouble(2, w.weight);
            set.bindInt(3, w.rest);
            set.bindDouble(4, key);
            set.bindInt(5, move.num);
            set.bindInt(6, s + 1);
            set.execute();
        }
        header.reset();
        header.bindDouble(1, move.ttlwgt);
        header.bindDouble(2, move.minwgt);
        header.bindDouble(3, move.maxwgt);
        header.bindInt(4, move.ttlrep);
        header.bindDouble(5, move.orm);
        header.bindDouble(6, key);
        header.bindInt(7, move.num);
        header.execute();
        transaction.commit();
    }
}
BENCHMARK(BM_ExLogEditedSetRawBaseline);

}  // namespace
