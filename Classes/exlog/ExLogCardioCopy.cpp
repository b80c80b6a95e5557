/*
 * Holds an editable copy of a move's cardio values between `load` and `save`. Typed fields and
 * picker choices change only the copy and set `cardioDirty`, which `load` and `save` clear. Start,
 * end and total time are kept in step: picking a start or end recomputes the total, choosing a
 * total recomputes the end. `typed` also switches calories, heart rate and distance between
 * automatic and typed, and reports which of them the caller has to compute again.
 */
#include "Classes/exlog/ExLogCardioCopy.h"

#include <algorithm>
#include <cmath>

#include "Classes/entities/NumberField.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/exlog/ExLogPickerData.h"

namespace {

constexpr double kDay = 86400;

double minuteOf(double t) {
    return std::floor(t / 60) * 60;
}

int32_t wholeNumber(const std::string& text) {
    // The fraction is cut off, so a typed 0.9 counts as 0, that is, as nothing entered.
    return static_cast<int32_t>(NumberField::valueOf(text));
}

}  // namespace

void ExLogCardioCopy::load(const WMove& move, bool loggedHere, double dtPerformed) {
    ttlTmStart = move.tmStart;
    ttlTmEnd = std::max(move.tmEnd, move.tmStart);
    ttlTm = std::max(move.ttltm, 0.0);
    ttlDst = move.ttldst;
    // The sign of `calType` carries the typed state, and 0 has no sign to flip, so it becomes 1.
    calType = move.caltype == 0 ? 1 : move.caltype;
    // The automatic flags survive only for a move logged here; otherwise the stored values are
    // treated as typed.
    hrauto = loggedHere && move.hrauto;
    dstauto = loggedHere && move.dstauto;
    ttlCal = move.ttlcal;
    ttlDstUnits = move.dstunit;
    ttlHrAvg = move.hrAvg;
    ttlHrMax = move.hrMax;
    ttlAngle = move.angle;
    ttlWgt = move.ttlwgt;
    ttlWgtUnits = move.wgtunit;
    ttlReps = move.ttlrep;
    moveTimesToDate(dtPerformed);
    cardioDirty = false;
}

void ExLogCardioCopy::save(WMove& move, double dtPerformed) {
    moveTimesToDate(dtPerformed);
    move.tmStart = ttlTmStart;
    move.tmEnd = ttlTmEnd;
    move.ttltm = ttlTm;
    move.ttldst = ttlDst;
    move.caltype = calType;
    move.hrauto = hrauto;
    move.dstauto = dstauto;
    move.ttlcal = ttlCal;
    move.dstunit = ttlDstUnits;
    move.hrAvg = ttlHrAvg;
    move.hrMax = ttlHrMax;
    move.angle = ttlAngle;
    move.ttlwgt = ttlWgt;
    move.wgtunit = ttlWgtUnits;
    move.ttlrep = static_cast<int32_t>(ttlReps);
    cardioDirty = false;
}

void ExLogCardioCopy::moveTimesToDate(double dtPerformed) {
    // A start of 0 means no time is set, and without a date there is nothing to move to.
    if (dtPerformed == 0 || ttlTmStart == 0) return;
    // A move resumed after a pause spans more than its time: it keeps its span.
    const double span = ttlTmEnd - ttlTmStart;
    if (auto t = WsUtils::dateCopyTime(dtPerformed, ttlTmStart, true)) ttlTmStart = std::round(*t);
    if (ttlTm < 0) ttlTm = 0;
    // With 1800 s of exercise between 10:00 and 10:45, the span of 2700 s is kept and the end
    // stays 10:45. A span of a day or more is not believed, and the end becomes start plus time.
    ttlTmEnd = std::round(ttlTmStart + (span > ttlTm && span < kDay ? span : ttlTm));
}

void ExLogCardioCopy::calcTtlTm() {
    ttlTm = ttlTmEnd - ttlTmStart;
    // An end before the start is taken as past midnight: 23:30 to 00:15 on the same date gives
    // -83700, plus 86400 makes 2700 s.
    if (ttlTm < 0) ttlTm += kDay;
    if (ttlTm > kDay) ttlTm = static_cast<double>(static_cast<int64_t>(ttlTm) % 86400);
}

