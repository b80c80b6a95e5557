/*
 * Groups the proposals into sections, tracks which are switched on, and builds the changed routine
 * day from the accepted ones. applyChanges() is the centre: it makes a fresh routine header and
 * day, buildMoves() fills in the exercises, and the results stay in wkNew_ and wdNew_. Both the
 * preview and save() run it first, so they rest on the switches as they are at that moment. The
 * routine in memory stays untouched until the store has accepted the change.
 */
#include "Classes/routines/WkUpdateLogic.h"

#include <algorithm>

#include "Classes/context/ExLogDefaults.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/LogVal.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/Workout.h"
#include "Classes/entities/WsTexts.h"
#include "Classes/routines/WkEditSession.h"
#include "Platform/foundation/Bundle.h"

namespace {

// Works on a copy, because the record of used values may have to be collected first and the move
// passed in is const. The rest value is masked out, so pauses do not appear in the row text.
std::string wkUpdSetsText(const WMove& move) {
    WMove m;
    m.assignMove(move);
    m.actLogVals = move.actLogVals;
    if (m.actLogVals == 0) m.collectActLogVals();
    return WsTexts::exlogMoveToStr(&m, false, m.actLogVals & ~LogVal::Rest, ", ", " • ");
}

// A missing move or a move without an exercise gives an empty text.
std::string wkUpdExName(const WMove* move) {
    return move && move->ex ? move->ex->getName() : std::string();
}

}  // namespace

WkUpdateLogic::WkUpdateLogic(const KVScreenContext& context, std::shared_ptr<CDay> wday,
                             std::shared_ptr<ELDay> lday, std::vector<WkUpdateItem> items)
    : ctx_(context), wday_(std::move(wday)), lday_(std::move(lday)), items_(std::move(items)) {
    // Sections appear in the order in which their kinds first turn up. Acts 1, 4, 6, 5 give three
    // sections: kind 1 with item 0, kind 3 with items 1 and 3, kind 6 with item 2. An act of kind
    // 0 stays in items_ but gets no section, so it is never shown or accepted.
    for (size_t i = 0; i < items_.size(); ++i) {
        WkUpdateItem& item = items_[i];
        item.on = true;
        const int32_t kind = sectionKindOfAct(item.act());
        if (kind == 0) continue;
        auto it = std::find_if(sections_.begin(), sections_.end(),
                               [&](const Section& s) { return s.act == kind; });
        if (it == sections_.end()) {
            if (sections_.size() >= 3) continue;
            sections_.push_back(Section{kind, true, {}});
            // push_back may move the vector's storage, which makes the old iterator invalid, so it
            // is taken anew.
            it = sections_.end() - 1;
        }
        it->items.push_back(i);
    }
}

int32_t WkUpdateLogic::sectionKindOfAct(int32_t act) {
    switch (act) {
        case 1:
        case 2:
            return 1;
        case 3:
        case 4:
        case 5:
            return 3;
        case 6:
            return 6;
        default:
            return 0;
    }
}

int WkUpdateLogic::rowCount(int section) const {
    if (section < 0 || section >= secCount()) return 0;
    return static_cast<int>(sections_[static_cast<size_t>(section)].items.size());
}

const WkUpdateItem* WkUpdateLogic::itemForIndexPath(int section, int row) const {
    if (row < 0 || row >= rowCount(section)) return nullptr;
    // The pointer leads into items_, whose size does not change after construction, so it stays
    // valid as long as this object lives.
    return &items_[sections_[static_cast<size_t>(section)].items[static_cast<size_t>(row)]];
}

void WkUpdateLogic::setSectionOn(int section, bool on) {
    if (section < 0 || section >= secCount()) return;
    Section& s = sections_[static_cast<size_t>(section)];
    s.on = on;
    // Overrides the single choices: switching a section off and on again also turns on rows that
    // were switched off one by one.
    for (size_t i : s.items) items_[i].on = on;
}

