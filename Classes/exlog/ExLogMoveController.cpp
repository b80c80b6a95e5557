/*
 * Holds one log page together: a constructor opens a session on a stored log date or on a caller's
 * day, commonSetUp builds the parts around that session, and viewDidLoad adds those that need the
 * loaded table. What the person does goes to a part or to the session, and showMove then redraws
 * bars, header, rows and pane from the session. Going back, going home and disappearing pass
 * through saveOrCancelAndUnscroll, which brings typed values into the session before it writes.
 * The set table, its dialogs and its row editor don't exist before loading, so code that can run
 * earlier tests them for null.
 */
#include "Classes/exlog/ExLogMoveController.h"

#include <cmath>

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVSensorServices.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/KVWebServices.h"
#include "Classes/context/TimersOpeners.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/LogVal.h"
#include "Classes/entities/WMove.h"
#include "Classes/exlog/ExLogDbWriter.h"
#include "Classes/exlog/ExLogRowEditor.h"
#include "Classes/exlog/ExLogSetDialogs.h"
#include "Classes/exlog/ExLogSetsTable.h"
#include "Classes/exlog/ExLogSharedPicker.h"
#include "Classes/exlog/ExLogTableHeader.h"
#include "Classes/exlog/ExLogTimers.h"
#include "Classes/exlog/ExLogWgtSetCell.h"
#include "Classes/exlog/ExlogScreenOpeners.h"
#include "Classes/exlog/SetsHdrView.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Classes/ui/KVScreenUtils.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/QZAlertManage.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/Switch.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/Window.h"

ExLogMoveController::ExLogMoveController(const KVScreenContext& context, double logDate,
                                         int64_t moveNum, bool isRoutineMoveNum,
                                         ExLogFollowed followed, const std::string& savedExs)
    : KVScreen("TableView", context) {
    std::unique_ptr<ExLogWriter> writer;
    // Without a model the writer stays null, and the session is opened all the same.
    if (KVModel* kv = ctx_.data.kv())
        writer = std::make_unique<ExLogDbWriter>(*kv, [ctx = ctx_] {
            // The health store follows every header written while the option asks for it.
            if (ctx.data.prefsRef().syncHKOft) ctx.web.hkSyncWorkouts();
        });
    session_ = std::make_unique<ExLogSession>(ctx_, std::move(writer));
    // The day is opened before commonSetUp, which ends by reading the session's title; the
    // navigation item waits for commonSetUp in turn, because navBar_ is made there.
    session_->openLogDate(logDate, moveNum, isRoutineMoveNum, std::move(followed), savedExs);
    session_->recording().setGpsBufToGraph();
    commonSetUp();
    navBar_->buildNavigationItem();
    if (session_->inWorkout()) {
        // The watch follows the workout: its application opens, then gets the day.
        ctx_.sensors.awStartWatchAppForWorkout();
        // The task holds a copy of the context and not the page; the token lets the destructor
        // cancel it if the page goes within the tenth of a second.
        fnd::mainLoop().performAfter(
            0.1, [ctx = ctx_] { ctx.sensors.awSendAppContextWithExtras(); }, life_.token());
    }
}

// Keeps the first screen of the stack and replaces whatever lay above it: a stack of home, A and B
// becomes home and this log. An empty stack is left alone. The log starts at move number 1, passed
// as a routine's move number.
void ExLogMoveController::showSilentOver(ui::NavigationController& nav,
                                         const KVScreenContext& context, double logKey,
                                         int32_t sdUid) {
    if (nav.viewControllers().empty()) return;
    nav.setNavigationBarHidden(false);
    auto screen = std::make_shared<ExLogMoveController>(
        context, logKey, 1, true, ExlogScreenOpeners::followedNow(context, sdUid), "");
    // Set before the page joins the stack, since viewDidAppear turns it off again.
    screen->setSilent(true);
    nav.setViewControllers({nav.viewControllers().front(), screen}, false);
}

