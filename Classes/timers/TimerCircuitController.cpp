/*
 * Shows the set-up of a circuit and runs it. The header's times, the sections' switches and the
 * rows' fields all edit logic_, through two wheels for minutes and seconds, and the views are
 * refreshed from it. saveAction() turns logic_ into plan_, starts it and presents a timer screen,
 * whose notices to kvMessageDidClose() then move the run from step to step. The run borrows the
 * person's first three timers, which are kept before the start and put back when it stops or this
 * screen goes. Code that sets views raises updatingGUI_ so that handlers do not take it for input.
 */
#include "Classes/timers/TimerCircuitController.h"

#include <algorithm>
#include <cmath>

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVSensorServices.h"
#include "Classes/context/KVTimerServices.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/timers/TimerController.h"
#include "Classes/timers/TimersPrefs.h"
#include "Classes/ui/KVCellFactory.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVHtmlRes.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVPickerSession.h"
#include "Classes/ui/KVPickers.h"
#include "Classes/ui/KVScreenUtils.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/KVUpdatingGUI.h"
#include "Classes/ui/MessageController.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/LayoutLoader.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/Switch.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"
#include "Platform/ui/TextField.h"

namespace {

// Tags 1 to 3 are looked up in the cell that initExCell() has filled; 21 and 22 mark the two
// fields added to it, and textFieldShouldBeginEditing() tells time from rest by them.
constexpr int kCircTagName = 1;
constexpr int kCircTagBacking = 2;
constexpr int kCircTagPicture = 3;
constexpr int kCircTagTime = 21;
constexpr int kCircTagRest = 22;
// Found again by viewForHeader() when it refreshes a header strip it built earlier.
constexpr int kCircTagSecTitle = 41;
constexpr int kCircTagSecSwitch = 42;
constexpr int kCircTagSecCapTime = 43;
constexpr int kCircTagSecCapRest = 44;
// Leaves room for the captions, which start at 36 and are 18 high, so they end at 54.
constexpr double kCircSecHdrHeight = 56;
constexpr double kCircFieldWidth = 64;
constexpr double kCircCloseDelay = 0.1;
constexpr double kCircPickerBarHeight = 44;
// The timers a run works in; stopRun() stops these and no others.
constexpr int kCircUserSlots[] = {0, 1, 2};

const gfx::Color kCircEdtDefColor = gfx::Color::black();
const gfx::Color kCircEdtActColor = gfx::Color::rgb(0, 0, 1);

// The time and rest columns at the right of a row of width `w`.
double circTimeColumnX(double w) {
    // For a row 320 wide the time field starts at 180 and ends at 244, and the rest field runs
    // from 250 to 314, which leaves 6 between them and 6 at the edge.
    return w - 2 * kCircFieldWidth - 12;
}
double circRestColumnX(double w) {
    return w - kCircFieldWidth - 6;
}

}  // namespace

// The titles of both wheels are made once, as the picker asks for them row by row. The count
// raised at the end is lowered again by the destructor.
TimerCircuitController::TimerCircuitController(const KVScreenContext& context,
                                               TimerCircuitLogic::Moves moves)
    : KVMessageController("TableViewModal", context), logic_(std::move(moves)) {
    for (int c = 0; c < 2; ++c)
        pickerViewTitles_[c] = TimerCircuitLogic::pickerTitles(c, context.ui.lang());
    context.timers.setTimerMainUsedCount(true);
}

// The picker session calls back into this object, so it ends first. The person's timers are put
// back for a run that was still going.
TimerCircuitController::~TimerCircuitController() {
    if (picker_) picker_->end();
    userSlots_.putBack(timersPrefs(context().data).timerInfo);
    context().timers.setTimerMainUsedCount(false);
}

// The two optional views may be absent from the layout, so their uses allow for null; the buttons
// and the table are required.
std::vector<ui::Outlet> TimerCircuitController::layoutOutlets() {
    return {ui::optionalOutlet("vTtlBgnd", vTtlBgnd), ui::optionalOutlet("lblName", lblName),
            ui::outlet("btnCancel", btnCancel), ui::outlet("btnSave", btnSave),
            ui::outlet("tbl", tbl)};
}

