/*
 * Runs the schedule screen's table and header and passes the user's edits to logic_, which holds
 * the working copy. A change to a switch, the type segments or the length goes to a logic_ call,
 * and the table is then reloaded from logic_, so the cells keep no state of their own. Answers
 * that come later, from the picker, the off sheet and the tip, return through callbacks.
 * updatingGUI_ is set while code writes to the controls, so that their handlers do not take it for
 * a touch. The length is applied as its field stops editing, which is why saving ends the edit
 * first.
 */
#include "Classes/routines/SchEditController.h"

#include <algorithm>
#include <cmath>

#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/RoutinesOpeners.h"
#include "Classes/entities/Utf16Text.h"
#include "Classes/routines/SchSelectWkController.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVGeometry.h"
#include "Classes/ui/KVPickers.h"
#include "Classes/ui/KVScreenUtils.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/QZAlertManage.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/graphics/TextMeasurer.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Keyboard.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/LayoutLoader.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/NavigationItem.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/Switch.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/TextRange.h"

namespace {

// Tags by which the dismiss callbacks tell this alert and the off sheet from others that report to
// the same delegate.
constexpr int kAlertManyRoutines = 1;
constexpr int kSheetSessionOff = 2;
// Session controls use tags from 12 up (10 * session + 2, 3 or 4), so 1 cannot clash with them
// inside a cell.
constexpr int kTagDayName = 1;
constexpr double kSwitchWidth = 51;
gfx::Font dayNameFont() {
    return gfx::Font::boldSystem(16);
}
// The keyboard bar: Cancel and OK; Now and the type choice are not offered.
const gfx::Rect kSchEditBarCancel{5, 215, 115, 37};
const gfx::Rect kSchEditBarOK{200, 215, 115, 37};
// Lies wholly left of the screen: it starts at -170 and is 165 wide, so it ends at -5.
const gfx::Rect kSchEditBarHidden{-170, 215, 165, 37};

}  // namespace

SchEditController::SchEditController(const KVScreenContext& context, const Schedule& schedule,
                                     bool showManyRoutinesTip)
    : KVScreen("TableViewPlain", context),
      logic_(context, schedule),
      showManyRoutinesTip_(showManyRoutinesTip) {
    setTitle(fnd::localized("schTtl"));
    navigationItem().rightBarButtonItem = std::make_shared<ui::BarButtonItem>(
        ui::BarButtonItem{fnd::localized("tbSave"), nullptr, [this] { saveAction(); }});
}

SchEditController::~SchEditController() = default;

std::vector<ui::Outlet> SchEditController::layoutOutlets() {
    return {ui::outlet("tbl", tbl_)};
}

void SchEditController::viewDidLoad() {
    if (layoutFailed()) return;
    // The header has its own layout, and its outlets are filled by this call. If it fails to load,
    // the table still works without a header, and edtLength_ stays null, which later code checks
    // for.
    auto header = ui::LayoutLoader::load(
        "SchEditHdr",
        {ui::outlet("viewHdr", viewHdr_), ui::outlet("sgmType", sgmType_),
         ui::outlet("vTypeInd", vTypeInd_), ui::outlet("btnTypeInfo", btnTypeInfo_),
         ui::outlet("lblLengthCap", lblLengthCap_), ui::outlet("edtLength", edtLength_)});
    const KVControlFactory& factory = ctx_.ui.controlFactory();
    if (header && viewHdr_) {
        tbl_->setTableHeaderView(viewHdr_);
        if (ctx_.ui.theme().isDark())
            factory.initTxtLbl(*lblLengthCap_);
        else
            factory.initTblSecHdrLbl(*lblLengthCap_);
        sgmType_->setTitle(fnd::localized("schType0"), 0);
        sgmType_->setTitle(fnd::localized("schType1"), 1);
        sgmType_->setTintColor(ctx_.ui.theme().clrSegmentTintForGrp);
        sgmType_->addTarget(this, ui::ValueChanged, [this](ui::Control&) { typeAction(); });
        edtLength_->setDelegate(this);
        edtLength_->setKeyboardType(ui::KeyboardType::NumberPad);
        // Each keystroke only updates the length logic_ has pending; the schedule's days are not
        // touched until the edit ends.
        edtLength_->addTarget(this, ui::EditingChanged, [this](ui::Control&) {
            if (!updatingGUI_) logic_.lengthTextChanged(edtLength_->text());
        });
        factory.initBtnInfo(*btnTypeInfo_);
        btnTypeInfo_->addTarget(this, ui::TouchUpInside,
                                [this](ui::Control&) { typeInfoAction(); });
    }
    tbl_->setBackgroundColor(gfx::Color::clear());
    KVScreenUtils::tableViewSetZeroInsets(*tbl_);
    tbl_->setTableFooterView(std::make_shared<ui::View>(gfx::Rect{0, 0, 320, 100}));
    tbl_->setDataSource(this);
    tbl_->setDelegate(this);
    // Editing mode is what lets rows be dragged. The delegate answers None for the editing style
    // and refuses the indent, so no delete buttons or gaps appear beside the rows.
    tbl_->setEditing(true);
    showEdits();
}

