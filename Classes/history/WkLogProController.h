#pragma once

#include <memory>

#include "Classes/history/WkLogProModel.h"
#include "Classes/history/WkLogReportController.h"
#include "Platform/foundation/Time.h"

// The period report: every chosen session of the period as the training day's page, opened on
// the current week whatever the date given; its dialog has the sessions page.
class WkLogProController : public WkLogReportController {
  public:
    // `date` is not used: the report opens on the current week.
    WkLogProController(const KVScreenContext& context, fnd::AbsTime date);

    WkLogProModel& model() const { return static_cast<WkLogProModel&>(reportModel()); }

  protected:
    std::shared_ptr<PeriodController> makeDialog() override;
    void takeDialog(PeriodController& dialog) override;
};
