#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Classes/context/ExlibState.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVTimerInfo.h"
#include "Classes/exlog/ExLogHeaderRules.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/exlog/ExlogScreenOpeners.h"
#include "Classes/sensors/HrGpsHeader.h"
#include "Classes/ui/KVPickers.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/Snapshot.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/Driver.h"
#include "Platform/watch/SimulatedWatch.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

class ExLogHeaderTest : public ::testing::Test {
  protected:
    ExLogHeaderTest() : ctx(KV_BUNDLE_DIR) {
        for (int idn = 1; idn < 500 && !(weights && cardio); ++idn) {
            auto ex = ctx.model().exercises().exByIdn(idn, true);
            if (!ex) continue;
            if (!weights && ex->getExType() == 2 && !ex->getWgtx2()) weights = ex;
            if (!cardio && ex->getExType() == 4) {
                WMove m(0, 0, ex);
                m.collectActLogVals();
                if ((m.actLogVals & (16 | 32 | 128)) == (16 | 32 | 128)) cardio = ex;
            }
        }
        today = fnd::Calendar::current().startOfDay(fnd::mainLoop().now());
        for (auto& t : ctx.prefs.timerInfo) t = std::make_shared<KVTimerInfo>();
    }

    std::shared_ptr<ExLogMoveController> open(int64_t moveNum = 0) {
        auto screen = std::make_shared<ExLogMoveController>(
            ctx.context(), today, moveNum, false, ExlogScreenOpeners::followedNow(ctx.context()),
            "");
        ctx.show(screen);
        return screen;
    }
    template <class T>
    T& find(const std::string& name) {
        auto* v = ctx.driver().find<T>(name);
        EXPECT_TRUE(v) << name;
        return *v;
    }
    std::shared_ptr<WMove> storedMove() {
        auto day = ctx.model().log().exlogELDay(today, nullptr);
        return day && day->moves && !day->moves->empty() ? day->moves->front() : nullptr;
    }

    kvtest::TestScreenContext ctx;
    std::shared_ptr<Exercise> weights, cardio;
    double today = 0;
};

TEST_F(ExLogHeaderTest, ACardioMoveTypedAndPickedInTheHeaderReachesTheLog) {
    ASSERT_TRUE(cardio);
    ctx.exlibState.exercise = cardio;
    auto screen = open();
    EXPECT_EQ(screen->tableHeader().tag(), 4);
    auto& d = ctx.driver();
    auto& dist = find<ui::TextField>("edtDist");
    ASSERT_TRUE(d.replaceText(dist, "5")) << d.lastError();
    d.type(dist, "-");  // refused with its reason: the field keeps its value
    EXPECT_EQ(dist.text(), "5");
    ASSERT_NE(d.alert(), nullptr);
    EXPECT_EQ(d.alert()->message(), "No negative values.");
    ASSERT_TRUE(d.answerAlert("OK")) << d.lastError();

    // The total time from the picker: 0 h 30 min 0 s.
    auto& total = find<ui::TextField>("edtTimeTtl");
    ASSERT_TRUE(d.tapAt(total, {10, 10})) << d.lastError();
    auto& picker = ctx.pickers().pcr();
    ASSERT_FALSE(picker.isHidden());
    ASSERT_EQ(picker.numberOfComponents(), 3);
    ASSERT_TRUE(d.pickRow(picker, 0, 0)) << d.lastError();
    ASSERT_TRUE(d.pickRow(picker, 30, 1)) << d.lastError();
    ASSERT_TRUE(d.pickRow(picker, 0, 2)) << d.lastError();
    ASSERT_TRUE(d.tap(ctx.pickers().btnPickerOK())) << d.lastError();

    auto& cal = find<ui::TextField>("edtCal");
    ASSERT_TRUE(d.replaceText(cal, "350")) << d.lastError();
    ASSERT_TRUE(d.endEditing()) << d.lastError();

    auto m = storedMove();
    ASSERT_TRUE(m);
    EXPECT_DOUBLE_EQ(m->ttldst, 5);
    EXPECT_DOUBLE_EQ(m->ttltm, 1800);
    EXPECT_DOUBLE_EQ(m->ttlcal, 350);
    EXPECT_LT(m->caltype, 0);      // typed calories
    EXPECT_FALSE(cal.leftView());  // no mark of a computed value
    EXPECT_EQ(total.text(), "30:00");
    EXPECT_EQ(find<ui::Label>("lblTimeTtlCap").text(),
              fnd::localized("minShrt") + ":" + fnd::localized("secShrt"));

    // Clearing the calories returns them to the computed value.
    ASSERT_TRUE(d.replaceText(cal, "")) << d.lastError();
    ASSERT_TRUE(d.endEditing()) << d.lastError();
    EXPECT_GT(storedMove()->caltype, 0);
    ASSERT_TRUE(cal.leftView());
    EXPECT_TRUE(dynamic_cast<ui::ImageView&>(*cal.leftView()).image());
}

