#pragma once

#include <memory>

#include "Classes/history/WkLogCardioModel.h"
#include "Classes/history/WkLogReportController.h"
#include "Platform/foundation/Time.h"

// The cardio report: the cardio exercises of the period summed, opened on the current week
// whatever the date given; its dialog has no limit on the period's length.
class WkLogCardioController : public WkLogReportController {
  public:
    // `date` is not used: the report opens on the current week.
    WkLogCardioController(const KVScreenContext& context, fnd::AbsTime date);

    WkLogCardioModel& model() const { return static_cast<WkLogCardioModel&>(reportModel()); }

  protected:
    std::shared_ptr<PeriodController> makeDialog() override;
    void takeDialog(PeriodController& dialog) override;
};
