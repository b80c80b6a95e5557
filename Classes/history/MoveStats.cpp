/*
 * Computes one statistic of a logged move, lists the statistics an exercise offers, and folds each
 * session's moves into one. The type number drives everything: it selects the field, whether the
 * share of body weight counts, and whether the unit conversion applies. Merging writes into the
 * move objects themselves, so whoever shares those pointers sees the totals, and it relies on
 * moves being ordered by date.
 */
#include "Classes/history/MoveStats.h"

#include <cmath>

#include "Classes/entities/AppShared.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/LogVal.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/entities/WMove.h"
#include "Platform/foundation/Bundle.h"

namespace {

double statsPerRep(double total, int reps) {
    return reps == 0 ? 0 : total / static_cast<double>(reps);
}

// The lower of two values where 0 means "not logged".
template <typename T>
void statsTakeLower(T& m, T n) {
    if (n != 0 && n < m) m = n;
}

template <typename T>
void statsTakeHigher(T& m, T n) {
    if (n > m) m = n;
}

// Folds a move of the same session into the session's first move.
void statsMergeMove(WMove& m, const WMove& n) {
    // The estimated and actual maximums (orm, ormact) are not folded in, so the session shows
    // those of its first move.
    m.ttlwgt += n.ttlwgt;
    statsTakeLower(m.minwgt, n.minwgt);
    statsTakeHigher(m.maxwgt, n.maxwgt);
    // A move without a repetition count adds one repetition, matching the 0 raised to 1 in the
    // first move: 5 and 0 give 6.
    m.ttlrep += n.ttlrep == 0 ? 1 : n.ttlrep;
    statsTakeLower(m.minrep, n.minrep);
    statsTakeHigher(m.maxrep, n.maxrep);
    // Distances in units that do not convert into each other (metres and yards) are left out.
    bool ok = false;
    // The first move's unit rules the sum. Whether the units convert is tested once here, so the
    // two conversions below need no check of their own.
    const double ttldst = WMove::convertDst(n.ttldst, n.dstunit, m.dstunit, &ok);
    if (ok) {
        m.ttldst += ttldst;
        statsTakeLower(m.mindst, WMove::convertDst(n.mindst, n.dstunit, m.dstunit, nullptr));
        statsTakeHigher(m.maxdst, WMove::convertDst(n.maxdst, n.dstunit, m.dstunit, nullptr));
    }
    m.ttlcal += n.ttlcal;
    // Averaged pair by pair in merge order, not weighted by the number of moves.
    if (n.hrAvg != 0)
        m.hrAvg =
            m.hrAvg == 0 ? n.hrAvg : static_cast<int32_t>(std::lround((m.hrAvg + n.hrAvg) * 0.5));
    statsTakeHigher(m.hrMax, n.hrMax);
    m.ttltm += n.ttltm;
    statsTakeLower(m.mintm, n.mintm);
    statsTakeHigher(m.maxtm, n.maxtm);
}

}  // namespace

MoveStats::MoveStats(BdyWgtForDt bdyWgtForDt, std::shared_ptr<const KVEx> currentEx)
    : bdyWgtForDt_(std::move(bdyWgtForDt)), currentEx_(std::move(currentEx)) {}

double MoveStats::bdyShare(const KVEx* ex, int stats, double date) const {
    // The other types work without the share and get 0. With 80 kg of body weight in force at the
    // date and an exercise percentage of 50, the share is 40 kg.
    const bool withShare = stats == 1 || stats == 2 || (stats >= 8 && stats <= 11);
    if (!withShare || !ex || ex->getBdyPcnt() == 0 || !bdyWgtForDt_) return 0;
    return bdyWgtForDt_(date) * ex->getBdyPcnt() / 100;
}

