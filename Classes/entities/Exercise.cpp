/*
 * Works out defaults from an exercise's muscles and type, and converts its settings to and from
 * one tab-separated string. The rest time is found by climbing the muscle tree from the target
 * links. Decoding sets defaults first and lets stored fields replace them; encoding writes the
 * fields in the same order, so the two must change together. The activity codes exist as text and
 * as loaded items, and the items take precedence when encoding.
 */
#include "Classes/entities/Exercise.h"

#include <algorithm>
#include <cstdio>

#include "Classes/entities/KVUtils.h"
#include "Classes/entities/LogVal.h"
#include "Classes/entities/MetItem.h"
#include "Classes/entities/Muscle.h"
#include "Classes/entities/WsEx.h"
#include "Classes/entities/WsUtils.h"

namespace {

// Rest after a set for the muscle groups that have one of their own.
int32_t restOfMuscle(int32_t idn) {
    // Seconds; 0 tells the caller to try the muscle's parent.
    switch (idn) {
        case 2:
        case 3:
        case 26:
        case 28:
        case 30:
        case 36:
            return 45;
        case 8:
        case 9:
        case 12:
        case 15:
        case 17:
        case 21:
        case 22:
        case 31:
        case 32:
        case 34:
            return 60;
        case 11:
        case 13:
            return 90;
        case 19:
        case 20:
        case 24:
            return 120;
        default:
            return 0;
    }
}

std::vector<std::string> splitAtTabs(const std::string& text) {
    const auto fields = KVUtils::split(text, '\t');
    return {fields.begin(), fields.end()};
}

}  // namespace

void Exercise::splitMusclesTarget(std::vector<Muscle*>* target, std::vector<Muscle*>* lvl0,
                                  std::vector<Muscle*>* lvl1) const {
    for (const auto& link : muscles) {
        if (!link->ms) continue;
        // The target mark outranks the level, so a secondary muscle with `opt` 1 goes to `target`
        // alone.
        std::vector<Muscle*>* to = link->opt == 1 ? target : link->lvl == 0 ? lvl0 : lvl1;
        if (to) to->push_back(link->ms);
    }
}

int32_t Exercise::defaultRestTime() const {
    int32_t best = 0;
    for (const auto& link : muscles) {
        if (link->opt != 1) continue;
        // The nearest muscle up the tree with a rest of its own decides for this link; among
        // target links the longest wins, so 45 and 90 give 90.
        for (const Muscle* m = link->ms; m; m = m->parent) {
            if (const int32_t rest = restOfMuscle(m->idn)) {
                best = std::max(best, rest);
                break;
            }
        }
    }
    return best > 0 ? best : 60;
}

int32_t Exercise::defaultRestTimeOf(const KVEx* ex) {
    // The cast gives null for a null `ex` as well as for another kind of exercise.
    const auto* full = dynamic_cast<const Exercise*>(ex);
    return full ? full->defaultRestTime() : 60;
}

void Exercise::resetLogType() {
    switch (exType) {
        case 2:
            logsets = true, logvals = LogVal::Weight | LogVal::Reps | LogVal::Rest;
            break;
        case 3:
            logsets = false, logvals = LogVal::Reps | LogVal::Time;
            break;
        case 4:
            logsets = false, logvals = LogVal::Distance | LogVal::Time | LogVal::Calories |
                                       LogVal::HrAvg | LogVal::HrMax;
            break;
        case 5:
            logsets = false, logvals = LogVal::Reps | LogVal::Distance | LogVal::Time;
            break;
        default:
            // Other types keep their settings, including the two cleared below.
            return;
    }
    bdyPcnt = 0;
    wgtx2 = false;
}

std::string Exercise::defMET() const {
    switch (exType) {
        case 5:
            return "15733";
        case 4:
            return "03015";
        case 3:
            return "02100";
        default:
            return "";
    }
}

void Exercise::decodeConf(const std::optional<std::string>& conf) {
    pcntRoundTo = 0.25;
    tmType = exType == 2 ? 1 : 0;
    if (!conf) return;
    const std::vector<std::string> fields = splitAtTabs(*conf);
    if (const double step = WsUtils::strToDoubleLocalized(fields[0]); step > 0) pcntRoundTo = step;
    if (fields.size() > 1) {
        metCodes = fields[1];
        // Items loaded for the old codes would otherwise win over the new text in `encodeConf`.
        metItems.reset();
    }
    if (metCodes.empty()) metCodes = defMET();
    if (fields.size() > 2) {
        // A value below 1 keeps the default taken from the type, so a weights exercise stays at 1.
        if (const int32_t t = WsUtils::strToInt(fields[2], 0); t >= 1) tmType = t;
    }
}

std::string Exercise::encodeConf() const {
    std::string codes;
    if (metItems) {
        for (const auto& item : *metItems) {
            char code[16];
            // Padded to five digits, so 3015 becomes 03015, the form `defMET` uses.
            std::snprintf(code, sizeof code, "%05d", item->code);
            if (!codes.empty()) codes += ",";
            codes += code;
        }
    } else {
        codes = metCodes;
    }
    return doubleToTrimmedCStr(6, pcntRoundTo) + "\t" + codes + "\t" + std::to_string(tmType) +
           "\t";
}

std::shared_ptr<WsEx> Exercise::ws() const {
    return WsEx::formOf(*this);
}