TEST_F(ExLogHeaderTest, TheStartPageTakesTheWorkoutTitleAndRunsItsClock) {
    ASSERT_TRUE(weights);
    ctx.exlibState.exercise = weights;
    auto screen = open();
    auto& d = ctx.driver();
    ASSERT_TRUE(d.tap(find<ui::Button>("btnPrevEx"))) << d.lastError();
    EXPECT_EQ(screen->tableHeader().tag(), ExLogHeaderRules::kStartPageTag);
    auto& title = find<ui::TextField>("edtTitle");
    ASSERT_TRUE(d.type(title, "Legs")) << d.lastError();
    ASSERT_TRUE(d.endEditing()) << d.lastError();
    EXPECT_EQ(ctx.model().log().exlogELDay(today, nullptr)->title, "Legs");

    auto& clock = *ctx.prefs.timerInfo[3];
    auto& startStop = find<ui::Button>("btnWkTimeTtl");
    EXPECT_EQ(startStop.currentTitle(), fnd::localized("kbdBtnSTART"));
    ASSERT_TRUE(d.tap(startStop)) << d.lastError();
    EXPECT_NE(clock.tmStart, 0);
    EXPECT_EQ(startStop.currentTitle(), fnd::localized("kbdBtnSTOP"));
    const double started = screen->session().wkHeader().tmStart;
    ctx.loop().advance(600);
    ASSERT_TRUE(d.tap(startStop)) << d.lastError();
    EXPECT_EQ(clock.tmStart, 0);
    const int32_t expected = static_cast<int32_t>(std::round(fnd::mainLoop().now() - started));
    EXPECT_EQ(ctx.model().log().exlogELDay(today, nullptr)->ttltm, expected);
    EXPECT_EQ(find<ui::Button>("btnWkTtl").currentTitle().empty(), false);
}

TEST_F(ExLogHeaderTest, TheWeightUnitAsksAndRelabelsWithoutConverting) {
    ASSERT_TRUE(weights);
    ctx.exlibState.exercise = weights;
    auto screen = open();
    auto& d = ctx.driver();
    EXPECT_EQ(find<ui::Label>("lblWeight").text(), fnd::localized("exInpWeight"));
    const double weightBefore = (*storedMove()->sets)[0]->weight;
    auto& units = find<ui::SegmentedControl>("sgmWgtUnits");
    const int before = units.selectedSegmentIndex();
    ASSERT_TRUE(d.tapSegment(units, 1 - before)) << d.lastError();
    ASSERT_TRUE(d.answerAlert(fnd::localized("No"))) << d.lastError();
    EXPECT_EQ(units.selectedSegmentIndex(), before);
    ASSERT_TRUE(d.tapSegment(units, 1 - before)) << d.lastError();
    ASSERT_TRUE(d.answerAlert(fnd::localized("Yes"))) << d.lastError();
    auto m = storedMove();
    EXPECT_EQ(m->wgtunit, before == 0 ? 1 : 0);
    EXPECT_DOUBLE_EQ((*m->sets)[0]->weight, weightBefore);
}

TEST_F(ExLogHeaderTest, OutsideAWorkoutTheDeleteButtonTakesTheMoveOutAfterAsking) {
    ASSERT_TRUE(weights);
    ctx.exlibState.exercise = weights;
    open();
    ctx.exlibState.exercise = nullptr;
    ctx.clearCalls();
    auto screen = open(1);
    ASSERT_FALSE(screen->session().inWorkout());
    auto& d = ctx.driver();
    auto& del = find<ui::Button>("btnDelete");
    ASSERT_TRUE(d.tap(del)) << d.lastError();
    ASSERT_TRUE(d.answerAlert(fnd::localized("No"))) << d.lastError();
    EXPECT_TRUE(storedMove());
    ASSERT_TRUE(d.tap(del)) << d.lastError();
    ASSERT_TRUE(d.answerAlert(fnd::localized("Yes"))) << d.lastError();
    EXPECT_FALSE(storedMove());
    EXPECT_TRUE(ctx.called("viewBackAction"));
}

