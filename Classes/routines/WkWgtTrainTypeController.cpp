/*
 * Runs the dialog that edits a training type, a level, a number of sets and a repetition range.
 * Choosing a segment passes the choice to logic_ and redraws the controls from it, while typing is
 * filtered by shouldChangeCharacters and then saved by a text-change observer that reads all the
 * controls at once. showEdits writes the controls under updatingGUI_, so the handlers ignore
 * changes the code makes itself. Closing with result 0 saves once more and is held back while
 * logic_ reports a refusal.
 */
#include "Classes/routines/WkWgtTrainTypeController.h"

#include <cstdio>
#include <utility>

#include "Classes/context/KVUiServices.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVHtmlRes.h"
#include "Classes/ui/KVNumberFields.h"
#include "Classes/ui/KVPickers.h"
#include "Classes/ui/KVSegmentUtils.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/WebView.h"

WkWgtTrainTypeController::WkWgtTrainTypeController(const KVScreenContext& context, int trainType,
                                                   int sets, int repsFrom, int repsTo)
    : KVMessageController("WkWgtTrainType", context), logic_(trainType, sets, repsFrom, repsTo) {}

// The observer callbacks capture this, so their tokens have to be removed before the object goes
// away.
WkWgtTrainTypeController::~WkWgtTrainTypeController() {
    auto& center = fnd::NotificationCenter::defaultCenter();
    for (auto token : observers_) center.remove(token);
}

std::vector<ui::Outlet> WkWgtTrainTypeController::layoutOutlets() {
    return {ui::outlet("scrl", scrl),
            ui::outlet("lblWgtTrainType", lblWgtTrainType),
            ui::outlet("sgmWgtTrainType", sgmWgtTrainType),
            ui::outlet("lblWgtTrainTypeUnder", lblWgtTrainTypeUnder),
            ui::outlet("btnWgtTrainTypeInfo", btnWgtTrainTypeInfo),
            ui::outlet("lblWgtTrainTypeDtl", lblWgtTrainTypeDtl),
            ui::outlet("sgmWgtTrainTypeDtl", sgmWgtTrainTypeDtl),
            ui::outlet("btnWgtTrainTypeDtlInfo", btnWgtTrainTypeDtlInfo),
            ui::outlet("lblWtSets", lblWtSets),
            ui::outlet("edtWtSets", edtWtSets),
            ui::outlet("lblWtReps", lblWtReps),
            ui::outlet("edtWtRepsFrom", edtWtRepsFrom),
            ui::outlet("lblWtRepsDots", lblWtRepsDots),
            ui::outlet("edtWtRepsTo", edtWtRepsTo),
            ui::outlet("lblWtRepsFrom", lblWtRepsFrom),
            ui::outlet("lblWtRepsTo", lblWtRepsTo),
            ui::outlet("lblWarning", lblWarning),
            ui::outlet("btnCancel", btnCancel),
            ui::outlet("btnContinue", btnContinue),
            ui::optionalOutlet("vHelpBgnd", vHelpBgnd),
            ui::optionalOutlet("webHelp", webHelp)};
}

