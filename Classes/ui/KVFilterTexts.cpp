/*
 * Turns a filter's flags into the captions, colours and picture names that the header factory puts
 * on its controls, without touching a view. Exercise filters go through exFilter, which settles
 * the kind first and then fills either the weights labels or a group title with a qualifier.
 * Routine filters need only a narrowed test and a mapping from kind to segment.
 */
#include "Classes/ui/KVFilterTexts.h"

#include "Classes/entities/KVExFilter.h"
#include "Classes/entities/KVWkFilter.h"
#include "Classes/entities/Muscle.h"
#include "Classes/entities/Muscles.h"
#include "Classes/entities/WsTexts.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/Bundle.h"

namespace {

const Muscle* filterMuscle(const KVExFilter& filter, const Muscles& muscles) {
    return muscles.muscleByIdn(filter.msIdn);
}

}  // namespace

gfx::Color KVFilterTexts::narrowedColor(bool narrowed) {
    return narrowed ? gfx::Color::rgb(0, 0, 1) : gfx::Color::grey(1.0 / 3);
}

gfx::Color KVFilterTexts::filteredColor(const KVTheme& theme) {
    return theme.scheme() == 1 || theme.scheme() == 2 ? theme.clrBlueText : theme.clrRedText;
}

KVFilterTexts::Ex KVFilterTexts::exFilter(const KVExFilter& f, const Muscles& muscles) {
    Ex ex;
    // May be null, in which case the titles below do without a muscle name.
    const Muscle* muscle = filterMuscle(f, muscles);
    // The first flag set wins, in the order weights, cardio, stretching, plyometrics; the group
    // title below follows the same order.
    if (f.exWgt) {
        ex.kindPicture = "SPicWeights.png";
        ex.kindText = fnd::localized("exWgt");
    } else if (f.exCar) {
        ex.kindPicture = "SPicCardio.png";
        ex.kindText = fnd::localized("exCar");
    } else if (f.exStr) {
        ex.kindPicture = "SPicFlex.png";
        ex.kindText = fnd::localized("exStr");
    } else if (f.exPlyo) {
        ex.kindPicture = "SPicPlyo.png";
        ex.kindText = fnd::localized("exPlyo");
    }

    if (f.exWgt) {
        ex.weights = true;
        if (muscle) ex.groupTitle = muscle->nicOrName();

        const bool allEquipment = f.eqZ && f.eqW && f.eqM && f.eqP;
        if (allEquipment) {
            ex.equipment.text = fnd::localized("ExEquipAll");
        } else {
            // Bodyweight, machines, free weights, other: the order the list shows them in.
            const std::pair<bool, int> kinds[] = {{f.eqZ, 1}, {f.eqM, 4}, {f.eqW, 2}, {f.eqP, 6}};
            for (const auto& [on, type] : kinds)
                if (on)
                    ex.equipment.text = strAddListItem(ex.equipment.text,
                                                       WsTexts::getKVExEquipTypeName(type, true));
        }
        ex.equipment.color = narrowedColor(!allEquipment);

        const bool bothIso = f.isoIso && f.isoCmp;
        ex.isolation.text = bothIso    ? fnd::localized("ExIso0And1")
                            : f.isoCmp ? fnd::localized("ExIso1Only")
                            : f.isoIso ? fnd::localized("ExIso0Only")
                                       : std::string("None");
        ex.isolation.color = narrowedColor(!bothIso);

        // A limit of 3 or more counts as open, while 2 turns the label blue and marks the filter
        // as narrowed.
        const bool difNarrowed = f.maxDif < 3;
        ex.difficulty.text = WsTexts::getKVExDifTypeName(f.maxDif, true);
        ex.difficulty.color = narrowedColor(difNarrowed);

        ex.narrowed = !allEquipment || !bothIso || difNarrowed;
        return ex;
    }

    std::string kind, qualifier;
    if (f.exCar) {
        kind = fnd::localized("exCar");
        // A muscle with id 0 does not count here, so the impact type gets to qualify the cardio
        // title.
        if (muscle && muscle->idn != 0)
            qualifier = muscle->nicOrName();
        else if (f.impactType == 1)
            qualifier = fnd::localized("exCarHI");
        else if (f.impactType == 2)
            qualifier = fnd::localized("exCarLI");
    } else if (f.exStr || f.exPlyo) {
        kind = fnd::localized(f.exStr ? "exStr" : "exPlyo");
        if (muscle) qualifier = muscle->nicOrName();
    }
    // A kind "Cardio" with the qualifier "Legs" gives "Cardio > Legs"; with no kind the title
    // stays unset.
    if (!kind.empty()) ex.groupTitle = qualifier.empty() ? kind : kind + " > " + qualifier;
    return ex;
}

bool KVFilterTexts::wkNarrowed(const KVWkFilter& f) {
    // The open value is 0 for the kind but -1 for the others, since 0 is a real choice for
    // equipment and difficulty.
    return f.extype != 0 || f.split != -1 || f.equip != -1 || f.dif != -1;
}

int KVFilterTexts::wkKindSegment(int extype) {
    switch (extype) {
        case 2:
            return 0;
        case 4:
            return 1;
        case 3:
            return 2;
        case 5:
            return 3;
        default:
            return -1;
    }
}

std::string KVFilterTexts::wkKindText(int extype) {
    static const char* const keys[] = {"exWgt", "exCar", "exStr", "exPlyo"};
    // The keys stand in segment order, so kind 4 gives segment 1 and the caption of exCar.
    const int segment = wkKindSegment(extype);
    return segment < 0 ? std::string() : fnd::localized(keys[segment]);
}