void WkUpdateLogic::setItemOn(int section, int row, bool on) {
    // The lookup returns a const pointer, so its distance from the start of items_ gives the index
    // to write to. The section's own switch is left as it is.
    if (const WkUpdateItem* item = itemForIndexPath(section, row))
        items_[static_cast<size_t>(item - items_.data())].on = on;
}

bool WkUpdateLogic::isAccepted(const WkUpdateItem& item) const {
    if (!item.on) return false;
    const int32_t kind = sectionKindOfAct(item.act());
    return std::any_of(sections_.begin(), sections_.end(),
                       [&](const Section& s) { return s.act == kind && s.on; });
}

bool WkUpdateLogic::rowShowsOn(int section, int row) const {
    const WkUpdateItem* item = itemForIndexPath(section, row);
    return item && isAccepted(*item);
}

// Compares the planned move by address, so two planned moves with the same exercise are kept
// apart.
bool WkUpdateLogic::changedAct(int32_t act, const WMove* mvPlan) const {
    return std::any_of(items_.begin(), items_.end(), [&](const WkUpdateItem& item) {
        return item.act() == act && item.mvPlan() == mvPlan && isAccepted(item);
    });
}

bool WkUpdateLogic::plansPerformance() const {
    return wday_ && wday_->parent && wday_->parent->perfSchedType != 0;
}

void WkUpdateLogic::applyChanges() {
    // Old results go first, so each early return below leaves both null, which is what save() and
    // the preview test for.
    wkNew_.reset();
    wdNew_.reset();
    Workout* routine = wday_ ? wday_->parent : nullptr;
    if (!routine || !lday_) return;
    const auto place = std::find_if(routine->days.begin(), routine->days.end(),
                                    [&](const auto& d) { return d.get() == wday_.get(); });
    if (place == routine->days.end()) return;

    auto wk = std::make_shared<Workout>();
    wk->setHeader(*routine);
    auto day = std::make_shared<CDay>(wk.get());
    day->assignHeader(*wday_);
    // The other days are blank placeholders that keep the count and positions. For the second of
    // three days the list is blank, day, blank, so the day's index is the same in the new routine
    // as in the old.
    for (const auto& d : routine->days)
        wk->days.push_back(d == wday_ ? day : std::make_shared<CDay>(wk.get()));

    for (const WkUpdateItem& item : items_) {
        if (!isAccepted(item)) continue;
        // In a routine with a single day the log's title stands for the routine name; with two or
        // more the title belongs to the day and the subtitle to the routine. rowTexts follows the
        // same rule and has to be changed together with this line.
        if (item.act() == 1) wk->name = routine->days.size() < 2 ? lday_->title : lday_->subtitle;
        if (item.act() == 2) day->title = lday_->title;
    }
    buildMoves(*day);
    // Has to come after buildMoves, which replaces the day's whole list of moves.
    if (wk->perfSchedType >= 1) {
        day->createSupsetHeaders();
        day->applySupsetHeaders();
        day->removeSupsetHeaders();
        day->alignSupsetSet(-1, true, true, true);
    }
    wkNew_ = std::move(wk);
    wdNew_ = std::move(day);
}