void WkWgtTrainTypeController::viewDidLoad() {
    // The code below dereferences the required outlets without a null check, so a failed layout
    // has to stop here. Only the optional vHelpBgnd and webHelp are tested before use.
    if (layoutFailed()) return;
    const KVScreenContext& ctx = context();
    const KVControlFactory& factory = ctx.ui.controlFactory();
    const KVTheme& theme = ctx.ui.theme();
    const bool pad = ctx.ui.devPad();
    // On the pad showDtlLabels loads the same typePage into webHelp, so the button that pops it up
    // is kept for the other devices.
    btnWgtTrainTypeDtlInfo->setHidden(pad);
    if (vHelpBgnd) vHelpBgnd->setHidden(!pad);
    // The buttons move down by 40 and the note grows by 40, so the distance from its lower edge to
    // them stays the same. The shift is relative to the current frames, so it may run only once
    // for a loaded layout.
    if (!pad) {
        for (auto* b : {btnCancel.get(), btnContinue.get()}) {
            gfx::Rect f = b->frame();
            f.y += 40;
            b->setFrame(f);
        }
        gfx::Rect f = lblWarning->frame();
        f.height += 40;
        lblWarning->setFrame(f);
    }
    lblWgtTrainType->setText(fnd::localized("wkWttType"));
    sgmWgtTrainType->setTitle(fnd::localized("wkWttTrad"), 0);
    sgmWgtTrainType->setTitle(fnd::localized("wkWttHIT"), 1);
    lblWtSets->setText(fnd::localized("wkWttSets"));
    lblWtReps->setText(fnd::localized("wkWttReps"));
    lblWtRepsDots->setText("…");
    lblWtRepsFrom->setText(fnd::localized("wkWttRepsFrom"));
    lblWarning->setText(fnd::localized("wkWttWarning"));
    KVControlFactory::button(*btnCancel, fnd::localized("tbCancel"));
    KVControlFactory::button(*btnContinue, fnd::localized("wkWttApply"));
    factory.initBtnPg(*btnCancel);
    factory.initBtnPgDef(*btnContinue);
    factory.initClrLbl(*lblWarning, theme.clrText);
    btnCancel->setIdentifier("btnWttCancel");
    btnContinue->setIdentifier("btnWttApply");
    btnCancel->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { closeWithResult(1); });
    btnContinue->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { closeWithResult(0); });
    sgmWgtTrainType->addTarget(this, ui::ValueChanged,
                               [this](ui::Control&) { wgtTrainTypeAction(); });
    sgmWgtTrainTypeDtl->addTarget(this, ui::ValueChanged,
                                  [this](ui::Control&) { wgtTrainTypeDtlAction(); });
    factory.initBtnInfo(*btnWgtTrainTypeInfo);
    factory.initBtnInfo(*btnWgtTrainTypeDtlInfo);
    btnWgtTrainTypeInfo->addTarget(this, ui::TouchUpInside, [this](ui::Control&) {
        context().ui.popupHtmlInfo("infoWgtTrainType", *this);
    });
    // The page is asked for at each tap and not captured here, because the chosen type can change
    // while the dialog is open.
    btnWgtTrainTypeDtlInfo->addTarget(this, ui::TouchUpInside, [this](ui::Control&) {
        context().ui.popupHtmlInfo(logic_.typePage(), *this);
    });
    auto& center = fnd::NotificationCenter::defaultCenter();
    using Field = WgtTrainTypeLogic::Field;
    for (const auto& [field, kind] :
         {std::pair{edtWtSets.get(), Field::Sets}, std::pair{edtWtRepsFrom.get(), Field::RepsFrom},
          std::pair{edtWtRepsTo.get(), Field::RepsTo}}) {
        field->setDelegate(this);
        field->setKeyboardType(ui::KeyboardType::NumberPad);
        field->setNumberEntry(WgtTrainTypeLogic::numberField(kind).boundedEntry());
        // Each field gets its own observer, and the token is kept for the destructor. The
        // init-capture field = field copies the pointer, since a structured binding cannot be
        // captured by its plain name before C++20.
        observers_.push_back(center.observe(ui::TextField::TextDidChangeNotification, field, this,
                                            [this, field = field](const auto&) {
                                                // While showEdits fills the controls one after
                                                // another, saving would read a half-updated set of
                                                // them back into logic_.
                                                if (updatingGUI_) return;
                                                saveControls();
                                                // Once the user has typed, a field emptied again
                                                // shows blank and not an old placeholder.
                                                field->setPlaceholder("");
                                            }));
    }
    view().setBackgroundColor(ctx.ui.clrBgnd());
    showDtlLabels();
    showEdits();
}

// Draws the state of logic_ into the controls. The former flag value is put back, not simply
// cleared, so a call made inside another update does not end that update's guard early.
void WkWgtTrainTypeController::showEdits() {
    const bool was = updatingGUI_;
    updatingGUI_ = true;
    sgmWgtTrainType->setSelectedSegmentIndex(logic_.typeSegment());
    sgmWgtTrainTypeDtl->setSelectedSegmentIndex(logic_.levelSegment());
    KVSegmentUtils::segmentUnderline(sgmWgtTrainType.get(), lblWgtTrainTypeUnder.get());
    KVNumberFields::showNot0Int(logic_.sets(), *edtWtSets, true);
    KVNumberFields::showNot0Int(logic_.repsFrom(), *edtWtRepsFrom, true);
    KVNumberFields::showNot0Int(logic_.repsTo(), *edtWtRepsTo, true);
    // The first %d of the translated caption becomes the number of sets, so with 4 sets "set %d"
    // would read "set 4"; a text without %d is shown as it stands. Typing a new number of sets
    // does not redraw the caption, which follows at the next showEdits.
    std::string caption = fnd::localized("wkWttRepsTo");
    if (auto at = caption.find("%d"); at != std::string::npos)
        caption.replace(at, 2, std::to_string(logic_.sets()));
    lblWtRepsTo->setText(caption);
    updatingGUI_ = was;
}

// Refreshes the level names and, on the pad, the help page. It runs at load and after a change of
// type; a change of level only needs showEdits.
void WkWgtTrainTypeController::showDtlLabels() {
    lblWgtTrainTypeDtl->setText(fnd::localized(logic_.levelCaptionKey()));
    for (int s = 0; s < 3; ++s)
        sgmWgtTrainTypeDtl->setTitle(fnd::localized(logic_.levelTitleKey(s)), s);
    if (webHelp && context().ui.devPad()) {
        std::string html =
            KVHtmlRes::hmtlInsertIFrameStyle(logic_.typePage(), context().ui.theme());
        // The page gets the width of the web view as a whole number, so 540.4 goes in as "540".
        char width[32];
        std::snprintf(width, sizeof width, "%.0f", webHelp->frame().width);
        KVHtmlRes::replaceAll(html, "%VIEWPORT_WIDTH", width);
        webHelp->loadHTMLString(html, KVHtmlRes::localizedBaseURL());
    }
}

// Both redraws are needed: the values and the selected level are read again by showEdits, the
// level names and help page by showDtlLabels.
void WkWgtTrainTypeController::wgtTrainTypeAction() {
    if (updatingGUI_) return;
    logic_.chooseType(sgmWgtTrainType->selectedSegmentIndex());
    showEdits();
    showDtlLabels();
}

