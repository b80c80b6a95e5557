/*
 * Draws a session's heart rate and lays a zone over it that the user picks in the shared picker. A
 * tap on the zone field opens the picker instead of the keyboard; the picker's callbacks change
 * the zone in the logic object, and hrRefreshZone then carries the result to the field and the
 * graph. While the code itself changes the field or the picker, updatingGUI_ is set, and the
 * picker callbacks ignore what arrives. The same screen serves pushed and modal use, which differ
 * in header, close button and colours.
 */
#include "Classes/sensors/HRGraphController.h"

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/sensors/HrGraphView.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVPickerSession.h"
#include "Classes/ui/KVPickers.h"
#include "Classes/ui/KVScreenUtils.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/Window.h"

namespace {

// The graph lies under the zone's strip.
constexpr double kHrGraphTop = 44;
// The dark colour scheme of a user file.

}  // namespace

HRGraphController::HRGraphController(const KVScreenContext& context, std::vector<HrValue> data,
                                     double tmFrom, double tmTo, bool modal)
    : KVScreen("HRGraph", context),
      logic_(context),
      data_(std::move(data)),
      tmFrom_(tmFrom),
      tmTo_(tmTo),
      modal_(modal) {
    ctx_.nav.navigationItem(navigationItem(), fnd::localized("H_R"), 0, 2, nullptr);
    // The picker source calls back into this object, which owns it, so the captured pointer lasts
    // as long as the source does.
    source_.selected = [this](int, int) { zoneRowsChosen(); };
}

HRGraphController::~HRGraphController() {
    // Members are destroyed in reverse order of declaration, so source_ would go before picker_.
    // Ending the session here keeps it from outliving the source it was set up with.
    picker_.reset();
}

std::vector<ui::Outlet> HRGraphController::layoutOutlets() {
    return {ui::outlet("scrl", scrl), ui::outlet("lblRange", lblRange),
            ui::outlet("edtRange", edtRange), ui::optionalOutlet("viewModalHdr", viewModalHdr),
            ui::optionalOutlet("btnModalClose", btnModalClose)};
}

void HRGraphController::viewDidLoad() {
    if (layoutFailed()) return;
    if (btnModalClose) {
        // A pushed screen has the navigation bar to go back with, so the button shows only in
        // modal use.
        btnModalClose->setHidden(!modal_);
        KVControlFactory::button(*btnModalClose, fnd::localized("OK"));
        btnModalClose->addTarget(this, ui::TouchUpInside, [this](ui::Control&) {
            ctx_.ui.dismissPresentedViewController(*this, true, nullptr);
        });
    }
    if (modal_)
        KVScreenUtils::addStatusBarBgndToView(view(), scrl.get(), {},
                                              ui::Device::profile().isNotched);
    if (!modal_) {
        // The field takes the close button's place too.
        const gfx::Rect f = edtRange->frame();
        edtRange->setFrame({f.x, f.y, f.width + 65, f.height});
    }
    lblRange->setText(fnd::localized("hrShowZone"));
    // A zone's long name fits the field beside the close button by shrinking, not by losing
    // its end.
    edtRange->setAdjustsFontSizeToFitWidth(true);
    edtRange->setMinimumFontSize(10);
    // Routes the tap on the field to textFieldShouldBeginEditing, which opens the picker.
    edtRange->setDelegate(this);
    const gfx::Rect s = scrl->frame();
    // In a scroll view 400 high the graph starts at 44 and is 356 high; the resizing mask set next
    // lets it follow later changes of size.
    graph_ = std::make_shared<HrGraphView>(
        data_, tmFrom_, tmTo_, gfx::Rect{0, kHrGraphTop, s.width, s.height - kHrGraphTop});
    graph_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    scrl->addSubview(graph_);
}

void HRGraphController::viewDidLayoutSubviews() {
    if (layoutFailed()) return;
    if (keptFrame_.keep(scrl.get())) schemeDidChange();
    // hrRefreshZone uses graph_ without a test, so it may run only after viewDidLoad has made the
    // graph.
    if (graph_) hrRefreshZone();
    fixNavItemSize();
}

void HRGraphController::schemeDidChange() {
    if (!isViewLoaded() || layoutFailed()) return;
    view().setBackgroundColor(ctx_.ui.clrBgnd());
    const bool dark = ctx_.data.prefsRef()._scheme == KVTheme::kDarkScheme;
    if (graph_) {
        graph_->forDarkBgng = dark;
        graph_->setBackgroundColor(dark ? gfx::Color::grey(0, 0.3) : gfx::Color::grey(1, 0.5));
    }
    const auto& factory = ctx_.ui.controlFactory();
    // The outlet is declared as a plain view and is optional, so the cast gives null when the
    // header is absent or of another class.
    auto* hdr = dynamic_cast<TblGrpHdrView*>(viewModalHdr.get());
    if (modal_) {
        if (hdr) hdr->setHdrtype(7);
        if (btnModalClose) factory.initBtnBarDone(*btnModalClose);
        lblRange->setTextColor(gfx::Color::white());
    } else {
        if (hdr) hdr->setHdrtype(0);
        // Takes the colour given to the graph above, so the graph must be coloured first for the
        // two to match.
        if (viewModalHdr && graph_) viewModalHdr->setBackgroundColor(graph_->backgroundColor());
        factory.initTxtLbl(*lblRange);
    }
    keptFrame_.restore(scrl.get());
}

