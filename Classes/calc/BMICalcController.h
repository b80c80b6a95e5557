#pragma once

#include "Classes/calc/BMICalcLogic.h"
#include "Classes/calc/CalcBodyFields.h"
#include "Classes/calc/KVCalcScreen.h"

// The body-mass-index calculator (layout "BMICalc"): height and weight in metric or imperial
// units, the result beside the average of the chosen gender, and a short page about the index.
class BMICalcController : public KVCalcScreen {
  public:
    explicit BMICalcController(const KVScreenContext& context);

    BMICalcLogic& logic() { return logic_; }

  protected:
    CalcFormLogic& form() override { return logic_.form(); }
    std::vector<ui::Outlet> formOutlets() override;
    std::vector<ui::TextField*> inputFields() const override;
    FieldRule ruleOf(const ui::TextField& field) const override;
    void loadForm() override;
    void styleForm() override;
    void clearControls() override;
    void calcResults() override;
    void showGender() override;

  private:
    BMICalcLogic logic_;
    CalcBodyFields body_;
    std::shared_ptr<ui::Label> lblAvg;
};
