/*
 * Reads each stored session of a user file back and collects one line of text for every figure
 * that disagrees with a fresh reckoning. LogInvariants::broken walks the session keys and passes
 * those not waived to checkSession, which loads the session twice, reckons one copy anew and
 * compares the two. The waived keys are shared by the whole process, so a session must be waived
 * before broken runs on its file.
 */
#include "tests/support/screens/LogInvariants.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <utility>

#include "Classes/data/DbTime.h"
#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/SessionReckoning.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "tests/support/StoredRows.h"

namespace kvtest {

namespace {

// Keys match exactly: a waived time must equal the double that fromDbTime gives for the stored
// row.
std::set<std::pair<std::string, double>>& waived() {
    static std::set<std::pair<std::string, double>> keys;
    return keys;
}

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", v);
    return text;
}

// The sums of the move's sets that its totals hold.
struct SetSums {
    int64_t reps = 0;
    double dst = 0, tm = 0;
};

// The caller makes sure that m.sets is there; it is read here unchecked.
SetSums sumsOf(const WMove& m) {
    SetSums sums;
    for (const auto& s : *m.sets) {
        if (s->settype == 1) continue;
        int64_t reps = std::llround(s->reps);
        // A set of weight 50 with 0 repetitions counts as one, a set with nothing in it as 0.
        if (reps == 0 && (s->weight != 0 || s->dst != 0 || s->tm != 0)) reps = 1;
        sums.reps += reps;
        sums.dst += s->dst;
        sums.tm += s->tm;
    }
    return sums;
}

void checkSession(KVModel& kv, double key, std::vector<std::string>& out) {
    auto stored = kv.log().exlogELDay(key, nullptr);
    if (!stored || !stored->moves) return;
    const std::string at = "session " + number(toDbTime(key)) + ": ";
    // The figures as the store would reckon them now.
    auto again = kv.log().exlogELDay(key, nullptr);
    // Reckoning works on the second copy, so the first keeps the figures as stored.
    kv.log().exlogReckonCopy(*again);
    // Compared as whole numbers: 249.6 and 250.4 agree at 250, while 250.4 and 250.6 differ.
    if (std::lround(again->ttlcal) != std::lround(stored->ttlcal))
        out.push_back(at + "calories " + number(stored->ttlcal) + ", its moves reckon " +
                      number(again->ttlcal));
    // A lower bound: a session may last longer than its moves.
    if (stored->ttltm < again->cartm)
        out.push_back(at + "lasts " + number(stored->ttltm) + " s, its moves " +
                      number(again->cartm) + " s");
    for (size_t i = 0; i < stored->moves->size(); ++i) {
        const WMove& m = *(*stored->moves)[i];
        const std::string move = at + "move " + std::to_string(m.num) + ": ";
        // Moves are paired by position, which needs both copies in the same order.
        const double reckoned = (*again->moves)[i]->ttlcal;
        if (std::lround(reckoned) != std::lround(m.ttlcal))
            out.push_back(move + "calories " + number(m.ttlcal) + ", reckoned " + number(reckoned));
        // A move lacking either time skips the time checks, and a session time of 0 sets no bound.
        if (m.tmStart > 0 && m.tmEnd > 0) {
            if (m.tmEnd < m.tmStart) out.push_back(move + "ends before it starts");
            if (stored->tmStart > 0 && m.tmStart < stored->tmStart)
                out.push_back(move + "starts " + number(stored->tmStart - m.tmStart) +
                              " s before its session");
            if (stored->tmEnd > 0 && m.tmEnd > stored->tmEnd)
                out.push_back(move + "ends " + number(m.tmEnd - stored->tmEnd) +
                              " s after its session");
        }
        if (!m.ex || !m.sets || m.sets->empty()) continue;
        const SetSums sums = sumsOf(m);
        if (sums.reps != m.ttlrep)
            out.push_back(move + "repetitions " + std::to_string(m.ttlrep) + ", its sets " +
                          std::to_string(sums.reps));
        // Sets that hold no distance or time leave the move's own.
        if (sums.dst != 0 && std::fabs(sums.dst - m.ttldst) > 1e-6)
            out.push_back(move + "distance " + std::to_string(m.ttldst) + ", its sets " +
                          std::to_string(sums.dst));
        if (sums.tm != 0 && std::fabs(sums.tm - m.ttltm) > 0.5)
            out.push_back(move + "time " + number(m.ttltm) + ", its sets " + number(sums.tm));
    }
}

}  // namespace

std::vector<std::string> LogInvariants::broken(KVModel& kv) {
    std::vector<std::string> out;
    const std::string path = kv.fileInfo() ? kv.fileInfo()->pathDb() : std::string();
    if (path.empty()) return out;
    // UNION drops duplicates, so a session in both tables is checked once and one in a single
    // table is still found.
    for (const auto& row : storedRows(path, "SELECT dt FROM wklog UNION SELECT dt FROM exlog")) {
        const double key = fromDbTime(std::stod(row[0]));
        if (waived().count({path, key}) == 0) checkSession(kv, key, out);
    }
    return out;
}

void LogInvariants::sumSets(ELDay& day) {
    if (!day.moves) return;
    for (const auto& m : *day.moves) {
        if (!m->sets || m->sets->empty()) continue;
        // Held over calcStatsForBdyWgt, so that the move leaves with the calories and heart rates
        // it came with.
        const double ttlcal = m->ttlcal;
        const int32_t hrAvg = m->hrAvg, hrMax = m->hrMax;
        m->calcStatsForBdyWgt(0, kOrmMaxRepsDefault);
        m->ttlcal = ttlcal;
        m->hrAvg = hrAvg;
        m->hrMax = hrMax;
    }
}

void LogInvariants::waive(const std::string& dbPath, double key) {
    waived().insert({dbPath, key});
}

}  // namespace kvtest
