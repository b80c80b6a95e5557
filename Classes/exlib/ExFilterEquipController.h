#pragma once

#include <array>

#include "Classes/exlib/ExFilterDialog.h"

namespace ui {
class Label;
class Switch;
}  // namespace ui

// The equipment kinds the exercise list shows (layout "ExFilterEquip"): one switch each for
// body weight (1), machines (4), free weights (2) and other equipment (6).
class ExFilterEquipController : public ExFilterDialog {
  public:
    ExFilterEquipController(const KVExFilter& filter, const KVScreenContext& context);

    // The switches in the order Z, M, W, P, as shown for a filter and as OK writes them.
    static std::array<bool, 4> switchesForFilter(const KVExFilter& filter);
    static void writeSwitches(const std::array<bool, 4>& on, KVExFilter& filter);
    ui::Switch* swZ() const { return swZ_.get(); }
    ui::Switch* swM() const { return swM_.get(); }
    ui::Switch* swW() const { return swW_.get(); }
    ui::Switch* swP() const { return swP_.get(); }

  protected:
    std::vector<ui::Outlet> controlOutlets() override;
    void showFilter() override;
    void writeFilter(KVExFilter& filter) override;

  private:
    std::shared_ptr<ui::Label> lblZ, lblM, lblW, lblP;
    std::shared_ptr<ui::Switch> swZ_, swM_, swW_, swP_;
};
