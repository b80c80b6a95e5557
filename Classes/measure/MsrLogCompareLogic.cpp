/*
 * Prepares the user's own figures and other users' distributions for the comparison page. The
 * constructor splits the user's figures into one text per measurement, and readOwnValues picks
 * those of the side shown. openFile opens the statistics and finds the genders and ages that have
 * data; valueSet then reads the distributions for the choice made, so it belongs after openFile
 * and before closeFile. Own figures stay in stored units until ownValues converts them.
 */
#include "Classes/measure/MsrLogCompareLogic.h"

#include <algorithm>

#include "Classes/context/HistoryOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/data/ComparisonStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/WsUtils.h"

namespace {

constexpr int kMsrCmpTeams = 6;

}  // namespace

MsrLogCompareLogic::MsrLogCompareLogic(const KVScreenContext& context, int msrIdn, int side)
    : MsrHistoryLogic(context, msrIdn, side) {
    initMyGndrAge();
    if (KVModel* kv = ctx_.data.kv()) {
        const std::string text = kv->comparison().cmpMsrOutValidate(false, false).value_or("");
        // Empty fields between commas are kept, since a field's position tells which measurement
        // it belongs to. The views point into text, which outlives the loop, and each field is
        // copied into myLastVals_.
        std::string_view rest = text;
        while (!rest.empty()) {
            const size_t comma = rest.find(',');
            myLastVals_.emplace_back(rest.substr(0, comma));
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
    }
    readOwnValues();
}

void MsrLogCompareLogic::readOwnValues() {
    // Entry id + 1 holds measurement id's figures; the right side's id is one above the left.
    auto figures = [this](int idn) {
        // Id 4 is read from index 5. An index past the end gives an empty text instead of reading
        // outside the list.
        const size_t at = static_cast<size_t>(idn) + 1;
        return CmpChoice::triple(at < myLastVals_.size() ? myLastVals_[at] : std::string());
    };
    if (side_ == kAverage) {
        const auto left = figures(msrIdn_), right = figures(msrIdn_ + 1);
        for (size_t i = 0; i < own_.size(); ++i)
            own_[i] = KVUtils::doubleNot0Avg(left[i], right[i]);
    } else {
        own_ = figures(side_ == kRight ? msrIdn_ + 1 : msrIdn_);
    }
    maxPrecision_ = 0;
    for (double v : own_) maxPrecision_ = std::max(maxPrecision_, KVUtils::countDecPlaces(v));
    // Figures with 1, 3 and 0 decimals give a maximum of 3, which is cut to 2. The count is taken
    // from stored units and is also used for the converted values.
    maxPrecision_ = std::min(maxPrecision_, 2);
}

void MsrLogCompareLogic::switchSide(int side) {
    side_ = hasSides_ ? std::clamp(side, 0, 2) : kLeft;
    readOwnValues();
}

std::vector<int> MsrLogCompareLogic::vars(int kind) const {
    // Each id owns three consecutive numbers, one per kind 0 to 2. For id 4 and kind 1 the left
    // side gives 13, the right side 16 and the average side both.
    if (side_ == kAverage) return {msrIdn_ * 3 + kind, (msrIdn_ + 1) * 3 + kind};
    return {(side_ == kRight ? msrIdn_ + 1 : msrIdn_) * 3 + kind};
}

bool MsrLogCompareLogic::openFile() {
    KVModel* kv = ctx_.data.kv();
    // Cleared before the model is checked, so a failed opening leaves no choices from an earlier
    // one.
    choice_.clear();
    if (!kv) return false;
    kv->comparison().cmpOpenDbMsr();
    std::vector<int> genders;
    // Kind 0 stands in for all three kinds when looking for genders and ages. A gender found on
    // both sides is listed once.
    for (int var : vars(0))
        for (int g : kv->comparison().cmpGendersForMsrVar(var))
            if (std::find(genders.begin(), genders.end(), g) == genders.end()) genders.push_back(g);
    // The function answers which ages exist for a gender; on the average side it unites the ages
    // of both sides.
    return choice_.choose(genders, [this, kv](int g) {
        std::vector<int> ages;
        for (int var : vars(0))
            ages =
                CmpChoice::united(ages, kv->comparison().cmpAgesForMsrVar(var, g, choice_.age()));
        return ages;
    });
}

void MsrLogCompareLogic::closeFile() {
    if (KVModel* kv = ctx_.data.kv()) kv->comparison().cmpCloseDb();
}

CmpOwnValues MsrLogCompareLogic::ownValues() const {
    CmpOwnValues v{converted(own_[0]), converted(own_[1]), converted(own_[2]), {}, {}, {}};
    v.sLow = WsUtils::doubleToLocalizedStr(v.low, maxPrecision_, true);
    v.sHigh = WsUtils::doubleToLocalizedStr(v.high, maxPrecision_, true);
    v.sAvg = WsUtils::doubleToLocalizedStr(v.avg, maxPrecision_, true);
    return v;
}

CmpValueSet MsrLogCompareLogic::valueSet() const {
    KVModel* kv = ctx_.data.kv();
    const int cmpGender = choice_.cmpGender(), cmpAge = choice_.cmpAge();
    CmpValueSet set;
    // Each kind gets seven maps: the teams at 0 to 5 and their total at 6. Without a model the
    // seven are still there, but empty, so the positions hold.
    for (int k = 0; k < 3; ++k) {
        auto& maps = set[static_cast<size_t>(k)];
        CmpValueMap all;
        for (int team = 0; team < kMsrCmpTeams; ++team) {
            CmpValueMap stored;
            if (kv)
                for (int var : vars(k))
                    for (int g : {0, 1})
                        if (cmpGender == 2 || cmpGender == g)
                            stored = CmpChoice::merged(
                                stored, kv->comparison().cmpValsForMsrVar(var, g, team, cmpAge));
            // Buckets that convert to one value become one.
            CmpValueMap shown;
            for (const auto& [value, count] : stored) shown[converted(value)] += count;
            // The total is built from the converted maps, so its buckets match those of the teams.
            all = CmpChoice::merged(all, shown);
            maps.push_back(std::move(shown));
        }
        maps.push_back(std::move(all));
    }
    return set;
}

int MsrLogCompareLogic::defAgr() const {
    return Msr::statsDefAgrOfMsr(msrIdn_);
}

void MsrLogCompareLogic::toggleMore() {
    // A level above 1 becomes 1 and any other becomes 2, so repeated calls alternate between the
    // two.
    ctx_.open.history.setStatsDetail(ctx_.data.prefsRef().srvStatsMore > 1 ? 1 : 2);
    ctx_.data.prefsSave();
}
