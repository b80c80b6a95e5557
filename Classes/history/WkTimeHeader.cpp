/*
 * Builds the table and chart switch of the navigation bar and the header view with its controls
 * and legend, and reports choices through callbacks given by the owning screen. The two build
 * methods do not depend on each other, but segments, showLegend and restyle have nothing to work
 * on until build has made view_. Both callbacks check updatingGUI_, which is raised while build
 * fills the controls.
 */
#include "Classes/history/WkTimeHeader.h"

#include <utility>

#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/ui/ChartLegendView.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVHeaderFactory.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/NavBarTitleView.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/ViewController.h"

// The owner is held by reference and has to outlive the header; WkTimeDatesController sees to this
// by having the header as a member.
WkTimeHeader::WkTimeHeader(const KVScreenContext& context, ui::ViewController& owner)
    : ctx_(context), owner_(owner) {}

void WkTimeHeader::buildNavigationBar(int modeIndex, std::function<void(int)> switched) {
    sgmView_ = std::make_shared<ui::SegmentedControl>(gfx::Rect{0, 0, 100, 30});
    sgmView_->setIdentifier("sgmView");
    ctx_.ui.headerFactory().initSegmentTableChart(
        *sgmView_, modeIndex, this,
        [this, switched = std::move(switched)](ui::Control& c) {
            // The flag is read when the control changes, not when the handler is made, so build
            // silences this switch too.
            if (!updatingGUI_)
                switched(static_cast<ui::SegmentedControl&>(c).selectedSegmentIndex());
        },
        false);
    auto title = ctx_.nav.navigationItem(owner_.navigationItem(), fnd::localized("History"), 0, 2,
                                         sgmView_);
    // Either the title view or its back button may be absent; the bar then goes without this
    // styling.
    if (ui::Button* back = title ? title->backButton() : nullptr) {
        ctx_.ui.controlFactory().initBtnBarBack(*back);
        KVControlFactory::button(*back, fnd::localized("tbBack"));
    }
}

std::shared_ptr<TblGrpHdrView> WkTimeHeader::build(int dataType,
                                                   std::function<void(int)> typeChanged) {
    // Raised until the controls are filled, so that setting the first selection is not reported as
    // a choice.
    updatingGUI_ = true;
    view_ = std::make_shared<TblGrpHdrView>(gfx::Rect{0, 0, 320, 0});
    ctx_.ui.initWkTimeDatesHdrView(*view_);
    view_->setOpaque(false);
    view_->setBackgroundColor(gfx::Color::clear());
    // Needs view_ to be set already, as restyle returns at once without it.
    restyle();
    if (auto* type = segments(kTagDataType)) {
        type->setIdentifier("sgmDataType");
        type->setSelectedSegmentIndex(dataType);
        type->addTarget(this, ui::ValueChanged,
                        [this, typeChanged = std::move(typeChanged)](ui::Control& c) {
                            if (!updatingGUI_)
                                typeChanged(
                                    static_cast<ui::SegmentedControl&>(c).selectedSegmentIndex());
                        });
    }
    // Only named here: the screen adds its own target to this control.
    if (auto* year = segments(kTagYear)) year->setIdentifier("sgmYear");
    updatingGUI_ = false;
    return view_;
}

// Null before build, and also when the tag belongs to no view or to one that is not a segmented
// control, so callers have to check.
ui::SegmentedControl* WkTimeHeader::segments(int tag) const {
    return view_ ? dynamic_cast<ui::SegmentedControl*>(view_->viewWithTag(tag)) : nullptr;
}

void WkTimeHeader::showLegend(const std::vector<std::string>& names) {
    auto* legend = view_ ? dynamic_cast<ChartLegendView*>(view_->viewWithTag(kTagLegend)) : nullptr;
    if (!legend) return;
    legend->names = names;
    // Colours match the names by position: green for the total, blue for cardio, red for the rest.
    // Lifted weight has a single name, which takes the green.
    legend->colors = std::vector<gfx::Color>{gfx::Color::rgb(0, 1, 0), gfx::Color::rgb(0, 0, 1),
                                             gfx::Color::rgb(1, 0, 0)};
    legend->setNeedsDisplay();
}

// The header type is picked from the theme at each call, so the screen has to call this again when
// the scheme changes.
void WkTimeHeader::restyle() {
    if (!view_) return;
    view_->setHdrtype(ctx_.ui.theme().isDark() ? 7 : 0);
    view_->setNeedsDisplay();
}
