/*
 * Connects the header's controls to ExHistoryHeaderLogic: taps and picker turns change the logic's
 * state, the show methods copy its texts and selections back into the controls, and `refresh_` and
 * `adjust_` tell the screen to follow. `updatingGUI_` is raised while code sets controls, so that
 * the handlers which check it take such changes for the program's and not the user's. Controls are
 * looked up by tag in `view_`, so the lookups give null until build() has created it.
 */
#include "Classes/history/ExHistoryHeader.h"

#include <utility>

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/MeasureOpeners.h"
#include "Classes/history/ExHistoryHeaderLogic.h"
#include "Classes/history/UserBasicStatsController.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVHeaderFactory.h"
#include "Classes/ui/KVMessageController.h"
#include "Classes/ui/KVMessageDelegate.h"
#include "Classes/ui/KVPickerSession.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/NavBarTitleView.h"
#include "Classes/ui/QZAlertManage.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/ViewController.h"

namespace {

constexpr int kAskCompareTag = 1;

// The bar of the statistic picker: OK alone.
KVPickerSessionBar okOnlyBar() {
    // The frames of the buttons left out end at x = -5 (-170 + 165), left of the origin; OK takes
    // 250 to 315.
    KVPickerSessionBar bar;
    bar.buttons = KVPickers::kOK;
    bar.defButtons = KVPickers::kOK;
    bar.frmCancel = {-170, 215, 165, 37};
    bar.frmOK = {250, 215, 65, 37};
    bar.frmNow = {-170, 215, 165, 37};
    bar.frmType = {-170, 215, 165, 37};
    return bar;
}

}  // namespace

ExHistoryHeader::ExHistoryHeader(const KVScreenContext& context, ExHistoryHeaderLogic& logic,
                                 ui::ViewController& owner, std::function<void()> refresh,
                                 std::function<void()> adjust)
    : ctx_(context),
      logic_(logic),
      owner_(owner),
      refresh_(std::move(refresh)),
      adjust_(std::move(adjust)) {}

ExHistoryHeader::~ExHistoryHeader() = default;

// Puts the work off by 0.1 s on the main loop, so that the tap or the closing dialog that asked
// for it is done first. The work captures `this`, hence the token of `lifetime_`.
void ExHistoryHeader::later(std::function<void()> work) {
    fnd::mainLoop().performAfter(0.1, std::move(work), lifetime_.token());
}

void ExHistoryHeader::buildNavigationBar(int helpTopic) {
    sgmView_ = std::make_shared<ui::SegmentedControl>(gfx::Rect{0, 0, 100, 30});
    sgmView_->setIdentifier("sgmView");
    ctx_.ui.headerFactory().initSegmentTableChart(
        *sgmView_, logic_.settings().modeIndex, this,
        [this](ui::Control& c) {
            sgmViewAction(static_cast<ui::SegmentedControl&>(c).selectedSegmentIndex());
        },
        true);
    auto title = ctx_.nav.navigationItem(owner_.navigationItem(), fnd::localized("History"),
                                         helpTopic, 2, sgmView_);
    if (ui::Button* back = title ? title->backButton() : nullptr) {
        ctx_.ui.controlFactory().initBtnBarBack(*back);
        KVControlFactory::button(*back, fnd::localized("tbBack"));
    }
}

std::shared_ptr<TblGrpHdrView> ExHistoryHeader::build(const gfx::Rect& frame) {
    // Raised before any control is set, so that selecting a segment here doesn't count as a user's
    // switch.
    updatingGUI_ = true;
    view_ = std::make_shared<TblGrpHdrView>(frame);
    ctx_.ui.headerFactory().initExDatesHdrView(*view_, logic_.exercise().get());
    view_->setOpaque(false);
    view_->setBackgroundColor(gfx::Color::clear());
    view_->setHdrtype(ctx_.ui.theme().isDark() ? 7 : 0);
    for (auto [tag, name] : {std::pair{kTagYear, "sgmYear"}, std::pair{kTagUnits, "sgmUnits"},
                             std::pair{kTagStats, "edtStats"}, std::pair{kTagGoal, "btnGoal"},
                             std::pair{kTagMonth, "sgmMonth"}})
        if (ui::View* v = control(tag)) v->setIdentifier(name);
    if (auto* units = segments(kTagUnits)) {
        if (logic_.exType() == 2) units->setSelectedSegmentIndex(logic_.selectedUnits());
        // Where the logic says no, the switch gets no target, and a tap on it leaves the logic's
        // units as they are.
        if (logic_.unitsWired())
            units->addTarget(this, ui::ValueChanged, [this](ui::Control& c) {
                switchUnitAction(static_cast<ui::SegmentedControl&>(c).selectedSegmentIndex());
            });
    }
    if (auto* goal = dynamic_cast<ui::Button*>(control(kTagGoal)))
        goal->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { goalAction(); });
    if (auto* field = dynamic_cast<ui::TextField*>(control(kTagStats))) {
        // The lookup by tag gives a raw pointer, but beginPicker() takes a shared one, so the
        // owner is searched among the direct subviews. A field nested deeper would leave
        // `edtStats_` null, and textFieldShouldBeginEditing() would then let it be edited as plain
        // text.
        for (const auto& sub : view_->subviews())
            if (sub.get() == field) edtStats_ = std::static_pointer_cast<ui::TextField>(sub);
        field->setDelegate(this);
    }
    updatingGUI_ = false;
    showStatsType();
    showUnits();
    showGoal();
    return view_;
}

