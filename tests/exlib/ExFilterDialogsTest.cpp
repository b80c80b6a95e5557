#include <gtest/gtest.h>

#include "Classes/context/ExlibState.h"
#include "Classes/data/KVModel.h"
#include "Classes/exlib/ExFilterDifController.h"
#include "Classes/exlib/ExFilterEquipController.h"
#include "Classes/exlib/ExFilterIsoController.h"
#include "Classes/exlib/ExLibrary.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/Switch.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

KVExFilter weights() {
    KVExFilter f;
    f.exWgt = true;
    f.eqZ = f.eqW = f.eqM = f.eqP = true;
    f.isoIso = f.isoCmp = true;
    f.maxDif = 3;
    return f;
}

TEST(ExFilterDialogs, WhatEachDialogShowsAndWhatOkWrites) {
    struct DifCase {
        int maxDif, shown, picked;
    } difs[] = {{3, 3, 0}, {0, 0, 2}, {7, 0, 1}, {-1, 0, 3}};
    for (const auto& c : difs) {
        KVExFilter f = weights();
        f.maxDif = c.maxDif;
        EXPECT_EQ(ExFilterDifController::rowForFilter(f), c.shown) << c.maxDif;
        ExFilterDifController::writeRow(c.picked, f);
        EXPECT_EQ(f.maxDif, c.picked);
    }
    struct IsoCase {
        bool iso, cmp;
        int shown;
        int picked;
        bool isoAfter, cmpAfter;
    } isos[] = {{true, true, 0, 1, false, true},
                {false, false, 0, 0, true, true},
                {true, false, 2, 2, true, false},
                {false, true, 1, 0, true, true}};
    for (const auto& c : isos) {
        KVExFilter f = weights();
        f.isoIso = c.iso, f.isoCmp = c.cmp;
        EXPECT_EQ(ExFilterIsoController::rowForFilter(f), c.shown);
        ExFilterIsoController::writeRow(c.picked, f);
        EXPECT_EQ(f.isoIso, c.isoAfter);
        EXPECT_EQ(f.isoCmp, c.cmpAfter);
    }
    KVExFilter f = weights();
    f.eqW = false;
    EXPECT_EQ(ExFilterEquipController::switchesForFilter(f),
              (std::array<bool, 4>{true, true, false, true}));
    ExFilterEquipController::writeSwitches({false, true, false, false}, f);
    EXPECT_TRUE(!f.eqZ && f.eqM && !f.eqW && !f.eqP);
}

class ExFilterDialogScreens : public ::testing::Test {
  protected:
    ExFilterDialogScreens() : ctx(KV_BUNDLE_DIR) { KVLayoutTypes::registerAll(); }
    kvtest::TestScreenContext ctx;
};

TEST_F(ExFilterDialogScreens, OkTakesTheControlsAndCancelNothing) {
    const KVExFilter start = weights();
    for (int result : {0, 1}) {
        auto dif = std::make_shared<ExFilterDifController>(start, ctx.context());
        ctx.show(dif);
        ASSERT_TRUE(dif->picker());
        EXPECT_EQ(dif->picker()->selectedRow(0), 3);
        EXPECT_EQ(dif->rowTitles().size(), 4u);
        ASSERT_TRUE(dif->picker()->userSelect(0, 0));
        dif->closeWithResult(result);
        EXPECT_EQ(dif->filter().maxDif, result == 0 ? 0 : 3);

        auto equip = std::make_shared<ExFilterEquipController>(start, ctx.context());
        ctx.show(equip);
        for (auto* sw : {equip->swZ(), equip->swM(), equip->swW(), equip->swP()}) {
            ASSERT_TRUE(sw && sw->isOn());
            sw->setOn(false);
        }
        equip->closeWithResult(result);
        EXPECT_EQ(equip->filter().eqM, result != 0);
        if (result == 0) {
            // No equipment kind left: the list is empty.
            ctx.putExHeaders({});
            ctx.exlibState.exWgtFilter = equip->filter();
            ExLibrary lib(ctx.exlibState, &ctx.model(), KV_BUNDLE_DIR);
            lib.exSelectWeightsFilter();
            lib.applyExFilter();
            EXPECT_TRUE(ctx.exHeaders()->empty());
        }

        KVExFilter neither = start;
        neither.isoIso = neither.isoCmp = false;
        auto iso = std::make_shared<ExFilterIsoController>(neither, ctx.context());
        ctx.show(iso);
        EXPECT_EQ(iso->picker()->selectedRow(0), 0);
        iso->closeWithResult(result);
        EXPECT_EQ(iso->filter().isoIso, result == 0);
    }
}

}  // namespace
