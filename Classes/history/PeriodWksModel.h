#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Classes/entities/IdNameTag.h"
#include "Platform/foundation/Time.h"

class ELDay;
class KVModel;

// The sessions page of the date-range dialog without its views: the weights sessions of the
// range, the four session-number switches and one row per routine day performed in them, each
// selected or not.
class PeriodWksModel {
  public:
    using Rows = std::vector<std::shared_ptr<IdNameTag>>;

    explicit PeriodWksModel(KVModel* kv) : kv_(kv) {}

    // Session numbers 1 to 4.
    bool session(int number) const;
    void setSession(int number, bool on);
    const std::array<bool, 4>& sessions() const { return ses_; }
    void setSessions(const std::array<bool, 4>& sessions) { ses_ = sessions; }

    // Reads the session headers of the calendar days from the day of `from` to the day of `to`
    // (cut to `maxdays` days; below 1 no limit), keeps those with a weights exercise and builds
    // the rows.
    void load(fnd::AbsTime from, fnd::AbsTime to, int maxdays);
    // The rows again from the sessions already read, every row selected: after a switch.
    void buildRows();
    // Flips the session switch of segment `index` (0 to 3) and rebuilds the rows.
    void flipSession(int index);

    // `idn` the routine-day uid, `name` the first and the second line joined by "|", `tag` 1
    // when selected.
    const Rows& rows() const { return rows_; }
    // Flips the row's selection.
    void toggleRow(size_t index);
    bool anySelected() const;
    // The two lines of a row's name.
    static std::pair<std::string, std::string> lines(const IdNameTag& row);

    // "◆ 1" for a switch that is on, "◇ 1" for one that is off.
    std::string segmentTitle(int index) const;
    // "Sessions 1, 2, 4": the switches that are on.
    std::string sessionsText() const;
    const std::vector<std::shared_ptr<ELDay>>& headers() const { return headers_; }

  private:
    KVModel* kv_;
    std::array<bool, 4> ses_{true, true, true, true};
    std::vector<std::shared_ptr<ELDay>> headers_;
    Rows rows_;
};
