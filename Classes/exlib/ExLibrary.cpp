/*
 * Keeps the exercise list, the filter in use and the current exercise with its history consistent
 * in the shared ExlibState. Each list is stamped with the exercise store's write count, and a list
 * whose stamp no longer matches is treated as absent. Lists built from a filter also record that
 * filter and name as their source, which tells them from lists another screen put in place.
 * Loading an exercise replaces its history too, and more history can then be added in steps.
 */
#include "Classes/exlib/ExLibrary.h"

#include <algorithm>

#include "Classes/context/ExlibState.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/Muscle.h"
#include "Classes/entities/Muscles.h"
#include "Classes/exlib/ExSmallPics.h"
#include "Platform/foundation/FileSystem.h"

namespace {

// Leaves all four type flags off, so the caller has to turn on the one its filter stands for.
void resetExFilter(KVExFilter& f) {
    f.exWgt = f.exCar = f.exStr = f.exPlyo = false;
    f.eqZ = f.eqW = f.eqM = f.eqP = true;
    f.isoIso = f.isoCmp = true;
    f.maxDif = 3;
    f.maxLvl = 0;
}

}  // namespace

ExLibrary::ExLibrary(ExlibState& state, KVModel* kv, std::filesystem::path pathRes)
    : state_(state), kv_(kv), pathRes_(std::move(pathRes)) {}

void ExLibrary::resetFilters() {
    resetExFilter(state_.exWgtFilter);
    state_.exWgtFilter.exWgt = true;
    resetExFilter(state_.exCarFilter);
    state_.exCarFilter.exCar = true;
    resetExFilter(state_.exStrFilter);
    state_.exStrFilter.exStr = true;
    resetExFilter(state_.exPlyoFilter);
    state_.exPlyoFilter.exPlyo = true;
    exSelectWeightsFilter();
}

void ExLibrary::exSelectWeightsFilter() {
    state_.exCurFilter = &state_.exWgtFilter;
}

void ExLibrary::exSelectCardioFilter() {
    state_.exCurFilter = &state_.exCarFilter;
}

void ExLibrary::exSelectStrFilter() {
    state_.exCurFilter = &state_.exStrFilter;
}

void ExLibrary::exSelectPlyoFilter() {
    state_.exCurFilter = &state_.exPlyoFilter;
}

ExerciseHdrList* ExLibrary::exHeaders() const {
    return exHeadersIn(state_, kv_) ? &state_.exHeaders : nullptr;
}

const ExerciseHdrList* ExLibrary::exHeadersIn(const ExlibState& state, KVModel* kv) {
    // Any exercise row written after the list was put makes the counts differ. A dropped list has
    // an empty stamp, which equals no count, so it is refused here as well.
    if (!kv || state.exHeadersStamp != kv->exercises().exRowsWritten()) return nullptr;
    return &state.exHeaders;
}

void ExLibrary::putExHeaders(ExerciseHdrList list) {
    if (!kv_) return;
    state_.exHeaders = std::move(list);
    state_.exHeadersStamp = kv_->exercises().exRowsWritten();
    // A list put from outside has no source, so exHeadersFor cannot take it for a filter's result.
    state_.exHeadersSource.reset();
}

ExerciseHdrList& ExLibrary::exHeadersFor(const KVExFilter& filter,
                                         const std::optional<std::string>& name) {
    const auto& source = state_.exHeadersSource;
    if (exHeaders() && source && source->filter == filter && source->name == name)
        return state_.exHeaders;
    ExerciseHdrList list;
    list.reserve(30);
    kv_->exercises().exHdrListFiltered(filter, name, list);
    putExHeaders(std::move(list));
    // Must follow putExHeaders, which clears the source.
    state_.exHeadersSource = ExlibState::ExHeadersSource{filter, name};
    return state_.exHeaders;
}