// The new day follows the logged day's order. A planned move that no logged move follows stays
// at its planned place: after the new moves that come from planned moves before it.
void WkUpdateLogic::buildMoves(CDay& day) const {
    // Decides whether moves taken from the log bring their sets along; a routine that plans no
    // performance gets them without sets.
    const bool keepSets = plansPerformance();
    const CDay::MoveList planned = wday_->moves ? *wday_->moves : CDay::MoveList{};
    auto planIndex = [&](const WMove* p) -> int64_t {
        for (size_t i = 0; i < planned.size(); ++i)
            if (planned[i].get() == p) return static_cast<int64_t>(i);
        return -1;
    };
    // Turns a logged move into a planned one. The description comes from the planned move where
    // there is one, so a remark made in the log does not replace it.
    auto fromLog = [&](const WMove& logged, const WMove* plan) {
        auto m = logged.copy();
        if (!keepSets) m->sets.reset();
        if (plan) m->descr = plan->descr;
        return m;
    };
    // plan is the index in the planned list, or -1 for a move that has no place there.
    struct Placed {
        std::shared_ptr<WMove> move;
        int64_t plan;
    };
    std::vector<Placed> list;
    std::vector<bool> followed(planned.size(), false);
    if (lday_->moves) {
        for (const auto& logged : *lday_->moves) {
            if (!logged->ex) continue;
            const WMove* plan = logged->mvPlan.get();
            const int64_t pi = plan ? planIndex(plan) : -1;
            // Marked even if the move is then dropped by an accepted deletion; otherwise the
            // second loop would put it back.
            if (pi >= 0) followed[static_cast<size_t>(pi)] = true;
            const bool performed = logged->num != 0 && logged->isPerformed();
            if (performed && plan) {
                // Accepting either a replacement or a performance change takes over the logged
                // move; with neither, the planned move stays, but at the place it had in the log.
                const bool taken = changedAct(5, plan) || changedAct(6, plan);
                list.push_back({taken ? fromLog(*logged, plan) : plan->copy(), pi});
            } else if (performed) {
                // A performed move without a plan enters the routine just when its own act 3
                // proposal is accepted.
                const bool added = std::any_of(items_.begin(), items_.end(), [&](const auto& it) {
                    return it.act() == 3 && it.mvLog() == logged.get() && isAccepted(it);
                });
                if (added) list.push_back({fromLog(*logged, nullptr), -1});
            } else if (plan && !changedAct(4, plan)) {
                // Planned but not performed: kept unless its deletion is accepted. A move neither
                // planned nor performed drops out.
                list.push_back({plan->copy(), pi});
            }
        }
    }
    // Puts back planned moves the log does not mention. With A, B, C planned and X, B, C logged,
    // where X is new, A has no earlier planned move in the list, so it goes before the first
    // planned one: X, A, B, C. With C, A logged, B goes after A: C, A, B. Each inserted move keeps
    // its index, so later ones can line up behind it.
    for (size_t i = 0; i < planned.size(); ++i) {
        if (followed[i] || !planned[i]->ex) continue;
        size_t at = 0;
        bool anyPlanned = false;
        for (size_t k = 0; k < list.size(); ++k) {
            if (list[k].plan < 0) continue;
            if (!anyPlanned) at = k;
            anyPlanned = true;
            if (list[k].plan < static_cast<int64_t>(i)) at = k + 1;
        }
        // With no planned move in the list there is nothing to line up with, so the move goes to
        // the end.
        if (!anyPlanned) at = list.size();
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at),
                    {planned[i]->copy(), static_cast<int64_t>(i)});
    }
    day.moves.emplace();
    for (auto& p : list) {
        // These moves are now the plan themselves, so they keep no link to the planned moves they
        // replace.
        p.move->mvPlan.reset();
        day.moves->push_back(std::move(p.move));
    }
}

bool WkUpdateLogic::canSave() const {
    return wday_ && wday_->parent && wday_->parent->idn < 0;
}

bool WkUpdateLogic::save() {
    applyChanges();
    KVModel* kv = ctx_.data.kv();
    if (!kv || !wkNew_ || !wdNew_ || !canSave()) return false;
    Workout& routine = *wday_->parent;
    const int dayInd = wday_->getDayInd();
    // The store comes first. If it refuses, the method ends here and the routine in memory still
    // matches what is stored.
    if (!kv->routines().wkUpdateHdrAndDay(*wkNew_, dayInd)) return false;
    routine.setHeader(*wkNew_);
    wday_->assignDay(*wdNew_);
    // The store may hold a second object for the same routine. It is brought up to date too,
    // unless it is the very one just changed.
    if (auto cached = kv->routines().wkHdrByIdn(routine.idn); cached && cached.get() != &routine) {
        cached->setHeader(*wkNew_);
        if (dayInd < static_cast<int>(cached->days.size())) {
            CDay& day = *cached->days[static_cast<size_t>(dayInd)];
            day.assignDay(*wdNew_);
            // The cached copy keeps its moves without their sets.
            if (day.moves)
                for (const auto& m : *day.moves) m->sets.reset();
        }
    }
    return true;
}

