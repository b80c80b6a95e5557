/*
 * An option page for the time display, which supplies its outlets, value transfer and help page to
 * ExOptionController through overrides.
 */
#pragma once

#include "Classes/exlib/ExOptionController.h"

namespace ui {
class SegmentedControl;
}

// The time display of the current exercise: hours, minutes and seconds, or minutes, seconds
// and tenths.
class ExTmTypeController : public ExOptionController {
  public:
    explicit ExTmTypeController(const KVScreenContext& context);

    // Refreshes the format line from the selected segment; the exercise stays as it is until
    // writeValue.
    void typeAction();
    ui::SegmentedControl* segments() const { return sgmTmType.get(); }
    ui::Label* formatLine() const { return lblFormat.get(); }

  protected:
    std::vector<ui::Outlet> controlOutlets() override;
    void loadValue(const Exercise& ex) override;
    void writeValue(Exercise& ex) override;
    std::string helpResource(const Exercise& ex) const override { return "exTmTypeInfo"; }
    void schemeDidChange() override;

  private:
    std::shared_ptr<ui::Label> lblCap, lblFormat;
    std::shared_ptr<ui::SegmentedControl> sgmTmType;
    // True while loadValue sets up the control; typeAction then returns at once.
    bool updatingGUI_ = false;
};