bool ExLibrary::exHeadersStale() const {
    // An empty stamp means dropped, not stale: reloadExHeadersIfNeeded rebuilds such a list, while
    // refreshStaleExHeaders leaves it alone.
    return kv_ && state_.exHeadersStamp &&
           state_.exHeadersStamp != kv_->exercises().exRowsWritten();
}

void ExLibrary::applyExFilter() {
    if (!kv_) return;
    if (!state_.exCurFilter) {
        putExHeaders({});
        return;
    }
    auto& list = exHeadersFor(*state_.exCurFilter, state_.exNameSearched);
    // Compares addresses, not contents: only the state's own cardio filter gets the grouping. The
    // held list is sorted in place, and a reused list may already be grouped, which the stable
    // sort leaves as it is.
    if (!state_.exNameSearched && state_.exCurFilter == &state_.exCarFilter) regroupCardio(list);
}

void ExLibrary::regroupCardio(ExerciseHdrList& list) const {
    const ExSmallPics pics(kv_, pathRes_);
    auto rank = [&](const std::shared_ptr<ExerciseHdr>& h) {
        if (h->idn < 0) return 0;
        return fnd::FileSystem::exists(pics.imgSmallPathForEx(*h)) ? 1 : 2;
    };
    // Stability keeps the query order within each group. For example, ids 40 (no picture), 12
    // (picture), -3 become -3, 12, 40.
    std::stable_sort(list.begin(), list.end(),
                     [&](const auto& a, const auto& b) { return rank(a) < rank(b); });
}

void ExLibrary::invalidateExHeaders() {
    // The list's contents stay in the state, but without a stamp exHeaders answers null.
    state_.exHeadersStamp.reset();
    state_.exHeadersSource.reset();
}

bool ExLibrary::refreshStaleExHeaders() {
    if (!exHeadersStale()) return false;
    // With a source the list can be queried again; without one its exercises are known only from
    // the list itself, so that list is filtered instead.
    if (state_.exHeadersSource) {
        applyExFilter();
    } else {
        ExerciseHdrList kept = std::move(state_.exHeaders);
        kv_->exercises().exHdrListKeepExisting(kept);
        putExHeaders(std::move(kept));
    }
    const ExerciseHdrList* list = exHeaders();
    if (!list || !state_.exercise) return true;
    const auto at = std::find_if(list->begin(), list->end(), [&](const auto& hdr) {
        return hdr->idn == state_.exercise->idn;
    });
    // Rows may have shifted, so the index is looked up again by id. If the exercise is no longer
    // listed, the old index stays.
    if (at != list->end()) state_.exHeaderInd = at - list->begin();
    return true;
}

bool ExLibrary::reloadExHeadersIfNeeded() {
    if (!kv_ || exHeaders()) return false;
    if (state_.exCurFilter)
        exHeadersFor(*state_.exCurFilter, state_.exNameSearched);
    else
        putExHeaders({});
    return true;
}

void ExLibrary::exLoadIdn(std::int32_t exIdn, std::int64_t histDepth) {
    state_.exercise.reset();
    // The old exercise is already released here, so id 0 or a missing user file leaves none, and
    // the history call below then only clears.
    if (exIdn != 0 && kv_) state_.exercise = kv_->exercises().exByIdn(exIdn, true);
    exHistoryWithDepth(histDepth);
}

void ExLibrary::exLoadListInd(std::int64_t ind, std::int64_t histDepth) {
    const ExerciseHdrList* list = exHeaders();
    if (list && ind >= 0 && ind < static_cast<std::int64_t>(list->size()))
        exLoadIdn((*list)[static_cast<size_t>(ind)]->idn, histDepth);
    else
        state_.exercise.reset();
    state_.exHeaderInd = ind;
}