// Puts the schedule's own type and length back into the header, dropping whatever was typed but
// not applied. The old value of updatingGUI_ is restored instead of false, so that a call made
// while the flag is already set does not clear it too early.
void SchEditController::showEdits() {
    if (!edtLength_) return;
    const bool was = updatingGUI_;
    updatingGUI_ = true;
    sgmType_->setSelectedSegmentIndex(logic_.schedule().stype);
    lblLengthCap_->setText(fnd::localized(logic_.lengthCaptionKey()));
    logic_.beginLengthEdit();
    edtLength_->setText(logic_.lengthText());
    // Weeks and days have their own bounds.
    edtLength_->setNumberEntry(logic_.lengthField().boundedEntry());
    updatingGUI_ = was;
}

void SchEditController::viewDidAppear(bool animated) {
    canAnimate_ = true;
    ctx_.ui.hideActIndMsg();
    KVPickers::PcrButtonActions bar;
    bar.cancel = [this](ui::Control&) { cancelAction(); };
    bar.ok = [this](ui::Control&) { okAction(); };
    // The keyboard bar is shared between screens, so it is claimed on each appearance and given up
    // in viewWillDisappear. The other methods check pcrButtonsTarget() before hiding it, so as not
    // to hide a bar that another screen holds.
    ctx_.ui.pickers().tiePcrButtonsTo(this, bar);
    if (showManyRoutinesTip_ && logic_.manyRoutinesTipDue()) {
        auto alert = QZAlertManage::alert(fnd::localized("schManyWksMsgTtl"),
                                          fnd::localized("schManyWksMsgTxt"), this,
                                          fnd::localized("IKnowThis"), {fnd::localized("OK")});
        alert->setTag(kAlertManyRoutines);
        alert->show();
        // The tip shows once per editor, even though this method runs again when the screen comes
        // back from the picker.
        showManyRoutinesTip_ = false;
    }
    screenDidAppear();
}

void SchEditController::viewWillDisappear(bool animated) {
    // Cleared first, because ending the edit below may hide the bar through
    // textFieldDidEndEditing, and that should not animate on a screen that is leaving.
    canAnimate_ = false;
    KVPickers& pickers = ctx_.ui.pickers();
    if (pickers.pcrButtonsTarget() == this) {
        pickers.untiePcrButtonsFrom(this);
        pickers.hidePcrButtonsAnimated(false);
    }
    // Ending the edit applies the typed length, so leaving the screen counts as OK, not as Cancel.
    if (edtLength_ && edtLength_->isEditing()) edtLength_->resignFirstResponder();
    showEdits();
    screenWillDisappear();
}

// ---- Header

void SchEditController::typeAction() {
    if (updatingGUI_) return;
    hideKeyboardAndBar();
    logic_.setType(sgmType_->selectedSegmentIndex());
    showEdits();
    // The type changes the day names, and going to weeks may add rows, since the length is rounded
    // up to whole weeks.
    tbl_->reloadData();
}

void SchEditController::typeInfoAction() {
    if (updatingGUI_) return;
    ctx_.ui.popupHtmlInfo("infoSchTypes", *this);
}

bool SchEditController::textFieldShouldBeginEditing(ui::TextField& field) {
    // Starts the edit from the schedule's current length and sets the field's bounds for the
    // current type.
    showEdits();
    // A tablet's keyboard has its own key to close it.
    if (ctx_.ui.devPad()) return true;
    KVPickers::Popup bar;
    bar.inputType = 1;
    bar.frmCancel = kSchEditBarCancel;
    bar.titleCancel = "tbCancel";
    bar.frmOK = kSchEditBarOK;
    bar.titleOK = "OK";
    bar.frmNow = kSchEditBarHidden;
    bar.titleNow = "Now";
    bar.frmType = kSchEditBarHidden;
    bar.defButtons = KVPickers::kOK;
    bar.shownButtons = KVPickers::kCancel | KVPickers::kOK;
    ctx_.ui.pickers().popupButtonsAnimated(true, bar);
    return true;
}

