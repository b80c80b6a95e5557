/*
 * Drives the screen that edits one logged training session, from showing its fields to storing it.
 * User input goes into logic_, which holds the working copy of the day, and showData writes that
 * copy back into the header. Time fields change the copy at once, while a new date is only
 * previewed until the picker's bar confirms it. Saving first checks for an empty session and
 * missing body data, then runs from a short timer. updatingGUI_ is shared by the display and input
 * handlers, so values set by code are not taken for edits. Alerts and sheets answer later through
 * their tags.
 */
#include "Classes/history/WkLogDayEditController.h"

#include <cstdio>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVDateFormats.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/history/WkLogDayEditHeader.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVGeometry.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVPickerSession.h"
#include "Classes/ui/KVPickers.h"
#include "Classes/ui/KVScreenUtils.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/QZAlertManage.h"
#include "Classes/ui/TextEditController.h"
#include "Classes/ui/TextEditRequest.h"
#include "Classes/ui/WkMoveCell.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/DatePicker.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextField.h"

namespace {

// The look of a time the editor changed by itself, for half a second, and the fields' own.
const gfx::Color kWkDayEditAutoColor = gfx::Color::rgb(127.0 / 255, 0, 127.0 / 255);
const gfx::Color kWkDayEditDefColor = gfx::Color::rgb(0, 0, 0);
constexpr double kWkDayEditFlashSeconds = 0.5;

// The picker bar's frames in the 320-point design; Off parks a button out of sight.
const gfx::Rect kWkDayEditBtnCancel{5, 215, 60, 37};
// The three visible buttons share one row of the 320 points: Cancel covers 5 to 65, this one 75 to
// 190 and OK 200 to 315, which leaves gaps of 10 and margins of 5.
const gfx::Rect kWkDayEditBtnNow{75, 215, 115, 37};
const gfx::Rect kWkDayEditBtnOK{200, 215, 115, 37};
// Its right edge lies at -170 + 165 = -5, so the whole button is left of the screen.
const gfx::Rect kWkDayEditBtnOff{-170, 215, 165, 37};

// Puts value in place of the first "%@" only; a format without one comes back unchanged. For
// example, "Replace %@?" with "5 May" gives "Replace 5 May?". The format is taken by value because
// it is edited in place.
std::string wkDayEditFilled(std::string format, const std::string& value) {
    if (const auto at = format.find("%@"); at != std::string::npos) format.replace(at, 2, value);
    return format;
}

}  // namespace

// logic_ is declared before moves_ and calories_ and so is built first, which both need: they take
// its working day here and call back into it for the person's data. The callbacks capture this, so
// body weight, height and age are read when asked for and not fixed at construction.
WkLogDayEditController::WkLogDayEditController(const KVScreenContext& context, fnd::AbsTime date)
    : KVScreen("TableViewPlain", context),
      logic_(context, date),
      moves_(
          context, logic_.eldCopy(), [this] { return logic_.bodyWeightKg(); },
          [this] { return logic_.heightCm(); }),
      calories_(context, logic_.eldCopy(), [this] {
          return WkLogDayCalories::Person{logic_.bodyWeightKg(), logic_.heightCm(), logic_.age()};
      }) {
    // Runs in the constructor, before the table is loaded, so nothing called from here may count
    // on tbl_ or header_.
    moves_.loadMusclesIfNeeded();
    buildNavigationBar();
}

// The date is printed without decimals, so a date of 700000000 gives "700000000", and
// "700000000;2" while the log of row 2 is open. Row 0 is a valid row, hence the test against -1 by
// sign.
std::string WkLogDayEditController::navData() const {
    if (!logic_.keptLive()) return {};
    char key[48];
    if (logRow_ >= 0)
        std::snprintf(key, sizeof key, "%.0f;%d", logic_.eldCopy()->date, logRow_);
    else
        std::snprintf(key, sizeof key, "%.0f", logic_.eldCopy()->date);
    return key;
}

