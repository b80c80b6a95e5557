/*
 * A tick passes the cheap checks, takes the `sending_` latch, then reads the marks and the last
 * stamp from the user file; a refused tick releases the latch, a stamping one keeps it.
 */
#include "Classes/history/CmpStatsTimer.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "Classes/data/KVModel.h"

namespace {

bool cmpMarked(KVModel& kv, const std::string& name) {
    const std::optional<std::string> value = kv.dbPropRead(name);
    return value && std::atoi(value->c_str()) == 1;
}

}  // namespace

bool CmpStatsTimer::fire(KVModel* kv, int srvStatsOn, fnd::AbsTime now,
                         const std::function<bool()>& online) {
    if (!enabled_ || sending_ || srvStatsOn == 0 || !kv) return false;
    sending_ = true;
    const bool marked = cmpMarked(*kv, "cmpexout") || cmpMarked(*kv, "cmpmsrout");
    const std::optional<std::string> last = kv->dbPropRead("cmpooutdt");
    // A missing stamp counts as 0. With a last stamp of 1000, a tick at 1300 is still refused and
    // one at 1301 passes.
    const double since = now - (last ? std::atof(last->c_str()) : 0);
    if (!marked || since <= kStampInterval || !online()) {
        sending_ = false;
        return false;
    }
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%.0f", now);
    kv->dbProp("cmpooutdt", stamp);
    kv->dbProp("cmpexout", "0");
    kv->dbProp("cmpmsrout", "0");
    // Sending is not done by this program: nothing ends it, so this run stamps once.
    return true;
}