void SchEditController::okAction() {
    // Nothing is read here: the field gives up the keyboard, and textFieldDidEndEditing then
    // checks and applies the length.
    hideKeyboardAndBar();
}

void SchEditController::cancelAction() {
    // The order matters. Ending an edit applies the length, so the schedule's own one must be back
    // in place before the keyboard goes; the other way round Cancel would act as OK.
    showEdits();
    hideKeyboardAndBar();
}

void SchEditController::hideKeyboardAndBar() {
    KVPickers& pickers = ctx_.ui.pickers();
    if (pickers.pcrButtonsTarget() == this) pickers.hidePcrButtonsAnimated(canAnimate_);
    if (edtLength_ && edtLength_->isEditing()) edtLength_->resignFirstResponder();
}

bool SchEditController::shouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                               const std::string& replacement) {
    // An empty replacement is a deletion, which can only shorten the text, so it needs no check.
    if (replacement.empty()) return true;
    // The range counts UTF-16 units while the text is a std::string, so the result is built by the
    // helper. When it gives no text, the change is refused.
    const auto next = ui::replaceUtf16Range(field.text(), range, replacement);
    // A length past the field's end is refused with its range as the edit ends, never cut to
    // fit as it is typed.
    return next && SchEditLogic::acceptsLengthText(*next);
}

void SchEditController::textFieldDidEndEditing(ui::TextField& field) {
    if (auto refusal = logic_.lengthField().read(field.text()).refusal) tellRefusal(*refusal);
    // Runs after a refusal too: a refused or empty entry has left the pending length at the
    // present day count, so applying it changes nothing.
    logic_.applyLength();
    showEdits();
    tbl_->reloadData();
    KVPickers& pickers = ctx_.ui.pickers();
    if (pickers.pcrButtonsTarget() == this) pickers.hidePcrButtonsAnimated(canAnimate_);
}

void SchEditController::tellRefusal(const std::string& refusal) {
    // Has no delegate, so its dismissal does not reach alertViewDidDismiss.
    QZAlertManage::alert("", refusal, nullptr, fnd::localized("OK"), {})->show();
}

bool SchEditController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

// ---- Rows

int SchEditController::numberOfRows(ui::TableView& table, int section) {
    return logic_.dayCount();
}

std::optional<double> SchEditController::heightForRow(ui::TableView& table,
                                                      const ui::IndexPath& path) {
    return logic_.rowHeight(path.row);
}

