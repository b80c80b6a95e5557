/*
 * Declares an option page that adds to ExOptionController a label and one switch, loaded from and
 * written back to the wgtx2 flag of an Exercise.
 */
#pragma once

#include "Classes/exlib/ExOptionController.h"

namespace ui {
class Switch;
}

// Whether the current exercise's weight is entered per side and stored doubled.
class ExWgtX2Controller : public ExOptionController {
  public:
    explicit ExWgtX2Controller(const KVScreenContext& context);

    // Stays owned by the controller; null while the outlet is not connected.
    ui::Switch* perSide() const { return swX2.get(); }

  protected:
    std::vector<ui::Outlet> controlOutlets() override;
    void loadValue(const Exercise& ex) override;
    void writeValue(Exercise& ex) override;
    std::string helpResource(const Exercise& ex) const override { return "exWgtX2Info"; }
    void schemeDidChange() override;

  private:
    std::shared_ptr<ui::Label> lblX2;
    std::shared_ptr<ui::Switch> swX2;
};
