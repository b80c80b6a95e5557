/*
 * Bundles the views of one form input and turns its text into a number and a caption mark.
 */
#include "Classes/calc/SFControls.h"

#include "Classes/calc/CalcFormLogic.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/TextField.h"

SFControls::SFControls(int msr, std::shared_ptr<ui::Label> cap,
                       std::shared_ptr<ui::TextField> field, std::shared_ptr<ui::Label> unit,
                       std::shared_ptr<ui::Button> info)
    : kvMsr(msr),
      lblCap(std::move(cap)),
      edt(std::move(field)),
      lblUnit(std::move(unit)),
      btnInfo(std::move(info)) {}

double SFControls::value() const {
    return edt ? CalcFormLogic::decimalValue(edt->text()) : 0;
}

SFControls::Mark SFControls::mark() const {
    // The zero test comes first, so a value of 0 shows as Missing even when changed is set.
    if (value() == 0) return Mark::Missing;
    return changed ? Mark::Changed : Mark::Plain;
}
