#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

class Exercise;
class KVModel;
struct KVAppState;

// The exercise library's shared state as every screen sees it: the four filters and the one in
// use, the cached exercise list built from them, and the current exercise with its loaded log
// history. Works on the application's shared state over the open user file; no views.
class ExLibrary {
  public:
    // `kv` may be null while no user file is open: lists and exercises then stay empty.
    // `pathRes`: the folder of the built-in pictures.
    ExLibrary(KVAppState& state, KVModel* kv, std::filesystem::path pathRes);

    // Each filter lists only its own type with every equipment, both isolation kinds and every
    // difficulty; the weights filter is in use. Also sets both history charts to their default
    // period.
    void resetFilters();
    void exSelectWeightsFilter();
    void exSelectCardioFilter();
    void exSelectStrFilter();
    void exSelectPlyoFilter();

    // Refills the list from the filter in use and the searched name; a dropped list stays
    // dropped. Cardio without a name search lists custom exercises first, then those with a
    // small picture, then the rest.
    void applyExFilter();
    void invalidateExHeaders();
    // Builds a dropped list in plain query order; true when it did.
    bool reloadExHeadersIfNeeded();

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
    // Deletes the current exercise with its logs and drops the lists and the routines' loaded
    // days that may hold it; false (nothing dropped, the exercise kept) when the data layer
    // refused.
    bool deleteExercise();

  private:
    void regroupCardio();

    KVAppState& state_;
    KVModel* kv_;
    std::filesystem::path pathRes_;
};