void TimerCircuitController::loadHeader() {
    std::string error;
    auto layout = ui::LayoutLoader::load(
        "CircSetupHdr",
        {ui::outlet("viewHdr", viewHdr), ui::outlet("lblHdrCountdown", lblHdrCountdown),
         ui::outlet("sgmHdrCountdown", sgmHdrCountdown), ui::outlet("btnInfo", btnInfo),
         ui::outlet("lblHdrExTime", lblHdrExTime), ui::outlet("edtHdrExTime", edtHdrExTime),
         ui::outlet("lblHdrExTimeFootnote", lblHdrExTimeFootnote),
         ui::outlet("lblHdrRestTime", lblHdrRestTime),
         ui::outlet("edtHdrRestTime1", edtHdrRestTime1),
         ui::outlet("lblHdrRestTimeFootnote1", lblHdrRestTimeFootnote1),
         ui::outlet("edtHdrRestTime2", edtHdrRestTime2),
         ui::outlet("lblHdrRestTimeFootnote2", lblHdrRestTimeFootnote2)},
        &error);
    // The screen goes on without its header; methods that use the header's views test viewHdr
    // first, and saveAction() then takes a countdown of 0.
    if (!layout) {
        fnd::logMessage("The circuit header cannot be loaded: " + error);
        return;
    }
    lblHdrCountdown->setText(fnd::localized("tmReadyGo"));
    lblHdrExTime->setText(fnd::localized("tmExTime"));
    lblHdrExTimeFootnote->setText("min:sec");
    lblHdrRestTime->setText(fnd::localized("tmRestTime"));
    lblHdrRestTimeFootnote1->setText(fnd::localized("tmBtwExs"));
    lblHdrRestTimeFootnote2->setText(fnd::localized("tmBtwCirc"));
    const std::string sec = fnd::localized("sec");
    sgmHdrCountdown->setTitle("10 " + sec, 1);
    sgmHdrCountdown->setTitle("20 " + sec, 2);
    const int countdown = context().data.prefsRef().timerCountdown;
    // 0 selects the first segment, 10 the second and any other value the third; saveAction() maps
    // the segments back to 0, 10 and 20.
    sgmHdrCountdown->setSelectedSegmentIndex(countdown == 0 ? 0 : countdown == 10 ? 1 : 2);
    btnInfo->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { infoAction(); });
    // The placeholder shows when the field is empty, which showHdrData() makes it when logic_ has
    // no single value to give.
    for (auto* f : {edtHdrExTime.get(), edtHdrRestTime1.get(), edtHdrRestTime2.get()}) {
        KVControlFactory::initNewEdt(*f, gfx::Font::system(16), ui::KeyboardType::Default, this);
        f->setPlaceholder(fnd::localized("various"));
    }
    tbl->setTableHeaderView(viewHdr);
}

void TimerCircuitController::viewDidLoad() {
    if (layoutFailed()) return;
    btnCancel->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { cancelAction(); });
    btnSave->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { saveAction(); });
    KVControlFactory::button(*btnCancel, fnd::localized("tbCancel"));
    KVControlFactory::button(*btnSave, fnd::localized("kbdBtnSTART"));
    if (lblName) lblName->setText(fnd::localized("tmCircuit"));
    KVScreenUtils::addStatusBarBgndToView(view(), tbl.get(), {vTtlBgnd.get()},
                                          ui::Device::profile().isNotched);
    loadHeader();
    tbl->setDataSource(this);
    tbl->setDelegate(this);
    // While this guard lives, swSecAction(), didSelectRow() and textFieldShouldBeginEditing()
    // return at once, so values set by code are not taken for the person's.
    KVUpdatingGUI updating(updatingGUI_);
    showHdrData();
}

void TimerCircuitController::viewDidLayoutSubviews() {
    if (layoutFailed()) return;
    // Colours are applied once at the first layout; later passes only fix the item sizes.
    if (!laidOut_) {
        laidOut_ = true;
        schemeDidChange();
    }
    fixNavItemSize();
}

