#pragma once

#include <string>
#include <vector>

#include "Classes/history/CardioStats.h"
#include "Classes/history/WkLogReportModel.h"

// The cardio report without views: the cardio moves of every session of the period summed per
// exercise, without a limit on the period's length.
class WkLogCardioModel : public WkLogReportModel {
  public:
    explicit WkLogCardioModel(const KVScreenContext& context);

    const CardioStats& stats() const { return cs_; }
    // An OK of the dialog.
    void takeDialog(fnd::AbsTime from, fnd::AbsTime to) { setPeriod(from, to, 0); }

    // Sums the period into new statistics.
    void load() override;
    std::string html(bool onScreen) const override;

  protected:
    bool followLink(const std::vector<std::string>& parts) override;

  private:
    CardioStats cs_;
    // The period holds sessions, cardio or not.
    bool anySession_ = false;
};