void ExLibrary::exHistoryWithDepth(std::int64_t n) {
    // Cleared before the early return, so that the previous exercise's moves never remain beside a
    // new one.
    state_.exHistory.reset();
    state_.exHistDepth = 0;
    state_.exHistMore = false;
    if (!state_.exercise || !kv_) return;
    if (auto moves = kv_->log().exlogELMovesForExLastN(state_.exercise, n, 0))
        state_.exHistory = std::make_shared<WMoveList>(std::move(*moves));
    state_.exHistDepth = n;
    if (state_.exHistory && !state_.exHistory->empty()) {
        // The last held move is taken as the oldest; asking for one move before its date tells
        // whether there is more to load.
        const auto older = kv_->log().exlogELMovesForExLastN(state_.exercise, 1,
                                                             state_.exHistory->back()->date - 1);
        state_.exHistMore = older && !older->empty();
    }
}

void ExLibrary::exHistoryAddDepth(std::int64_t n) {
    state_.exHistMore = false;
    auto& history = state_.exHistory;
    // Fewer moves than the depth asked for means the log ran out: with depth 10 and 7 moves held,
    // nothing further is read.
    if (!history || !state_.exercise || !kv_ || history->empty() ||
        static_cast<std::int64_t>(history->size()) != state_.exHistDepth)
        return;
    if (auto older =
            kv_->log().exlogELMovesForExLastN(state_.exercise, n, history->back()->date - 1))
        history->insert(history->end(), older->begin(), older->end());
    // Grows by the number asked for, not found. Starting from 10 of 10, a step of 10 that finds 4
    // gives 14 moves at depth 20, and the next call stops at the size check.
    state_.exHistDepth += n;
    // Whether still older moves exist, as after a first load, so the "more" choice stays while
    // there is more to show.
    const auto more =
        kv_->log().exlogELMovesForExLastN(state_.exercise, 1, history->back()->date - 1);
    state_.exHistMore = more && !more->empty();
}

std::shared_ptr<Exercise> ExLibrary::newExercise(const std::string& name) const {
    static const KVExFilter none;
    const KVExFilter& f = state_.exCurFilter ? *state_.exCurFilter : none;
    auto ex = std::make_shared<Exercise>();
    ex->name = name;
    // The first flag set decides, in the order weights, cardio, strength; type 5 is the fallback.
    ex->exType = f.exWgt ? 2 : f.exCar ? 4 : f.exStr ? 3 : 5;
    if (const std::string codes = ex->defMET(); !codes.empty() && kv_)
        ex->metItems = kv_->exercises().exMetItemsForCodes(codes, true);
    // Cardio takes 1 whatever the equipment flags say. Otherwise the first match wins: all four
    // flags on gives 2, only eqM and eqP gives 6.
    ex->equipType = f.exCar ? 1 : f.eqW ? 2 : f.eqP ? 6 : f.eqM ? 4 : 1;
    ex->isoType = f.isoCmp ? 1 : 0;
    ex->dif = 0;
    if (f.msIdn >= 1 && kv_)
        if (Muscle* ms = kv_->muscles().muscleByIdn(f.msIdn))
            ex->muscles.push_back(std::make_shared<ExMs>(ms, 0, 1));
    ex->resetLogType();
    return ex;
}

std::int32_t ExLibrary::makeCopyOfExercise(const std::string& instructions) {
    state_.exHistory.reset();
    auto& ex = state_.exercise;
    if (!ex) return 0;
    // Taken before the id is zeroed, since the current exercise itself is changed into the copy.
    const std::int32_t srcIdn = ex->idn;
    ex->idn = 0;
    ex->uid = 0;
    ex->name += " 1";
    ex->media = false;
    if (ex->descr.empty()) ex->descr = instructions;
    return srcIdn;
}

bool ExLibrary::deleteExercise() {
    if (!state_.exercise || !kv_) return false;
    // The store goes first: the state is cleared only after it has accepted the deletion.
    if (!kv_->exercises().exDelete(state_.exercise->idn)) return false;
    state_.exercise.reset();
    state_.exHistory.reset();
    state_.exHistDepth = 0;
    state_.exHistMore = false;
    kv_->routines().wkHdrClearDays();
    return true;
}