WkLogDayEditController::~WkLogDayEditController() {
    // The delayed calls capture this, so they are cancelled before any member goes. The picker
    // session's actions capture it too, and the session is dropped while the rest of the editor
    // still stands.
    fnd::mainLoop().cancelPerforms(life_.token());
    picker_.reset();
}

std::vector<ui::Outlet> WkLogDayEditController::layoutOutlets() {
    // Ties the layout's "tbl" to the member. Until the layout is loaded tbl_ is null, which is why
    // methods that can run earlier test it.
    return {ui::outlet("tbl", tbl_)};
}

void WkLogDayEditController::buildNavigationBar() {
    const KVControlFactory& factory = ctx_.ui.controlFactory();
    // Holds two buttons of 50 points with a gap of 5: the first starts at 0, the second at 55 and
    // ends at 105, the width of this view.
    auto right = std::make_shared<ui::View>(gfx::Rect{0, 0, 105, 40});
    auto more = factory.buttonBarRegWithTitle("", 0, 50, this,
                                              [this](ui::Control&) { dayEditMoreAction(); });
    const auto pic = KVImages::named("BPicWDayMore.png");
    KVControlFactory::buttonSetIm(*more, pic, pic, pic);
    more->setIdentifier("btnDayEditMore");
    right->addSubview(more);
    btnSave_ = factory.buttonBarDoneWithTitle(fnd::localized("tbSave"), 55, 50, this,
                                              [this](ui::Control&) { saveDayAction(); });
    btnSave_->setIdentifier("btnSave");
    right->addSubview(btnSave_);
    // The title shows the day alone; the time part of the stored date is cut off before
    // formatting.
    const std::string title = fnd::DateFormatter::withPattern(ctx_.data.dateFormats().fmtDtWdMed)
                                  .format(WsUtils::dateRemoveTime(logic_.eldCopy()->date));
    ctx_.nav.navigationItem(navigationItem(), title, 16, 3, right);
}

// Must run after tbl_ is connected, since the header and footer take their width from it. Passing
// this to the header lets its text fields report to the textField methods below.
void WkLogDayEditController::buildHeader() {
    header_ = std::make_unique<WkLogDayEditHeader>(ctx_.ui.controlFactory(), ctx_.ui.theme(), this);
    header_->sgmSesNum->addTarget(this, ui::ValueChanged,
                                  [this](ui::Control&) { sessionAction(); });
    header_->btnWkCalMet->addTarget(this, ui::TouchUpInside,
                                    [this](ui::Control&) { btnWkCalMetAction(); });
    header_->btnNoteText->addTarget(this, ui::TouchUpInside,
                                    [this](ui::Control&) { noteAction(); });
    auto hdr = header_->view();
    hdr->setFrame({0, 0, tbl_->frame().width, WkLogDayEditHeader::kHeight});
    tbl_->setTableHeaderView(hdr);
    // An empty footer of 100 points lets the last rows scroll clear of the bottom edge.
    tbl_->setTableFooterView(std::make_shared<ui::View>(gfx::Rect{0, 0, tbl_->frame().width, 100}));
}

// ---------------------------------------------------------------- life cycle

void WkLogDayEditController::viewDidLoad() {
    if (!tbl_) return;
    tbl_->setDataSource(this);
    tbl_->setDelegate(this);
    // The header has to exist before showData, which returns without doing anything when header_
    // is null.
    buildHeader();
    showData();
    // Rows always show their delete and reorder controls.
    tbl_->setEditing(true);
}

void WkLogDayEditController::viewWillAppear(bool /*animated*/) {
    // Back from the move's log, which the place saved next no longer names.
    logRow_ = -1;
    // A plain return to the screen leaves the fields as they are; only a pending refresh reloads
    // the rows and recomputes the session. The flag is cleared first, so one request causes one
    // refresh.
    if (!shouldRefresh_) return;
    shouldRefresh_ = false;
    if (tbl_) tbl_->reloadData();
    // The log screen may have changed a cardio move's time or calories, and timed it outside the
    // session's times: the session is shown as it will be stored.
    calories_.calcWkCalories();
    // Comes before showData so that the times shown already include those of the moves.
    logic_.coverMoves();
    showData();
}

