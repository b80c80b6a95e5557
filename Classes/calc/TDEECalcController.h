#pragma once

#include "Classes/calc/KVCalcScreen.h"
#include "Classes/calc/TDEECalcLogic.h"

// The daily-energy-expenditure calculator (layout "TDEECalc"): the stored BMR or one typed
// over it, five activity levels, and the result refreshed after OK or a change of level.
class TDEECalcController : public KVCalcScreen {
  public:
    explicit TDEECalcController(const KVScreenContext& context);

    TDEECalcLogic& logic() { return logic_; }
    void viewWillDisappear(bool animated) override;

  protected:
    CalcFormLogic& form() override { return logic_.form(); }
    std::vector<ui::Outlet> formOutlets() override;
    std::vector<ui::TextField*> inputFields() const override;
    FieldRule ruleOf(const ui::TextField& field) const override;
    std::optional<PlausibleRange::Ends> boundsOf(const ui::TextField& field, bool imperial,
                                                 std::optional<std::int64_t> age) const override;
    void loadForm() override;
    void styleForm() override;
    void doShowResult() override;
    void editDidChange(ui::TextField& field) override;
    void enableControls() override;

  private:
    void switchAction();

    TDEECalcLogic logic_;
    std::shared_ptr<ui::Label> lblBMRHdr, lblActHdr, lblActDescr, lblResultCap;
    std::shared_ptr<ui::TextField> edtBMR;
    std::shared_ptr<ui::SegmentedControl> sgmAct;
};
