#pragma once

#include <memory>

namespace ui {
class Button;
class Label;
class TextField;
}  // namespace ui

// The controls of one input of the skinfold screen: a site's row, or the age, weight or gender
// of the form (which have no unit label or help button; the gender has no views at all).
class SFControls {
  public:
    // How the caption shows the value: red while it is 0, blue once changed, else plain.
    enum class Mark { Plain, Changed, Missing };

    SFControls(int msr, std::shared_ptr<ui::Label> lblCap, std::shared_ptr<ui::TextField> edt,
               std::shared_ptr<ui::Label> lblUnit, std::shared_ptr<ui::Button> btnInfo);

    // The typed value (a "," read as the decimal point); 0 without a field.
    double value() const;
    Mark mark() const;

    bool changed = false;
    int kvMsr;
    std::shared_ptr<ui::Label> lblCap;
    std::shared_ptr<ui::TextField> edt;
    std::shared_ptr<ui::Label> lblUnit;
    std::shared_ptr<ui::Button> btnInfo;
};
