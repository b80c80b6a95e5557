#pragma once

#include "Classes/calc/CalcFormLogic.h"
#include "Classes/calc/KVCalcScreen.h"

// The one-repetition-maximum calculator (layout "ORMCalc"): a weight and the repetitions done,
// the estimated maximum, and a page with the weights for its percentages and for 1 to 20
// repetitions. It has no units and stores nothing.
class ORMCalcController : public KVCalcScreen {
  public:
    explicit ORMCalcController(const KVScreenContext& context);

  protected:
    CalcFormLogic& form() override { return form_; }
    std::vector<ui::Outlet> formOutlets() override;
    std::vector<ui::TextField*> inputFields() const override;
    FieldRule ruleOf(const ui::TextField& field) const override;
    std::optional<PlausibleRange::Ends> boundsOf(const ui::TextField& field, bool imperial,
                                                 std::optional<std::int64_t> age) const override;
    void loadForm() override;
    void styleForm() override;
    void clearControls() override;
    void calcResults() override;

  private:
    CalcFormLogic form_;
    std::shared_ptr<ui::Label> lblWeight, lblReps, lblResultCap;
    std::shared_ptr<ui::TextField> txtWeight, txtReps;
};