void TimerCircuitController::schemeDidChange() {
    const auto& ui = context().ui;
    const auto& factory = ui.controlFactory();
    const auto& theme = ui.theme();
    styleDialogBar(vTtlBgnd.get(), btnCancel.get(), nullptr);
    factory.initBtnBarRed(*btnSave);
    tbl->setBackgroundColor(gfx::Color::clear());
    tbl->setSeparatorColor(theme.clrTblSeparator);
    KVScreenUtils::tableViewSetZeroInsets(*tbl);
    if (!viewHdr) return;
    for (auto* l : {lblHdrCountdown.get(), lblHdrExTime.get(), lblHdrRestTime.get()})
        factory.initTblSecHdrLbl(*l);
    for (auto* l : {lblHdrExTimeFootnote.get(), lblHdrRestTimeFootnote1.get(),
                    lblHdrRestTimeFootnote2.get()}) {
        // The factory's style goes first, since the smaller font and the grey colour are meant to
        // override it.
        factory.initTblSecHdrLbl(*l);
        l->setFont(gfx::Font::system(13));
        if (theme.isDark()) l->setTextColor(theme.clrGreyText);
    }
    sgmHdrCountdown->setTintColor(theme.clrSegmentTint);
    factory.initBtnInfo(*btnInfo);
}

void TimerCircuitController::viewWillAppear(bool animated) {
    KVMessageController::viewWillAppear(animated);
    context().timers.requestNotifPermissionsAndAlert(true);
}

// Leaving the screen counts as OK: the value on the wheels is taken over, not discarded.
void TimerCircuitController::viewWillDisappear(bool animated) {
    KVMessageController::viewWillDisappear(animated);
    // The timer screen covers this one while a circuit runs; the wheels are not needed then.
    if (pickedField_ != nullptr) btnPickerOKAction();
}

void TimerCircuitController::viewWillTransitionToSize(gfx::Size /*size*/) {
    if (isViewLoaded()) view().setBackgroundColor(context().ui.clrBgnd());
}

// ---- Closing and telling the owner

void TimerCircuitController::closeWithResult(std::int32_t result) {
    // The session refers to this object as its data source and delegate, so it ends before the
    // screen does.
    if (picker_) picker_->end();
    KVMessageController::closeWithResult(result);
}

// Result 3 tells the owner of a change while the screen stays open; kvMessageDidClose() reads the
// same number from the timer screen as a run that goes on.
void TimerCircuitController::notifyEdit() {
    setMessageResult(3);
    if (messageDelegate() != nullptr) messageDelegate()->kvMessageDidClose(*this);
}

// Ends the run in a fixed order: the running timers are stopped while the slots still hold the
// circuit's steps, and only then do the person's own timers return to them. Without kept timers
// there was no run to undo, and the preferences are not saved.
void TimerCircuitController::stopRun(bool cancelNotifs) {
    auto& ctx = context();
    auto& slots = timersPrefs(ctx.data).timerInfo;
    for (int k : kCircUserSlots)
        if (slots[static_cast<std::size_t>(k)] && slots[static_cast<std::size_t>(k)]->tmStart != 0)
            ctx.timers.stopTimer(k);
    if (cancelNotifs) ctx.timers.cancelAllNotifications();
    if (userSlots_.kept()) {
        userSlots_.putBack(timersPrefs(ctx.data).timerInfo);
        ctx.data.prefsSave();
    }
}

// Serves the Cancel button before a run, the same button as Close after it, and the end of a
// finished run.
void TimerCircuitController::cancelAction() {
    stopRun(true);
    closeWithResult(1);
}

void TimerCircuitController::infoAction() {
    auto page = MessageController::initWithTitleHtmlText(
        context(), fnd::localized("Circuit"),
        KVHtmlRes::htmlReplaceKVTagsInResource("glosCircuit", "html", 0, context().ui.theme()), 0);
    page->titleHidden = false;
    page->btnDismissHidden = false;
    page->btmMsgBorderHidden = false;
    page->switchHidden = true;
    presentViewController(page, true);
}

// ---- The run