// The day is shared with the caller, and writing goes through the caller's writer. Neither the
// watch application nor the navigation item is started from here.
ExLogMoveController::ExLogMoveController(const KVScreenContext& context, std::shared_ptr<CDay> day,
                                         int64_t moveInd, std::unique_ptr<ExLogWriter> writer,
                                         ExLogFollowed followed)
    : KVScreen("WkMove", context) {
    session_ = std::make_unique<ExLogSession>(ctx_, std::move(writer));
    session_->openDay(std::move(day), moveInd, std::move(followed));
    commonSetUp();
}

// The order follows who is handed to whom: the picker and header come before headerTyping_, and
// the history and actions before the bar and dialogs that take them. A part moved above one it
// dereferences would be given a null pointer's target.
void ExLogMoveController::commonSetUp() {
    // The header files use the shared header strip and the column header.
    KVLayoutTypes::registerAll();
    SetsHdrView::registerLayoutType();
    // Each part asks the others for what it needs through this page (ExLogPage), by name.
    picker_ = std::make_unique<ExLogSharedPicker>(ctx_.ui.pickers());
    header_ = std::make_unique<ExLogTableHeader>(ctx_, *session_, *this, updatingGUI_);
    headerTyping_ = std::make_unique<ExLogHeaderTyping>(
        ctx_, *session_, *header_, *picker_,
        ExLogHeaderTyping::Screen{.owner = this, .answers = this, .page = this}, updatingGUI_);
    picking_ = std::make_unique<ExLogExPicking>(
        ctx_, *session_, ExLogExPicking::Screen{.owner = this, .answers = this, .page = this});
    performing_ = std::make_unique<ExLogPerforming>(
        ctx_, *session_, ExLogPerforming::Screen{.owner = this, .page = this});
    // The session holds this callback into the page, so the destructor clears it before the header
    // goes.
    session_->onCardioWritten = [this] { header_->showCardio(); };
    moveHistory_ = std::make_unique<ExLogHistory>(ctx_.data.kv());
    moveActions_ = std::make_unique<ExLogMoveActions>(ctx_, *session_);
    navBar_ = std::make_unique<ExLogNavBar>(
        ctx_, *session_, *header_, *moveActions_, updatingGUI_,
        ExLogNavBar::Screen{.owner = this, .dialogs = this, .page = this});
    moveDialogs_ = std::make_unique<ExLogMoveDialogs>(
        ctx_, *session_, moveHistory(), *moveActions_,
        ExLogMoveDialogs::Screen{.owner = this, .dialogs = this, .page = this});
    answers_ =
        std::make_unique<ExLogMoveAnswers>(ctx_, *session_, *header_, updatingGUI_,
                                           ExLogMoveAnswers::Screen{.owner = this, .page = this});
    pane_ = std::make_unique<ExLogMovePane>(
        ctx_, *session_, moveHistory(), updatingGUI_,
        ExLogMovePane::Screen{.owner = this, .answers = this, .dialogs = this, .page = this});
    endButtons_ = std::make_unique<ExLogEndPageButtons>(
        ctx_, *session_, *header_,
        ExLogEndPageButtons::Screen{.owner = this, .answers = this, .page = this});
    watch_ = std::make_unique<ExLogWatchBridge>(
        ctx_, *session_, *header_, ExLogWatchBridge::Screen{.owner = this, .page = this});
    timerBar_ = std::make_unique<ExLogTimerBar>(
        ctx_, *session_, *header_,
        ExLogTimerBar::Screen{.owner = this, .dialogs = this, .responder = this, .page = this});
    basicStats_ = std::make_unique<ExLogBasicStatsPrompt>(
        ctx_, *session_, ExLogBasicStatsPrompt::Screen{.page = this});
    dayPage_ = std::make_unique<ExLogDayPage>(ctx_, *session_, ExLogDayPage::Screen{.page = this});
    live_ = std::make_unique<ExLogLivePanel>(ctx_, *session_, *header_, updatingGUI_,
                                             ExLogLivePanel::Screen{.owner = this, .page = this});
    setTitle(session_->title());
}

