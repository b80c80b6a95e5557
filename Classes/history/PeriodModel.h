#pragma once

#include <string>

#include "Classes/entities/KVPeriods.h"
#include "Platform/foundation/Time.h"

// The rules of the date-range dialog without its views: the range, its longest allowed length,
// the message that refuses a range, the five presets and which of them the range matches.
class PeriodModel {
  public:
    // The presets, as the dialog's segments show them.
    enum Preset { kOther = 0, kWeek = 1, k7Days = 2, kMonth = 3, k30Days = 4, kPresets = 5 };
    // The limit a new dialog starts with.
    static constexpr int kDefaultMaxDays = 100;

    PeriodModel(fnd::AbsTime from, fnd::AbsTime to, const KVPeriods& periods);

    fnd::AbsTime dtFrom() const { return dtFrom_; }
    fnd::AbsTime dtTo() const { return dtTo_; }
    void setDtFrom(fnd::AbsTime t) { dtFrom_ = t; }
    void setDtTo(fnd::AbsTime t) { dtTo_ = t; }
    // The longest range in days; below 1 no limit.
    int maxdays() const { return maxdays_; }
    void setMaxdays(int days) { maxdays_ = days; }
    const KVPeriods& periods() const { return periods_; }

    // Why the range cannot be taken ("max2Years", "maxNDays" with the limit, "ToBeforeFrom"),
    // empty when it can. A range of exactly the limit is allowed.
    std::string hint() const;
    bool valid() const { return hint().empty(); }
    // The result an OK closes with: 0 for a valid range, else 1 as Cancel.
    int okResult() const { return valid() ? 0 : 1; }

    // The preset the range matches: one that starts at the from-date and ends today, the week
    // before the last 7 days; kOther when none does.
    Preset currentPeriod() const;
    // Starts the range at the preset's first day (the to-date stays); false when it sets
    // nothing (kOther, or a preset without a start).
    bool choosePeriod(int preset);
    static const char* titleKey(int preset);
    // The explanation shown under the presets; empty for kOther.
    static std::string info(int preset);

  private:
    fnd::AbsTime startOf(int preset) const;

    fnd::AbsTime dtFrom_;
    fnd::AbsTime dtTo_;
    int maxdays_ = kDefaultMaxDays;
    KVPeriods periods_;
};