void TimerCircuitController::saveAction() {
    // The value still on the wheels has to reach logic_ before the plan is built from it.
    if (pickedField_ != nullptr) btnPickerOKAction();
    const int segment = sgmHdrCountdown ? sgmHdrCountdown->selectedSegmentIndex() : 0;
    const int countdown = segment == 1 ? 10 : segment == 2 ? 20 : 0;
    auto& ctx = context();
    // Built apart and moved into plan_ only when it is runnable, so that a press with nothing to
    // time leaves the earlier plan and results alone.
    TimerCircuitPlan plan;
    plan.build(
        logic_, countdown, [&ctx](const KVEx& ex) { return ctx.open.exlib.imgSmallForEx(ex); },
        KVImages::named("BPicTimerDarkPadded.png"));
    // Nothing to time: the set-up stays as it is.
    if (!plan.runnable()) return;
    plan_ = std::move(plan);
    results_.reset(logic_.moves());
    started_ = true;
    KVControlFactory::button(*btnCancel, fnd::localized("Close"));
    ctx.timers.requestNotifPermissionsAndAlert(false);
    auto& slots = timersPrefs(ctx.data).timerInfo;
    // Kept before start(), which is given the slots to run the steps in.
    userSlots_.keep(slots);
    // The start is rounded to a whole second, so 12.6 becomes 13. The result is the slot to show,
    // and a negative one means that nothing was started.
    const int k = plan_.start(ctx.timers, slots, std::round(fnd::mainLoop().now()));
    if (k < 0) return;
    auto timer = std::make_shared<TimerController>(ctx, k);
    timer->setCanClose(false);
    timer->setCircuit(true);
    // Pausing is barred while GPS is active with a combo to graph.
    timer->setCanPause(!(ctx.sensors.gpsActive() && ctx.sensors.gpsComboToGraph() != nullptr));
    // From this point the timer screen drives the run: its notices arrive in kvMessageDidClose().
    timer->setMessageDelegate(this);
    timer_ = timer;
    presentViewController(timer, true);
    // Remembered for the next time, when loadHeader() selects the segment from it.
    timersPrefs(ctx.data).timerCountdown = countdown;
    ctx.data.prefsSave();
    notifyEdit();
}

// Called for each notice of the timer screen, not just for its closing. Results 0 and 1 stop the
// run; 3 means that a step ended, was paused or changed, and the run is moved on to whatever the
// plan says is current.
void TimerCircuitController::kvMessageDidClose(KVMessageController& dialog) {
    auto timer = timer_.lock();
    // A notice from any other dialog, or one that comes when the timer screen is gone, is not
    // about this run.
    if (!timer || &dialog != timer.get()) return;
    const int result = dialog.messageResult();
    if (result != 0 && result != 1 && result != 3) return;
    auto& ctx = context();
    auto& slots = timersPrefs(ctx.data).timerInfo;
    const int shown = timer->timerInd();
    const KVTimerInfo* shownSlot = shown >= 0 && static_cast<std::size_t>(shown) < slots.size()
                                       ? slots[static_cast<std::size_t>(shown)].get()
                                       : nullptr;
    if (result != 3) {
        // Stopped: the step ran until then.
        if (shownSlot != nullptr) tellTimed(*shownSlot, true);
        // Has to follow tellTimed(): it puts the person's timers back, after which the slot no
        // longer describes the step.
        stopRun(true);
        return;
    }
    if (shownSlot == nullptr) return;
    const KVTimerInfo& s = *shownSlot;
    // The slot works on a copy of the step, so its state goes back into the plan before the plan
    // is asked for the current step.
    plan_.record(s);
    // A start of 0 means the timer is no longer running, so the step has ended.
    if (s.tmStart == 0) tellTimed(s, false);
    const double now = fnd::mainLoop().now();
    // Made anew on every such notice, paused or not, because the remaining times may have moved.
    plan_.createNotifs(ctx.timers, slots, now);
    if (s.isPaused()) return;
    int index = -1;
    KVTimerInfo* current = plan_.currentTimer(now, &index);
    // No current step means that the last one is over.
    if (current == nullptr) {
        runOver(*timer);
        return;
    }
    // The two uses of taskId differ: in a step of the plan it is the slot the step runs in, 0 to
    // 2, while in a loaded slot it is the step's index, which tellTimed() reads.
    const int m = current->taskId;
    if (m < 0 || m > 2 || !slots[static_cast<std::size_t>(m)]) return;
    TimerCircuitPlan::load(*slots[static_cast<std::size_t>(m)], *current, index);
    timer->updateWithTimerInd(m);
}

