/*
 * Builds the controls that the history screens of a measurement share and turns their events into
 * changes of the logic object or callbacks to the owning screen. build() has the header laid out,
 * finds its controls by tag and wires them, while buildNavigationBar() sets up the view switch and
 * the edit button. Side and units are held by the logic, so showGoal() reads the goal texts from
 * there again after a change. The closing of a dialog or alert comes back through dialogDidClose()
 * and alertViewDidDismiss(), and the way to the comparison leads through later().
 */
#include "Classes/measure/MsrHistoryHeader.h"

#include <utility>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/MeasureOpeners.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/PlausibleRange.h"
#include "Classes/measure/GoalEditController.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVHeaderFactory.h"
#include "Classes/ui/KVMessageController.h"
#include "Classes/ui/KVMessageDelegate.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/NavBarTitleView.h"
#include "Classes/ui/QZAlertManage.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/ViewController.h"

namespace {

// Header tags (KVHeaderFactory::initMsrDatesHdrView).
enum MsrHistHdrTag {
    // These values must match the tags the header's layout gives its subviews. A tag that finds
    // nothing leaves a null pointer, which the code below tests before each use.
    kMsrHistYear = 1,
    kMsrHistUnits = 2,
    kMsrHistSides = 3,
    kMsrHistGoal = 4,
    kMsrHistGoalVal = 6,
    kMsrHistGoalDate = 7,
    kMsrHistName = 21,
};
// Marks the sharing question, so that alertViewDidDismiss() can pass over an alert with another
// tag.
constexpr int kMsrHistAlertTag = 1;
// The first measurement id whose history offers no comparison.
constexpr int kMsrHistNoCompareFrom = 21;
constexpr double kMsrHistDelay = 0.1;

// Gives null both for a missing tag and for a view of another type. The header keeps ownership of
// what is returned.
template <class T>
T* msrHistControl(TblGrpHdrView& header, int tag) {
    return dynamic_cast<T*>(header.viewWithTag(tag));
}

}  // namespace

// The logic and the owner are kept by reference, so both must outlive this object.
MsrHistoryHeader::MsrHistoryHeader(const KVScreenContext& context, MsrHistoryLogic& logic,
                                   ui::ViewController& owner, int viewIndex, Actions actions)
    : ctx_(context),
      logic_(logic),
      owner_(owner),
      viewIndex_(viewIndex),
      actions_(std::move(actions)) {}

// The dialog is shared and may live on after this object. Its delegate is the owning screen, so
// clearing it keeps a late closing from being reported there.
MsrHistoryHeader::~MsrHistoryHeader() {
    if (goalDialog_) goalDialog_->setMessageDelegate(nullptr);
}

// Lets the current event handler finish before the action runs. The actions capture this, so
// alive_ goes along as the token of the header's lifetime.
void MsrHistoryHeader::later(std::function<void()> action) {
    fnd::mainLoop().performAfter(kMsrHistDelay, std::move(action), alive_);
}

void MsrHistoryHeader::buildNavigationBar(std::function<void()> edit) {
    auto right = std::make_shared<ui::View>(gfx::Rect{0, 0, 155, 40});
    sgmView_ = std::make_shared<ui::SegmentedControl>(gfx::Rect{0, 5, 100, 30});
    sgmView_->setIdentifier("sgmView");
    ctx_.ui.headerFactory().initSegmentTableChart(
        *sgmView_, viewIndex_, this,
        [this](ui::Control& c) {
            sgmViewAction(static_cast<ui::SegmentedControl&>(c).selectedSegmentIndex());
        },
        true);
    // Segment 2 is the comparison. Id 20 keeps it enabled and id 21 turns it off; the count test
    // covers a switch built with fewer segments.
    if (logic_.msrIdn() >= kMsrHistNoCompareFrom && sgmView_->numberOfSegments() >= 3)
        sgmView_->setEnabled(false, 2);
    right->addSubview(sgmView_);
    // Has to be read before the lambda below moves edit away, since a moved-from function no
    // longer tells whether there was an action.
    const bool editable = static_cast<bool>(edit);
    btnEditSave_ = ctx_.ui.controlFactory().buttonBarRegWithTitle(
        fnd::localized("tbEdit"), 105, 50, this, [edit = std::move(edit)](ui::Control&) {
            if (edit) edit();
        });
    btnEditSave_->setIdentifier("btnEditSave");
    btnEditSave_->setEnabled(editable);
    right->addSubview(btnEditSave_);
    titleView_ = ctx_.nav.navigationItem(owner_.navigationItem(), logic_.name(), 0, 2, right);
    // A name the bar cannot hold whole (a narrow phone's bar beside the view switch) is left to
    // the header's title right below it, and the bar's buttons keep their full titles.
    // A name the bar cannot hold whole (a narrow phone's bar beside the view switch) is left to
    // the header's title right below it, and the bar's buttons keep their full titles.
    titleView_->setNameShownBelow(true);
}

