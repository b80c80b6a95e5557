#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/entities/DatedVals.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/ExerciseHdr.h"
#include "Classes/entities/KVExFilter.h"
#include "Classes/entities/Muscle.h"
#include "Classes/entities/WMove.h"

namespace ui {
class ViewController;
}

// The selections and caches the screens share during a run: what is current in the exercise
// library and the histories, and the last choices of their views (the routines' are in
// RoutinesState). The screens
// that own a field set it; the application object clears the file-bound ones when the user
// file changes.
struct KVAppState {
    // Exercise library. No text: the list is not a name search; an empty text: a name search
    // for everything.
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
    // No list: dropped, rebuilt when a list screen next appears.
    std::optional<std::vector<std::shared_ptr<ExerciseHdr>>> exHeaders;
    // The list kept while exercises are picked, put back when picking ends.
    std::optional<std::vector<std::shared_ptr<ExerciseHdr>>> oldExHeaders;
    // The source the picker shows: 0 exercise favourites, 1 muscle table, 2 name search,
    // 3 routine favourites.
    int addingExSearchType = 0;
    int lastExInfoType = 0;

    // The muscles offered by the replace-exercise sheet, in button order, and the exercise its
    // info button opens.
    std::vector<std::shared_ptr<Muscle>> mssExReplace;
    int infoExIdn = 0;
};
