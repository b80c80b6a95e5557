#pragma once

#include <array>
#include <string>
#include <vector>

#include "Classes/context/CmpChoice.h"
#include "Classes/entities/CmpValueSet.h"
#include "Classes/measure/MsrHistoryLogic.h"

// The rules of one measurement's comparison with other users: the user's own lowest, highest
// and average value of the last 365 days on the side shown, the genders and age ranges other
// users' statistics cover (on the average side those of either side), and the distributions
// the comparison page charts. No views.
class MsrLogCompareLogic : public MsrHistoryLogic {
  public:
    MsrLogCompareLogic(const KVScreenContext& context, int msrIdn, int side);

    CmpChoice& choice() { return choice_; }
    const CmpChoice& choice() const { return choice_; }
    void initMyGndrAge() { choice_.initMyGndrAge(ctx_); }

    // The user's own lowest, highest and average in stored units; 0 where none.
    const std::array<double, 3>& own() const { return own_; }
    int maxPrecision() const { return maxPrecision_; }
    // The side shown; the user's own values follow, the choices stay.
    void switchSide(int side);

    // Loads the measurements' statistics and finds whom the user is compared with; false when
    // no gender has data.
    bool openFile();
    void closeFile();

    // The user's own values in the units shown, with their texts.
    CmpOwnValues ownValues() const;
    // Per value kind, the six teams' and all users' distributions in the units shown.
    CmpValueSet valueSet() const;
    int defAgr() const;
    // The page's "cmpmore:" link: the other detail level, saved with the preferences.
    void toggleMore();

  private:
    // The statistic variables of the side shown: one, or both sides' on the average side.
    std::vector<int> vars(int kind) const;
    void readOwnValues();

    CmpChoice choice_;
    std::vector<std::string> myLastVals_;
    std::array<double, 3> own_{};
    int maxPrecision_ = 0;
};
