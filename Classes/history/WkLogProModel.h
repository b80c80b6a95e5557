#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Classes/history/PeriodWksModel.h"
#include "Classes/history/WkLogReportModel.h"

class ELDay;

// The period report without views: every session of the period in the layout of the training
// day's page, filtered by session number and, once the dialog's sessions page was confirmed,
// by the routine days left selected there.
class WkLogProModel : public WkLogReportModel {
  public:
    explicit WkLogProModel(const KVScreenContext& context);

    const std::array<bool, 4>& sessions() const { return ses_; }
    // Empty: no filter by routine day.
    const PeriodWksModel::Rows& ldayUids() const { return ldayUids_; }
    const std::vector<std::shared_ptr<ELDay>>& logDays() const { return logDays_; }

    // An OK of the dialog: the period, its routine-day rows and session switches.
    void takeDialog(fnd::AbsTime from, fnd::AbsTime to, int maxdays,
                    const PeriodWksModel::Rows& rows, const std::array<bool, 4>& sessions);

    void load() override;
    std::string html(bool onScreen) const override;

  protected:
    bool followLink(const std::vector<std::string>& parts) override;

  private:
    bool keeps(const ELDay& day) const;
    void openTotals(int dataType);

    std::array<bool, 4> ses_{true, true, true, true};
    PeriodWksModel::Rows ldayUids_;
    std::vector<std::shared_ptr<ELDay>> logDays_;
};
