/*
 * Adds up the cardio moves of sessions into one set of totals, with no split by exercise, and
 * renders distance slots as text. The text step folds units in the caller's own array, so it
 * normally comes after the last session has been added.
 */
#include "Classes/history/CardioSums.h"

#include <cmath>

#include "Classes/entities/ELDay.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/WsTexts.h"
#include "Classes/entities/WsUtils.h"

void CardioSums::processLogDay(const ELDay* day) {
    if (!day || !day->moves) return;
    for (const auto& m : *day->moves) {
        if (!m || !m->ex || m->ex->getExType() != 4) continue;
        // The fraction is dropped at each addition, not at the end: two moves of 1.5 seconds give
        // 1 and then 2. An unusable sum leaves the total as it was.
        const double t = m->ttltm + static_cast<double>(tmAll);
        if (std::isfinite(t) && std::abs(t) < 9e15) tmAll = static_cast<std::int64_t>(t);
        calAll += m->ttlcal;
        if (m->dstunit >= 0 && m->dstunit < 8) dstAll[static_cast<size_t>(m->dstunit)] += m->ttldst;
    }
}

// Folding writes back into the array passed in, so a later call starts from the folded values.
// From 5 km and 800 m the slots are left at 5.8 km and 0 m.
std::string CardioSums::dstText(std::array<double, 8>& d, bool br) {
    bool folded = false;
    if (d[5] != 0 && d[1] != 0) {
        d[1] += d[5] / 1000;
        d[5] = 0;
        folded = true;
    } else if (d[5] != 0 && d[0] != 0) {
        d[0] += d[5] / 1609.343989;
        d[5] = 0;
        folded = true;
    }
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
        // The larger share keeps its unit and takes in the other, so miles and kilometres do not
        // both appear in the text. Equal shares end up in kilometres.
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
        out += WsUtils::doubleNot0ToLocalizedStr(d[static_cast<size_t>(i)], 3, true) + " " +
               WsTexts::getLengthMainName(i);
    }
    return out;
}
