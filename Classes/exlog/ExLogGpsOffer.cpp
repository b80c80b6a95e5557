/*
 * Decides between recording at once, asking and doing nothing when a cardio timer starts. Cheap
 * checks on the input come first, then the log store is asked for the exercise's previous date.
 */
#include "Classes/exlog/ExLogGpsOffer.h"

#include <string>

#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/WMove.h"

namespace {

constexpr int32_t kGpsOfferDistBit = 16;
constexpr int32_t kGpsOfferCardioType = 4;
// Built-in exercises done outdoors: running, cycling, walking, rowing on water and the like.
constexpr const char* kGpsOfferOutdoor =
    ",30,31,33,35,344,384,387,389,390,392,393,397,400,401,402,404,406,407,408,";

}  // namespace

bool ExLogGpsOffer::lastFromGps(KVModel& kv, const WMove& move, double date) {
    // Searches the one second from date and judges by the first header alone.
    const auto hdrs = kv.log().exlogELMoveHdrsForEx(move.ex, date, date + 1);
    return !hdrs.empty() && hdrs.front()->dstauto && hdrs.front()->ttldst > 0;
}

ExLogGpsOffer::Offer ExLogGpsOffer::offer(const Input& in, KVModel& kv) {
    const WMove* m = in.move;
    if (!in.inWorkout || !in.gpsOn || in.gpsActive || !in.fromNow || !in.logged || !in.devGPS ||
        !in.distanceOpen || m == nullptr || !m->ex || !(m->actLogVals & kGpsOfferDistBit) ||
        m->ex->getExType() != kGpsOfferCardioType)
        return Offer::None;
    const KVEx& ex = *m->ex;
    const double last = kv.log().exlogLastDateForEx(ex, false, in.dayUid, in.dtPerformed);
    // An earlier log under this day settles it, even for a listed outdoor exercise.
    if (last != 0) return lastFromGps(kv, *m, last) ? Offer::Connect : Offer::None;
    // The commas make whole numbers match: 3 becomes ",3,", which is not found inside ",30,".
    const std::string idn = "," + std::to_string(ex.getIdn()) + ",";
    if (std::string(kGpsOfferOutdoor).find(idn) != std::string::npos) return Offer::Ask;
    if (ex.getIdn() < 0) {
        // Passes 0 instead of the routine day used above.
        const double any = kv.log().exlogLastDateForEx(ex, false, 0, in.dtPerformed);
        if (any != 0 && lastFromGps(kv, *m, any)) return Offer::Ask;
    }
    return Offer::None;
}
