#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/ui/KVUpPopover.h"
#include "Platform/graphics/Rect.h"
#include "Platform/ui/ViewController.h"

namespace ui {
class SegmentedControl;
}  // namespace ui

// A row of segments shown in a popover pointing up at the control that opened it; picking one
// hands the segmented control to the target's action on the next run-loop turn and closes the
// popover. Built in code.
class PopSegmentsController : public ui::ViewController,
                              public std::enable_shared_from_this<PopSegmentsController> {
  public:
    // The target's operation; it reads selectedSegmentIndex.
    using Action = std::function<void(ui::SegmentedControl&)>;

    // The segments' widths and the control's frame for titles of these widths (points).
    struct Geometry {
        // Each segment's width; all 0 when the segments share the width equally.
        std::vector<double> widths;
        double total = 0;
        gfx::Rect frame;
    };
    static Geometry geometryForTitleWidths(const std::vector<double>& titleWidths);

    // The target presents the popover and hears the pick; it is not kept alive by it.
    PopSegmentsController(std::weak_ptr<ui::ViewController> target, Action action,
                          int selectedIndex, const std::vector<std::string>& titles);
    ~PopSegmentsController() override;

    ui::SegmentedControl& sgm() { return *sgm_; }

    // Presents the popover from `control` (inside `view`); nothing without a target, view or
    // control.
    void popupInView(ui::View* view, ui::View* control);

    void loadView() override;
    void viewDidLayoutSubviews() override;
    unsigned supportedInterfaceOrientations() const override;
    bool shouldAutorotate() const override { return true; }

  private:
    void onSgm();

    std::shared_ptr<ui::SegmentedControl> sgm_;
    // The segments' widths for their titles; 0 where they share the width equally.
    std::vector<double> widths_;
    std::weak_ptr<ui::ViewController> target_;
    KVUpPopover popover_;
    Action action_;
};