ExLogCardioCopy::Recompute ExLogCardioCopy::typed(const std::string& field, const Texts& texts,
                                                  bool recentHere, int32_t msrSysDef) {
    Recompute out;
    if (field == "edtCal") {
        const int32_t v = wholeNumber(texts.cal);
        const int32_t before = calType;
        // Typing a value turns 2 into -2 and clearing it turns -2 back into 2, so the kind of
        // calculation is not lost.
        if (v >= 1 && calType > 0) calType = -calType;
        if (v < 1 && calType < 0) calType = -calType;
        out.calories = before != calType;
        if (calType < 0) ttlCal = NumberField::valueOf(texts.cal);
    } else if (field == "edtHRAvg" || field == "edtHRMax") {
        const bool before = hrauto;
        const int32_t v = wholeNumber(field == "edtHRAvg" ? texts.hrAvg : texts.hrMax);
        // Only the edited field decides, but the flag covers both average and maximum. Emptying a
        // field returns to automatic only when `recentHere` is set.
        if (v >= 1)
            hrauto = false;
        else if (recentHere)
            hrauto = true;
        out.heartRate = before != hrauto;
    } else if (field == "edtDist") {
        const bool before = dstauto;
        if (NumberField::valueOf(texts.dst) > 0) {
            dstauto = false;
        } else if (recentHere) {
            dstauto = true;
            // Automatic distance uses only units 0 and 1, so any other unit gives way to the
            // system default.
            if (ttlDstUnits >= 2) ttlDstUnits = msrSysDef;
        }
        out.distance = before != dstauto;
    }
    cardioDirty = true;
    // Automatic values stay as computed; typed ones follow their fields.
    if (!dstauto) ttlDst = NumberField::valueOf(texts.dst);
    if (!hrauto) {
        ttlHrAvg = wholeNumber(texts.hrAvg);
        ttlHrMax = wholeNumber(texts.hrMax);
    }
    ttlAngle = NumberField::valueOf(texts.angle);
    ttlWgt = NumberField::valueOf(texts.wgt);
    ttlReps = NumberField::valueOf(texts.reps);
    // Automatic values are reported after every edit, not just on a switch, since another field
    // may feed into them.
    out.calories = out.calories || calType >= 1;
    out.heartRate = out.heartRate || hrauto;
    out.distance = out.distance || dstauto;
    return out;
}

void ExLogCardioCopy::pickTime(const std::string& field, double time) {
    const double t = minuteOf(time);
    if (field == "edtTimeFrom") {
        ttlTmStart = t;
        // The other end loses its seconds too, so the total comes out in whole minutes.
        ttlTmEnd = minuteOf(ttlTmEnd);
    } else if (field == "edtTimeTo") {
        ttlTmEnd = t;
        ttlTmStart = minuteOf(ttlTmStart);
    } else {
        return;
    }
    calcTtlTm();
    cardioDirty = true;
}

void ExLogCardioCopy::chooseTimeRow(int32_t tmType, int32_t component, int32_t row,
                                    double dtPerformed) {
    ttlTm = ExLogPickerData::timeWithRow(ttlTm, tmType, component, row);
    // Resetting the end first discards an old paused span, which `moveTimesToDate` would otherwise
    // keep over the newly chosen time.
    ttlTmEnd = ttlTmStart + std::floor(ttlTm / 60) * 60;
    moveTimesToDate(dtPerformed);
    cardioDirty = true;
}

void ExLogCardioCopy::chooseDistUnitRow(int32_t row, int32_t msrSysDef) {
    int32_t unit = ExLogPickerData::distUnitAtRow(row);
    if (dstauto) {
        if (unit > 1) unit = msrSysDef;
        // An automatic distance is converted to the new unit; a typed one keeps its number and
        // only the unit changes.
        if (unit != ttlDstUnits) ttlDst = ExLogPickerData::convertDst(ttlDst, ttlDstUnits, unit);
    }
    ttlDstUnits = unit;
    cardioDirty = true;
}