void HRGraphController::viewWillTransitionToSize(gfx::Size) {
    if (isViewLoaded()) view().setBackgroundColor(ctx_.ui.clrBgnd());
}

unsigned HRGraphController::supportedInterfaceOrientations() const {
    return ctx_.ui.supportedInterfaceOrientationsForGraph();
}

void HRGraphController::viewDidAppear(bool) {
    canAnimate_ = true;
    showFileBadge();
    endRestore();
}

void HRGraphController::viewWillDisappear(bool) {
    canAnimate_ = false;
    if (picker_) picker_->end();
    screenWillDisappear();
}

void HRGraphController::hrRefreshZone() {
    // The bounds are brought up to date first, since both the field's text and the graph's band
    // are read from them.
    logic_.refreshZone();
    // The former value is put back rather than false, so a call made inside another guarded step
    // does not lift that step's guard.
    const bool was = updatingGUI_;
    updatingGUI_ = true;
    edtRange->setText(logic_.fieldText());
    updatingGUI_ = was;
    const auto [from, to] = logic_.graphBounds();
    graph_->hrFrom = from;
    graph_->hrTo = to;
    graph_->refresh();
}

bool HRGraphController::textFieldShouldBeginEditing(ui::TextField& field) {
    // Only the zone field is replaced by the picker; any other field may be edited as usual.
    if (&field != edtRange.get()) return true;
    openZonePicker();
    // The zone is picked, never typed.
    return false;
}

bool HRGraphController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

void HRGraphController::openZonePicker() {
    // The session is made on first use and kept for later openings.
    if (!picker_) picker_ = std::make_unique<KVPickerSession>(ctx_.ui.pickers());
    const bool was = updatingGUI_;
    updatingGUI_ = true;
    // Blue marks the field as the one being picked for; closePicker sets the normal colour again.
    edtRange->setTextColor(ctx_.ui.theme().clrBlueText);
    source_.rows = logic_.rows();
    // Outside a window there is no width to read, so 320 stands in.
    source_.windowWidth = view().window() ? view().window()->frame().width : 320;
    KVPickerSession::Actions actions;
    actions.ok = [this] { closePicker(); };
    actions.type = [this](int segment) { zoneTypeAction(segment); };
    KVPickerSessionBar bar;
    // The bar's Cancel would do nothing; it stays out of the bar rather than off the screen.
    bar.buttons = KVPickers::kOK | KVPickers::kType;
    bar.defButtons = KVPickers::kOK;
    bar.frmOK = {263, 215, 50, 37};
    bar.frmType = {7, 215, 246, 37};
    bar.titlesType = {"hrTypeZone", "hrTypeRange", "×"};
    picker_->beginPicker(nullptr, source_.pickerSetup(), std::move(actions), bar);
    // The type control belongs to the shared pickers, not to this screen, so its widths and
    // selection are set at each opening, after beginPicker.
    auto& type = ctx_.ui.pickers().sgmPickerType();
    // "×" takes what a cross needs; the two names share the rest.
    type.setWidth(40, 2);
    type.setSelectedSegmentIndex(logic_.typeSegment());
    updatingGUI_ = was;
    hrRefreshZone();
}

void HRGraphController::hrReloadZonePicker() {
    const bool was = updatingGUI_;
    updatingGUI_ = true;
    // Reloading may turn the wheels, and the guard keeps zoneRowsChosen from taking that for a
    // choice by the user.
    source_.reload(ctx_.ui.pickers().pcr(), logic_.rows());
    updatingGUI_ = was;
}

void HRGraphController::zoneTypeAction(int segment) {
    if (updatingGUI_) return;
    logic_.switchTo(segment);
    // "×" is an action, not a state. Once the zone is removed the selection goes back to segment
    // 0, under the guard so that it does not count as another tap.
    if (segment == 2) {
        const bool was = updatingGUI_;
        updatingGUI_ = true;
        ctx_.ui.pickers().sgmPickerType().setSelectedSegmentIndex(0);
        updatingGUI_ = was;
    }
    // The new type has other rows, so the wheels are filled from the logic before the field and
    // graph follow.
    hrReloadZonePicker();
    hrRefreshZone();
}

void HRGraphController::zoneRowsChosen() {
    if (updatingGUI_) return;
    // Reads the wheels as they stand instead of the callback's arguments, because a choice needs
    // the rows of both wheels together.
    const auto [row0, row2] = KVHRZonePickerSource::chosenRows(ctx_.ui.pickers().pcr());
    logic_.choose(row0, row2);
    hrRefreshZone();
}

void HRGraphController::closePicker() {
    const bool was = updatingGUI_;
    updatingGUI_ = true;
    edtRange->setTextColor(ctx_.ui.theme().clrText);
    updatingGUI_ = was;
    if (picker_) picker_->end();
}
