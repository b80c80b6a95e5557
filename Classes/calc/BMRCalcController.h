#pragma once

#include "Classes/calc/BMRCalcLogic.h"
#include "Classes/calc/CalcBodyFields.h"
#include "Classes/calc/KVCalcScreen.h"
#include "Classes/ui/QZAlertManageDelegate.h"

// The basal-metabolic-rate calculator (layout "BMRCalc"): gender, height, weight, age and an
// optional body fat, the daily basal need in kcal, and a short page about it.
// A typed age that would store another birth date asks first: the age holds every screen's
// ranges.
class BMRCalcController : public KVCalcScreen, public QZAlertManageDelegate {
  public:
    explicit BMRCalcController(const KVScreenContext& context);

    BMRCalcLogic& logic() { return logic_; }

  protected:
    CalcFormLogic& form() override { return logic_.form(); }
    std::vector<ui::Outlet> formOutlets() override;
    std::vector<ui::TextField*> inputFields() const override;
    FieldRule ruleOf(const ui::TextField& field) const override;
    std::optional<NumberField> heldField(const ui::TextField& field) const override;
    void loadForm() override;
    void styleForm() override;
    void clearControls() override;
    void calcResults() override;
    void calculate() override;
    void alertView(QZAlertManage& alert, std::int64_t clickedButtonAtIndex) override;

  private:
    BMRCalcLogic logic_;
    CalcBodyFields body_;
    std::shared_ptr<TblGrpHdrView> vTopBar;
    std::shared_ptr<ui::Label> lblFatCap, lblFatUnit, lblAge;
    std::shared_ptr<ui::TextField> txtFat, txtAge;
    // The answer to the birth-date question for the calculation it asked about.
    bool storesBirthday_ = false;
};
