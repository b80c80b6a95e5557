#pragma once

#include "Classes/calc/KVFatScreen.h"

// Body fat measured elsewhere and typed in (layout "FatEntry"), kept as measurement 100 with
// the lean and fat mass and the norms it gives.
class FatEntryController : public KVFatScreen {
  public:
    FatEntryController(const KVScreenContext& context, fnd::AbsTime dt, int units, int gender,
                       bool editing);

  protected:
    std::vector<ui::Outlet> methodOutlets() override;
    std::vector<ui::TextField*> methodFields() const override;
    FieldRule methodRuleOf(const ui::TextField& field) const override;
    void titleMethodRows() override;
    void showMethodData() override;
    void readInputs(FatDayLogic::Entry& entry) const override;
    std::string pageName() const override { return "fatEntry"; }
    double scrollOffsetOf(const ui::TextField& field) const override;
    void styleMethod() override;
    void clearControls() override;
    void calcResults() override;
    void genderSwitched() override;

  private:
    std::shared_ptr<ui::Label> lblFatCap, lblFatUnit;
    std::shared_ptr<ui::TextField> edtFat;
};
