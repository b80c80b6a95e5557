/*
 * Runs the exchange with the exercise library in two halves. The first half saves the page's
 * edits, records an action and a move index, and opens the library. The second half starts when an
 * exercise id comes back: take() passes it to addExIdn(), which replaces or inserts according to
 * the recorded action and then moves the session to that index. The index in moveInd_ links the
 * halves, so startReplace() or startInsert() has to run before an id is taken in.
 */
#include "Classes/exlog/ExLogExPicking.h"

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVTimerServices.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/entities/WMove.h"
#include "Classes/exlog/ExLogButtonRules.h"
#include "Classes/exlog/ExLogPage.h"
#include "Classes/exlog/ExLogSession.h"
#include "Classes/ui/QZAlertManage.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Switch.h"
#include "Platform/ui/ViewController.h"

ExLogExPicking::ExLogExPicking(const KVScreenContext& context, ExLogSession& session, Screen screen)
    : ctx_(context), session_(session), screen_(std::move(screen)) {}

void ExLogExPicking::replaceShown() {
    if (!session_.wmove()) return;
    if (!session_.isSupset()) {
        replaceInMove(session_.moveInd());
        return;
    }
    // Name k belongs to the move at firstMoveInd + k. A member without an exercise still adds an
    // empty name, so later names keep their place.
    std::vector<std::string> names;
    const auto& st = session_.supsetStats();
    for (int32_t k = 0; k < st.movesCount; ++k) {
        const int64_t i = st.firstMoveInd + k;
        if (i < 0 || i >= session_.moveCount()) break;
        const auto& m = (*session_.cday()->moves)[static_cast<size_t>(i)];
        names.push_back(m->ex ? m->ex->getName() : std::string());
    }
    // On a pad the sheet is given no cancel title.
    auto sheet = QZAlertManage::actionSheet(
        fnd::localized("exReplace"), screen_.answers,
        ctx_.ui.devPad() ? std::nullopt : std::optional<std::string>(fnd::localized("Cancel")),
        std::nullopt, names);
    sheet->setTag(kTagReplace);
    sheet->setActionSheetStyle(1);
    sheet->showInView(screen_.owner->isViewLoaded() ? &screen_.owner->view() : nullptr);
}

// An index outside the day, or a move without an exercise, ends here before edits are saved or the
// pending action changes.
void ExLogExPicking::replaceInMove(int64_t moveInd) {
    if (moveInd < 0 || moveInd >= session_.moveCount()) return;
    const auto& m = (*session_.cday()->moves)[static_cast<size_t>(moveInd)];
    if (!m->ex) return;
    screen_.page->saveEdits();
    startReplace(moveInd);
    ctx_.open.exlib.exLoadIdn(m->ex->getIdn(), 6);
    ctx_.open.exlib.replaceEx(*m->ex, screen_.owner, false);
}

void ExLogExPicking::insert() {
    screen_.page->saveEdits();
    startInsert();
    ctx_.open.exlib.addExToController(screen_.owner, 0, 2);
}

void ExLogExPicking::take(int32_t exIdn) {
    // The screen logs values: a header bar, or the performed switch on.
    const auto* performed = screen_.page->performedSwitch();
    // A refused or unknown exercise leaves the page as it is and sends nothing.
    if (!addExIdn(exIdn, screen_.page->headerBar() || (performed && performed->isOn()))) return;
    screen_.page->showMove();
    session_.saver().awSendContextIfNotSaving();
}

void ExLogExPicking::startReplace(int64_t moveInd) {
    action_ = Action::Replace;
    moveInd_ = moveInd;
}

// In a superset the new move goes in front of the whole group, so its members stay adjacent. With
// a superset at moves 2 to 4 and move 3 shown, the index is 2.
void ExLogExPicking::startInsert() {
    action_ = Action::Insert;
    moveInd_ = session_.isSupset() ? session_.supsetStats().firstMoveInd : session_.moveInd();
}

bool ExLogExPicking::isExIdnDuplicate(int32_t exIdn) const {
    const CDay* day = session_.cday();
    return day && ExLogButtonRules::isExIdnDuplicate(*day, moveInd_, exIdn);
}

