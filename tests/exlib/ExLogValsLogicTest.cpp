/*
 * Tests which logged values each exercise type offers, how switching one value on or off changes
 * the rest, and what title, cell and height a value's row gets. Each value is one bit, so a set of
 * them is written as a sum such as 1 | 2. The tests that look up texts first point the main bundle
 * at its resources.
 */
#include "Classes/exlib/ExLogValsLogic.h"

#include <gtest/gtest.h>

#include "Classes/entities/Exercise.h"
#include "Platform/foundation/Bundle.h"

namespace {

using V = ExLogValsLogic;

TEST(ExLogValsLogic, OfferedValuesByTypeInRowOrder) {
    fnd::Bundle::main().setResourcePath(KV_BUNDLE_DIR);
    EXPECT_EQ(V::offeredValues(2), (std::vector<std::int32_t>{1024, 1, 2048, 4096, 32, 16, 2, 4}));
    EXPECT_EQ(V::offeredValues(4), (std::vector<std::int32_t>{32, 16, 1024, 1, 2, 128, 256, 512}));
    EXPECT_EQ(V::offeredValues(3), (std::vector<std::int32_t>{32, 2}));
    EXPECT_EQ(V::offeredValues(5), (std::vector<std::int32_t>{32, 2, 16}));
    for (int type : {2, 3, 4, 5})
        for (const auto& row : V::rows(type)) {
            EXPECT_EQ(row.tag, 1);
            // A name that still equals its key, such as exVal1024, means that the strings hold no
            // text for that value.
            EXPECT_NE(row.name, "exVal" + std::to_string(row.bit)) << "no text for " << row.bit;
        }
}

TEST(ExLogValsLogic, SwitchRules) {
    struct Case {
        const char* what;
        V::State before;
        std::int32_t bit;
        bool on;
        V::State after;
    };
    // A state is the value bits, the share of body weight in percent and the weight-per-side flag.
    // Bits 1, 2048 and 4096 exclude one another. Switching 4096 on from plain weight sets the
    // share to 100, swapping 4096 for 2048 keeps its 70, and a state with neither has share 0.
    const Case cases[] = {
        {"plus body weight turns weight off",
         {1 | 2, 0, false},
         4096,
         true,
         {4096 | 2, 100, false}},
        {"minus body weight replaces plus", {4096, 70, false}, 2048, true, {2048, 70, false}},
        {"weight turns both body weights off", {2048 | 2, 100, false}, 1, true, {1 | 2, 0, false}},
        {"last body weight off", {4096 | 2, 100, false}, 4096, false, {2, 0, false}},
        {"rest keeps a share of 70", {4096 | 2, 70, false}, 4, true, {4096 | 2 | 4, 70, false}},
        {"rest keeps weight per side", {1 | 2, 0, true}, 4, true, {1 | 2 | 4, 0, true}},
        {"weight off drops weight per side", {1 | 2, 0, true}, 1, false, {2, 0, false}},
        {"calories on", {32 | 16, 0, false}, 128, true, {32 | 16 | 128, 0, false}},
    };
    for (const Case& c : cases) EXPECT_EQ(V::switched(c.before, c.bit, c.on), c.after) << c.what;
}

TEST(ExLogValsLogic, OptionTitlesAndCells) {
    fnd::Bundle::main().setResourcePath(KV_BUNDLE_DIR);
    Exercise ex;
    ex.bdyPcnt = 100;
    EXPECT_EQ(V::optionTitle(1, ex), "...");
    // Without this flag the title of value 1 was just three dots.
    ex.wgtx2 = true;
    EXPECT_EQ(V::optionTitle(1, ex), "×2");
    EXPECT_EQ(V::optionTitle(4096, ex), "100%");
    ex.tmType = 1;
    EXPECT_EQ(V::optionTitle(32, ex), fnd::Bundle::main().localizedString("exTmTypeMS1s"));
    EXPECT_EQ(V::reuseIdentifier(1), "wgt");
    EXPECT_EQ(V::reuseIdentifier(2048), "awgt");
    EXPECT_EQ(V::reuseIdentifier(32), "t");
    EXPECT_EQ(V::reuseIdentifier(2), "c");
    EXPECT_EQ(V::rowHeight(4096), 50);
    EXPECT_EQ(V::rowHeight(16), 40);
}

}  // namespace
