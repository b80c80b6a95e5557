/*
 * Changes an exercise's video links by reading the whole list, altering it in memory and saving it
 * through the exercise store. A typed link is first reduced to a clip id, and one that gives none
 * ends the call before the list is read.
 */
#include "Classes/exlib/ExVideoLinks.h"

#include <algorithm>
#include <memory>

#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/ExMvi.h"

namespace {

std::string trimmedVideoLinkText(const std::string& text) {
    const char* blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    // For " ab " the first kept character is at 1 and the last at 2, so the length is 2 - 1 + 1 =
    // 2.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

std::string ExVideoLinks::clipIdOfLink(const std::string& link) {
    return trimmedVideoLinkText(ExMvi::utubeClipIdFromURL(trimmedVideoLinkText(link)));
}

bool ExVideoLinks::add(KVModel& kv, std::int32_t exIdn, const std::string& link) {
    const std::string clipId = clipIdOfLink(link);
    if (clipId.empty()) return false;
    auto mvis = kv.exercises().exListMvis(exIdn);
    std::int32_t largest = 0;
    // Numbering follows the largest number in use, not the count: after 1 and 4 comes 5, and an
    // empty list starts at 1.
    for (const auto& m : mvis) largest = std::max(largest, m->mvi);
    auto added = std::make_shared<ExMvi>();
    added->mvi = largest + 1;
    added->kind = 0;
    added->clipId = clipId;
    mvis.push_back(added);
    return kv.exercises().exSaveMvis(exIdn, mvis);
}

bool ExVideoLinks::replace(KVModel& kv, std::int32_t exIdn, std::int32_t mvi,
                           const std::string& link) {
    const std::string clipId = clipIdOfLink(link);
    if (clipId.empty()) return false;
    auto mvis = kv.exercises().exListMvis(exIdn);
    auto it =
        std::find_if(mvis.begin(), mvis.end(), [mvi](const auto& m) { return m->mvi == mvi; });
    if (it == mvis.end()) return false;
    (*it)->clipId = clipId;
    return kv.exercises().exSaveMvis(exIdn, mvis);
}

bool ExVideoLinks::remove(KVModel& kv, std::int32_t exIdn, std::int32_t mvi) {
    auto mvis = kv.exercises().exListMvis(exIdn);
    // The test comes before the decrement, so the unsigned index does not wrap inside the loop and
    // an empty list skips it.
    for (size_t i = mvis.size(); i-- > 0;) {
        if (mvis[i]->mvi != mvi) continue;
        mvis.erase(mvis.begin() + static_cast<long>(i));
        return kv.exercises().exSaveMvis(exIdn, mvis);
    }
    return false;
}