void WkLogDayEditController::viewDidAppear(bool /*animated*/) {
    canAnimate_ = true;
    ctx_.ui.hideActIndMsg();
    screenDidAppear();
}

// A picker left open would go on reporting to a screen that is no longer visible, so it is ended
// here. Leaving date mode also enables the Save button again.
void WkLogDayEditController::viewWillDisappear(bool /*animated*/) {
    canAnimate_ = false;
    if (picker_) picker_->end();
    setDateEditing(false);
    screenWillDisappear();
}

void WkLogDayEditController::viewDidLayoutSubviews() {
    if (tableFrame_.keep(tbl_.get())) schemeDidChange();
    fixNavItemSize();
}

void WkLogDayEditController::schemeDidChange() {
    if (!tbl_) return;
    const KVTheme& theme = ctx_.ui.theme();
    tbl_->setBackgroundColor(gfx::Color::clear());
    KVScreenUtils::tableViewSetZeroInsets(*tbl_);
    if (header_) header_->styleForScheme(ctx_.ui.controlFactory(), theme);
    // Done last, so that the table goes back to its kept frame after the styling above.
    tableFrame_.restore(tbl_.get());
}

// ---------------------------------------------------------------- showing the session

void WkLogDayEditController::showData() {
    if (!header_) return;
    const ELDay& day = *logic_.eldCopy();
    // The earlier value is put back at the end instead of false, because these methods nest:
    // showSessionFigures runs inside showData and must not lift the guard for its caller.
    const bool was = updatingGUI_;
    updatingGUI_ = true;
    header_->edtDate->setText(logic_.dateText(day.date, day.sessionNum()));
    // Sessions count from 1 and segments from 0, so session 3 selects segment 2.
    header_->sgmSesNum->setSelectedSegmentIndex(static_cast<int>(day.sessionNum()) - 1);
    header_->edtTitle->setText(day.title);
    header_->edtSubtitle->setText(day.subtitle);
    // An empty note shows dots, so the button keeps something visible to tap. The dots are only a
    // title; the note in logic_ stays empty.
    header_->btnNoteText->setTitle(day.descr.empty() ? "..." : day.descr, ui::StateNormal);
    showSessionFigures();
    updatingGUI_ = was;
}

// Refreshes only the figures that depend on the moves. Unlike showData it leaves title and
// subtitle alone, so text still being typed there is not overwritten by the stored copy.
void WkLogDayEditController::showSessionFigures() {
    if (!header_) return;
    const ELDay& day = *logic_.eldCopy();
    const bool was = updatingGUI_;
    updatingGUI_ = true;
    header_->edtWkTimeFrom->setText(logic_.timeText(day.tmStart));
    header_->edtWkTimeTo->setText(logic_.timeText(day.tmEnd));
    header_->edtWkTimeTtlMin->setText(logic_.durationText());
    showWkCalories();
    updatingGUI_ = was;
}

void WkLogDayEditController::noteAction() {
    // Ending the edit first lets a title or subtitle being typed reach logic_ before the note
    // editor covers the screen; the showData that follows its closing would otherwise put the old
    // text back.
    hideKeyboardAndMoveView(true);
    TextEditRequest request;
    request.text = logic_.eldCopy()->descr;
    ctx_.ui.showTextEditor(*this, this, request);
}

// ---------------------------------------------------------------- fields and pickers

bool WkLogDayEditController::isPickerField(const ui::TextField* field) const {
    return header_ && field &&
           (field == header_->edtDate.get() || field == header_->edtWkTimeFrom.get() ||
            field == header_->edtWkTimeTo.get() || field == header_->edtWkTimeTtlMin.get());
}

