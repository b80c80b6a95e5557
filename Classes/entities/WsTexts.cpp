/*
 * Builds display texts for exercises, routines, measurements and logged values. Names come from
 * fnd::localized() under a key put together from a prefix, a number and sometimes a suffix.
 * wmove() writes one set and exlogMoveToStr() a whole move; in both, a mask of LogVal bits picks
 * the values, and zero values are left out. They share weightPart() and timeText(), so a set and a
 * total are formatted alike.
 */
#include "Classes/entities/WsTexts.h"

#include <array>

#include "Classes/entities/CellNumber.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/LogVal.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/entities/WsUtils.h"
#include "Platform/foundation/Bundle.h"

namespace {

std::string num(double v, int decimals) {
    return CellNumber::not0(v, decimals);
}

// For a pair exercise the weight is halved and marked: 40 shows as 20×2 with the unit after it. A
// Body bit in the mask drops the ×2 but not the halving, and BodyLess wins over BodyPlus when both
// are set.
std::string weightPart(const WMove& m, double weight, int32_t mask) {
    const bool x2 = m.ex && m.ex->getWgtx2();
    const std::string n = num(x2 ? weight / 2 : weight, 3);
    // Stops here so that no sign or unit is left standing without a number.
    if (n.empty()) return "";
    const char* prefix = (mask & LogVal::BodyLess) ? "-" : (mask & LogVal::BodyPlus) ? "+" : "";
    const char* suffix = !(mask & LogVal::Body) && x2 ? "×2" : "";
    return prefix + n + suffix + " " + fnd::localized(m.wgtunit == 0 ? "lb" : "kg");
}

std::string timeText(const WMove& m, double seconds) {
    if (m.ex && m.ex->getTmType() == 1) {
        return WsUtils::strMSOfSeconds(seconds, true, 1, true);
    }
    // Exactly 3600 seconds still uses the minutes form; hours appear only above that.
    if (seconds > 3600) return WsUtils::strHMSOfSeconds(seconds, true, true, true);
    return WsUtils::strMSOfSeconds(seconds, true, 0, true);
}

// The mask has to match exactly: one further bit sends the set to the general layout in wmove().
bool isCompactMask(int32_t mask) {
    return mask == 3 || mask == 7 || mask == 2050 || mask == 2054 || mask == 4098 || mask == 4102;
}

}  // namespace

std::string WsTexts::getKVExEquipTypeName(int32_t n, bool shortVersion) {
    // For example, 3 with shortVersion looks up "ExEquip3s".
    return fnd::localized("ExEquip" + std::to_string(n) + (shortVersion ? "s" : ""));
}

std::string WsTexts::getKVExIsoTypeName(int32_t n, bool plural) {
    return fnd::localized("ExIso" + std::to_string(n) + (plural ? "p" : ""));
}

std::string WsTexts::getKVExDifTypeName(int32_t n, bool withUpTo) {
    const std::string name = fnd::localized("ExDif" + std::to_string(n));
    // The prefix is added from difficulty 1 up; 0 gives the bare name even with withUpTo.
    return withUpTo && n >= 1 ? fnd::localized("ExDifUpto") + name : name;
}

std::string WsTexts::getWkSplitName(int32_t split, int32_t shortForm) {
    // The "s" is always part of this key: split 2 with shortForm 1 looks up "WkSplit2s1".
    return fnd::localized("WkSplit" + std::to_string(split) + "s" + std::to_string(shortForm));
}

std::string WsTexts::getWkEquipName(int32_t n, bool shortForm) {
    return fnd::localized("WkEquip" + std::to_string(n) + (shortForm ? "s" : ""));
}

std::string WsTexts::getLengthMainName(int32_t unit) {
    return fnd::localized("lng" + std::to_string(unit));
}

std::string WsTexts::getLengthFracName(int32_t unit) {
    return fnd::localized("lng" + std::to_string(unit) + "f");
}

std::string WsTexts::getLengthShortName(int32_t unit) {
    return fnd::localized("lng" + std::to_string(unit) + "s");
}

// Left and right share one id text: 3 and 4 both give "FOREARM". Numbers outside the known ranges
// give no value.
std::optional<std::string> WsTexts::getMsrIdAnySide(int32_t idn) {
    static constexpr std::array<const char*, 28> kBody = {
        "WEIGHT", "NECK",   "SHOULDER", "FOREARM_L", "FOREARM_R", "BICEP_L", "BICEP_R",
        "CHEST",  "WAIST",  "ABDOMEN",  "HIPS",      "THIGH_L",   "THIGH_R", "CALF_L",
        "CALF_R", "HEIGHT", "WRIST_L",  "WRIST_R",   "CFAT",      "CBMI",    "CBMR",
        "X3",     "X4",     "X5",       "X6",        "X7",        "X8",      "X9"};
    static constexpr std::array<const char*, 6> kFat = {"FatTypeMS",     "FatTypeSFDW4S",
                                                        "FatTypeSFJP3S", "FatTypeSFJP4S",
                                                        "FatTypeSFJP7S", "FatTypeAvgS"};
    static constexpr std::array<const char*, 8> kSkinfold = {"SFBiceps",  "SFTriceps", "SFSubscap",
                                                             "SFIliacCr", "SFAbdomin", "SFThigh",
                                                             "SFChest",   "SFMidax"};
    // The bounds here and below mirror the array sizes, so a new entry needs its range widened as
    // well.
    if (idn >= 100 && idn <= 105) return kFat[idn - 100];
    if (idn >= 200 && idn <= 207) return kSkinfold[idn - 200];
    if (idn == 2010) return "LEANBM";
    if (idn == 2011) return "BFATM";
    if (idn < 0 || idn > 27) return std::nullopt;
    std::string name = kBody[idn];
    // Cuts the two-character side ending. The length test keeps the index from wrapping around on
    // short names.
    if (name.size() >= 3 && name[name.size() - 2] == '_') name.resize(name.size() - 2);
    return name;
}

