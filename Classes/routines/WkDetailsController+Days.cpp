// The routine screen's actions on its days, moves, notes and supersets; their rules are in
// WkDayEditing and WkExAdding.
#include <cmath>

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/ExlibState.h"
#include "Classes/context/ExlogOpeners.h"
#include "Classes/context/HistoryOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/ServerOpeners.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/AppShared.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/Workout.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/routines/WkDetailsController.h"
#include "Classes/routines/WkExport.h"
#include "Classes/routines/WkPerfOptController.h"
#include "Classes/ui/MessageController.h"
#include "Classes/ui/QZAlertManage.h"
#include "Classes/ui/TextEditController.h"
#include "Classes/ui/TextEditRequest.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/foundation/Timer.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/TableView.h"

namespace {

// Keeps the order of the keys, because the sheets' answers are matched to the choices by button
// index.
std::vector<std::string> wkDaysLocalAll(const std::vector<std::string>& keys) {
    std::vector<std::string> texts;
    texts.reserve(keys.size());
    for (const auto& k : keys) texts.push_back(fnd::localized(k));
    return texts;
}

}  // namespace

// The kept day headers are dropped before the reload; otherwise the table would be given the old
// ones, with outdated names, notes and section numbers.
void WkDetailsController::afterDaysChanged() {
    dayHeaders_.forget();
    if (tbl) {
        tbl->reloadData();
        header_.show(*tbl);
    }
}

// Gives the exercise adding the body values it works with, from measurements up to today. A
// missing measurement goes in as 0, and without a model the earlier values stay. Callers run it
// right before they add exercises, apply a planning choice or compute a move's statistics.
void WkDetailsController::loadBody() {
    KVModel* kv = ctx_.data.kv();
    if (!kv) return;
    const fnd::AbsTime today = kv->tdDate();
    auto weight = kv->measurements().msrForExs(0, today, today);
    auto height = kv->measurements().msrForExs(15, today, today);
    // The measurement's value is the record's second number.
    exAdding_.setBody(weight.empty() ? 0 : weight.front().getVals()[1],
                      height.empty() ? 0 : height.front().getVals()[1]);
}

// ---- Days

void WkDetailsController::addDayAction() {
    // The day name being typed sits in a header that afterDaysChanged throws away, so typing is
    // ended first.
    hideKeyboard();
    if (dayEditing_.addDay()) afterDaysChanged();
}

// The section must be kept before the sheet opens, since the sheet is answered later and dayChoice
// finds the day through it.
void WkDetailsController::dayMenuAction(int section) {
    selectedSection_ = section;
    dayMenu();
}

void WkDetailsController::dayMenu() {
    const auto keys =
        WkDayEditing::viewMenuKeys(logic_.canLogDay(), ctx_.data.prefsRef().wkShowMss);
    std::vector<std::string> others = wkDaysLocalAll(keys);
    std::optional<std::string> destructive;
    // The log entry moves from the front of the list to the destructive button, which is counted
    // first. The indices thus still agree with viewMenuChoice, where 0 is Log when the day can be
    // logged.
    if (logic_.canLogDay()) {
        destructive = others.front();
        others.erase(others.begin());
    }
    auto sheet = QZAlertManage::actionSheet(
        std::nullopt, this,
        ctx_.ui.devPad() ? std::nullopt : std::optional<std::string>(fnd::localized("Cancel")),
        destructive, others);
    sheet->setTag(kTagDayMenu);
    sheet->showInView(isViewLoaded() ? &view() : nullptr);
}

void WkDetailsController::dayEditMoreAction(int section) {
    selectedSection_ = section;
    auto keys = WkDayEditing::editMenuKeys(ctx_.data.prefsRef().wkShowMss);
    std::vector<std::string> others = wkDaysLocalAll(keys);
    // editMenuKeys puts "Delete" first, so taking the front key gives the destructive button its
    // text and leaves the remaining ones in the order editMenuChoice expects.
    const std::string destructive = others.front();
    others.erase(others.begin());
    auto sheet = QZAlertManage::actionSheet(
        std::nullopt, this,
        ctx_.ui.devPad() ? std::nullopt : std::optional<std::string>(fnd::localized("Cancel")),
        destructive, others);
    sheet->setTag(kTagDayEditMenu);
    sheet->showInView(isViewLoaded() ? &view() : nullptr);
}