// The callbacks are cut first: the timers, the delayed tasks and the session's cardio hook. The
// row editor was built on the picker and the set table, so it goes before the one is released and
// the other destroyed.
ExLogMoveController::~ExLogMoveController() {
    timerBar_->unfollow();
    fnd::mainLoop().cancelPerforms(life_.token());
    session_->onCardioWritten = nullptr;
    rowEditor_.reset();
    picker_->release();
    sets_.reset();
}

// The optional views may be absent from a layout, which leaves their pointers null; that is why
// the code tests them before use. Whether barHeader was filled is also how hasHeaderBar tells the
// two layouts apart.
std::vector<ui::Outlet> ExLogMoveController::layoutOutlets() {
    auto outlets = navBar_->outlets();
    outlets.insert(outlets.end(),
                   {ui::outlet("tbl", tbl), ui::optionalOutlet("lblExName", lblExName),
                    ui::optionalOutlet("lblPerformed", lblPerformed),
                    ui::optionalOutlet("swPerformed", swPerformed),
                    ui::optionalOutlet("barHeader", barHeader), timerBar_->outlet()});
    return outlets;
}

void ExLogMoveController::viewDidLoad() {
    if (!tbl) return;
    schemeDidChange();
    timerBar_->follow();
    // The header is attached and the set table made before showMove below, which fills both.
    header_->attach(tbl, hasHeaderBar());
    makeSetsTable();
    if (swPerformed)
        swPerformed->addTarget(this, ui::ValueChanged, [this](ui::Control&) { performedAction(); });
    timerBar_->wire();
    if (lblPerformed) lblPerformed->setText("✓");
    navBar_->wire();
    showMove();
    if (auto text = session_->takeOverLogMessage()) {
        // The alert would hide the hint: it says that the clock goes again itself.
        if (auto restarted = session_->takeClockRestartedHint()) *text += "\n\n" + *restarted;
        QZAlertManage::alert(fnd::localized("exOverLogMsgHdr"), *text, this,
                             fnd::localized("Dismiss"), {})
            ->show();
    }
}

void ExLogMoveController::schemeDidChange() {
    if (!tbl) return;
    view().setBackgroundColor(ctx_.ui.clrBgnd());
    // The dark scheme's pale inks read on its own background under a clear table; the light
    // schemes' darker inks keep the white table they are measured on.
    tbl->setBackgroundColor(ctx_.ui.theme().isDark() ? gfx::Color::clear() : gfx::Color::white());
    tbl->setSeparatorColor(ctx_.ui.theme().clrTblSeparator);
    KVScreenUtils::tableViewSetZeroInsets(*tbl);
    // The name and Done of a log opened from a day's page read white on the dark strip, as a
    // dialog's title does.
    if (auto* strip = dynamic_cast<TblGrpHdrView*>(barHeader.get())) strip->setHdrtype(7);
}

// Redraws at each return, since the session can have changed while another screen covered the
// page. The first showing comes through here too, after viewDidLoad has drawn once.
void ExLogMoveController::viewWillAppear(bool /*animated*/) {
    showMove();
}

void ExLogMoveController::viewDidAppear(bool /*animated*/) {
    ctx_.ui.hideActIndMsg();
    session_->setLastWkNavData();
    // The place is written as soon as the log shows, in a workout or not: a program that is
    // killed comes back to it.
    screenDidAppear(!hasHeaderBar());
    basicStats_->askIfNeeded();
    if (auto hint = session_->takeClockRestartedHint()) session_->showHint(*hint);
    // Silence lasts until the page is seen; from here on, switching a logged move off asks first
    // instead of deleting at once.
    session_->silent = false;
    // The keyboard is followed between appearing and disappearing; viewWillDisappear ends it.
    if (sets_) sets_->observeKeyboard(true);
}

