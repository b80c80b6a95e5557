/*
 * Runs the planned-performance dialog: the views report to small action methods, which change
 * `logic_` and then redraw from it or close the dialog. The option switch keeps the dialog open,
 * while rebuilding from history closes it at once. New default sets take a detour through a second
 * dialog, whose answer comes back in kvMessageDidClose(). The tip box is resized from heights
 * measured at the first layout.
 */
#include "Classes/routines/WkPerfOptController.h"

#include "Classes/context/KVUiServices.h"
#include "Classes/routines/WkWgtTrainTypeController.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVHtmlRes.h"
#include "Classes/ui/KVScreenUtils.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/WebView.h"

WkPerfOptController::WkPerfOptController(const KVScreenContext& context,
                                         const WkExAdding::PerfChoice& start)
    : KVMessageController("WkPerfOpt", context), logic_(start) {}

std::vector<ui::Outlet> WkPerfOptController::layoutOutlets() {
    // Only the title strip may be absent from the layout; the other views are later used without
    // null checks.
    return {ui::optionalOutlet("vTtlBgnd", vTtlBgnd),
            ui::outlet("lblName", lblName),
            ui::outlet("btnCancel", btnCancel),
            ui::outlet("btnSave", btnSave),
            ui::outlet("scrl", scrl),
            ui::outlet("lblOpt", lblOpt),
            ui::outlet("sgmOpt", sgmOpt),
            ui::outlet("vTipBgnd", vTipBgnd),
            ui::outlet("webInfo", webInfo),
            ui::outlet("lblReset", lblReset),
            ui::outlet("btnFromHist", btnFromHist),
            ui::outlet("btnNewSets", btnNewSets)};
}

void WkPerfOptController::viewDidLoad() {
    // After a failed layout the outlets cannot be relied on, so nothing is styled or wired.
    if (layoutFailed()) return;
    KVScreenUtils::addStatusBarBgndToView(
        view(), scrl.get(), {vTtlBgnd.get(), lblName.get(), btnCancel.get(), btnSave.get()},
        ui::Device::profile().isNotched);
    const KVControlFactory& factory = context().ui.controlFactory();
    if (vTtlBgnd) vTtlBgnd->setHdrtype(7);
    vTipBgnd->setHdrtype(1);
    KVControlFactory::button(*btnCancel, fnd::localized("tbCancel"));
    KVControlFactory::button(*btnSave, fnd::localized("OK"));
    factory.initBtnBarReg(*btnCancel);
    factory.initBtnBarDone(*btnSave);
    lblName->setText(fnd::localized("wkSchedPerfSwS"));
    lblOpt->setText(fnd::localized("wkSchedPerfSwL"));
    lblReset->setText(fnd::localized("wkInitialPerf"));
    KVControlFactory::button(*btnFromHist, fnd::localized("wkInitialPerfHist"));
    KVControlFactory::button(*btnNewSets, fnd::localized("wkInitialPerfDef"));
    factory.initTxtLbl(*lblOpt);
    factory.initTxtLbl(*lblReset);
    factory.initBtnPgL(*btnFromHist);
    factory.initBtnPgL(*btnNewSets);
    btnCancel->setIdentifier("btnPerfCancel");
    btnSave->setIdentifier("btnPerfOK");
    btnFromHist->setIdentifier("btnPerfFromHist");
    btnNewSets->setIdentifier("btnPerfNewSets");
    sgmOpt->setIdentifier("sgmPerfOpt");
    // Cancel does not undo what was switched in `logic_`, so the choice counts only when the
    // result is 0.
    btnCancel->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { closeWithResult(1); });
    btnSave->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { closeWithResult(0); });
    btnFromHist->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { refreshAction(); });
    btnNewSets->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { resetAction(); });
    // The starting segment is selected before the handler is attached, so it cannot be taken for a
    // change by the user.
    sgmOpt->setSelectedSegmentIndex(logic_.optionOn() ? 1 : 0);
    sgmOpt->addTarget(this, ui::ValueChanged, [this](ui::Control&) { optChangedAction(); });
    showSgmOptTitles();
    webInfo->setBackgroundColor(gfx::Color::clear());
    webInfo->loadHTMLString(KVHtmlRes::hmtlInsertIFrameStyle("wkPerfOptInfo", context().ui.theme()),
                            KVHtmlRes::localizedBaseURL());
    view().setBackgroundColor(context().ui.clrBgnd());
}

void WkPerfOptController::viewDidLayoutSubviews() {
    // A stored height of 0 means not measured yet. Later layout passes must not measure again, or
    // an already grown box would be taken for the original.
    if (layoutFailed() || origHBgnd_ != 0) return;
    origHBgnd_ = vTipBgnd->frame().height;
    origHInfo_ = webInfo->frame().height;
    // viewDidLoad() leaves the buttons and the box unadjusted, so the first layout pass brings
    // them in line with the option.
    showDefSetsButtons();
}

void WkPerfOptController::showSgmOptTitles() {
    const std::string off = fnd::localized("wkSchedPerfOffS"),
                      on = fnd::localized("wkSchedPerfOnS");
    // Both titles are rewritten, since the check mark leaves one segment when it moves to the
    // other.
    for (int s = 0; s < 2; ++s) sgmOpt->setTitle(logic_.segmentTitle(s, off, on), s);
}

void WkPerfOptController::showDefSetsButtons() {
    const bool shown = logic_.rebuildShown();
    for (ui::View* v :
         {static_cast<ui::View*>(lblReset.get()), static_cast<ui::View*>(btnFromHist.get()),
          static_cast<ui::View*>(btnNewSets.get())})
        v->setHidden(!shown);
    // Until the heights are measured only the buttons' visibility can be set.
    if (origHBgnd_ == 0) return;
    gfx::Rect tip = vTipBgnd->frame();
    // Growth is added to the measured height, not the current one, so repeated switching does not
    // add up: a box of 200 becomes 270 with the option off and 200 again with it on.
    tip.height = origHBgnd_ + logic_.tipGrowth();
    vTipBgnd->setFrame(tip);
    gfx::Rect info = webInfo->frame();
    info.height = origHInfo_ + logic_.tipGrowth();
    webInfo->setFrame(info);
}

void WkPerfOptController::optChangedAction() {
    // The logic takes the new state first, because both redraws below read it from there.
    logic_.setOptionOn(sgmOpt->selectedSegmentIndex() == 1);
    showSgmOptTitles();
    showDefSetsButtons();
}

void WkPerfOptController::refreshAction() {
    // The request is recorded before closing, so it is already in `logic()` when the result is
    // reported.
    logic_.fromHistory();
    closeWithResult(0);
}

void WkPerfOptController::resetAction() {
    const auto& c = logic_.choice();
    // The type dialog starts from the values chosen so far. This controller becomes its delegate
    // before it is shown, so that its closing is reported here.
    auto type = std::make_shared<WkWgtTrainTypeController>(context(), c.wtTrainType, c.wtSets,
                                                           c.wtRepsFrom, c.wtRepsTo);
    type->setMessageDelegate(this);
    presentViewController(type, true, nullptr);
}

void WkPerfOptController::kvMessageDidClose(KVMessageController& dialog) {
    auto* type = dynamic_cast<WkWgtTrainTypeController*>(&dialog);
    // Another dialog, or a cancelled type dialog, changes nothing and leaves this one open.
    if (!type || dialog.messageResult() != 0) return;
    const auto& t = type->logic();
    logic_.newDefaultSets(t.trainType(), t.sets(), t.repsFrom(), t.repsTo());
    // Confirming the type also confirms this dialog, so no second OK is needed.
    closeWithResult(0);
}