// The choices that open something or only redraw return from their case. The four that alter the
// days leave through the end, where the headers and the table are rebuilt only if the edit
// succeeded; moving the first day up, for example, redraws nothing.
void WkDetailsController::dayChoice(WkDayEditing::DayChoice choice) {
    using Choice = WkDayEditing::DayChoice;
    const int dayInd = logic_.getDayIndForSection(selectedSection_);
    bool changed = false;
    switch (choice) {
        case Choice::None:
            return;
        case Choice::Log:
            logDayInd(dayInd);
            return;
        case Choice::Email:
            emailSelectedDay();
            return;
        case Choice::ToggleMuscles: {
            // The flag is turned over first, then the muscles are loaded for the new state, and
            // the table is reloaded last so that its rows find them.
            ctx_.open.history.showDayMuscles(!ctx_.data.prefsRef().wkShowMss);
            logic_.loadMusclesIfNeeded();
            ctx_.data.prefsSave();
            if (tbl) tbl->reloadData();
            return;
        }
        case Choice::BodyMap:
            if (const auto& wk = logic_.workout())
                ctx_.open.exlib.bodyMapForController(this, wk->days, dayInd);
            return;
        case Choice::History:
            showDayHistory(dayInd);
            return;
        case Choice::Delete:
            hideKeyboard();
            changed = dayEditing_.deleteDay(dayInd);
            break;
        case Choice::Duplicate:
            hideKeyboard();
            changed = dayEditing_.duplicateDay(dayInd);
            break;
        case Choice::MoveUp:
            changed = dayEditing_.moveDay(dayInd, -1);
            break;
        case Choice::MoveDown:
            changed = dayEditing_.moveDay(dayInd, 1);
            break;
    }
    if (changed) afterDaysChanged();
}

void WkDetailsController::moveSheetChoice(int button) {
    const int dayInd = logic_.getDayIndForSection(selectedSection_);
    const int moveInd = selectedRow_;
    shouldRefresh_ = true;
    switch (button) {
        case 0:
            // The day's exercises are made the current list first, because the details are opened
            // by an index into that list.
            ctx_.open.exlog.wkListExsForDayInd(dayInd);
            ctx_.open.exlib.showExerciseDetailsForListInd(moveInd);
            break;
        case 1: {
            const int noteInd = dayEditing_.noteMoveInd(dayInd, moveInd);
            const auto day = logic_.getDayForSection(selectedSection_);
            if (noteInd < 0 || !day) return;
            // noteEdited writes to the selected row when the editor closes. For a superset member
            // this must therefore be the move that holds the note and not the row that was tapped.
            selectedRow_ = noteInd;
            editNote((*day->moves)[static_cast<size_t>(noteInd)]->descr);
            break;
        }
        case 2: {
            const auto& wk = logic_.workout();
            const int setsInd = dayEditing_.setsMoveInd(dayInd, moveInd);
            const auto day = logic_.getDayForSection(selectedSection_);
            // A routine without planned performance has no sets to edit, so the choice ends here.
            if (!wk || wk->perfSchedType == 0 || setsInd < 0 || !day) return;
            // The exercise is made current before the sets editor opens; a move without one skips
            // this step.
            if (const auto& ex = (*day->moves)[static_cast<size_t>(setsInd)]->ex)
                ctx_.open.exlib.exLoadIdn(ex->getIdn(), 0);
            selectedRow_ = setsInd;
            ctx_.open.exlog.editWkMove(dayInd, setsInd, logic_.editing());
            break;
        }
        default:
            break;
    }
}

