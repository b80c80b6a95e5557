#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "Classes/data/RecordLists.h"

class Exercise;
class KVExFilter;
class KVModel;
struct ExlibState;

// The exercise library's rules on its state as every screen sees it: the four filters and the
// one in use, the exercise list built from them or put in their place, and the current
// exercise with its loaded log history. Works over the open user file; no views.
class ExLibrary {
  public:
    // `kv` may be null while no user file is open: lists and exercises then stay empty.
    // `pathRes`: the folder of the built-in pictures.
    ExLibrary(ExlibState& state, KVModel* kv, std::filesystem::path pathRes);

    // Each filter lists only its own type with every equipment, both isolation kinds and every
    // difficulty; the weights filter is in use.
    void resetFilters();
    void exSelectWeightsFilter();
    void exSelectCardioFilter();
    void exSelectStrFilter();
    void exSelectPlyoFilter();

    // The exercise list; null when absent (dropped or stale) or without a user file.
    ExerciseHdrList* exHeaders() const;
    // The same list as others read it from the library's state.
    static const ExerciseHdrList* exHeadersIn(const ExlibState& state, KVModel* kv);
    // Puts another screen's list (a favourites group, a routine day's exercises, the picker's
    // source) in place of the list, for the details page to walk.
    void putExHeaders(ExerciseHdrList list);
    // Makes the list the one of the filter in use and the searched name. Cardio without a name
    // search lists custom exercises first, then those with a small picture, then the rest.
    void applyExFilter();
    // For a filter changed behind the list: the next list screen builds it again.
    void invalidateExHeaders();
    // Builds an absent (dropped or stale) list in plain query order; true when it did.
    bool reloadExHeadersIfNeeded();
    // A held list that an exercise's write made stale, made current again for a page that walks
    // it: a list put in place keeps its exercises that still exist, the library's own is built
    // again as its screen shows it; the current exercise keeps its place. True when it did.
    bool refreshStaleExHeaders();

    // The exercise with its custom information (none for id 0) and its latest `histDepth` moves.
    void exLoadIdn(std::int32_t exIdn, std::int64_t histDepth);
    // The list's exercise at that index; none outside the list. The index is kept either way.
    void exLoadListInd(std::int64_t ind, std::int64_t histDepth);
    void exHistoryWithDepth(std::int64_t n);
    // The next `n` older moves, when every move asked for so far was found.
    void exHistoryAddDepth(std::int64_t n);

    // A new exercise shaped by the filter in use: its type, equipment, isolation, muscle and
    // default logged values.
    std::shared_ptr<Exercise> newExercise(const std::string& name) const;
    // Turns the current exercise into an unsaved copy named "<name> 1"; `instructions` gives the
    // description an empty one takes. Answers the source's id (0 without an exercise).
    std::int32_t makeCopyOfExercise(const std::string& instructions);
    // Deletes the current exercise with its logs and drops the routines' loaded days that may
    // hold it; false (nothing dropped, the exercise kept) when the data layer refused.
    bool deleteExercise();

  private:
    // The list for the filter and name in query order: the one held when it was built for them
    // and is not stale, else read again.
    ExerciseHdrList& exHeadersFor(const KVExFilter& filter, const std::optional<std::string>& name);
    // A list was held and an exercise's own row was written since.
    bool exHeadersStale() const;
    void regroupCardio(ExerciseHdrList& list) const;

    ExlibState& state_;
    KVModel* kv_;
    std::filesystem::path pathRes_;
};