// With no action started, nothing changes and the result is false.
bool ExLogExPicking::addExIdn(int32_t exIdn, bool mayKeepValues) {
    bool changed = false;
    if (action_ == Action::Replace)
        changed = replace(exIdn, mayKeepValues);
    else if (action_ == Action::Insert)
        changed = insert(exIdn);
    if (!changed) return false;
    // The session goes to the changed move first, because the save check below reads the session's
    // current move.
    session_.doGotoMove(moveInd_);
    // A logged move keeps the new exercise in the log too.
    if (action_ == Action::Replace && session_.wmove() && session_.wmove()->num != 0)
        session_.save();
    return true;
}

// Checks everything, the library lookup included, before it touches the move, so a false result
// leaves the day unchanged.
bool ExLogExPicking::replace(int32_t exIdn, bool mayKeepValues) {
    CDay* day = session_.cday();
    KVModel* kv = ctx_.data.kv();
    if (!day || !day->moves || !kv || moveInd_ < 0 || moveInd_ >= session_.moveCount())
        return false;
    auto ex = kv->exercises().exByIdn(exIdn, false);
    if (!ex) return false;
    auto& move = (*day->moves)[static_cast<size_t>(moveInd_)];
    bool edited = false;
    // One row with a nonzero fields mask is enough to count as edited. When values may not be
    // kept, edited stays false and the defaults are loaded below.
    if (mayKeepValues) {
        const int64_t shown = session_.moveInd();
        auto& states = session_.position().moveStates();
        if (shown >= 0 && shown < static_cast<int64_t>(states.size()))
            for (const auto& [path, row] : states[static_cast<size_t>(shown)].rows)
                edited = edited || row.fields != 0;
    }
    // Compared before the new exercise is assigned, since afterwards both types would be equal. A
    // move without an exercise counts as a type change.
    const bool typeChanged = !move->ex || move->ex->getExType() != ex->getExType();
    move->ex = ex;
    if (typeChanged || !edited) session_.loadDefValsToMoveInd(moveInd_);
    // The other members of the superset are aligned only after this move has its new exercise and
    // values.
    if (move->supset != 0) day->alignSupsetSet(move->supset, true, true, true);
    return true;
}

bool ExLogExPicking::insert(int32_t exIdn) {
    CDay* day = session_.cday();
    KVModel* kv = ctx_.data.kv();
    // An index equal to the move count is allowed and appends: with 3 moves, 0 to 3 are valid.
    if (!day || !kv || moveInd_ < 0 || moveInd_ > session_.moveCount()) return false;
    auto ex = kv->exercises().exByIdn(exIdn, false);
    if (!ex) return false;
    if (!day->moves) day->moves.emplace();
    const double date = session_.elDay() ? session_.elDay()->date : 0;
    day->moves->insert(day->moves->begin() + moveInd_, std::make_shared<WMove>(date, 0, ex));
    // Every later move keeps its screen state and its timers.
    auto& states = session_.position().moveStates();
    // The list of states can be shorter than the list of moves. Inserting beyond its end would be
    // undefined, so the insertion is skipped then.
    if (moveInd_ <= static_cast<int64_t>(states.size()))
        states.insert(states.begin() + moveInd_, ELMoveState{});
    shiftTimersFrom(moveInd_);
    return true;
}

// Timer variable 0 holds the log's key and variable 1 the move index. Timers of other logs are
// left alone. After an insertion at 2, a timer on move 3 goes to 4 and one on move 1 stays.
void ExLogExPicking::shiftTimersFrom(int64_t from) {
    const auto& timers = ctx_.data.prefsRef().timerInfo;
    const int32_t key = session_.logHourKey();
    for (int slot : {0, 1}) {
        const auto& t = timers[static_cast<size_t>(slot)];
        if (!t || t->getVarAtInd(0) != key) continue;
        const int32_t bound = t->getVarAtInd(1);
        if (bound >= from) ctx_.timers.setTimerVar(slot, 1, bound + 1);
    }
}
