/*
 * Finds the best one-repetition-maximum estimate of a move and formats the label and new-record
 * hint that show it. The results of `estimOrm` and `bdyWgtUsed` fit the `estimate` and `bdyShare`
 * fields of `Input`, which `line` turns into text. Estimates and actual maximums come in as
 * kilograms and are converted inside `line`, whereas the body share must already be in the move's
 * unit. The caller keeps `ormMax` between calls, which is what lets `line` notice a rise.
 */
#include "Classes/exlog/ExLogOrm.h"

#include "Classes/entities/KVEx.h"
#include "Classes/entities/LogVal.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WsUtils.h"

namespace {

std::string ormNumber(double value, int decimals) {
    return WsUtils::doubleNot0ToLocalizedStr(value, decimals, false);
}

}  // namespace

DatedVals ExLogOrm::Best::datedVals() const {
    DatedVals out;
    out.date = date;
    out.getVals()[0] = value;
    return out;
}

// Stops at the first entry past the date, so the log must ascend. With entries on days 10 and 20,
// date 15 gives the first, 25 the second, and 5 falls back to the first.
double ExLogOrm::valueOnDate(const std::vector<DatedVals>* log, double date, double today) {
    if (!log || log->empty()) return 0;
    if (date == 0) date = today;
    const DatedVals* found = &log->front();
    for (const auto& entry : *log) {
        if (entry.date > date) break;
        found = &entry;
    }
    return found->getVals()[1];
}

ExLogOrm::Best ExLogOrm::estimOrm(const WMove& move,
                                  const std::vector<std::shared_ptr<WMove>>* history,
                                  double today) {
    const double d = move.date != 0 ? move.date : today;
    Best best{move.orm, d};
    if (!history) return best;
    for (const auto& log : *history) {
        // Only a strictly greater value replaces the best, so among equal logs the one met first
        // in `history` stays.
        if (!log || log->date == d || log->orm <= best.value) continue;
        best = {log->orm, log->date};
    }
    return best;
}

double ExLogOrm::bdyWgtUsed(const WMove& move, double bdyWgtKg) {
    if (bdyWgtKg <= 0 || !move.ex) return 0;
    // With 80 kg and 50 percent the share is 40 kg, or about 88.2 for a move in pounds.
    const double share = bdyWgtKg * move.ex->getBdyPcnt() / 100.0;
    return move.wgtunit == 0 ? share / kKgPerLb : share;
}

ExLogOrm::Line ExLogOrm::line(const Input& in, double& ormMax, const Texts& texts) {
    Line out;
    const WMove* move = in.move;
    const int32_t u = move ? move->actLogVals : 0;
    // This exit leaves `ormMax` untouched, unlike an estimate of 0 further down, which resets it.
    if (!move || !in.performed || in.superset || !move->ex || move->ex->getExType() != 2 ||
        (u & LogVal::AnyWeight) == 0) {
        out.text = texts.performed;
        return out;
    }
    const bool actualCounts = in.actual.getVals()[0] != 0;
    const std::string caption = actualCounts ? texts.captionActual : texts.captionEstim;
    const bool pounds = move->wgtunit == 0;
    const std::string unit = pounds ? texts.lb : texts.kg;
    const double d = move->date != 0 ? move->date : in.today;
    auto display = [pounds](double kg) { return pounds ? kg / kKgPerLb : kg; };
    auto dated = [&](double date, std::string text) {
        if (date != d && in.shortDate) text = in.shortDate(date) + ": " + text;
        return text;
    };
    const bool x2 = move->ex->getWgtx2();

    std::string estimated;
    const double e = in.estimate.value;
    if (e <= 0) {
        ormMax = 0;
    } else {
        // A last value of 0 cannot be beaten, so the first estimate shown gives no hint; a rise
        // from 100 to 105 does.
        const bool record = ormMax > 0 && e > ormMax;
        ormMax = e;
        const double v = display(e);
        const double b = in.bdyShare;
        if (b > 0) {
            // An estimate of 100 with a share of 60 reads 60+40; the plus is left out when the
            // rest is negative.
            estimated = ormNumber(b, 0) + (v - b >= 0 ? "+" : "") + ormNumber(v - b, 1);
        } else {
            estimated = x2 ? ormNumber(v / 2, 1) + "\u00D72" : ormNumber(v, 1);
        }
        estimated = dated(in.estimate.date, estimated);
        if (record) {
            out.hint = true;
            out.hintText = caption + " " + estimated + " " + unit;
            if (b != 0) {
                out.hintTwoLines = true;
                out.hintText +=
                    "\n(" +
                    formatText(texts.bdyPcntFormat, {std::to_string(move->ex->getBdyPcnt())}) + ")";
            }
        }
    }

    std::string actual;
    if (actualCounts) {
        double a = display(in.actual.getVals()[0]);
        // The sign turns before the plus is decided: 20 with `BodyLess` becomes -20 and gets no
        // plus.
        if (u & LogVal::BodyLess) a = -a;
        actual = x2 ? ormNumber(a / 2, 1) + "\u00D72" : ormNumber(a, 1);
        if ((u & LogVal::Body) && a >= 0) actual = "+" + actual;
        actual = dated(in.actual.date, actual);
    }

    if (estimated.empty() && actual.empty()) return out;
    const std::string title =
        !estimated.empty() && !actual.empty() ? caption + " (" + unit + ")" : caption;
    out.text = title + "  ";
    if (!estimated.empty()) out.text += estimated + (actual.empty() ? " " + unit : " \u2022 ");
    if (!actual.empty()) {
        // The unit must be added before the copy below, so that `actualText` stays the exact end
        // of `text`.
        if (estimated.empty()) actual += " " + unit;
        out.actualText = actual;
        out.text += actual;
    }
    return out;
}