// No date shows nothing, a single one opens its log directly, and several are offered in a sheet.
void WkDetailsController::showDayHistory(int dayInd) {
    // The dates stay in a member because the sheet is answered after this method has returned. The
    // titles below follow the same order, so a button's index is also the index of its date.
    arLogDates_ = dayEditing_.logDatesNewestFirst(dayInd);
    if (arLogDates_.empty()) return;
    if (arLogDates_.size() == 1) {
        ctx_.open.history.showWkLogForDate(arLogDates_.front());
        return;
    }
    const KVModel* kv = ctx_.data.kv();
    std::vector<std::string> titles;
    for (fnd::AbsTime date : arLogDates_) {
        const bool sameYear = kv && WsUtils::dateIsSameYear(date, kv->tdYear());
        titles.push_back(logic_.formatDate(date, sameYear));
    }
    auto sheet = QZAlertManage::actionSheet(
        std::nullopt, this,
        ctx_.ui.devPad() ? std::nullopt : std::optional<std::string>(fnd::localized("Cancel")),
        std::nullopt, titles);
    sheet->setTag(kTagDayHistory);
    sheet->showInView(isViewLoaded() ? &view() : nullptr);
}

// ---- Notes

void WkDetailsController::noteAction() {
    // This note belongs to a routine with at most one day; with more days each section has its own
    // note, reached through dayNoteAction.
    if (updatingGUI_ || logic_.wkDaysCount() > 1) return;
    selectedSection_ = 0;
    // Row -1 marks the note as the day's own; noteEdited tells day notes from move notes by this
    // sign.
    selectedRow_ = -1;
    editDayNote();
}

void WkDetailsController::dayNoteAction(int section) {
    selectedSection_ = section;
    selectedRow_ = -1;
    editDayNote();
}

void WkDetailsController::editDayNote() {
    const int dayInd = logic_.getDayIndForSection(selectedSection_);
    if (!logic_.getDayForSection(selectedSection_)) return;
    editNote(dayEditing_.dayNote(dayInd));
}

// Returns before anything is typed. The text comes back through kvMessageDidClose to noteEdited,
// which relies on the selected section and row, so callers set both beforehand.
void WkDetailsController::editNote(const std::string& text) {
    TextEditRequest request;
    request.text = text;
    request.placeholder = fnd::localized("wkNewReminder");
    request.tag = kTagNote;
    ctx_.ui.showTextEditor(*this, this, request);
}

void WkDetailsController::noteEdited(const std::string& text) {
    const int dayInd = logic_.getDayIndForSection(selectedSection_);
    if (selectedRow_ < 0) {
        if (!dayEditing_.setDayNote(dayInd, text)) return;
        // With a single day the note stands in the screen's own header and is updated in place.
        // With more days it is part of the kept section headers, which have to be built anew.
        if (logic_.wkDaysCount() <= 1) {
            header_.showNote(text);
        } else {
            dayHeaders_.forget();
            if (tbl) tbl->reloadData();
        }
        return;
    }
    // A move's note is not part of any day header, so reloading the rows is enough.
    dayEditing_.setMoveNote(dayInd, selectedRow_, text);
    if (tbl) tbl->reloadData();
}

// ---- Moves

void WkDetailsController::addExAction(int section) {
    selectedSection_ = section;
    // Row -1 means that no existing move was chosen. replaceExAction sets a real row instead, and
    // addExIdn passes on whichever of the two is set.
    selectedRow_ = -1;
    ctx_.open.exlib.addExToController(this, 0, 2);
}

void WkDetailsController::addExIdn(std::int32_t exIdn) {
    // The body values are refreshed before the exercise is added, so a weight measured since the
    // last call is taken into account.
    loadBody();
    if (!exAdding_.addExIdn(logic_.getDayIndForSection(selectedSection_), selectedRow_, exIdn))
        return;
    if (tbl) tbl->reloadData();
}

void WkDetailsController::addExIdns(const std::vector<std::int32_t>& exIdns) {
    // Several exercises cannot take the place of one move, so a list is accepted only when no row
    // was chosen for replacement.
    if (selectedRow_ != -1) return;
    loadBody();
    exAdding_.addExIdns(logic_.getDayIndForSection(selectedSection_), exIdns);
    if (tbl) tbl->reloadData();
}

bool WkDetailsController::isExIdnDuplicate(std::int32_t exIdn) {
    return exAdding_.isExIdnDuplicate(logic_.getDayIndForSection(selectedSection_), exIdn);
}