double MoveStats::elMove(const WMove& m, int stats, int units, bool* warn0) const {
    if (stats < 0 || stats > 26) return 0;
    if (stats <= 11) {
        // The move's own exercise wins; the current one only fills in. With neither, the share is
        // 0 and the move does not count as assisted.
        const KVEx* ex = m.ex ? m.ex.get() : currentEx_.get();
        const bool assisted = ex && (ex->getLogvals() & LogVal::BodyLess);
        // A maximum of 0 means there is none to work from; without this return, types 1 and 2
        // would show the bare share, as a negative value or as weight lifted.
        if ((stats == 1 && m.orm == 0) || ((stats == 2 || stats == 3) && m.ormact == 0)) return 0;
        const double share = bdyShare(ex, stats, m.date);
        double kg = 0;
        switch (stats) {
            case 0:
                kg = m.orm;
                break;
            case 1:
                kg = m.orm - share;
                break;
            case 2:
                // On an assisted exercise the logged weight relieves the body: a share of 80 and a
                // logged 30 give 50. Otherwise the two add up, 80 and 30 giving 110.
                kg = assisted ? share - m.ormact : m.ormact + share;
                break;
            case 3:
                kg = m.ormact;
                break;
            case 4:
                kg = m.ttlwgt;
                break;
            case 5:
                kg = m.minwgt;
                break;
            case 6:
                kg = m.maxwgt;
                break;
            case 7:
                kg = statsPerRep(m.ttlwgt, m.ttlrep);
                break;
            case 8:
                // The total holds the share once per repetition: 1000 kg over 10 repetitions with
                // a share of 40 leaves 600, and type 11 then reads 60 per repetition.
                kg = m.ttlwgt - share * m.ttlrep;
                break;
            case 9:
                kg = m.minwgt - share;
                break;
            case 10:
                kg = m.maxwgt - share;
                break;
            default:
                kg = statsPerRep(m.ttlwgt - share * m.ttlrep, m.ttlrep);
                break;
        }
        // The conversion comes last because the logged weights and the share are both kilograms up
        // to here.
        double v = Msr::metricVal(kg, 0, units);
        // Assistance reads as a negative weight, so less help plots higher.
        if (stats == 3 && assisted) v = -v;
        if (stats == 0 && warn0 && v == 0 && m.maxwgt > 0) *warn0 = true;
        return v;
    }
    switch (stats) {
        case 12:
            return m.ttlrep;
        case 13:
            return m.minrep;
        case 14:
            return m.maxrep;
        case 16:
            return m.ttltm;
        case 17:
            return m.mintm;
        case 18:
            return m.maxtm;
        case 19:
            return statsPerRep(m.ttltm, m.ttlrep);
        case 20:
            return m.ttldst;
        case 21:
            return m.mindst;
        case 22:
            return m.maxdst;
        case 23:
            return statsPerRep(m.ttldst, m.ttlrep);
        case 24:
            return m.ttlcal;
        case 25:
            return m.hrAvg;
        case 26:
            return m.hrMax;
        default:
            return 0;
    }
}

int MoveStats::kindOfStats(int stats) {
    if (stats >= 0 && stats <= 11) return 0;
    if (stats >= 16 && stats <= 19) return 3;
    if (stats >= 20 && stats <= 23) return 4;
    // Repetitions, calories, heart rate and type 27 land here, as does any number outside the
    // known types.
    return 5;
}

void MoveStats::listChartedStatsForEx(const KVEx& ex, bool withOrmAct, std::vector<int>& outStats,
                                      std::vector<std::string>* outNames,
                                      std::vector<std::string>* outShortNames) {
    const int mask = ex.getLogvals();
    const bool w = mask & LogVal::AnyWeight;
    // Types 1, 3 and 8 need this flag: with no share to add or subtract they would repeat types 0,
    // 2 and 4.
    const bool b = (mask & LogVal::Body) && ex.getBdyPcnt() != 0;
    const bool hr = mask & (LogVal::HrAvg | LogVal::HrMax);
    // The table's order is the order shown. Type 27 is always offered, though elMove gives 0 for
    // it, and either heart rate flag offers both the average and the maximum.
    const struct {
        int stats;
        bool offered;
        bool suffixed;
    } candidates[] = {
        {27, true, false},
        {0, w, b},
        {1, w && b, false},
        {2, w && withOrmAct, b},
        {3, w && withOrmAct && b, false},
        {4, w, b},
        {8, w && b, false},
        {16, (mask & LogVal::Time) != 0, false},
        {20, (mask & LogVal::Distance) != 0, false},
        {24, (mask & LogVal::Calories) != 0, false},
        {25, hr, false},
        {26, hr, false},
        {12, (mask & LogVal::Reps) != 0, false},
    };
    outStats.clear();
    if (outNames) outNames->clear();
    if (outShortNames) outShortNames->clear();
    // The suffix marks the values that include body weight, so that they can be told from their
    // counterparts without it.
    const std::string suffix = formatText(" (%@)", {fnd::localized("bdywgtPlus")});
    for (const auto& c : candidates) {
        // The names are pushed together with the type, so the same index fits all the arrays.
        if (!c.offered) continue;
        outStats.push_back(c.stats);
        const std::string end = c.suffixed ? suffix : std::string();
        if (outNames) outNames->push_back(AppShared::exStatName(c.stats, false) + end);
        if (outShortNames) outShortNames->push_back(AppShared::exStatName(c.stats, true) + end);
    }
}

void MoveStats::aggregateELMoves(std::vector<std::shared_ptr<WMove>>& moves) {
    // Moves come ordered by date, so a session's moves are neighbours: each run of equal dates
    // is folded into its first move, the later ones first.
    size_t kept = 0;
    for (size_t i = 0; i < moves.size();) {
        size_t end = i + 1;
        while (end < moves.size() && moves[end]->date == moves[i]->date) ++end;
        WMove& m = *moves[i];
        // This must come before the merge, so that the first move's missing count enters the total
        // as 1. Sessions with a single move are raised as well.
        for (int32_t* reps : {&m.ttlrep, &m.minrep, &m.maxrep})
            if (*reps == 0) *reps = 1;
        // The order affects the averaged heart rate: 100, 120 and 140 give 120 this way (100 with
        // 140, then with 120), but 125 from front to back.
        for (size_t j = end - 1; j > i; --j) statsMergeMove(m, *moves[j]);
        // Sessions close up towards the front: dates 5, 5, 7, 7, 7 leave the moves of slots 0 and
        // 2 in slots 0 and 1. The final resize drops the rest.
        if (kept != i) moves[kept] = std::move(moves[i]);
        ++kept;
        i = end;
    }
    moves.resize(kept);
}
