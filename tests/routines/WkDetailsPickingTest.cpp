/*
 * Checks the routine screen when it serves as a picker that hands exercises to another screen. The
 * asking screen decides whether several may be picked and which exercise is a duplicate, and the
 * picker consults it through ctx.addingExTo. Taps are sent straight to the table's source, and the
 * calls recorded by the test context show what was handed over, which hint appeared and whether
 * the picker was to close.
 */
#include <gtest/gtest.h>

#include "Classes/context/KVAddsEx.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/WMove.h"
#include "Classes/routines/WkDetailsController.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/TableView.h"
#include "tests/routines/WkTestRoutines.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// The screen exercises are picked for, as a log or a routine would be.
class WkPickingAskingScreen : public ui::ViewController, public KVAddsEx {
  public:
    // Does nothing, because the test follows the handover through the context's recorded calls.
    void addExIdn(std::int32_t) override {}
    bool addingExMulti() override { return multi; }
    bool isExIdnDuplicate(std::int32_t exIdn) override { return exIdn == duplicate; }
    bool multi = true;
    std::int32_t duplicate = 0;
};

class WkDetailsPickingTest : public ::testing::Test {
  protected:
    WkDetailsPickingTest() : ctx(KV_BUNDLE_DIR) {
        ctx.model().openUDbWithOptions(KVModel::OpenWkHeaders);
        ctx.addingExTo = &asking;
    }
    std::shared_ptr<WkDetailsController> pickFrom(const std::shared_ptr<Workout>& wk) {
        auto screen = std::make_shared<WkDetailsController>(ctx.context(), true, 0, wk->idn, false);
        ctx.show(screen);
        return screen;
    }

    kvtest::TestScreenContext ctx;
    WkPickingAskingScreen asking;
};

TEST_F(WkDetailsPickingTest, TheAddAllRowHandsOverTheWholeDayAndMovesKeepThePickerOpen) {
    auto wk = commitNewRoutine(ctx.model(), "Source", {{1, 1, 1}, {1}});
    ASSERT_TRUE(wk);
    auto screen = pickFrom(wk);
    ui::TableView& table = *screen->table();
    // One add-all row above the day's three moves, present because several may be picked.
    ASSERT_EQ(table.numberOfRows(0), 4);

    screen->tableSource().didSelectRow(table, {0, 0});
    auto all = ctx.callsNamed("addExsToController");
    ASSERT_EQ(all.size(), 1u);
    // The number of exercises handed over, then 0 to keep the picker open.
    EXPECT_EQ(all[0].args, (std::vector<std::string>{"3", "0"}));
    EXPECT_EQ(ctx.callsNamed("showHintText").back().args[0], fnd::localized("exAdded") + " (3)");

    const int second = wk->days[0]->moves->at(1)->ex->getIdn();
    asking.duplicate = second;
    // Row 2 is the second move, as the add-all row takes row 0. A duplicate is still handed over;
    // what changes is the hint.
    screen->tableSource().didSelectRow(table, {0, 2});
    EXPECT_EQ(ctx.callsNamed("showHintText").back().args[0],
              fnd::localized("exAdded") + " (" + fnd::localized("wkDuplExMsgShort") + ")");
    EXPECT_EQ(ctx.callsNamed("addExToController").back().args,
              (std::vector<std::string>{std::to_string(second), "0"}));

    // Single picking: no add-all row, the tap hands over and closes.
    ctx.clearCalls();
    asking.multi = false;
    table.reloadData();
    ASSERT_EQ(table.numberOfRows(0), 3);
    // Row 0 is now the first move itself, and the final "1" asks for the picker to close.
    screen->tableSource().didSelectRow(table, {0, 0});
    EXPECT_FALSE(ctx.called("showHintText"));
    EXPECT_EQ(
        ctx.callsNamed("addExToController").back().args,
        (std::vector<std::string>{std::to_string(wk->days[0]->moves->at(0)->ex->getIdn()), "1"}));
}

}  // namespace