// Saving comes before the picker is released, because saving first accepts the value an open
// picker shows.
void ExLogMoveController::viewWillDisappear(bool /*animated*/) {
    screenWillDisappear();
    if (sets_) sets_->observeKeyboard(false);
    saveOrCancelAndUnscroll();
    picker_->release();
}

void ExLogMoveController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    keepRestingFrame();
    fixNavItemSize();
    layOutForWidth();
}

// The first pass in a window just records the width, because showMove has laid the page out
// already. Going from 0 to 390 is therefore no turn, another pass at 390 changes nothing, and 390
// to 844 lays the page out again. Without a window the recorded width stays as it was.
void ExLogMoveController::layOutForWidth() {
    const auto* window = view().window();
    if (!window) return;
    const double width = window->bounds().width;
    const bool turned = laidOutWidth_ != 0 && width != laidOutWidth_;
    laidOutWidth_ = width;
    if (!turned) return;
    getExValLayouts();
    if (tbl) tbl->reloadData();
    navBar_->show();
    header_->show();
    live_->layOutBanner();
}

std::string ExLogMoveController::navData() const {
    return session_->navData().value_or("");
}

// False holds the back step while a question is open. leave() sets leaving_ before it goes back,
// so the same question can't hold up the step that its answer asked for.
bool ExLogMoveController::navBeforeBack() {
    if (!leaving_ && answers_->askBeforeLeaving()) return false;
    stopTimersAndSave();
    return true;
}

// Going home asks nothing: it stops, saves and lets the step go on.
bool ExLogMoveController::navBeforeHome() {
    stopTimersAndSave();
    return true;
}

// Pending edits are saved first, while the day's timers still run. The destructor calls unfollow
// again, so that call has to stand being repeated.
void ExLogMoveController::stopTimersAndSave() {
    saveOrCancelAndUnscroll();
    ctx_.sensors.gpsDisconnect();
    session_->dayTimers().stopTimersOfThisDay();
    timerBar_->unfollow();
    session_->recording().setGpsBufToGraph();
    // The screen is being left.
    session_->syncWorkoutsUnlessOften();
}

// Works from the outermost editor inwards: the picker gives its value to the field, ending the
// editing gives the field's value to its row or header, and then the session writes. Writing any
// earlier would miss the value still being typed.
void ExLogMoveController::saveOrCancelAndUnscroll() {
    // A picked field keeps what the picker shows.
    picker_->okIfActive();
    if (rowEditor_) rowEditor_->endDistUnitIfPicking();
    // The page can be asked to save before its view is loaded; there is then no field to end, and
    // the session is still written.
    if (isViewLoaded()) view().endEditing();
    // The workout header is stored before saveOrCancel, so that its values are there when the
    // session writes.
    session_->wkHeader().store();
    session_->saveOrCancel();
}

// Every dialog the log opens reports here once it has closed; each kind of dialog is asked in
// turn whether the dialog is its own. The tablet popover that showed it goes in any case.
void ExLogMoveController::kvMessageDidClose(KVMessageController& dialog) {
    // The workout time editor also reports a stopped clock while it stays open.
    if (headerTyping_->wkTimeDidClose(dialog)) return;
    // The popover goes before the result is handled, because handling can open the next dialog:
    // move settings can lead straight to the ORMActController.
    moveDialogs_->dropPopoverOf(dialog);
    // The first part that knows the dialog returns true and ends the search; the set dialogs come
    // last, and are there once the view is loaded.
    if (moveDialogs_->didClose(dialog) || basicStats_->didClose(dialog) ||
        dayPage_->didClose(dialog))
        return;
    if (setDialogs_) setDialogs_->didClose(dialog);
}

// ---------------------------------------------------------------- moving