TEST_F(ExLogHeaderTest, TheHeartRatePickerSwitchesBetweenZonesAndARange) {
    ASSERT_TRUE(cardio);
    ctx.exlibState.exercise = cardio;
    auto screen = open();
    auto& slot = *ctx.prefs.timerInfo[4];
    slot.hrZone = -1;
    screen->livePanel().hrGraphAction();
    auto& d = ctx.driver();
    auto& pickers = ctx.pickers();
    auto& picker = pickers.pcr();
    ASSERT_FALSE(picker.isHidden());
    ASSERT_EQ(picker.numberOfComponents(), 1);
    EXPECT_EQ(picker.numberOfRows(0), 6);
    ASSERT_TRUE(d.pickRow(picker, 3)) << d.lastError();
    EXPECT_EQ(slot.hrZone, 3);

    // The range: 140 to 160 beats, then back to the zone nearest its start.
    ASSERT_TRUE(d.tapSegment(pickers.sgmPickerType(), 1)) << d.lastError();
    EXPECT_EQ(slot.hrZone, 0);
    ASSERT_EQ(picker.numberOfComponents(), 3);
    ASSERT_TRUE(d.pickRow(picker, 90, 0)) << d.lastError();
    ASSERT_TRUE(d.pickRow(picker, 110, 2)) << d.lastError();
    EXPECT_EQ(slot.hrFrom, 140);
    EXPECT_EQ(slot.hrTo, 160);
    ASSERT_TRUE(d.tapSegment(pickers.sgmPickerType(), 0)) << d.lastError();
    EXPECT_GE(slot.hrZone, 1);
    EXPECT_EQ(picker.numberOfComponents(), 1);

    // "×": no zone, and the switch shows zones again.
    ASSERT_TRUE(d.tapSegment(pickers.sgmPickerType(), 2)) << d.lastError();
    EXPECT_EQ(slot.hrZone, -1);
    EXPECT_EQ(pickers.sgmPickerType().selectedSegmentIndex(), 0);
    ASSERT_TRUE(d.tap(pickers.btnPickerOK())) << d.lastError();
}

// The banner sits over the table, which gives it room; with no monitor in range the active watch
// is asked to measure.
TEST_F(ExLogHeaderTest, TheHeartRateBannerAsksTheWatchWhenNoMonitorIsInRange) {
    ASSERT_TRUE(weights);
    ctx.exlibState.exercise = weights;
    ctx.prefs.hrMonitorOn = true;
    ctx.probeBluetooth();
    ctx.hrMonitor();
    ctx.settleHr();
    auto screen = open();
    auto* banner = ctx.driver().find<ui::View>("vHrGps");
    ASSERT_NE(banner, nullptr);
    auto& table = find<ui::TableView>("tbl");
    EXPECT_EQ(table.frame().y, banner->frame().y + 50);
    const auto out = std::filesystem::path(KV_BUILD_DIR) / "snapshots";
    std::filesystem::create_directories(out);
    EXPECT_TRUE(ui::writeSnapshotPng(ctx.window(), (out / "ExLogBanner-phone.png").string()));

    ctx.setWatchPaired(true);
    ctx.setHrUserDisconnect(true);
    auto* connect = dynamic_cast<ui::Button*>(banner->viewWithTag(HrGpsHeader::HrConnect));
    ASSERT_NE(connect, nullptr);
    ASSERT_TRUE(ctx.driver().tap(*connect)) << ctx.driver().lastError();
    ctx.loop().advance(3.6);
    ctx.settleHr();
    ASSERT_EQ(ctx.callsNamed("awSendMsg").size(), 1u);
    EXPECT_EQ(ctx.callsNamed("awSendMsg")[0].args[0], R"({"msg":"hrstart"})");
    ASSERT_EQ(ctx.watch().messages().size(), 1u);
    EXPECT_EQ(ctx.watch().messages()[0]["msg"], "hrstart");
    EXPECT_FALSE(ctx.hrUserDisconnect());
    EXPECT_EQ(screen->presentedViewController(), nullptr);
}

}  // namespace
