#pragma once

#include <map>
#include <string>

#include "Classes/data/DbTime.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/entities/Msr.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Platform/ui/Device.h"
#include "tests/support/StoredRows.h"
#include "tests/support/screens/TestScreenContext.h"

namespace calctest {

// The 375-point phone, set before a screen context is made.
inline const char* phoneBundle() {
    ui::Device::setProfile(ui::DeviceProfile::phone375x667());
    KVLayoutTypes::registerAll();
    return KV_BUNDLE_DIR;
}

// The measurements stored in the user file at that date (local clock), id to value.
inline std::map<int, double> storedAt(kvtest::TestScreenContext& ctx, double date) {
    std::map<int, double> out;
    char when[64];
    std::snprintf(when, sizeof when, "%.0f", toDbTime(date));
    for (const auto& row : kvtest::storedRows(
             ctx.model().fileInfo()->pathDb(),
             std::string("SELECT idn, val FROM msr WHERE dt=") + when + " ORDER BY idn"))
        out[std::stoi(row[0])] = std::stod(row[1]);
    return out;
}

// Stores a measurement of that date (local midnight, or 1 for the profile), entered metric.
inline void storeMsr(kvtest::TestScreenContext& ctx, int idn, double date, double val) {
    Msr m;
    m.idn = idn;
    m.date = date;
    m.val = val;
    m.units = 1;
    ctx.model().measurements().msrSave(m);
}

}  // namespace calctest