// Returns true only for the title and subtitle, which use the keyboard. Picker fields return
// false, so they never become the text being edited, and pickedField_ alone records which one the
// wheels belong to.
bool WkLogDayEditController::textFieldShouldBeginEditing(ui::TextField& field) {
    if (updatingGUI_ || !header_) return false;
    ui::TextField* before = pickedField_;
    const bool picker = isPickerField(&field);
    if (before && before != &field) {
        // Going from typed text to a picker ends the typing, which runs textFieldDidEndEditing and
        // stores the text. That call may clear pickedField_, so it has to happen before the new
        // field is recorded below.
        if (!isPickerField(before) && picker) view().endEditing();
        if (isPickerField(before) && !picker && picker_) picker_->end();
    }
    dimPickedFields();
    pickedField_ = &field;
    if (!picker) {
        moveTableTo(tableFrame_.y());
        return true;
    }
    if (&field == header_->edtDate.get()) setDateEditing(true);
    showPicker(field, before == nullptr);
    // Set after dimPickedFields has put all four picker fields back to the default colour, so just
    // one of them looks active.
    field.setTextColor(ctx_.ui.theme().clrBlueText);
    // A time field lifts the table by kPickerRise: with a kept y of 64 the table goes to 4. The
    // date field leaves the table where it is.
    if (&field != header_->edtDate.get()) moveTableTo(tableFrame_.y() - kPickerRise);
    return false;
}

bool WkLogDayEditController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

void WkLogDayEditController::textFieldDidEndEditing(ui::TextField& field) {
    if (updatingGUI_ || !header_) return;
    if (&field == header_->edtTitle.get()) logic_.setTitle(field.text());
    if (&field == header_->edtSubtitle.get()) logic_.setSubtitle(field.text());
    // The text is read back from logic_ so that the field shows what was really kept, should that
    // differ from what was typed.
    updatingGUI_ = true;
    if (&field == header_->edtTitle.get()) field.setText(logic_.eldCopy()->title);
    if (&field == header_->edtSubtitle.get()) field.setText(logic_.eldCopy()->subtitle);
    updatingGUI_ = false;
    // Skipped when another field has already taken over, so the end of an old edit cannot close
    // the new field's picker.
    if (pickedField_ == &field) {
        dimPickedFields();
        if (picker_) picker_->end();
        pickedField_ = nullptr;
    }
}

void WkLogDayEditController::showPicker(ui::TextField& field, bool /*animated*/) {
    const ELDay& day = *logic_.eldCopy();
    // The session object is created on first use and then kept for later fields; each call hands
    // it a fresh setup, actions and bar.
    if (!picker_) picker_ = std::make_unique<KVPickerSession>(ctx_.ui.pickers());
    KVPickerSession::DateSetup setup;
    setup.minuteInterval = 1;
    KVPickerSession::Actions actions;
    actions.changed = [this] { dtpDateChangedAction(); };
    actions.cancel = [this] { btnPickerCancelAction(); };
    // Starts with OK alone and the other buttons parked; the branches below bring in what their
    // field needs. A duration keeps this plain bar, a time adds Now, and the date adds both Cancel
    // and Now.
    KVPickerSession::Bar bar;
    bar.buttons = KVPickers::kOK;
    bar.defButtons = KVPickers::kOK;
    bar.frmCancel = kWkDayEditBtnOff;
    bar.frmNow = kWkDayEditBtnOff;
    bar.frmOK = kWkDayEditBtnOK;
    bar.frmType = kWkDayEditBtnOff;
    bar.titleCancel = "tbCancel";
    if (&field == header_->edtDate.get()) {
        setup.mode = ui::DatePicker::Mode::Date;
        setup.value = day.date;
        bar.buttons = KVPickers::kCancel | KVPickers::kOK | KVPickers::kNow;
        bar.frmCancel = kWkDayEditBtnCancel;
        bar.frmNow = kWkDayEditBtnNow;
        bar.titleOK = "editMove";
        bar.titleNow = "editDuplicate";
        // In date mode the two buttons are the two ways to apply the date: OK moves the session
        // and Now duplicates it. Neither sets the current time here.
        actions.ok = [this] { dateChosen(false); };
        actions.now = [this] { dateChosen(true); };
    } else if (&field == header_->edtWkTimeTtlMin.get()) {
        setup.mode = ui::DatePicker::Mode::CountDownTimer;
        setup.value = day.ttltm;
        actions.ok = [this] { btnPickerOKAction(); };
    } else {
        setup.mode = ui::DatePicker::Mode::Time;
        // The wheels open on the value already in the working copy, so confirming without turning
        // them changes nothing.
        setup.value = &field == header_->edtWkTimeFrom.get() ? day.tmStart : day.tmEnd;
        bar.buttons |= KVPickers::kNow;
        bar.frmNow = kWkDayEditBtnNow;
        actions.ok = [this] { btnPickerOKAction(); };
        actions.now = [this] { btnPickerNowAction(); };
    }
    const bool was = updatingGUI_;
    // Guards the opening of the picker, so a change reported while its first value is set does not
    // count as the user's edit in dtpDateChangedAction.
    updatingGUI_ = true;
    picker_->beginDate(nullptr, std::move(setup), std::move(actions), std::move(bar));
    updatingGUI_ = was;
}

