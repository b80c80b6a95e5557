#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Classes/context/CmpChoice.h"
#include "Classes/context/KVScreenContext.h"
#include "Classes/entities/CmpValueSet.h"
#include "Classes/entities/StatsDbl.h"
#include "Classes/entities/StatsInt.h"

class Exercise;

// The rules of the exercise comparison: which statistic of the current exercise is compared,
// the user's own gender, age and values of the last 91 days, the genders and age ranges that
// other users' data covers, the value maps the comparison page charts and the picker rows. It
// reads the open user file and its comparison store; it never touches a view.
class ExLogCompareModel {
  public:
    static constexpr int kAgeRanges = CmpChoice::kAgeRanges;
    static constexpr int kAllAges = CmpChoice::kAllAges;
    // Teams 0 to 5 are the users of one interface language; the seventh map is all of them.
    static constexpr int kTeams = 6;
    // The value kinds of a statistic: lowest, highest and average.
    static constexpr int kKinds = 3;
    using ValueMap = CmpValueMap;
    // Per value kind, the maps of the six teams and their sum.
    using ValueSet = CmpValueSet;
    using OwnValues = CmpOwnValues;

    // Starts with the history's last statistic when the exercise compares it (and makes it the
    // last one), the profile's gender and age and the user's own values.
    // `exercise`: the one compared; none compares nothing.
    ExLogCompareModel(const KVScreenContext& context, const Exercise* exercise);

    // The five statistics compared for an exercise type, in picker order.
    static const std::array<int, 5>& statTypes(int exType);
    // The statistic when the exercise type compares it, else the type's first one.
    static int validCmpStatsType(int statsType, int exType);
    // The value kind of a statistic: 0 weight, 3 seconds, 4 distance, 5 a count.
    static int msrTypeOf(int statsType);
    // The value kind the brief page shows first: 0 lowest, 1 highest, 2 average.
    static int defAgrOf(int statsType);
    // "lowest~highest~average"; a missing or unreadable part is 0, sum and count stay 0.
    static StatsDbl statsDblFromText(std::string_view text);
    static StatsInt statsIntFromText(std::string_view text);
    // "from-to", with " yo" when asked; all ages by name.
    static std::string ageRandeToStr(int index, bool yo) {
        return CmpChoice::ageRandeToStr(index, yo);
    }
    // Maps of two genders as one: counts of equal values added.
    static ValueMap merged(const ValueMap& a, const ValueMap& b) { return CmpChoice::merged(a, b); }

    CmpChoice& choice() { return choice_; }
    int exId() const { return exId_; }
    int exType() const { return exType_; }
    int statsType() const { return statsType_; }
    int msrType() const { return msrType_; }
    bool convertable() const { return convertable_; }
    int maxPrecision() const { return maxPrecision_; }
    int gender() const { return choice_.gender(); }
    int age() const { return choice_.age(); }
    int cmpGender() const { return choice_.cmpGender(); }
    int cmpAge() const { return choice_.cmpAge(); }
    int dtlLvl() const { return dtlLvl_; }
    int selectedUnits() const { return selectedUnits_; }
    void setSelectedUnits(int units) { selectedUnits_ = units; }
    const std::vector<int>& genders() const { return choice_.genders(); }
    // The compared gender's age ranges (both genders' for 2).
    const std::vector<int>& cmpAges() const { return choice_.cmpAges(); }

    // Makes the statistic current and the history's last one.
    void setStatsType(int type);
    // The profile's gender and age, else the profile measurements, else a man of 30.
    void initMyGndrAge() { choice_.initMyGndrAge(ctx_); }
    // Decimals of the user's own values of the statistic.
    void adjustValFormat();

    // Loads the exercise's comparison file and finds the genders and age ranges with data;
    // false when no gender has any (the controls stay disabled).
    bool openFile();
    void closeFile();

    OwnValues ownValues() const;
    // The maps the page charts; none for the total distance, which is never compared.
    std::optional<ValueSet> valueSet() const;
    int defAgr() const { return defAgrOf(statsType_); }

    // The picker of the statistic: long names, the current row, a pick.
    std::vector<std::string> statRows() const;
    int statRow() const;
    void pickStat(int row);
    // The page's "cmpmore:" link: the other detail level, saved with the preferences.
    void toggleMore();

    std::string statShortName() const;
    std::string statLongName() const;
    // The pound and kilogram switch shows for the weights of a weights exercise.
    bool showsUnits() const;

  private:
    std::string statName(int n, bool shrt) const;
    void readOwnValues();
    bool isDbl() const;
    StatsDbl ownStats() const;

    KVScreenContext ctx_;
    int exId_ = 0;
    int exType_ = 0;
    int statsType_ = 0;
    int msrType_ = 0;
    bool convertable_ = false;
    int maxPrecision_ = 0;
    int dtlLvl_ = 1;
    int selectedUnits_ = 1;
    CmpChoice choice_;
    StatsDbl lastOrm_, lastTtlwgt_, lastMaxwgt_, lastTtldst_, lastTtlcal_;
    StatsInt lastTtlrep_, lastMaxrep_, lastTtltm_, lastHravg_, lastHrmax_;
};