ui::View* ExHistoryHeader::control(int tag) const {
    return view_ ? view_->viewWithTag(tag) : nullptr;
}

ui::SegmentedControl* ExHistoryHeader::segments(int tag) const {
    return dynamic_cast<ui::SegmentedControl*>(control(tag));
}

void ExHistoryHeader::showStatsType() {
    // The old value is put back instead of false, so that a call from inside a guarded stretch
    // doesn't lower the flag too early.
    const bool was = updatingGUI_;
    updatingGUI_ = true;
    if (edtStats_) edtStats_->setText(logic_.statName(true));
    if (auto* descr = dynamic_cast<ui::Label*>(control(kTagStatsDescr)))
        descr->setText(logic_.statName(false));
    updatingGUI_ = was;
}

void ExHistoryHeader::showUnits() {
    auto* units = segments(kTagUnits);
    if (!units) return;
    const bool was = updatingGUI_;
    updatingGUI_ = true;
    units->setHidden(logic_.unitsHidden());
    ctx_.ui.headerFactory().initSgmUnits(*units, 0);
    // Selected after initSgmUnits(), so that the logic's units win whatever that call leaves
    // selected.
    units->setSelectedSegmentIndex(logic_.selectedUnits());
    updatingGUI_ = was;
}

void ExHistoryHeader::showGoal() {
    const auto [value, date] = logic_.goalTexts();
    if (auto* l = dynamic_cast<ui::Label*>(control(kTagGoalValue))) l->setText(value);
    if (auto* l = dynamic_cast<ui::Label*>(control(kTagGoalDate))) l->setText(date);
}

void ExHistoryHeader::setGoalHidden(bool hidden) {
    for (int tag : {kTagGoal, kTagGoalCaption, kTagGoalValue, kTagGoalDate})
        if (ui::View* v = control(tag)) v->setHidden(hidden);
}

void ExHistoryHeader::hidePicker() {
    // The session is ended but kept; the next tap on the field uses it again.
    if (picker_) picker_->end();
    if (edtStats_) {
        edtStats_->setTextColor(ctx_.ui.theme().clrText);
        edtStats_->resignFirstResponder();
    }
}

// ---------------------------------------------------------------- statistic picker

bool ExHistoryHeader::textFieldShouldBeginEditing(ui::TextField& field) {
    // Any other field is edited normally. The statistic field gets the picker instead, and the
    // false returned at the end refuses ordinary editing.
    if (&field != edtStats_.get()) return true;
    if (!picker_) picker_ = std::make_unique<KVPickerSession>(ctx_.ui.pickers());
    KVPickerSession::PickerSetup setup;
    setup.dataSource = this;
    setup.delegate = this;
    setup.rows = logic_.selectedRows();
    KVPickerSession::Actions actions;
    actions.ok = [this] { pickerOK(); };
    // Guards the opening: didSelectRow() must not take the rows set at the start for a user's
    // choice.
    updatingGUI_ = true;
    picker_->beginPicker(edtStats_, std::move(setup), std::move(actions), okOnlyBar());
    updatingGUI_ = false;
    field.setTextColor(ctx_.ui.theme().clrBlueText);
    showStatsType();
    return false;
}

bool ExHistoryHeader::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

int ExHistoryHeader::numberOfComponents(ui::PickerView& /*picker*/) {
    return logic_.componentCount();
}

int ExHistoryHeader::numberOfRows(ui::PickerView& /*picker*/, int component) {
    return logic_.rowCount(component);
}

std::optional<std::string> ExHistoryHeader::titleForRow(ui::PickerView& /*picker*/, int row,
                                                        int component) {
    return logic_.rowTitle(row, component);
}

std::optional<double> ExHistoryHeader::widthForComponent(ui::PickerView& /*picker*/,
                                                         int component) {
    return logic_.componentWidth(component, owner_.view().bounds().width);
}