void WkLogDayEditController::dtpDateChangedAction() {
    if (updatingGUI_ || !pickedField_ || !header_) return;
    const auto& dtp = ctx_.ui.pickers().dtp();
    // While the date is edited, only the text of the field follows the wheels. logic_ keeps the
    // old date until dateChosen, which is what lets Cancel restore it.
    if (dateEditing_) {
        header_->edtDate->setText(
            logic_.dateText(dtp.date(), header_->sgmSesNum->selectedSegmentIndex() + 1));
        return;
    }
    // The three times depend on each other, so editing one moves another, and that other one
    // flashes. Changing the start or the end marks the total; changing the total marks the end.
    ui::TextField* marked = nullptr;
    if (pickedField_ == header_->edtWkTimeFrom.get()) {
        logic_.setStart(dtp.date());
        marked = header_->edtWkTimeTtlMin.get();
    } else if (pickedField_ == header_->edtWkTimeTo.get()) {
        logic_.setEnd(dtp.date());
        marked = header_->edtWkTimeTtlMin.get();
    } else if (pickedField_ == header_->edtWkTimeTtlMin.get()) {
        logic_.setDuration(dtp.countDownDuration());
        marked = header_->edtWkTimeTo.get();
    }
    // Comes before the highlight and shows the whole session again, since one turn of the wheel
    // can change more than the picked field.
    showData();
    if (marked) highlightAutoEdt(marked);
    if (isPickerField(pickedField_)) logic_.gpsHrReloadIfNeeded();
}

// A new session number, like a new date, is only previewed here. dateChosen reads the selected
// segment itself once a button is pressed.
void WkLogDayEditController::sessionAction() {
    if (updatingGUI_ || !dateEditing_ || !header_) return;
    header_->edtDate->setText(logic_.dateText(ctx_.ui.pickers().dtp().date(),
                                              header_->sgmSesNum->selectedSegmentIndex() + 1));
}

void WkLogDayEditController::highlightAutoEdt(ui::TextField* field) {
    field->setTextColor(kWkDayEditAutoColor);
    field->setFont(gfx::Font::boldSystem(17));
    fnd::mainLoop().performAfter(
        kWkDayEditFlashSeconds,
        [this, field] {
            // The colour is chosen when the timer fires, not when it is set: a field picked during
            // the flash turns blue, another goes back to the default. The pointer belongs to the
            // header, and the lifetime token lets the destructor cancel the call.
            field->setTextColor(field == pickedField_ ? ctx_.ui.theme().clrBlueText
                                                      : kWkDayEditDefColor);
            field->setFont(gfx::Font::system(16));
        },
        life_.token());
}

void WkLogDayEditController::dimPickedFields() {
    if (!header_) return;
    for (auto* f : {header_->edtDate.get(), header_->edtWkTimeFrom.get(),
                    header_->edtWkTimeTo.get(), header_->edtWkTimeTtlMin.get()})
        f->setTextColor(kWkDayEditDefColor);
}

