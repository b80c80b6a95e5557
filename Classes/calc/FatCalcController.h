#pragma once

#include <utility>
#include <vector>

#include "Classes/calc/KVFatScreen.h"

// Body fat from a tape measure (layout "FatCalc"): height, neck, abdomen (a female's waist)
// and a female's hips by the U.S. Navy equations, kept as measurement 18.
class FatCalcController : public KVFatScreen {
  public:
    FatCalcController(const KVScreenContext& context, fnd::AbsTime dt, int units, int gender,
                      bool editing);

  protected:
    std::vector<ui::Outlet> methodOutlets() override;
    std::vector<ui::TextField*> methodFields() const override;
    FieldRule methodRuleOf(const ui::TextField& field) const override;
    void titleMethodRows() override;
    void showMethodData() override;
    void readInputs(FatDayLogic::Entry& entry) const override;
    std::string pageName() const override;
    double scrollOffsetOf(const ui::TextField& field) const override;
    void styleMethod() override;
    void clearControls() override;
    void showGender() override;
    void showUnits() override;
    void reshowStoredValues(int oldUnits) override;

  private:
    int abdomenIdn() const;
    // The girth fields with the measurement each shows.
    std::vector<std::pair<ui::TextField*, int>> lengthFields() const;

    std::shared_ptr<ui::Label> lblHeightCap, lblNeckCap, lblNeckUnit, lblAbdCap, lblAbdUnit,
        lblHipsCap, lblHipsUnit;
    std::shared_ptr<ui::TextField> txtHeightM, txtHeightCm, txtNeck, txtAbd, txtHips;
};