// Null until buildNavigationBar() has run.
ui::Button* MsrHistoryHeader::backButton() const {
    return titleView_ ? titleView_->backButton() : nullptr;
}

// Each call makes a new header and points the raw control members into it, so a pointer taken
// earlier, for example from years(), must not be used after another build.
std::shared_ptr<TblGrpHdrView> MsrHistoryHeader::build() {
    view_ = std::make_shared<TblGrpHdrView>(gfx::Rect{0, 0, 320, 0});
    view_->setHdrtype(ctx_.ui.theme().isDark() ? 7 : 0);
    view_->setOpaque(false);
    view_->setBackgroundColor(gfx::Color::clear());
    ctx_.ui.initMsrDatesHdrView(*view_, logic_.hasSides(), logic_.showUnits(), true);
    lblMsrName_ = msrHistControl<ui::Label>(*view_, kMsrHistName);
    sgmYear_ = msrHistControl<ui::SegmentedControl>(*view_, kMsrHistYear);
    sgmUnit_ = msrHistControl<ui::SegmentedControl>(*view_, kMsrHistUnits);
    sgmSides_ = msrHistControl<ui::SegmentedControl>(*view_, kMsrHistSides);
    btnGoal_ = msrHistControl<ui::Button>(*view_, kMsrHistGoal);
    lblGoalVal_ = msrHistControl<ui::Label>(*view_, kMsrHistGoalVal);
    lblGoalDate_ = msrHistControl<ui::Label>(*view_, kMsrHistGoalDate);
    if (lblMsrName_) lblMsrName_->setText(logic_.name());
    for (auto [view, name] : {std::pair<ui::View*, const char*>{sgmYear_, "sgmYear"},
                              {sgmUnit_, "sgmUnit"},
                              {sgmSides_, "sgmSides"},
                              {btnGoal_, "btnGoal"},
                              {lblGoalVal_, "lblGoalVal"},
                              {lblGoalDate_, "lblGoalDate"}})
        if (view) view->setIdentifier(name);
    // Raised while segments are selected and handlers attached, so that a value change set off by
    // this setup is not reported as a choice of the user.
    updatingGUI_ = true;
    if (sgmYear_)
        sgmYear_->addTarget(this, ui::ValueChanged, [this](ui::Control& c) {
            if (updatingGUI_ || !actions_.year) return;
            actions_.year(static_cast<ui::SegmentedControl&>(c).selectedSegmentIndex());
        });
    if (sgmSides_) {
        sgmSides_->setSelectedSegmentIndex(logic_.selectedSide());
        sgmSides_->addTarget(this, ui::ValueChanged, [this](ui::Control& c) {
            if (updatingGUI_ || !actions_.side) return;
            // The callback comes first: this handler does not store the side itself, and
            // showGoal() shows the goal of whichever side the logic holds by then.
            actions_.side(static_cast<ui::SegmentedControl&>(c).selectedSegmentIndex());
            showGoal();
        });
    }
    // Type 0 is labelled lb and kg, another type with units in and cm. The segment index goes to
    // the logic unchanged as its unit value, so the order of the two titles matters.
    if (sgmUnit_ && logic_.showUnits()) {
        const bool weight = logic_.msrType() == 0;
        sgmUnit_->setTitle(fnd::localized(weight ? "lb" : "in"), 0);
        sgmUnit_->setTitle(fnd::localized(weight ? "kg" : "cm"), 1);
        sgmUnit_->setEnabled(true);
        sgmUnit_->setAlpha(1);
        sgmUnit_->setSelectedSegmentIndex(logic_.selectedUnits());
        sgmUnit_->addTarget(this, ui::ValueChanged, [this](ui::Control& c) {
            if (updatingGUI_) return;
            // The new unit must be in the logic before showGoal() converts the goal and before the
            // screen redraws.
            logic_.setSelectedUnits(static_cast<ui::SegmentedControl&>(c).selectedSegmentIndex());
            showGoal();
            if (actions_.changed) actions_.changed();
        });
    }
    if (btnGoal_)
        btnGoal_->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { goalAction(); });
    updatingGUI_ = false;
    showGoal();
    return view_;
}

// Also brings the unit segment in line with the logic. It leaves updatingGUI_ false whatever it
// was before, so build() has to call it after its own guarded part.
void MsrHistoryHeader::showGoal() {
    const auto texts = logic_.goalTexts();
    if (lblGoalVal_) lblGoalVal_->setText(texts.value);
    if (lblGoalDate_) lblGoalDate_->setText(texts.date);
    updatingGUI_ = true;
    if (sgmUnit_ && logic_.showUnits()) sgmUnit_->setSelectedSegmentIndex(logic_.selectedUnits());
    updatingGUI_ = false;
}

