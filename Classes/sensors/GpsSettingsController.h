#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Classes/ui/KVMessageController.h"

namespace ui {
class Button;
class Label;
class ScrollView;
class SegmentedControl;
class View;
}  // namespace ui

// The GPS settings dialog (layout "GpsSettings"): the largest horizontal and vertical accuracy
// a fix may report and still be recorded. OK (result 0) stores both limits in the preferences,
// Cancel (1) leaves them.
class GpsSettingsController : public KVMessageController {
  public:
    explicit GpsSettingsController(const KVScreenContext& context);

    std::vector<ui::Outlet> layoutOutlets() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillTransitionToSize(gfx::Size size) override;
    void closeWithResult(std::int32_t result) override;
    void schemeDidChange();

    ui::SegmentedControl* horizontalControl() const { return sgmH.get(); }
    ui::SegmentedControl* verticalControl() const { return sgmV.get(); }
    ui::Button* okButton() const { return btnSave.get(); }
    ui::Button* cancelButton() const { return btnCancel.get(); }

  private:
    std::shared_ptr<ui::View> vTtlBgnd;
    std::shared_ptr<ui::Label> lblName, lblText, lblH, lblV;
    std::shared_ptr<ui::Button> btnCancel, btnSave;
    std::shared_ptr<ui::ScrollView> scrl;
    std::shared_ptr<ui::SegmentedControl> sgmH, sgmV;
};
