/*
 * Keeps the list of routines the picker shows and records the day picked from it. The constructor
 * loads the routines once, the row and header questions are answered from that list, and
 * removeRoutine shortens only the list. The schedule's own routine ids change in pick alone, so
 * closing without a pick leaves them as they were.
 */
#include "Classes/routines/SchSelectWkLogic.h"

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/AppShared.h"
#include "Classes/entities/Schedule.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/Workout.h"
#include "Platform/foundation/Bundle.h"

SchSelectWkLogic::SchSelectWkLogic(const KVScreenContext& context, Schedule& schedule,
                                   int schDayInd, int sesNum)
    : ctx_(context), schedule_(schedule), schDayInd_(schDayInd), sesNum_(sesNum) {
    const KVModel* kv = ctx_.data.kv();
    if (kv == nullptr) return;
    // Ids without a routine are passed over, so a section is an index into wkHdrs_, not into
    // wkIds: for ids 5, 8 and 9 with 8 not found, section 1 is routine 9.
    for (int idn : schedule_.wkIds)
        if (auto wk = kv->routines().wkHdrByIdn(idn)) wkHdrs_.push_back(std::move(wk));
}

int SchSelectWkLogic::numberOfSections() const {
    // An empty list still counts as one section, for which numberOfRows answers 0.
    return wkHdrs_.empty() ? 1 : static_cast<int>(wkHdrs_.size());
}

int SchSelectWkLogic::numberOfRows(int section) const {
    if (section < 0 || section >= static_cast<int>(wkHdrs_.size())) return 0;
    return static_cast<int>(wkHdrs_[section]->days.size());
}

bool SchSelectWkLogic::removeRoutine(int section) {
    if (!hasRemoveButtons() || section < 0 || section >= static_cast<int>(wkHdrs_.size()))
        return false;
    wkHdrs_.erase(wkHdrs_.begin() + section);
    return true;
}

std::string SchSelectWkLogic::headerName(int section) const {
    if (section < 0 || section >= static_cast<int>(wkHdrs_.size())) return {};
    return wkHdrs_[section]->name;
}

std::string SchSelectWkLogic::headerDescription(int section) const {
    if (section < 0 || section >= static_cast<int>(wkHdrs_.size())) return {};
    return AppShared::getWkPropsDescription(*wkHdrs_[section], true);
}

std::string SchSelectWkLogic::rowTitle(int section, int row) const {
    // numberOfRows gives 0 for a section out of range, so this test also covers a wrong section
    // before wkHdrs_ is indexed.
    if (row < 0 || row >= numberOfRows(section)) return {};
    const Workout& wk = *wkHdrs_[section];
    // The only day of a routine goes by the routine's name.
    const std::string name =
        wk.days.size() == 1 ? wk.name : AppShared::getCDayNameOrDef(*wk.days[row]);
    return name.empty() ? "(" + fnd::Bundle::main().localizedString("noname") + ")" : name;
}

std::vector<std::shared_ptr<KVEx>> SchSelectWkLogic::rowExercises(int section, int row) const {
    std::vector<std::shared_ptr<KVEx>> exs;
    if (row < 0 || row >= numberOfRows(section)) return exs;
    const auto& day = wkHdrs_[section]->days[row];
    if (!day->moves) return exs;
    // The larger count matches the number of picture views the controller goes through.
    const std::size_t count = ctx_.ui.devPad() ? 13 : 5;
    for (const auto& move : *day->moves) {
        if (exs.size() == count) break;
        exs.push_back(move->ex);
    }
    return exs;
}

void SchSelectWkLogic::pick(int section, int row) {
    if (row < 0 || row >= numberOfRows(section)) return;
    selectedWdUid_ = wkHdrs_[section]->days[row]->uid;
    messageResult_ = 0;
    // The ids are rebuilt from the sections still listed, in their order: 5, 8, 9 with 8 removed
    // becomes 5, 9.
    schedule_.wkIds.clear();
    for (const auto& wk : wkHdrs_) schedule_.wkIds.push_back(wk->idn);
}
