#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/entities/Exercise.h"
#include "Classes/entities/ExerciseHdr.h"
#include "Classes/entities/KVExFilter.h"
#include "Classes/entities/Muscle.h"
#include "Classes/entities/WMove.h"

// The exercise library's selections during a run: the filters and the searched name the list is
// built from and the list itself, the current exercise with its loaded log history, and the
// picker's and the replace sheet's choices. The library's openers hold it; the screens that own a
// field set it.
struct ExlibState {
    ExlibState() = default;
    // The filter in use points at one of this object's own filters: a copy would point at the
    // original's.
    ExlibState(const ExlibState&) = delete;
    ExlibState& operator=(const ExlibState&) = delete;

    // No text: the list is not a name search; an empty text: a name search for everything.
    std::optional<std::string> exNameSearched;
    std::shared_ptr<Exercise> exercise;
    std::int64_t exerciseWkDayInd = 0;
    std::int64_t exHeaderInd = 0;
    std::int64_t exHistDepth = 0;
    bool exHistMore = false;
    std::shared_ptr<std::vector<std::shared_ptr<WMove>>> exHistory;
    // The filter in use is one of the four by exercise type.
    KVExFilter* exCurFilter = nullptr;
    KVExFilter exWgtFilter, exCarFilter, exStrFilter, exPlyoFilter;
    // The exercise list the library's screens show and its details page walks: built for a
    // filter and a searched name, or another screen's list put in its place (a favourites group,
    // a routine day's exercises, the picker's source). Stamped with the count of exercise rows
    // written (`ExerciseStore::exRowsWritten`) it was built or put there at: once an exercise's
    // own row is written (added, renamed, retyped, deleted, from any screen or an import) it is
    // stale, and a stale list reads as absent, so that the next list screen builds it again.
    std::vector<std::shared_ptr<ExerciseHdr>> exHeaders;
    // None: no list is held (dropped, or never built).
    std::optional<std::uint64_t> exHeadersStamp;
    // What the held list was built for; none for a list put in place.
    struct ExHeadersSource {
        KVExFilter filter;
        std::optional<std::string> name;
    };
    std::optional<ExHeadersSource> exHeadersSource;
    // The library's list kept while exercises are picked, and the count of exercise rows written
    // it was kept at (`ExerciseStore::exRowsWritten`): put back when picking ends, unless an
    // exercise was written meanwhile.
    std::optional<std::vector<std::shared_ptr<ExerciseHdr>>> oldExHeaders;
    std::uint64_t oldExHeadersSeen = 0;
    // The source the picker shows: 0 exercise favourites, 1 muscle table, 2 name search,
    // 3 routine favourites.
    int addingExSearchType = 0;
    int lastExInfoType = 0;
    // The muscles offered by the replace-exercise sheet, in button order, and the exercise its
    // info button opens.
    std::vector<std::shared_ptr<Muscle>> mssExReplace;
    int infoExIdn = 0;
};