void ExLogMoveController::performedAction() {
    // showMove and showPerformed set the switch themselves; the flag keeps such a change from
    // being taken for the person's.
    if (updatingGUI_ || !swPerformed) return;
    // The session is given the width here, before the move is performed or deleted.
    session_->viewWidth = view().bounds().width;
    if (swPerformed->isOn()) {
        performing_->switchOn();
        return;
    }
    // A num other than 0 marks a logged move, the same test by which showMove sets the switch.
    if (session_->wmove() && session_->wmove()->num != 0) {
        // Taking a logged move out asks first; "No" turns the switch back on.
        if (session_->silent) {
            // A silent page has nobody to ask, so it deletes at once and redraws through the
            // callback.
            session_->doDeleteIfNotSaving([this] { showMove(); });
        } else {
            answers_->askDelete();
        }
        return;
    }
    // Nothing was logged, so there is nothing to delete; the page is drawn again from the session.
    showMove();
}

// Segment 0 takes the last set away and segment 2 adds one at the end. With 3 sets, the first
// removes index 2 and the second adds index 3. A single set stays, as removal needs at least 2,
// and kMaxSets bounds adding.
void ExLogMoveController::switchSetsAction() {
    auto* sgmSets = header_->hdr<ui::SegmentedControl>("sgmSets");
    if (updatingGUI_ || !sgmSets || !session_->wmove()) return;
    const int segment = sgmSets->selectedSegmentIndex();
    sgmSets->setEnabled(false);
    const auto n = static_cast<int64_t>(session_->wmove()->setCount());
    // Edits are saved while the rows still match the sets; after a removal the edited row might
    // have no set left.
    saveOrCancelAndUnscroll();
    if (segment == 0 && n >= 2) {
        session_->removeSetInd(n - 1);
        session_->onSetsListChange();
    } else if (segment == 2 && n < ExLogSession::kMaxSets && session_->addSetInd(n)) {
        session_->onSetsListChange();
    }
    sgmSets->setEnabled(true);
    showMove();
}

void ExLogMoveController::showMove() {
    if (!isViewLoaded()) return;
    // The earlier value is put back rather than false, so a caller that is itself updating keeps
    // its guard.
    const bool wasUpdating = updatingGUI_;
    updatingGUI_ = true;
    // The column layouts come before the reload, because the rows get theirs through
    // layoutForMove.
    getExValLayouts();
    const auto& m = session_->wmove();
    if (swPerformed) swPerformed->setOn(m && m->num != 0);
    navBar_->show();
    header_->show();
    updatingGUI_ = wasUpdating;
    if (tbl) tbl->reloadData();
    // Scrolling is decided after the pane is shown, since it measures the pane's note button.
    showPane();
    enableScrollingIfNeeded();
}

// ---------------------------------------------------------------- the table of sets

void ExLogMoveController::makeSetsTable() {
    // Built in this order because the dialogs take the set table, and the row editor takes both.
    sets_ = std::make_unique<ExLogSetsTable>(ctx_, *session_, moveHistory(), tbl, *this);
    setDialogs_ = std::make_unique<ExLogSetDialogs>(ctx_, *session_, moveHistory(), *sets_, *this);
    rowEditor_ = std::make_unique<ExLogRowEditor>(
        ctx_, *session_, *sets_, *setDialogs_, *picker_,
        ExLogRowEditor::Screen{.owner = this, .page = this}, updatingGUI_);
}

void ExLogMoveController::wireSetRow(ExLogWgtSetCell& cell) {
    cell.onRestStart = [this](ExLogWgtSetCell& c) { timerBar_->restStart(c); };
    cell.onExTimerTapped = [this](ExLogWgtSetCell&) {
        timerBar_->showTimerInd(ExLogTimers::kExSlot, true, false);
    };
    cell.onRestTimerTapped = [this](ExLogWgtSetCell&) {
        timerBar_->showTimerInd(ExLogTimers::kRestSlot, true, false);
    };
    // The row's place is looked up at the tap, as rows are reused and sets come and go; a cell no
    // longer shown has no path, and the tap is dropped.
    cell.onSetNumTapped = [this](ExLogWgtSetCell& c) {
        if (auto p = tbl->indexPathForCell(&c)) setDialogs_->openSetDetails(*p);
    };
    rowEditor_->wire(cell);
}

