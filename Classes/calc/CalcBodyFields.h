#pragma once

#include <memory>
#include <vector>

#include "Classes/calc/CalcFormLogic.h"
#include "Platform/ui/ViewController.h"

namespace ui {
class Label;
class SegmentedControl;
class TextField;
}  // namespace ui

// The height and weight rows of a calculator form with their captions: the outlets, what each
// field takes, and the form's body entries in and out of the controls, with the gender and
// unit segments of the screen.
class CalcBodyFields {
  public:
    // Field limits: metres or feet, centimetres or inches (with a decimal: "11.5"), weight.
    static constexpr std::size_t kBigChars = 2, kSmallChars = 4, kWeightChars = 7;

    std::vector<ui::Outlet> outlets();
    std::vector<ui::TextField*> fields() const;
    bool owns(const ui::TextField& field) const;
    // Limit, keyboard and the measurement the field's key presses mark.
    std::size_t maxChars(const ui::TextField& field) const;
    bool isWeight(const ui::TextField& field) const { return &field == txtWeight.get(); }
    // The weight and the smaller height part take a decimal; feet and metres are whole.
    bool isDecimal(const ui::TextField& field) const {
        return isWeight(field) || &field == txtHeightCm.get();
    }
    int markIdn(const ui::TextField& field) const;

    // Captions of their localised names.
    void title();
    void fill(const CalcFormLogic::BodyEntries& entries, ui::SegmentedControl* gender,
              ui::SegmentedControl* units);
    CalcFormLogic::BodyEntries read(const ui::SegmentedControl* gender,
                                    const ui::SegmentedControl* units) const;
    void clear();

    std::shared_ptr<ui::Label> lblHeightCap, lblWeightCap;
    std::shared_ptr<ui::TextField> txtHeightM, txtHeightCm, txtWeight;
};