std::shared_ptr<ui::TableViewCell> SchEditController::cellForRow(ui::TableView& table,
                                                                 const ui::IndexPath& path) {
    const auto sessions = logic_.sessions(path.row);
    // Cells are reused by the number of sessions they show, for instance "c2" for a day with one
    // session on and one free switch.
    const std::string kind = "c" + std::to_string(sessions.size());
    auto cell = table.dequeueReusableCell(kind);
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCell::Style::Default, kind);
        cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    }
    ui::View& content = cell->contentView();
    // Walks a copy of the list, because removing a view changes the content view's own list during
    // the loop.
    for (const auto& sub : std::vector<std::shared_ptr<ui::View>>(content.subviews()))
        sub->removeFromSuperview();
    const KVTheme& theme = ctx_.ui.theme();
    // The dark scheme's light inks need its dark rows under them.
    if (theme.isDark()) cell->setBackgroundColor(theme.rowBgndColor(path.row));
    const KVControlFactory& factory = ctx_.ui.controlFactory();
    const double w = content.frame().width;
    const double nameWidth = dayNameWidth();
    // The columns run from left to right: name, switch, routine button. With a name of 40 points
    // the switch starts at 53 and ends at 104, and in a content view 320 wide rest is 320 - 112 =
    // 208.
    const double x = 8 + nameWidth + 5;
    const double rest = w - (x + kSwitchWidth + 8);

    int k = 0;
    for (const auto& s : sessions) {
        ++k;
        // k is the place on screen and s.num the session's slot, and they differ when a slot in
        // between is empty. Lines are 42 points apart, so the first switch is at y 15 and the
        // second at 57; rowHeight in logic_ counts on the same step.
        auto sw = std::make_shared<ui::Switch>(gfx::Rect{x, 42.0 * k - 27, kSwitchWidth, 27});
        // The tag carries the slot for the handlers: session 3 gets 32 on its switch, 33 on its
        // label and 34 on its button, and dividing by 10 gives 3 again. The row is left out
        // because dragging changes it.
        sw->setTag(10 * s.num + 2);
        sw->setOn(s.on);
        sw->addTarget(this, ui::ValueChanged,
                      [this](ui::Control& c) { dayOnOffAction(dynamic_cast<ui::Switch&>(c)); });
        content.addSubview(sw);
        auto info = factory.tableButtonWithFrame(
            {x + kSwitchWidth + 8, 42.0 * k - 30, rest - 15, 33}, std::nullopt, std::nullopt, this,
            [this](ui::Control& c) { dayInfoAction(c); }, 10 * s.num + 4);
        info->setAutoresizingMask(ui::FlexibleWidth);
        // A session that is off has no routine day to open, so its button is hidden.
        info->setHidden(!s.info);
        content.addSubview(info);
        auto label = std::make_shared<ui::Label>(
            gfx::Rect{x + kSwitchWidth + 13, 42.0 * k - 31, rest - 25, 33});
        label->setFont(gfx::Font::boldSystem(15));
        label->setTextAlignment(gfx::TextAlignment::Center);
        label->setNumberOfLines(2);
        label->setLineBreakMode(gfx::LineBreakMode::WordWrap);
        label->setAutoresizingMask(ui::FlexibleWidth);
        // On the dark scheme's rows the name is light, on its button's pale face dark.
        if (theme.isDark())
            label->setTextColor(s.info ? theme.clrBtnTbl : theme.clrText);
        else
            label->setTextColor(theme.clrBlueText);
        label->setTag(10 * s.num + 3);
        label->setText(s.label);
        // The label lies over the button, so it must let touches through for the button to get
        // them.
        label->setUserInteractionEnabled(false);
        content.addSubview(label);
        if (k == 1) {
            // From the second week on, a weekday alone would be ambiguous, so the week number
            // takes a line of its own above it.
            const bool twoLines = logic_.schedule().stype == 0 && logic_.dayCount() >= 8;
            auto name = std::make_shared<ui::Label>(
                gfx::Rect{8, twoLines ? 13.0 : 15.0, nameWidth, twoLines ? 44.0 : 27.0});
            name->setFont(dayNameFont());
            name->setNumberOfLines(twoLines ? 2 : 1);
            factory.initHdrLbl(*name);
            name->setTag(kTagDayName);
            name->setText(logic_.dayName(path.row, false));
            content.addSubview(name);
        }
    }
    return cell;
}

// The width is measured in the font the label uses, rounded up, and is at least 40 points. Widths
// of 38.2 and 43.1 give a column of 44.
double SchEditController::dayNameWidth() const {
    // The column takes the locale's longest weekday name whole ("mer.", "sam."), so that no two
    // days read alike.
    double widest = 40;
    for (const auto& name : logic_.weekDaySymbols())
        widest = std::max(widest, std::ceil(gfx::textMeasurer().width(name, dayNameFont())));
    return widest;
}

void SchEditController::moveRow(ui::TableView& table, const ui::IndexPath& from,
                                const ui::IndexPath& to) {
    // Day names belong to positions and not to the moved days, so after a drag the visible ones
    // must be written again. This waits 0.1 seconds, and the lifetime token ties the pending call
    // to this screen, which it captures.
    logic_.moveDay(from.row, to.row);
    fnd::mainLoop().performAfter(
        0.1, [this] { refreshDayNames(); }, lifetimeToken());
}

void SchEditController::refreshDayNames() {
    // Rows out of sight need nothing here, as cellForRow names them when they scroll in.
    for (const auto& path : tbl_->indexPathsForVisibleRows()) {
        if (auto* cell = tbl_->cellForRow(path)) {
            if (auto* name = dynamic_cast<ui::Label*>(cell->contentView().viewWithTag(kTagDayName)))
                name->setText(logic_.dayName(path.row, true));
        }
    }
}

// Finds the row from the cell around the control at the time of the touch, so it stays right after
// days were dragged.
std::optional<int> SchEditController::rowOf(ui::View& control) const {
    const ui::TableViewCell* cell = KVGeometry::findParentTableCell(&control);
    if (!cell) return std::nullopt;
    const auto path = tbl_->indexPathForCell(cell);
    if (!path) return std::nullopt;
    return path->row;
}

