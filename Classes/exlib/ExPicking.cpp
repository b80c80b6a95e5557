#include "Classes/exlib/ExPicking.h"

#include "Classes/context/ExlibState.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/FavouriteStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/BodyMap.h"
#include "Classes/entities/ExMs.h"
#include "Classes/entities/Muscle.h"
#include "Classes/exlib/ExLibrary.h"

ExPicking::ExPicking(ExlibState& state, KVModel* kv) : state_(state), kv_(kv) {}

ExLibrary ExPicking::library() const {
    // Only the list is kept and put back: no picture is looked at.
    return ExLibrary(state_, kv_, {});
}

int ExPicking::searchTypeFor(int defSearchType) const {
    if (defSearchType >= 1) return defSearchType;
    if (!kv_) return 1;
    return kv_->exercises().exCountCustom() == 0 && kv_->favourites().exCountFavs() == 0 ? 1 : 0;
}

int ExPicking::exTypeForMuscle(int m) {
    if (m == -2 || (m >= 200 && m <= 299)) return 4;
    if (m == -3 || (m >= 100 && m <= 199)) return 3;
    if (m == -4 || (m >= 300 && m <= 399)) return 5;
    return 2;
}

void ExPicking::saveExHeaders() {
    const ExerciseHdrList* list = library().exHeaders();
    // An absent list stays absent, to be built again when picking ends.
    state_.oldExHeaders = list ? std::optional<ExerciseHdrList>(*list) : std::nullopt;
    state_.oldExHeadersSeen = kv_ ? kv_->exercises().exRowsWritten() : 0;
}

void ExPicking::restoreExHeaders() {
    auto kept = std::move(state_.oldExHeaders);
    state_.oldExHeaders.reset();
    if (!kv_) return;
    if (!kept || state_.oldExHeadersSeen != kv_->exercises().exRowsWritten()) {
        // The picker's list is no list of the library's, and it may have been put there after
        // the last write: its stamp cannot tell.
        library().invalidateExHeaders();
        return;
    }
    library().putExHeaders(std::move(*kept));
}

int ExPicking::fillReplaceMuscles(const std::vector<std::shared_ptr<ExMs>>& links, int exType) {
    auto& out = state_.mssExReplace;
    out.clear();
    if (links.empty()) {
        auto stand = std::make_shared<Muscle>();
        stand->idn = exType == 4 ? -2 : exType == 3 ? -3 : exType == 5 ? -4 : -1;
        out.push_back(stand);
    } else {
        for (const auto& link : links) {
            if (!link || link->opt == 0) continue;
            if (const Muscle* group = BodyMap::mappedMuscleFor(link->ms)) {
                // A copy of the group's names: the tree may be reloaded while the sheet shows.
                auto entry = std::make_shared<Muscle>();
                entry->idn = group->idn;
                entry->name = group->name;
                entry->nic = group->nic;
                out.push_back(entry);
            }
        }
    }
    return out.empty() ? -1 : out.front()->idn;
}