// The edit button is left out of both lists and keeps its own state.
void MsrHistoryHeader::setEnabled(bool on) {
    for (ui::Control* c : std::initializer_list<ui::Control*>{sgmYear_, sgmUnit_, sgmSides_,
                                                              sgmView_.get(), btnGoal_})
        if (c) c->setEnabled(on);
    for (ui::Label* l : {lblGoalVal_, lblGoalDate_})
        if (l) l->setEnabled(on);
    // The loop above has just enabled the unit switch too, which must stay off for a measurement
    // without units.
    if (on && sgmUnit_ && !logic_.showUnits()) sgmUnit_->setEnabled(false);
}

// ---------------------------------------------------------------- goal

void MsrHistoryHeader::goalAction() {
    // There is no id while the average of both sides is shown, and then no editor opens. A goal
    // that is not null implies that idn holds a value, so it can be dereferenced below.
    const auto idn = logic_.goalIdnForEdit();
    MsrGoalStruct* goal = idn ? logic_.goalRecord(*idn) : nullptr;
    KVModel* kv = ctx_.data.kv();
    // The dialog reports to the owning screen, which therefore has to be a KVMessageDelegate and
    // pass the closing on to dialogDidClose().
    auto* delegate = dynamic_cast<KVMessageDelegate*>(&owner_);
    if (!goal || !kv || !delegate) return;
    // Both stay 0 when no value has been logged yet.
    double lastVal = 0, lastDt = 0;
    if (auto last = kv->measurements().msrLast(*idn)) {
        lastVal = last->val;
        lastDt = last->date;
    }
    goalDialog_ =
        ctx_.open.measure.presentGoalEdit(owner_, *goal, logic_.msrType(), logic_.name(),
                                          logic_.selectedUnits(), lastVal, lastDt, delegate);
    // A goal is a value of the measurement: held to its range.
    if (auto* edit = dynamic_cast<GoalEditController*>(goalDialog_.get()))
        edit->setRange(PlausibleRange::ofMsr(*idn));
}

// The goal editor is recognised by identity with goalDialog_; another dialog is taken for the
// profile question. Both paths return true, so the owner should hand over no dialogs of its own.
bool MsrHistoryHeader::dialogDidClose(KVMessageController& dialog) {
    if (goalDialog_ && &dialog == goalDialog_.get()) {
        goalDialog_.reset();
        if (dialog.messageResult() == 0) {
            // Result 0 counts as confirmed. No values are passed here, so the edit must already be
            // in the store's record when the dialog closes.
            logic_.saveGoals();
            showGoal();
            if (actions_.changed) actions_.changed();
        }
        return true;
    }
    // The user's age and gender, asked before the comparison.
    if (dialog.messageResult() == 0) later([this] { switchToCompare(); });
    return true;
}

// ---------------------------------------------------------------- view switch

void MsrHistoryHeader::sgmViewAction(int segment) {
    if (updatingGUI_) return;
    switch (const auto choice = logic_.viewFor(segment)) {
        case MsrHistoryLogic::ViewChoice::Table:
        case MsrHistoryLogic::ViewChoice::Chart:
            logic_.switchTo(choice);
            return;
        case MsrHistoryLogic::ViewChoice::Compare:
            later([this] { switchToCompare(); });
            return;
        // Nothing switches yet: the segment stays on the comparison until the answer arrives in
        // alertViewDidDismiss().
        case MsrHistoryLogic::ViewChoice::AskToShare: {
            auto alert = QZAlertManage::alert("", fnd::localized("srvStatsPermMsg"), this,
                                              fnd::localized("No"), {fnd::localized("Yes")});
            alert->setTag(kMsrHistAlertTag);
            alert->show();
            return;
        }
    }
}

// Index 1 is Yes and 0 is No, the cancel button. A negative index leaves the preference and the
// switch as they are.
void MsrHistoryHeader::alertViewDidDismiss(QZAlertManage& alert, std::int64_t buttonIndex) {
    if (alert.tag() != kMsrHistAlertTag || buttonIndex < 0) return;
    if (logic_.answerShare(buttonIndex == 1)) {
        later([this] { switchToCompare(); });
        return;
    }
    // After a No the switch goes back to the segment of the view still on screen, and the flag
    // keeps sgmViewAction() from taking that for a tap.
    updatingGUI_ = true;
    if (sgmView_) sgmView_->setSelectedSegmentIndex(viewIndex_);
    updatingGUI_ = false;
}

void MsrHistoryHeader::switchToCompare() {
    logic_.switchToCompare(&owner_);
}