std::string WsTexts::getMsrDefName(int32_t idn) {
    // An unknown number looks up the plain key "msr".
    return fnd::localized("msr" + getMsrIdAnySide(idn).value_or(""));
}

std::string WsTexts::wmove(const WMove* m, int64_t setInd, int32_t mask) {
    // setCount() is 0 when the move has no set list, so passing this test also means that m->sets
    // can be dereferenced.
    if (!m || setInd < 0 || static_cast<uint64_t>(setInd) >= m->setCount()) return "";
    const WSet& s = *(*m->sets)[static_cast<size_t>(setInd)];
    // The compact layout has only weight, repetitions and rest: 60 kg, 8 repetitions and a rest of
    // 90 read "60 kg × 8 ◷ 90" if the mask includes rest.
    if (isCompactMask(mask)) {
        // Rest alone does not make a text, so a set with only a rest time comes out empty.
        if (s.weight == 0 && s.reps == 0) return "";
        std::string t = weightPart(*m, s.weight, mask);
        if (s.reps != 0) t += " × " + num(s.reps, 1);
        if ((mask & LogVal::Rest) && s.rest != 0) t += " ◷ " + std::to_string(s.rest);
        return t;
    }
    std::string t;
    // Angle, weight, time and distance are separated by commas, while repetitions and rest follow
    // after a space because they qualify what stands before them. Either way, nothing is put in
    // front of the first part.
    const auto listed = [&t](const std::string& part) {
        if (!t.empty()) t += ", ";
        t += part;
    };
    const auto spaced = [&t](const std::string& part) {
        if (!t.empty()) t += " ";
        t += part;
    };
    if ((mask & LogVal::Angle) && s.angle != 0) listed("∠ " + num(s.angle, 3));
    if ((mask & LogVal::AnyWeight) && s.weight != 0) listed(weightPart(*m, s.weight, mask));
    if ((mask & LogVal::Time) && s.tm != 0) listed(timeText(*m, s.tm));
    if ((mask & LogVal::Distance) && s.dst != 0) {
        listed(num(s.dst, 3) + " " + getLengthShortName(m->dstunit));
    }
    if ((mask & LogVal::Reps) && s.reps != 0) spaced("× " + num(s.reps, 1));
    if ((mask & LogVal::Rest) && s.rest != 0) spaced("◷ " + std::to_string(s.rest));
    return t;
}

// Sets take precedence: the move's totals are written only when it has no sets. With sets present
// the text may still be empty, or just the description mark, if none of them has a value the mask
// selects.
std::string WsTexts::exlogMoveToStr(const WMove* m, bool showDescription, int32_t mask,
                                    const std::string& delimVals, const std::string& delimSets) {
    if (!m) return "";
    std::string t;
    if (showDescription && !m->descr.empty()) t = "☰ ";
    if (m->setCount() > 0) {
        bool first = true;
        for (size_t i = 0; i < m->setCount(); ++i) {
            const std::string s = wmove(m, static_cast<int64_t>(i), mask);
            // Skipped before the delimiter is added, so empty sets leave no doubled or leading
            // delimiter.
            if (s.empty()) continue;
            if (!first) t += delimSets;
            t += s;
            first = false;
        }
        return t;
    }
    // Tracks whether a total has been written; testing t for emptiness would not do, as it may
    // already hold the description mark.
    bool any = false;
    const auto total = [&](const std::string& part) {
        if (any) t += delimVals;
        t += part;
        any = true;
    };
    if ((mask & LogVal::Time) && m->ttltm != 0) total(timeText(*m, m->ttltm));
    if ((mask & LogVal::Distance) && m->ttldst != 0) {
        total(num(m->ttldst, 2) + " " + getLengthShortName(m->dstunit));
    }
    if ((mask & LogVal::Angle) && m->angle != 0) total("∠ " + num(m->angle, 2));
    if ((mask & LogVal::Calories) && m->ttlcal != 0)
        total(num(m->ttlcal, 2) + fnd::localized("calShrt_"));
    if ((mask & LogVal::HrAvg) && m->hrAvg != 0)
        total(fnd::localized("ahrShrt_") + std::to_string(m->hrAvg));
    if ((mask & LogVal::HrMax) && m->hrMax != 0)
        total(fnd::localized("mhrShrt_") + std::to_string(m->hrMax));
    if ((mask & LogVal::AnyWeight) && m->ttlwgt != 0) {
        // The sign and the ×2 follow the exercise's own logged values, not the caller's mask;
        // without an exercise neither is added.
        const int32_t exMask = m->ex ? m->ex->getLogvals() : 0;
        t += weightPart(*m, m->ttlwgt, exMask);
        any = true;
    }
    if ((mask & LogVal::Reps) && m->ttlrep != 0) {
        // Repetitions join the preceding total with a space, not delimVals, as they do in wmove().
        if (any) t += " ";
        t += "× " + num(m->ttlrep, 1);
    }
    return t;
}