// Takes the window's width, or the view's own until it is in a window. The fraction is cut off:
// 834.5 gives 834.
void ExLogMoveController::getExValLayouts() {
    const auto* window = view().window();
    if (sets_)
        sets_->layOutShownMoves(
            static_cast<int32_t>(window ? window->bounds().width : view().bounds().width));
}

const ExValLayout* ExLogMoveController::layoutForMove(const WMove& move) const {
    return sets_ ? sets_->layoutForMove(move) : nullptr;
}

// Takes effect once, at the first layout in a window with the table made; the banner is made
// before the frame is kept.
void ExLogMoveController::keepRestingFrame() {
    if (!sets_ || sets_->hasRestingFrame() || !view().window()) return;
    live_->makeBanner();
    sets_->keepRestingFrame();
}

void ExLogMoveController::restoreOrigContentPos() {
    if (sets_) sets_->restoreOrigContentPos();
}

// The note's lower edge is passed when the pane has a note button, for instance 400 + 44 = 444;
// otherwise the value stays empty, which the table can tell from an edge at 0.
void ExLogMoveController::enableScrollingIfNeeded() {
    if (!sets_) return;
    std::optional<double> noteBottom;
    if (auto* note = pane().footer() ? pane().footer()->noteButton() : nullptr)
        noteBottom = note->frame().y + note->frame().height;
    sets_->enableScrollingIfNeeded(barHeader != nullptr, swPerformed && swPerformed->isOn(),
                                   noteBottom);
}

void ExLogMoveController::showPane() {
    if (!tbl) return;
    pane().show(*tbl);
    // Wired again after each show, since showPerformed drops the pane's pages before it calls
    // this.
    endPageButtons().wire();
}

bool ExLogMoveController::tableRaised() {
    return sets_ && sets_->isRaised();
}

// Ends the typing without writing: unlike saveOrCancelAndUnscroll, it leaves the header's store
// and the session's save to the caller.
void ExLogMoveController::endEditing() {
    picker_->okIfActive();
    if (isViewLoaded()) view().endEditing();
}

void ExLogMoveController::turnPerformedSwitchOff() {
    updatingGUI_ = true;
    if (swPerformed) swPerformed->setOn(false);
    updatingGUI_ = false;
}

double ExLogMoveController::screenWidth() {
    return view().bounds().width;
}

// Lays out the rows alone; bars, header and pane keep what they show.
void ExLogMoveController::relayout() {
    getExValLayouts();
    if (tbl) tbl->reloadData();
}

// False as well when the layout has no switch or hides it, so a caller can't read false as
// performed.
bool ExLogMoveController::showsPlanned() {
    return swPerformed && !swPerformed->isHidden() && !swPerformed->isOn();
}

// With stopTimers false the timers aren't stopped here, but disappearing still saves the edits.
void ExLogMoveController::leave(bool stopTimers) {
    if (stopTimers) stopTimersAndSave();
    leaving_ = true;
    ctx_.nav.viewBackAction();
}

void ExLogMoveController::showPerformed(bool performed) {
    const bool was = updatingGUI_;
    updatingGUI_ = true;
    header_->setBelowDateHidden(!performed);
    if (swPerformed && swPerformed->isOn() != performed) swPerformed->setOn(performed);
    // Measured after the part below the date was shown or hidden, which changes the height. The
    // fraction is cut, so 120.6 is compared as 120.
    const double h = std::trunc(header_->height());
    pane().dropPages();
    showPane();
    // The table is reloaded just when the height differs, so that the rows move to the header's
    // new lower edge.
    if (header_->view() && header_->view()->frame().height != h) {
        header_->setHeight(h);
        if (tbl) tbl->reloadData();
    }
    updatingGUI_ = was;
}
