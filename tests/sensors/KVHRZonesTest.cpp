/*
 * Checks the zone bounds worked out from resting and maximum rates, and how those two rates are
 * read from the user's properties. The bounds test uses plain numbers, while the rates test opens
 * a real user database in a temporary folder. Its cases run one after another against the same
 * model, so each sets all four properties again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVModel.h"
#include "Classes/sensors/KVHRZones.h"
#include "tests/support/TempDir.h"

namespace {

// A band is a tenth of the reserve and zone 1 starts at half of it. For zone 3 with rates 70 and
// 190 the reserve is 120, so it begins at 70 + 0.7 * 120 = 154.
TEST(KVHRZones, ZoneBoundsAreBandsOfTheReserve) {
    struct Case {
        int zone, from, to, rest, max;
        std::pair<int32_t, int32_t> bounds;
    } cases[] = {
        {3, 0, 0, 70, 190, {154, 166}},
        {1, 0, 0, 72, 185, {129, 140}},  // 56.5 rounds away from zero
        {5, 0, 0, 60, 180, {168, 180}},
        {3, 0, 0, 60, 180, {144, 156}},
        {0, 120, 150, 70, 190, {120, 150}},  // a custom range as stored
        {-1, 120, 150, 70, 190, {0, 0}},     // no zone
        {6, 120, 150, 70, 190, {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KVHRZones::settingBounds(c.zone, c.from, c.to, c.rest, c.max), c.bounds)
            << "zone " << c.zone;
}

TEST(KVHRZones, MaximumAndRestingRatesComeFromTheUserFile) {
    kvtest::TempDir dir;
    auto file = std::make_shared<KVFileInfo>(0, (dir / "docs").string());
    file->checkOrMakePaths();
    std::filesystem::copy_file(std::filesystem::path(KV_BUNDLE_DIR) / "kv.db3", file->pathDb());
    KVModel kv(7, file, (dir / "kvstr.db3").string(), dir.path().string());
    kv.openUDbWithOptions(0);

    // Type 0 takes a stored rate when there is one, type 1 estimates. Age 40 gives 205.8 - 0.685 *
    // 40 = 178.4, so 178.
    struct Case {
        const char *maxType, *max, *restType, *rest;
        int age;
        int32_t hrMax, hrRest;
    } cases[] = {
        {"0", "0", "0", "0", 30, 185, 72},  // 205.8 - 20.55 cut to 185
        {"0", "", "0", "", 0, 185, 72},     // no age either
        {"0", "190", "0", "58", 30, 190, 58},
        {"1", "190", "1", "58", 40, 178, 72},  // estimated: the stored values are not read
    };
    for (const auto& c : cases) {
        kv.dbProp("hrmaxtype", c.maxType);
        kv.dbProp("hrmax", c.max);
        kv.dbProp("hrresttype", c.restType);
        kv.dbProp("hrrest", c.rest);
        // An estimate is cut to 185, so a maximum of 190 can only be the stored one and must leave
        // this count at 0.
        int asked = 0;
        const int32_t max = KVHRZones::maxRate(kv, [&] {
            ++asked;
            return c.age;
        });
        EXPECT_EQ(max, c.hrMax) << "age " << c.age;
        EXPECT_EQ(KVHRZones::restRate(kv), c.hrRest);
        // The age is worked out only when the maximum is estimated.
        EXPECT_EQ(asked, max == 190 ? 0 : 1);
    }
}

}  // namespace