// Resets the picker state in one place for OK, Cancel and a chosen date. It leaves dateEditing_
// alone, so callers leave date mode themselves.
void WkLogDayEditController::endPicking() {
    dimPickedFields();
    if (picker_ && picker_->isActive()) picker_->end();
    pickedField_ = nullptr;
}

void WkLogDayEditController::btnPickerOKAction() {
    endPicking();
    hideKeyboardAndMoveView(true);
}

void WkLogDayEditController::btnPickerCancelAction() {
    const bool date = dateEditing_;
    endPicking();
    hideKeyboardAndMoveView(true);
    if (!date) return;
    // A date of 0 means the session has not been given a day yet, so cancelling leaves nothing to
    // edit and closes the editor. Otherwise showData replaces the previewed date with the kept
    // one.
    if (logic_.eldCopy()->date == 0) {
        ctx_.nav.viewBackAction();
        return;
    }
    setDateEditing(false);
    showData();
}

void WkLogDayEditController::btnPickerNowAction() {
    if (!pickedField_) return;
    auto& dtp = ctx_.ui.pickers().dtp();
    const auto mode = dtp.mode();
    // Silences the handler during the mode switches, which would otherwise report values in
    // between. The single call after the flag is cleared then applies the new time just as if the
    // wheels had been turned.
    updatingGUI_ = true;
    // The wheels redraw only on a change of mode.
    dtp.setMode(ui::DatePicker::Mode::DateAndTime);
    dtp.setDate(logic_.nowOnSessionDay());
    dtp.setMode(mode);
    updatingGUI_ = false;
    dtpDateChangedAction();
}

void WkLogDayEditController::setDateEditing(bool editing) {
    dateEditing_ = editing;
    // Save stays disabled while the date shown is only a preview, so a session cannot be stored
    // under a date other than the one on screen.
    if (btnSave_) btnSave_->setEnabled(!editing);
    if (header_) header_->setDateEditing(editing);
}

void WkLogDayEditController::hideKeyboardAndMoveView(bool move) {
    if (isViewLoaded()) view().endEditing();
    if (move) restoreOrigContentPos();
}

void WkLogDayEditController::restoreOrigContentPos() {
    moveTableTo(tableFrame_.y());
}

void WkLogDayEditController::moveTableTo(double y) {
    // Until the first layout has given a frame to return to, any move is ignored.
    if (!tbl_ || !tableFrame_.kept()) return;
    KVGeometry::moveView(tbl_.get(), tableFrame_.height(), tableFrame_.y(), y);
}

// ---------------------------------------------------------------- date and session

void WkLogDayEditController::dateChosen(bool copy) {
    // Segment and wheel date are read before endPicking closes the picker. Without a header the
    // session number falls back to 1.
    const int session = header_ ? header_->sgmSesNum->selectedSegmentIndex() + 1 : 1;
    const fnd::AbsTime date = ctx_.ui.pickers().dtp().date();
    endPicking();
    setDateEditing(false);
    if (!copy) hideKeyboardAndMoveView(true);
    switch (logic_.changeDate(date, session, copy)) {
        case WkLogDayEditLogic::DateChange::Unchanged:
            showData();
            break;
        // Nothing is decided yet when the target already holds a session: the sheet's answer
        // arrives later in actionSheetDidDismiss. On a pad the sheet gets no Cancel button, so
        // there a dismissal has to be recognised by its index.
        case WkLogDayEditLogic::DateChange::AskReplaceOrCombine: {
            auto sheet = QZAlertManage::actionSheet(
                wkDayEditFilled(fnd::localized("exlogOverwriteDateMsg"),
                                header_ ? header_->edtDate->text() : std::string()),
                this,
                ctx_.ui.devPad() ? std::nullopt
                                 : std::optional<std::string>(fnd::localized("Cancel")),
                fnd::localized("Replace"), {fnd::localized("Combine")});
            sheet->setTag(kTagOverwrite);
            sheet->setActionSheetStyle(1);
            sheet->showInView(&view());
            break;
        }
        case WkLogDayEditLogic::DateChange::Changed:
            saveAfterDateChange();
            break;
    }
}