// ---- Sessions

void SchEditController::dayOnOffAction(ui::Switch& sender) {
    if (updatingGUI_) return;
    const auto row = rowOf(sender);
    // Tags 10 to 49 give sessions 1 to 4, the slots a day has; others are ignored.
    if (!row || sender.tag() < 10 || sender.tag() > 49) return;
    const int n = static_cast<int>(sender.tag() / 10);
    hideKeyboardAndBar();
    showEdits();
    if (sender.isOn()) {
        // Done means logic_ has filled the session itself; otherwise the user picks a routine day,
        // and the table is reloaded when the picker closes.
        if (logic_.switchOn(*row, n) == SchEditLogic::Switched::OpenPicker)
            openPicker(*row, n);
        else
            tbl_->reloadData();
        return;
    }
    if (logic_.switchOff(*row, n) == SchEditLogic::Switched::Done) {
        tbl_->reloadData();
        return;
    }
    const auto question = logic_.offSheet(*row, n);
    // On a tablet the sheet gets no Cancel button, so offSheetAnswer also has to cope with a
    // dismissal that names no button.
    const auto cancel = ui::Device::isTablet()
                            ? std::nullopt
                            : std::optional<std::string>(fnd::localized("Cancel"));
    auto sheet = QZAlertManage::actionSheet(question.title, this, cancel, fnd::localized("Delete"),
                                            question.others);
    sheet->setTag(kSheetSessionOff);
    // Kept for actionSheetDidDismiss, since the answer comes after this method has returned. A row
    // of -1 means that no sheet is waiting.
    selectedRow_ = *row;
    selectedSessionNum_ = n;
    selectedSwitch_ = &sender;
    sheet->showInView(&view());
}

void SchEditController::actionSheetDidDismiss(QZAlertManage& sheet, std::int64_t buttonIndex) {
    if (sheet.tag() != kSheetSessionOff || selectedRow_ < 0) return;
    const bool deleted =
        logic_.offSheetAnswer(selectedRow_, selectedSessionNum_, buttonIndex,
                              sheet.destructiveButtonIndex(), sheet.cancelButtonIndex());
    // After a cancel or a move the session still exists, but the user's touch has already turned
    // its switch off. It is turned on again under updatingGUI_, so that dayOnOffAction does not
    // take this for a new touch.
    if (!deleted && selectedSwitch_ != nullptr) {
        updatingGUI_ = true;
        selectedSwitch_->setOn(true);
        updatingGUI_ = false;
    }
    selectedRow_ = -1;
    selectedSwitch_ = nullptr;
    tbl_->reloadData();
}

void SchEditController::openPicker(int row, int sesNum) {
    auto picker = std::make_shared<SchSelectWkController>(ctx_, logic_.schedule(), row, sesNum);
    picker->setTitle(logic_.pickerTitle(row, sesNum));
    picker->setOnClose([this](SchSelectWkController& closed) {
        // The picker hands back the row and session it was opened with. If nothing was chosen, the
        // slot is emptied and the reload shows the switch off again.
        logic_.pickerResult(closed.logic().schDayInd(), closed.logic().sesNum(),
                            closed.logic().messageResult(), closed.logic().selectedWdUid());
        tbl_->reloadData();
    });
    presentViewController(picker, true);
}

void SchEditController::dayInfoAction(ui::Control& sender) {
    const auto row = rowOf(sender);
    if (!row || sender.tag() < 10) return;
    const auto day = logic_.sessionDay(*row, static_cast<int>(sender.tag() / 10));
    if (!day) return;
    // The routine has to be loaded first, because showWorkoutDayModal gets only a day number and
    // not the routine it belongs to.
    ctx_.open.routines.loadWorkoutIfNeeded(day->wkIdn);
    ctx_.open.routines.showWorkoutDayModal(day->dayNum);
}

// ---- Save and the hint

void SchEditController::saveAction() {
    // Ends a running edit first, so that a length still being typed is applied before the schedule
    // is saved.
    hideKeyboardAndBar();
    logic_.save();
    if (auto* nav = navigationController()) nav->popToRootViewController(true);
}

void SchEditController::alertViewDidDismiss(QZAlertManage& alert, std::int64_t buttonIndex) {
    // Only button 0 turns the hint off; after another answer it may come up again in a later
    // editor.
    if (alert.tag() == kAlertManyRoutines && buttonIndex == 0) logic_.manyRoutinesTipOff();
}
