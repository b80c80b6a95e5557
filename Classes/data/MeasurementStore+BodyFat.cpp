#include <algorithm>
#include <vector>

#include "Classes/data/MeasurementStore.h"
#include "Classes/data/UserDb.h"
#include "Classes/entities/Msr.h"

namespace {

constexpr double kProfileDate = 1.0;
constexpr int kTapeMethod = 18;
constexpr int kWeightId = 0;

// The inputs of a method for a gender, without the method's own id that heads the list.
std::vector<int> inputsOf(int method, int gender) {
    std::vector<int> ids;
    if (auto list = Msr::msrsForFatMethod(method, gender)) {
        for (const auto& m : *list) {
            if (m->idn != method) ids.push_back(m->idn);
        }
    }
    return ids;
}

}  // namespace

MeasurementStore::MsrList MeasurementStore::msrAllFatMsrsSavedOn(fnd::AbsTime date) {
    std::vector<int> candidates;
    auto tape = msrLoad(kTapeMethod, date);
    if (tape && tape->val != 0) {
        candidates.push_back(kTapeMethod);
        for (int gender : {0, 1}) {
            for (int id : inputsOf(kTapeMethod, gender)) {
                if (std::find(candidates.begin(), candidates.end(), id) == candidates.end()) {
                    candidates.push_back(id);
                }
            }
        }
    }
    // The average of the methods (105) is computed from them, never saved: the cache may hold
    // it for the charts and the health store.
    for (int id = 100; id <= 104; ++id) candidates.push_back(id);
    for (int id = 200; id <= 207; ++id) candidates.push_back(id);
    candidates.push_back(kWeightId);

    MsrList found;
    for (int id : candidates) {
        auto m = msrLoad(id, date);
        if (m && m->val != 0) found.push_back(std::move(m));
    }
    return found;
}

MeasurementStore::MsrList MeasurementStore::msrFatMsrsForMethodSavedOn(int method, int gender,
                                                                       fnd::AbsTime date,
                                                                       bool createMissing) {
    auto savedOrEmpty = [&](int id) {
        auto m = msrLoad(id, date);
        return m || !createMissing ? m : Msr::msrWithIdn(id);
    };
    MsrList set;
    auto result = savedOrEmpty(method);
    if (!result) return set;
    set.push_back(std::move(result));
    std::vector<int> ids = inputsOf(method, gender);
    ids.push_back(kWeightId);
    for (int id : ids) {
        if (auto m = savedOrEmpty(id)) set.push_back(std::move(m));
    }
    return set;
}

MeasurementStore::MsrList MeasurementStore::msrFatMsrsForMethodForDt(int method, int gender,
                                                                     fnd::AbsTime date) {
    std::vector<int> ids = inputsOf(method, gender);
    ids.insert(ids.begin(), method);
    MsrList set;
    for (int id : ids) {
        auto m = msrLoad(id, date);
        if (!m) m = Msr::msrWithIdn(id);
        if (m->val == 0) m->val = msrLatest(id, date);
        if (m->val == 0) {
            m = msrLoad(id, kProfileDate);
            if (!m) m = Msr::msrWithIdn(id);
        }
        set.push_back(std::move(m));
    }
    return set;
}