void WkWgtTrainTypeController::wgtTrainTypeDtlAction() {
    if (updatingGUI_) return;
    logic_.chooseLevel(sgmWgtTrainTypeDtl->selectedSegmentIndex());
    showEdits();
}

// Hands over all five controls whichever of them changed, with the numbers still as text. It runs
// after each edit and again before Apply is judged.
void WkWgtTrainTypeController::saveControls() {
    logic_.takeFields(sgmWgtTrainType->selectedSegmentIndex(),
                      sgmWgtTrainTypeDtl->selectedSegmentIndex(), edtWtSets->text(),
                      edtWtRepsFrom->text(), edtWtRepsTo->text());
}

// Judges an edit before it reaches the field. The range is the part of the present text that the
// replacement takes the place of: turning "12" into "15" by replacing the last digit gives
// location 1 and length 1.
bool WkWgtTrainTypeController::shouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                                      const std::string& replacement) {
    // Only the three number fields have this controller as their delegate, so a field that is
    // neither of the first two is the last one.
    const auto kind = &field == edtWtSets.get()       ? WgtTrainTypeLogic::Field::Sets
                      : &field == edtWtRepsFrom.get() ? WgtTrainTypeLogic::Field::RepsFrom
                                                      : WgtTrainTypeLogic::Field::RepsTo;
    return WgtTrainTypeLogic::acceptsChange(kind, field.text(), range.location, range.length,
                                            replacement);
}

// Redrawing first lets the caption pick up a number of sets typed in the field edited before,
// which the observer has already saved.
bool WkWgtTrainTypeController::textFieldShouldBeginEditing(ui::TextField& /*field*/) {
    showEdits();
    KVPickers::Popup popup;
    popup.inputType = 1;
    popup.frmCancel = {-170, 215, 65, 37};
    popup.titleCancel = fnd::localized("tbCancel");
    popup.frmOK = {215, 215, 100, 37};
    popup.titleOK = fnd::localized("OK");
    // Only OK is listed in shownButtons. The other buttons share the cancel frame, which runs from
    // x -170 to -105 and so lies left of the zero edge.
    popup.frmNow = popup.frmCancel;
    popup.titleNow = fnd::localized("Now");
    popup.frmType = popup.frmCancel;
    popup.defButtons = KVPickers::kOK;
    popup.shownButtons = KVPickers::kOK;
    context().ui.pickers().popupButtonsAnimated(true, popup);
    // Off the pad the content stays scrolled by 50 during editing. Moving from one field to the
    // next finds it there already and skips the scroll; hideKeyboard takes it back to 0.
    if (!context().ui.devPad() && scrl->contentOffset().y != 50)
        scrl->setContentOffset({0, 50}, canAnimate_);
    return true;
}

bool WkWgtTrainTypeController::textFieldShouldReturn(ui::TextField& /*field*/) {
    hideKeyboard();
    return true;
}

// Reads nothing from the fields, because each edit was saved as it was typed. The redraw then
// shows the numbers as logic_ holds them.
void WkWgtTrainTypeController::okAction() {
    context().ui.pickers().hidePcrButtonsAnimated(canAnimate_);
    hideKeyboard();
    showEdits();
}

// Does not ask which field is being edited but makes all three resign. The null checks let it run
// without a bound layout.
void WkWgtTrainTypeController::hideKeyboard() {
    for (auto* field : {edtWtSets.get(), edtWtRepsFrom.get(), edtWtRepsTo.get()})
        if (field) field->resignFirstResponder();
    if (scrl) scrl->setContentOffset({0, 0}, canAnimate_);
}

// Pairs with viewWillDisappear: the OK action captures this, so the shared picker buttons are tied
// only while the dialog is on screen, and the same span allows animation.
void WkWgtTrainTypeController::viewDidAppear(bool /*animated*/) {
    canAnimate_ = true;
    KVPickers::PcrButtonActions actions;
    actions.ok = [this](ui::Control&) { okAction(); };
    context().ui.pickers().tiePcrButtonsTo(this, actions);
}

void WkWgtTrainTypeController::viewWillDisappear(bool /*animated*/) {
    canAnimate_ = false;
    KVPickers& pickers = context().ui.pickers();
    pickers.untiePcrButtonsFrom(this);
    pickers.hidePcrButtonsAnimated(false);
}

// Any result other than 0 skips the check and closes with animation. A refusal returns before
// closeAnimated, so the dialog stays open with the typed text still in its fields.
void WkWgtTrainTypeController::closeWithResult(std::int32_t result) {
    if (result == 0) {
        // Numbers the routine could not take are said, never dropped after Apply.
        saveControls();
        // The dialog stands over another, so the refusal is said in its own note, in red.
        if (auto refusal = logic_.refusal()) {
            lblWarning->setText(*refusal);
            lblWarning->setTextColor(context().ui.theme().clrRedText);
            return;
        }
    }
    // Apply goes at once, so that the dialog under it can close in its place.
    closeAnimated(result, result != 0);
}