void WkDetailsController::replaceExAction(const ui::IndexPath& path) {
    auto move = tableRules_.moveAt(path);
    if (!move || !move->ex) return;
    selectedSection_ = path.section;
    selectedRow_ = tableRules_.moveIndOf(path);
    // The exercise is loaded only when another one, or none, is current.
    const auto& current = ctx_.open.exlib.state().exercise;
    if (!current || current->getIdn() != move->ex->getIdn())
        ctx_.open.exlib.exLoadIdn(move->ex->getIdn(), 0);
    ctx_.open.exlib.replaceEx(*move->ex, this, true);
}

void WkDetailsController::exInfoAction(const ui::IndexPath& path) {
    // While a custom routine is being edited, the same tap replaces the exercise and does not show
    // its details.
    if (logic_.editing() && logic_.custom()) {
        replaceExAction(path);
        return;
    }
    auto move = tableRules_.moveAt(path);
    if (!move || !move->ex) return;
    shouldRefresh_ = true;
    ctx_.open.exlib.exLoadIdn(move->ex->getIdn(), 0);
    // Loading may leave no current exercise, and then there is nothing to present.
    if (!ctx_.open.exlib.state().exercise) return;
    // Popped up with this screen as its owner, so that its edit button leads to the editor.
    ctx_.open.exlib.presentExDetails(*this, [this](std::int32_t result) {
        // The editor is opened from a timer shortly afterwards, not from inside the callback of
        // the details that are closing.
        if (result == 3) later(0.05, &WkDetailsController::exEditTimerAction);
    });
}

void WkDetailsController::exEditTimerAction() {
    ctx_.ui.hideActIndMsg();
    // Checked again because the current exercise may have changed between the request and the
    // timer.
    if (!ctx_.open.exlib.state().exercise) return;
    ctx_.open.exlib.presentExEditor(*this, [this](std::int32_t) { exEdited(); });
}

void WkDetailsController::exEdited() {
    if (logic_.mode().combined) return;
    if (auto fresh = dayEditing_.exerciseEdited(ctx_.open.exlib.state().exercise)) {
        // exerciseEdited has put the new record into a newly read routine, so the logic must
        // switch to it before the headers and rows are rebuilt; the old one still holds the former
        // exercise.
        logic_.setWorkout(fresh);
        afterDaysChanged();
    }
}

void WkDetailsController::exSetsAction(const ui::IndexPath& path) {
    const int dayInd = logic_.getDayIndForSection(path.section);
    // A tap on any member of a superset leads to its first member, whose index is used from here
    // on.
    const int moveInd = dayEditing_.setsMoveInd(dayInd, tableRules_.moveIndOf(path));
    const auto day = logic_.getDayForSection(path.section);
    if (moveInd < 0 || !day) return;
    shouldRefresh_ = true;
    const auto& wk = logic_.workout();
    // Without planned performance the row offers its note instead of its sets. For a superset
    // being edited, noteMoveInd steps from the first member back to the header: first member 3
    // selects move 2.
    if (wk->perfSchedType == 0) {
        selectedSection_ = path.section;
        selectedRow_ = dayEditing_.noteMoveInd(dayInd, moveInd);
        if (auto m = (*day->moves)[static_cast<size_t>(selectedRow_)]) editNote(m->descr);
        return;
    }
    auto move = (*day->moves)[static_cast<size_t>(moveInd)];
    if (move->ex) ctx_.open.exlib.exLoadIdn(move->ex->getIdn(), 0);
    // The members' sets are aligned before the editor opens, and they are stored only when the
    // alignment returns true.
    if (move->supset >= 1 && day->alignSupsetSet(move->supset, true, true, true)) {
        if (KVModel* kv = ctx_.data.kv()) kv->routines().wkReplaceSetsForDayInd(*wk, true, dayInd);
    }
    // Must come before the statistics, which take the body weight that loadBody has just set.
    loadBody();
    move->calcStatsForBdyWgt(exAdding_.bodyWeightKg(), ctx_.data.prefsRef().ormMaxReps);
    session_.noteMovePerfOpened();
    selectedSection_ = path.section;
    selectedRow_ = moveInd;
    ctx_.open.exlog.editWkMove(dayInd, moveInd, logic_.editing());
}