// Hands the time a step ran to results_ and tells the owner only when that changed something. A
// slot whose taskId is not a step's index is ignored.
void TimerCircuitController::tellTimed(const KVTimerInfo& slot, bool stopped) {
    const auto& steps = plan_.steps();
    const int i = slot.taskId;
    if (i < 0 || static_cast<std::size_t>(i) >= steps.size()) return;
    const KVTimerInfo& step = *steps[static_cast<std::size_t>(i)];
    // An ended step lasted its length, however late the tick that ended it; a stopped one as
    // far as it ran.
    const double ran = stopped
                           ? std::min<double>(slot.snapElapsed() - slot.snapPause(), step.seconds)
                           : step.seconds;
    if (results_.timed(step, ran)) notifyEdit();
}

void TimerCircuitController::runOver(TimerController& timer) {
    // The last step's end may still be due, when this runs late: it stays to be heard.
    stopRun(false);
    // Cut off before the dismissal, so that the closing timer screen does not report back and stop
    // the run a second time.
    timer.setMessageDelegate(nullptr);
    context().ui.dismissPresentedViewController(timer, true, nullptr);
    // Closes this screen a moment after the timer screen's dismissal has begun; the token ties the
    // call to this object's lifetime.
    fnd::mainLoop().performAfter(
        kCircCloseDelay, [this] { cancelAction(); }, lifetime_.token());
}

// ---- The table

int TimerCircuitController::numberOfSections(ui::TableView& /*table*/) {
    return logic_.numberOfSections();
}

int TimerCircuitController::numberOfRows(ui::TableView& /*table*/, int section) {
    return logic_.numberOfRows(section);
}

// Without sets the height is 0, to match viewForHeader(), which then gives no view.
std::optional<double> TimerCircuitController::heightForHeader(ui::TableView& /*table*/,
                                                              int /*section*/) {
    return logic_.setsCount() < 1 ? 0 : kCircSecHdrHeight;
}

// Each section's strip is built once and kept in dicSecHeaders_; later calls only renew its title
// and switch.
std::shared_ptr<ui::View> TimerCircuitController::viewForHeader(ui::TableView& table, int section) {
    if (logic_.setsCount() < 1) return nullptr;
    // A reference into the map: a new section gets an empty entry, which is filled once the strip
    // is complete.
    auto& header = dicSecHeaders_[section];
    const double w = table.bounds().width;
    const auto& factory = context().ui.controlFactory();
    if (!header) {
        auto strip = std::make_shared<TblGrpHdrView>(gfx::Rect{0, 0, w, kCircSecHdrHeight});
        strip->setHdrtype(KVTheme::tblHdrTypeForScheme(context().ui.theme().scheme()));
        strip->setTag(section);
        auto sw = std::make_shared<ui::Switch>(gfx::Rect{10, 4, 51, 31});
        sw->setTag(kCircTagSecSwitch);
        sw->setIdentifier("swSec" + std::to_string(section));
        // The section is captured by value, which holds because a strip is kept for one section.
        sw->addTarget(this, ui::ValueChanged, [this, section](ui::Control& c) {
            swSecAction(section, static_cast<ui::Switch&>(c).isOn());
        });
        strip->addSubview(sw);
        auto title = std::make_shared<ui::Label>(gfx::Rect{70, 2, w - 80, 34});
        title->setTag(kCircTagSecTitle);
        factory.initTblSecHdrLbl(*title);
        title->setFont(gfx::Font::system(20));
        title->setAdjustsFontSizeToFitWidth(true);
        strip->addSubview(title);
        const std::pair<int, double> captions[] = {{kCircTagSecCapTime, circTimeColumnX(w)},
                                                   {kCircTagSecCapRest, circRestColumnX(w)}};
        for (const auto& [tag, x] : captions) {
            // 4 wider than the field on both sides, so the caption stays centred above it: for a
            // field from 180 to 244 it runs from 176 to 248.
            auto cap = std::make_shared<ui::Label>(gfx::Rect{x - 4, 36, kCircFieldWidth + 8, 18});
            cap->setTag(tag);
            factory.initTblSecHdrLbl(*cap);
            cap->setFont(gfx::Font::system(14));
            cap->setTextAlignment(gfx::TextAlignment::Center);
            cap->setAdjustsFontSizeToFitWidth(true);
            cap->setText(fnd::localized(tag == kCircTagSecCapTime ? "tmExTime" : "tmRestTime"));
            strip->addSubview(cap);
        }
        header = strip;
    }
    if (auto* title = dynamic_cast<ui::Label*>(header->viewWithTag(kCircTagSecTitle)))
        title->setText(logic_.sectionTitle(section));
    if (auto* sw = dynamic_cast<ui::Switch*>(header->viewWithTag(kCircTagSecSwitch))) {
        // Setting the switch from code must not come back through swSecAction(), which would
        // reload the table while it is being filled.
        KVUpdatingGUI updating(updatingGUI_);
        sw->setOn(logic_.sectionOn(section));
    }
    return header;
}