void ExHistoryHeader::didSelectRow(ui::PickerView& picker, int row, int component) {
    // Besides changes made by code, this drops turns that arrive when no picker session is active.
    if (updatingGUI_ || !picker_ || !picker_->isActive()) return;
    // The wheels are counted on the picker, not on the logic, because pick() needs the row of the
    // other wheel as it stands on screen; -1 says there is no second wheel.
    const int other = component == 0
                          ? (picker.numberOfComponents() == 2 ? picker.selectedRow(1) : -1)
                          : picker.selectedRow(0);
    const bool componentsChanged = logic_.pick(row, component, other);
    showStatsType();
    // Turning from a grouped statistic such as 8 to a single one such as 24 takes the second wheel
    // away, and the reverse brings it back, so the picker must ask for its components again.
    if (componentsChanged) reloadAndSelectPcr(picker);
}

void ExHistoryHeader::reloadAndSelectPcr(ui::PickerView& picker) {
    updatingGUI_ = true;
    // Reload first: a second wheel that has just appeared has no rows to select before that. The
    // raised flag keeps these selections from running pick() again.
    picker.reloadAllComponents();
    const auto rows = logic_.selectedRows();
    for (size_t c = 0; c < rows.size(); ++c) picker.selectRow(rows[c], static_cast<int>(c));
    updatingGUI_ = false;
}

void ExHistoryHeader::pickerOK() {
    if (edtStats_) {
        edtStats_->setTextColor(ctx_.ui.theme().clrText);
        edtStats_->resignFirstResponder();
    }
    // The statistic was already set by didSelectRow() with each turn; OK only brings the rest of
    // the screen up to it. Units come along because their switch is hidden for some statistics,
    // the goal because each statistic has its own. A picker closed through hidePicker() keeps the
    // statistic but calls neither callback.
    showUnits();
    showGoal();
    if (refresh_) refresh_();
    if (adjust_) adjust_();
}

// ---------------------------------------------------------------- units and goal

void ExHistoryHeader::switchUnitAction(int segment) {
    if (updatingGUI_) return;
    logic_.setSelectedUnits(segment);
    // The goal is stored independently of the switch, so only its text has to be worked out again
    // in the new units.
    showGoal();
    if (refresh_) refresh_();
}

void ExHistoryHeader::goalAction() {
    const auto edit = logic_.goalEdit();
    // There is no record without an exercise or for a statistic beyond the goal array. Otherwise
    // the editor gets a pointer into the exercise itself, the same record that saveGoal() stores
    // later.
    if (!edit.goal) return;
    goalDialog_ = ctx_.open.measure.presentGoalEdit(owner_, *edit.goal, edit.msrType, edit.name,
                                                    edit.units, edit.lastVal, edit.lastDt,
                                                    dynamic_cast<KVMessageDelegate*>(&owner_));
}

// The header is no message delegate itself, so the owner has to pass closed dialogs on to this
// method. True means only that the dialog was the header's: it is returned as well when the result
// is not 0 or saving failed.
bool ExHistoryHeader::dialogDidClose(KVMessageController& dialog) {
    if (goalDialog_ && &dialog == goalDialog_.get()) {
        goalDialog_.reset();
        if (dialog.messageResult() == 0 && logic_.saveGoal()) {
            showGoal();
            if (refresh_) refresh_();
        }
        return true;
    }
    if (dynamic_cast<UserBasicStatsController*>(&dialog)) {
        // A profile dialog closed with result 0 leads back to the comparison, which is tried
        // again.
        if (dialog.messageResult() == 0) later([this] { switchToCompare(); });
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- mode switch

void ExHistoryHeader::sgmViewAction(int segment) {
    if (updatingGUI_) return;
    switch (logic_.modeFor(segment)) {
        case ExHistoryHeaderLogic::Mode::Table:
        case ExHistoryHeaderLogic::Mode::Chart:
            logic_.switchTo(logic_.modeFor(segment));
            break;
        case ExHistoryHeaderLogic::Mode::Compare:
            later([this] { switchToCompare(); });
            break;
        case ExHistoryHeaderLogic::Mode::AskCompare: {
            // The question is answered later, in alertViewDidDismiss(), which knows it by its tag.
            // Until then the switch stays on the tapped segment.
            auto alert = QZAlertManage::alert("", fnd::localized("srvStatsPermMsg"), this,
                                              fnd::localized("No"), {fnd::localized("Yes")});
            alert->setTag(kAskCompareTag);
            alert->show();
            break;
        }
    }
}

void ExHistoryHeader::alertViewDidDismiss(QZAlertManage& alert, std::int64_t buttonIndex) {
    if (alert.tag() != kAskCompareTag) return;
    // Index 1 is "Yes", the one button besides "No".
    if (logic_.answerCompare(buttonIndex == 1)) {
        later([this] { switchToCompare(); });
        return;
    }
    // The tap had moved the switch to the comparison, which is now refused, so it goes back to
    // this screen's own segment. The flag keeps sgmViewAction() from treating that as a new tap.
    updatingGUI_ = true;
    if (sgmView_) sgmView_->setSelectedSegmentIndex(logic_.settings().modeIndex);
    updatingGUI_ = false;
}

void ExHistoryHeader::switchToCompare() {
    logic_.switchToCompare(&owner_);
}
