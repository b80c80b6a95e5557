/*
 * Gathers cardio moves session by session and later turns the distance slots into text. Each
 * processLogDay call adds to the overall totals and to the matching exercise record, creating the
 * record on first sight. After the last session processEnd sorts the records by name. The distance
 * text is made from a copy, so it can be asked for at any time without altering the sums.
 */
#include "Classes/history/CardioStats.h"

#include <algorithm>
#include <cmath>

#include "Classes/entities/ELDay.h"
#include "Classes/entities/HtmlText.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/Utf16Text.h"
#include "Classes/entities/WsTexts.h"
#include "Classes/entities/WsUtils.h"

namespace {

// Seconds summed as whole seconds, the fraction of each addition dropped.
std::int64_t cardioAddSeconds(std::int64_t total, double seconds) {
    // With 10 in total, adding 0.9 leaves 10. A sum that is not finite or reaches 9e15 is refused
    // and the old total kept, since converting it could overflow, and doubles above about 9.007e15
    // no longer hold every whole number.
    const double t = seconds + static_cast<double>(total);
    return std::isfinite(t) && std::abs(t) < 9e15 ? static_cast<std::int64_t>(t) : total;
}

void cardioAddDistance(std::array<double, 8>& slots, int unit, double dst) {
    // A move with a unit outside 0 to 7 loses its distance here, though its time and calories
    // still count.
    if (unit >= 0 && unit < 8) slots[static_cast<size_t>(unit)] += dst;
}

}  // namespace

void CardioStats::processLogDay(const ELDay* day) {
    if (!day || !day->moves) return;
    const auto& moves = *day->moves;
    for (size_t i = 0; i < moves.size(); ++i) {
        const auto& m = moves[i];
        if (!m || !m->ex || m->ex->getExType() != 4) continue;
        const int idn = m->ex->getIdn();
        ExCardioStats* ex = statsForExIdn(idn);
        if (!ex) {
            // The pointer leads into the vector and is invalid once another record is added, so it
            // is looked up anew for each move.
            ex = &exStats.emplace_back();
            ex->exercise = m->ex;
        }
        // A session counts once however many of its moves log the exercise.
        if (std::none_of(moves.begin(), moves.begin() + static_cast<std::ptrdiff_t>(i),
                         [&](const auto& e) { return e && e->ex && e->ex->getIdn() == idn; }))
            ++ex->tag;
        tmAll = cardioAddSeconds(tmAll, m->ttltm);
        ex->tm = cardioAddSeconds(ex->tm, m->ttltm);
        calAll += m->ttlcal;
        ex->cal += m->ttlcal;
        cardioAddDistance(dstAll, m->dstunit, m->ttldst);
        cardioAddDistance(ex->distances, m->dstunit, m->ttldst);
    }
}

void CardioStats::processEnd() {
    std::stable_sort(exStats.begin(), exStats.end(), [](const auto& a, const auto& b) {
        return compareUtf16(a.exercise->getName(), b.exercise->getName()) < 0;
    });
}

ExCardioStats* CardioStats::statsForExIdn(int idn) {
    for (auto& s : exStats)
        if (s.exercise && s.exercise->getIdn() == idn) return &s;
    return nullptr;
}

std::string CardioStats::makeCardioLog_dst(std::array<double, 8> d, bool br) {
    bool folded = false;
    // The factors show the slots: 0 miles, 1 kilometres, 5 metres, 7 yards. Metres join kilometres
    // if there are some, otherwise miles, and stay on their own if there are neither.
    if (d[5] != 0 && d[1] != 0) {
        d[1] += d[5] / 1000;
        d[5] = 0;
        folded = true;
    } else if (d[5] != 0 && d[0] != 0) {
        d[0] += d[5] / 1609.343989;
        d[5] = 0;
        folded = true;
    }
    // Yards are folded only when no metres were. With 5 km, 800 m and 500 yards the result is 5.8
    // km and the 500 yards remain.
    if (!folded) {
        if (d[7] != 0 && d[1] != 0) {
            d[1] += d[7] * 3 * 0.3048 / 1000;
            d[7] = 0;
        } else if (d[7] != 0 && d[0] != 0) {
            d[0] += d[7] / 1760;
            d[7] = 0;
        }
    }
    if (d[0] != 0 && d[1] != 0) {
        const double m = d[0] * 1609.343989 / 1000;
        // The longer of the two distances decides the unit. For 5 miles and 3 km, 8.047 is more
        // than 3, so the text gives 6.864 miles; for 3 miles and 5 km it gives 9.828 km.
        if (m > d[1]) {
            d[0] += d[1] * 1000 / 1609.343989;
            d[1] = 0;
        } else {
            d[1] += m;
            d[0] = 0;
        }
    }
    std::string out;
    for (int i = 0; i < 8; ++i) {
        if (d[static_cast<size_t>(i)] == 0) continue;
        if (!out.empty()) out += br ? "<br> + " : " + ";
        out += htmlEscaped(WsUtils::doubleNot0ToLocalizedStr(d[static_cast<size_t>(i)], 3, true) +
                           " " + WsTexts::getLengthMainName(i));
    }
    return out;
}
