/*
 * Reads the routine days of one exercise once, at construction, into a custom and a built-in list,
 * and makes the texts shown for them. Later changes to the routines do not reach an existing
 * object.
 */
#include "Classes/routines/ExFavRoutineDays.h"

#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/ExWk.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/entities/WsTexts.h"
#include "Platform/foundation/Bundle.h"

ExFavRoutineDays::ExFavRoutineDays(KVModel* kv, int exIdn) {
    // Without a model both lists stay empty, so day() gives null for every row and the segment
    // title counts 0 and 0.
    if (kv) kv->routines().wkListForEx(exIdn, custom_, builtIn_);
}

const ExWk* ExFavRoutineDays::day(int section, int row) const {
    const auto& list = section == 0 ? custom_ : builtIn_;
    // Any section but 0 has picked builtIn_ above, so this test is what keeps section 2 from
    // returning a built-in day.
    if (section < 0 || section > 1 || row < 0 || row >= static_cast<int>(list.size()))
        return nullptr;
    // The list keeps ownership; the pointer must not outlive this object.
    return list[static_cast<size_t>(row)].get();
}

std::string ExFavRoutineDays::dayText(const ExWk& day) {
    if (day.split < 2) return {};
    return formatText("%@ %@", {fnd::localized("Day"), day.dayLetter});
}

std::string ExFavRoutineDays::propsText(const ExWk& day) {
    return formatText("%@, %@, %@", {WsTexts::getWkSplitName(day.split, 1),
                                     WsTexts::getWkEquipName(day.equip, true),
                                     WsTexts::getKVExDifTypeName(day.dif, false)});
}

std::string ExFavRoutineDays::groupsSegmentTitle(int groupsOn) {
    return formatText(fnd::localized("exFavsN"), {std::to_string(groupsOn)});
}

std::string ExFavRoutineDays::routinesSegmentTitle() const {
    return formatText(fnd::localized("exWksN"),
                      {std::to_string(custom_.size()), std::to_string(builtIn_.size())});
}