// Makes a new cell on every call instead of reusing one, so no field keeps the text, tag or look
// of another row.
std::shared_ptr<ui::TableViewCell> TimerCircuitController::cellForRow(ui::TableView& table,
                                                                      const ui::IndexPath& path) {
    const double w = table.bounds().width;
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCell::Style::Default, "s");
    cell->setFrame({0, 0, w, 60});
    cell->contentView().setFrame({0, 0, w, 60});
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    const auto& theme = context().ui.theme();
    // The circuit's stripes start light.
    cell->setBackgroundColor(theme.rowBgndColor(path.row + 1));
    WMove* move = logic_.moveForRow(path.row, path.section);
    WSet* set = logic_.setForRow(path.row, path.section);
    // A row without a move or a set stays an empty striped cell.
    if (move == nullptr || set == nullptr) return cell;
    context().ui.cellFactory().initExCell(*cell, 0);
    auto* name = dynamic_cast<ui::Label*>(cell->contentView().viewWithTag(kCircTagName));
    auto* picture = dynamic_cast<ui::ImageView*>(cell->contentView().viewWithTag(kCircTagPicture));
    // Tag 1 marks a set that takes part. The others are dimmed to 0.3, lose their backing and have
    // their fields disabled.
    const bool on = set->tag == 1;
    const double alpha = on ? 1 : 0.3;
    if (name != nullptr) {
        const auto f = name->frame();
        // The name ends 4 before the time column: in a row 320 wide with the label at 70, it gets
        // 180 - 4 - 70 = 106.
        name->setFrame({f.x, f.y, circTimeColumnX(w) - 4 - f.x, f.height});
        // Two lines, shrunk where needed: a long exercise name is read whole beside the fields.
        name->setFont(gfx::Font::system(17));
        name->setNumberOfLines(2);
        name->setLineBreakMode(gfx::LineBreakMode::WordWrap);
        name->setAdjustsFontSizeToFitWidth(true);
        name->setText(move->ex ? move->ex->getName() : std::string());
        name->setAlpha(alpha);
    }
    if (picture != nullptr) {
        picture->setImage(move->ex ? context().open.exlib.imgSmallForEx(*move->ex) : nullptr);
        picture->setAlpha(alpha);
    }
    if (auto* backing = cell->contentView().viewWithTag(kCircTagBacking)) backing->setHidden(!on);
    // Makes the identifiers unique: row 2 of section 1 has "edtTime1_2" and "edtRest1_2".
    const std::string id = std::to_string(path.section) + "_" + std::to_string(path.row);
    const struct {
        int tag;
        double x;
        double value;
        bool rest;
    } fields[] = {{kCircTagTime, circTimeColumnX(w), set->tm, false},
                  {kCircTagRest, circRestColumnX(w), static_cast<double>(set->rest), true}};
    for (const auto& f : fields) {
        auto field = std::make_shared<ui::TextField>(gfx::Rect{f.x, 14, kCircFieldWidth, 32});
        KVControlFactory::initNewEdt(
            *field, gfx::Font::system(16),
            f.rest ? ui::KeyboardType::NumberPad : ui::KeyboardType::Default, this);
        field->setTag(f.tag);
        field->setIdentifier((f.rest ? "edtRest" : "edtTime") + id);
        field->setBorderStyle(ui::TextField::BorderStyle::RoundedRect);
        field->setTextAlignment(gfx::TextAlignment::Center);
        field->setText(TimerCircuitLogic::timeText(f.value));
        field->setEnabled(on);
        field->setAlpha(alpha);
        // logic_ knows which fields an edit concerns, so a cell built while the wheels are up
        // still gets the right look.
        fieldLook(*field, logic_.fieldActive(path.row, path.section, f.rest));
        cell->contentView().addSubview(field);
    }
    return cell;
}