// A confirmed change of date goes straight to the save, without waiting for the Save button. The
// rows are reloaded as well, because combining can change the list of moves.
void WkLogDayEditController::saveAfterDateChange() {
    showData();
    if (tbl_) tbl_->reloadData();
    saveDayAction();
}

// ---------------------------------------------------------------- saving

void WkLogDayEditController::saveDayAction() {
    // A false result stops the save and asks what to do with an empty session; OK in that alert
    // deletes it in alertViewDidDismiss, and Cancel returns to the editor.
    if (!logic_.prepareSave()) {
        auto alert = QZAlertManage::alert(fnd::localized("wkEmptyLogDayMsgTtl"),
                                          fnd::localized("wkEmptyLogDayMsgTxt"), this,
                                          fnd::localized("Cancel"), {fnd::localized("OK")});
        alert->setTag(kTagEmpty);
        alert->show();
        return;
    }
    // Calories worked out from the body weight are worked out before the save, not with none.
    if (askBasicStatsBeforeSave()) return;
    ctx_.ui.showActIndWithOptions(1);
    // The save waits for a later turn of the main loop, which gives the activity indicator a
    // chance to be drawn before the work holds the loop.
    fnd::mainLoop().performAfter(
        0.1, [this] { saveDayTimerAction(); }, life_.token());
}

void WkLogDayEditController::saveDayTimerAction() {
    hideKeyboardAndMoveView(true);
    // Moves added or changed since the block was last shown count in the stored totals.
    calories_.calcWkCalories();
    // Bound before the save because ctx_ belongs to the editor. After a successful save the editor
    // may already be destroyed, so no member may be used from there until the return.
    KVUiServices& ui = ctx_.ui;
    const auto result = logic_.save();
    ui.hideActIndMsg();
    // Saved: the day view has taken the editor's place, which may be gone by now.
    if (result == WkLogDayEditLogic::SaveResult::Saved) return;
    if (tbl_) tbl_->reloadData();
    showData();
    QZAlertManage::alert(fnd::localized("Error"), "", this, fnd::localized("OK"), {})->show();
}

// ---------------------------------------------------------------- answers

void WkLogDayEditController::alertViewDidDismiss(QZAlertManage& alert, std::int64_t index) {
    hideKeyboardAndMoveView(true);
    // Only the positive answer to the empty-session alert goes further; index 0 and the cancel
    // button both leave the session as it is.
    if (alert.tag() != kTagEmpty || index == 0 || index == alert.cancelButtonIndex()) return;
    logic_.deleteEmpty();
    ctx_.nav.viewBackAction();
}

void WkLogDayEditController::actionSheetDidDismiss(QZAlertManage& sheet, std::int64_t index) {
    switch (sheet.tag()) {
        case kTagOverwrite:
            // A negative index is a dismissal without a button. The working day has not been
            // replaced or combined, so showData brings back the text of the old date.
            if (index < 0 || index == sheet.cancelButtonIndex()) {
                showData();
                setDateEditing(false);
                return;
            }
            // Replace is the destructive button and passes false; Combine passes true.
            logic_.replaceOrCombine(index != sheet.destructiveButtonIndex());
            saveAfterDateChange();
            return;
        case kTagMore:
            moreChoice(index);
            return;
        case kTagCalories:
            if (index >= 0 && index != sheet.cancelButtonIndex()) calorieChoice(index);
            return;
        default:
            return;
    }
}

void WkLogDayEditController::kvMessageDidClose(KVMessageController& dialog) {
    // The calories dialogs get the first look and consume the message if it was theirs; only then
    // is the note editor considered.
    if (caloriesDialogDidClose(dialog)) return;
    if (auto* editor = dynamic_cast<TextEditController*>(&dialog)) {
        // Result 0 accepts the edit. An accepted empty text still clears the note, since the test
        // is whether a text was returned and not whether it has content.
        if (dialog.messageResult() == 0 && editor->text()) logic_.setNote(*editor->text());
        showData();
    }
}