// ---- Supersets

void WkDetailsController::addSSetsAction(int section) {
    if (dayEditing_.addSuperset(logic_.getDayIndForSection(section)) && tbl) tbl->reloadData();
}

void WkDetailsController::ssSettingsAction(const ui::IndexPath& path) {
    selectedSection_ = path.section;
    selectedRow_ = tableRules_.moveIndOf(path);
    const auto day = logic_.getDayForSection(selectedSection_);
    // The index is checked here because the move is handed over by reference below.
    if (!day || !day->moves || selectedRow_ < 0 ||
        selectedRow_ >= static_cast<int>(day->moves->size()))
        return;
    ctx_.open.exlog.presentSSetSettings(
        *this, *(*day->moves)[static_cast<size_t>(selectedRow_)], true, [this](std::int32_t) {
            // The day and the move are looked up again when the dialog closes, through the
            // selection made above.
            const int dayInd = logic_.getDayIndForSection(selectedSection_);
            if (dayEditing_.supsetSettingsClosed(dayInd, selectedRow_)) afterDaysChanged();
        });
}

void WkDetailsController::ssExsAction(const ui::IndexPath& path, int segment) {
    if (updatingGUI_) return;
    // Segment 1, or a size already at its limit, makes resizeSuperset return false, so the table
    // is not reloaded.
    if (dayEditing_.resizeSuperset(logic_.getDayIndForSection(path.section),
                                   tableRules_.moveIndOf(path), segment))
        reloadSoon();
}

// Segment 0 moves the superset up and any other segment moves it down. As with the size, the
// reload is put off, because the tapped control belongs to a row of this table.
void WkDetailsController::ssPosAction(const ui::IndexPath& path, int segment) {
    if (updatingGUI_) return;
    if (dayEditing_.moveSuperset(logic_.getDayIndForSection(path.section),
                                 tableRules_.moveIndOf(path), segment == 0 ? -1 : 1))
        reloadSoon();
}

// ---- Planned performance

void WkDetailsController::setsSettingsAction() {
    const auto& wk = logic_.workout();
    if (updatingGUI_ || !wk) return;
    auto dialog = std::make_shared<WkPerfOptController>(
        ctx_, WkExAdding::PerfChoice{.perfSchedType = wk->perfSchedType != 0 ? 1 : 0,
                                     .wtTrainType = wk->wtTrainType,
                                     .wtSets = wk->wtSets,
                                     .wtRepsFrom = wk->wtRepsFrom,
                                     .wtRepsTo = wk->wtRepsTo});
    // The choice is not returned from here; it arrives in kvMessageDidClose, which hands it to
    // perfOptionChosen.
    dialog->setMessageDelegate(this);
    presentViewController(dialog, true, nullptr);
}

// applyPerfChoice decides how much has to be redone. Nothing leaves the screen alone and
// HeaderOnly redraws at once, while work on the moves is started from a timer after this method
// has returned. The key in the header is refreshed for all steps except Nothing.
void WkDetailsController::perfOptionChosen(const WkExAdding::PerfChoice& choice) {
    loadBody();
    const WkExAdding::PerfStep step = exAdding_.applyPerfChoice(choice);
    switch (step) {
        case WkExAdding::PerfStep::Nothing:
            return;
        case WkExAdding::PerfStep::HeaderOnly:
            if (tbl) tbl->reloadData();
            break;
        case WkExAdding::PerfStep::ResetMoves:
            later(0.01, &WkDetailsController::resetMovesTimerAction);
            break;
        case WkExAdding::PerfStep::RefreshMoves:
            later(0.01, &WkDetailsController::refreshMovesTimerAction);
            break;
    }
    header_.showPerfKey();
    // New default sets have just planned every weights move: nothing is left to hint at.
    if (step != WkExAdding::PerfStep::ResetMoves && logic_.workout()->perfSchedType != 0) {
        // So the hint appears after HeaderOnly or RefreshMoves, and only while planning is
        // switched on.
        auto alert = QZAlertManage::alert(fnd::localized("wkSchedPerfSw"),
                                          AppShared::trStrFromTxtRes("msgWkOptOn").value_or(""),
                                          this, fnd::localized("Dismiss"), {});
        alert->setTag(kTagPerfHint);
        alert->show();
    }
}