void TimerCircuitController::swSecAction(int section, bool on) {
    if (updatingGUI_) return;
    logic_.setSectionOn(section, on);
    // The whole table is renewed, because the switch changes the look of the rows and may change
    // the header's common values.
    reloadTable();
}

void TimerCircuitController::reloadTable() {
    if (tbl) tbl->reloadData();
    KVUpdatingGUI updating(updatingGUI_);
    showHdrData();
}

// ---- The fields and the two wheels

void TimerCircuitController::fieldLook(ui::TextField& field, bool active) {
    KVUpdatingGUI updating(updatingGUI_);
    field.setTextColor(active ? kCircEdtActColor : kCircEdtDefColor);
    field.setFont(active ? gfx::Font::boldSystem(17) : gfx::Font::system(16));
}

void TimerCircuitController::showHdrData() {
    if (!viewHdr) return;
    // A missing value gives an empty text, and the field then shows its placeholder.
    const std::pair<ui::TextField*, std::optional<int>> fields[] = {
        {edtHdrExTime.get(), logic_.hdrExTime()},
        {edtHdrRestTime1.get(), logic_.hdrRestExs()},
        {edtHdrRestTime2.get(), logic_.hdrRestCircuits()}};
    for (const auto& [field, value] : fields)
        field->setText(value ? TimerCircuitLogic::timeText(*value) : std::string());
}

void TimerCircuitController::dimPickedFields() {
    if (!viewHdr) return;
    for (auto* f : {edtHdrExTime.get(), edtHdrRestTime1.get(), edtHdrRestTime2.get()}) {
        fieldLook(*f, false);
        // Takes out the placeholder that pickField() had put in as text, so the field counts as
        // empty again.
        if (f->text() == f->placeholder()) f->setText("");
    }
}

// Answers false in every case, so the keyboard never opens: a tap on a known field brings up the
// wheels instead. The header's fields have no row and pass -1 for row and section.
bool TimerCircuitController::textFieldShouldBeginEditing(ui::TextField& field) {
    if (updatingGUI_) return false;
    if (&field == edtHdrExTime.get()) {
        pickField(field, Field::HdrExTime, -1, -1);
    } else if (&field == edtHdrRestTime1.get()) {
        pickField(field, Field::HdrRestExs, -1, -1);
    } else if (&field == edtHdrRestTime2.get()) {
        pickField(field, Field::HdrRestCircs, -1, -1);
    } else if (field.tag() == kCircTagTime || field.tag() == kCircTagRest) {
        // The row of the field's cell.
        for (ui::View* v = field.superview(); v != nullptr; v = v->superview()) {
            // The field lies inside the cell's content view, so the search climbs until it meets
            // the cell.
            auto* cell = dynamic_cast<ui::TableViewCell*>(v);
            if (cell == nullptr) continue;
            if (const auto path = tbl->indexPathForCell(cell))
                pickField(field, field.tag() == kCircTagRest ? Field::RowRest : Field::RowTime,
                          path->row, path->section);
            break;
        }
    }
    return false;
}