std::shared_ptr<ELDay> WkUpdateLogic::logDayFrom(const CDay& day) {
    auto el = std::make_shared<ELDay>();
    KVModel* kv = ctx_.data.kv();
    // Without a data store the day is returned empty instead of null, so callers need no check.
    if (kv) ExLogDefaults(*kv, ctx_.data, ctx_.ui.lang() == 0 ? 0 : 1).initWithWkDay(*el, day, 0);
    return el;
}

std::shared_ptr<ELDay> WkUpdateLogic::dayAsItIs() {
    if (!elDef_) elDef_ = wday_ ? logDayFrom(*wday_) : std::make_shared<ELDay>();
    return elDef_;
}

// Recalculates on every call, unlike dayAsItIs(). If the changes can't be built or the routine
// can't be saved, the result is an empty day.
std::shared_ptr<ELDay> WkUpdateLogic::dayAsItWouldBecome() {
    applyChanges();
    if (wkNew_ && wdNew_ && canSave()) return logDayFrom(*wdNew_);
    return std::make_shared<ELDay>();
}

// Fills just the texts that makeCell has labels for. For act 6 the general title is replaced by
// the exercise name, because the old and new lines are needed for the sets.
WkUpdateLogic::RowTexts WkUpdateLogic::rowTexts(const WkUpdateItem& item) const {
    RowTexts t;
    t.title = fnd::localized(titleKeyOfAct(item.act()));
    const Workout* routine = wday_ ? wday_->parent : nullptr;
    switch (item.act()) {
        case 1:
            t.oldText = routine ? routine->name : std::string();
            if (lday_)
                t.newText = routine && routine->days.size() > 1 ? lday_->subtitle : lday_->title;
            break;
        case 2:
            t.oldText = wday_ ? wday_->title : std::string();
            t.newText = lday_ ? lday_->title : std::string();
            break;
        case 3:
            t.newText = wkUpdExName(item.mvLog());
            break;
        case 4:
            t.oldText = wkUpdExName(item.mvPlan());
            break;
        case 5:
            t.oldText = wkUpdExName(item.mvPlan());
            t.newText = wkUpdExName(item.mvLog());
            break;
        case 6:
            t.title = wkUpdExName(item.mvPlan());
            if (item.mvPlan()) t.oldText = wkUpdSetsText(*item.mvPlan());
            if (item.mvLog()) t.newText = wkUpdSetsText(*item.mvLog());
            break;
        default:
            break;
    }
    return t;
}

const char* WkUpdateLogic::titleKeyOfAct(int32_t act) {
    switch (act) {
        case 1:
            return "wkUpd_wname";
        case 2:
            return "wkUpd_dname";
        case 3:
            return "wkUpd_exadd";
        case 4:
            return "wkUpd_exdel";
        case 5:
            return "exReplace";
        default:
            return "wkUpdPerf";
    }
}

const char* WkUpdateLogic::sectionTitleKey(int32_t kind) {
    switch (kind) {
        case 1:
            return "wkUpdName";
        case 3:
            return "Exercises";
        default:
            return "wkUpdPerf";
    }
}

double WkUpdateLogic::rowHeight(int32_t act) {
    // Acts 3 and 4 have one text line under the title, the others two. The values belong to the
    // label positions in the controller's makeCell.
    return act == 3 || act == 4 ? 75 : 100;
}

double WkUpdateLogic::headerHeight(int section) {
    // The first header is taller by 65, the height of the explanation that buildHeader places
    // above its title.
    return section == 0 ? 115 : 50;
}