void WkDetailsController::resetMovesTimerAction() {
    exAdding_.resetMoves();
    if (tbl) tbl->reloadData();
    // The activity message goes last, so that it stays up until the moves are reset and the table
    // has been told to reload.
    ctx_.ui.hideActIndMsg();
}

void WkDetailsController::refreshMovesTimerAction() {
    exAdding_.refreshMoves();
    if (tbl) tbl->reloadData();
    ctx_.ui.hideActIndMsg();
}

// One delegate serves three kinds of dialog, told apart by their type. Result 0 means the dialog
// was confirmed; with any other result nothing is changed. The message dialog starts the save from
// a timer, while the other two hand over their values directly.
void WkDetailsController::kvMessageDidClose(KVMessageController& dialog) {
    if (dynamic_cast<MessageController*>(&dialog)) {
        if (dialog.messageResult() == 0) later(0.1, &WkDetailsController::editSaveTimerAction);
        return;
    }
    if (auto* perf = dynamic_cast<WkPerfOptController*>(&dialog)) {
        if (dialog.messageResult() == 0) perfOptionChosen(perf->logic().choice());
        return;
    }
    if (auto* editor = dynamic_cast<TextEditController*>(&dialog)) {
        // An editor without a text counts as an empty one, so confirming it clears the note.
        if (dialog.messageResult() == 0) noteEdited(editor->text().value_or(std::string()));
        return;
    }
}

// ---- Hints

void WkDetailsController::hudMsg(const std::string& text, const ui::IndexPath& path) {
    if (!tbl) return;
    auto cell = tbl->cellForRow(path);
    // The hint is placed by the row's cell, so without a cell there is nothing to place it by.
    if (!cell) return;
    // Converted without a target view, the point is relative to the window and not to the scrolled
    // table.
    const double y = cell->contentView().convertPointTo({0, 0}, nullptr).y;
    const double w = isViewLoaded() ? view().frame().width : 320;
    // The box is 40 high and starts 43 above the row, which leaves a gap of 3 points. At a width
    // of 320 it is centred at x = (320 - 100) / 2 = 110.
    ctx_.ui.showHintText(text, {std::round((w - 100) / 2), y - 43, 100, 40}, 2, 1, 0, false, 1);
}

// ---- Export

void WkDetailsController::emailSelectedDay() {
    const auto& wk = logic_.workout();
    const int dayInd = logic_.getDayIndForSection(selectedSection_);
    if (!wk || !logic_.getDayForSection(selectedSection_)) return;
    KVEmailSetup setup;
    setup.info = fnd::localized("srvEmlWkFileTypes");
    setup.tag = dayInd;
    // The server's forwarding comes first; the device's mail is the other choice.
    setup.fromMe = false;
    setup.fileTypes = {"html", "kvr"};
    // One day or all days is a real choice only from two days on; with a single day the setup
    // carries no options.
    if (wk->days.size() >= 2) {
        setup.optionsName = fnd::localized("Days");
        setup.options = {KVUtils::strNDays(1), fnd::localized("AllDays")};
    }
    ctx_.open.server.showEmailTheLog(*this, setup, this, this, nullptr);
}

// Called once the mail dialog needs its file. The day comes from the section selected when the
// menu was opened, so that selection must not change in between. The request is filled in only
// after the file has been made; false leaves its path, name and description untouched.
bool WkDetailsController::kvExportFile(KVExportRequest& request) {
    const auto& wk = logic_.workout();
    if (!wk) return false;
    auto file = WkExport(ctx_).exportFile(*wk, logic_.getDayIndForSection(selectedSection_),
                                          {request.fileType, request.option, request.fromMe});
    if (!file) return false;
    request.filePath = file->path;
    request.fileName = file->name;
    request.fileDescr = file->descr;
    return true;
}