// Opens the wheels for a field: logic_ gives the seconds to start from, the picker session shows
// them, and the field is highlighted. The header's earlier highlight goes first, as another field
// may still be picked.
void TimerCircuitController::pickField(ui::TextField& field, Field kind, int row, int section) {
    KVUpdatingGUI updating(updatingGUI_);
    dimPickedFields();
    const int seconds = logic_.beginEdit(kind, row, section);
    pickedField_ = &field;
    if (!picker_) picker_ = std::make_unique<KVPickerSession>(context().ui.pickers());
    KVPickerSession::PickerSetup setup;
    setup.dataSource = this;
    setup.delegate = this;
    // 125 seconds set the wheels to 2 and 5. The minutes are taken modulo 60 to stay within the
    // wheel's rows.
    setup.rows = {(seconds / 60) % 60, seconds % 60};
    KVPickerSession::Actions actions;
    actions.ok = [this] { btnPickerOKAction(); };
    actions.cancel = [this] { btnPickerCancelAction(); };
    KVPickerSession::Bar bar;
    bar.buttons = KVPickers::kCancel | KVPickers::kOK;
    bar.frmCancel = {5, 215, 60, 37};
    bar.frmOK = {250, 215, 65, 37};
    picker_->beginPicker(nullptr, std::move(setup), std::move(actions), bar);
    // An empty header field gets its placeholder as real text, so that the highlight is visible on
    // it; dimPickedFields() removes it again.
    if (field.text().empty()) field.setText(field.placeholder());
    fieldLook(field, true);
    if (!tbl) return;
    // The rows under the wheels can still be scrolled to.
    const auto& pcr = context().ui.pickers().pcr();
    // Adds the height of the wheels and their bar at the bottom: 216 and 44 would give 260.
    // endPicking() takes it away.
    tbl->setContentInset({0, 0, pcr.frame().height + kCircPickerBarHeight, 0});
    // A header field stands outside the cells, so the rows can be reloaded. For a row's field that
    // would build new cells and leave pickedField_ pointing at a field no longer shown, so the
    // table only scrolls.
    if (row < 0)
        tbl->reloadData();
    else
        tbl->scrollToRow({section, row}, ui::TableView::ScrollPosition::Middle, true);
}

int TimerCircuitController::numberOfRows(ui::PickerView& /*picker*/, int component) {
    return component >= 0 && component < 2 ? 60 : 0;
}

std::optional<std::string> TimerCircuitController::titleForRow(ui::PickerView& /*picker*/, int row,
                                                               int component) {
    // Outside the two wheels and their 60 rows there is no title, which also keeps the array
    // access in range.
    if (component < 0 || component > 1 || row < 0 || row >= 60) return std::nullopt;
    return pickerViewTitles_[component][static_cast<std::size_t>(row)];
}

void TimerCircuitController::didSelectRow(ui::PickerView& picker, int /*row*/, int /*component*/) {
    if (updatingGUI_ || pickedField_ == nullptr) return;
    // Minutes 2 and seconds 5 make 125.
    const int seconds = 60 * picker.selectedRow(0) + picker.selectedRow(1);
    logic_.pick(seconds);
    {
        KVUpdatingGUI updating(updatingGUI_);
        pickedField_->setText(TimerCircuitLogic::timeText(seconds));
    }
    // A header value reaches many rows, so they are reloaded. A row's value can change what the
    // header shows, so only the header is renewed and the picked field's cell stays in place.
    const bool header = logic_.pickedField() == Field::HdrExTime ||
                        logic_.pickedField() == Field::HdrRestExs ||
                        logic_.pickedField() == Field::HdrRestCircs;
    if (header) {
        if (tbl) tbl->reloadData();
    } else {
        KVUpdatingGUI updating(updatingGUI_);
        showHdrData();
    }
}

// Reads the wheels once more, so a position that didSelectRow() has not reported counts too. Also
// called when the screen goes away or a run starts during a pick.
void TimerCircuitController::btnPickerOKAction() {
    if (pickedField_ != nullptr) {
        auto& pcr = context().ui.pickers().pcr();
        logic_.pick(60 * pcr.selectedRow(0) + pcr.selectedRow(1));
    }
    logic_.endEdit();
    endPicking();
}

void TimerCircuitController::btnPickerCancelAction() {
    logic_.cancelEdit();
    endPicking();
}

// The common end of OK and Cancel; the closing reload shows whatever logic_ holds after either.
void TimerCircuitController::endPicking() {
    if (picker_) picker_->end();
    // Cleared before the reload, which replaces the cells and with them a row's picked field.
    pickedField_ = nullptr;
    if (tbl) tbl->setContentInset({});
    {
        KVUpdatingGUI updating(updatingGUI_);
        dimPickedFields();
    }
    reloadTable();
}
