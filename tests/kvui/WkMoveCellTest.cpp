/*
 * Checks the height and the contents of a table row that shows one exercise of a workout. Tests
 * hand the cell a move, flags, an optional note and a superset mode through showMv, then either
 * ask getAndUseMinHeight for the height or set the frames and call layoutSubviews to read
 * positions. Expected heights are mostly rebuilt from the labels' own measured sizes, so they do
 * not depend on exact font metrics. Frames are set by hand, since no table does it here.
 */
#include "Classes/ui/WkMoveCell.h"

#include <gtest/gtest.h>

#include "Classes/entities/ExMs.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/Muscle.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/ui/SupsetHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/LayoutCheck.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

class WkMoveCellTest : public ::testing::Test {
  protected:
    WkMoveCellTest() : ctx(KV_BUNDLE_DIR), cell(ctx.theme()) {
        muscle.idn = 3;
        muscle.name = "Chest";
    }
    // Builds a move of one exercise with the given number of equal sets, linked to the fixture's
    // muscle on request.
    std::shared_ptr<WMove> move(const std::string& name, int sets, bool withMuscles = false) {
        auto ex = std::make_shared<Exercise>();
        ex->idn = 1;
        ex->exType = 2;
        ex->logvals = 7;
        ex->name = name;
        if (withMuscles) ex->muscles.push_back(std::make_shared<ExMs>(&muscle, 0, 1));
        auto mv = std::make_shared<WMove>(0, 1, ex);
        // With 0 sets the list is present but empty, which is not the same as having no list.
        mv->sets.emplace();
        for (int s = 0; s < sets; ++s) {
            auto set = std::make_shared<WSet>();
            set->reps = 10;
            set->weight = 50;
            mv->sets->push_back(set);
        }
        return mv;
    }
    // The height of a text in the name label at its width, as the cell measures it.
    double nameHeight() {
        // The 9999 leaves the height open, so only the width decides the line breaks. The result
        // is cut to a whole number after adding 2: a text 40.6 high gives 42.
        return std::trunc(
            cell.lblName()->sizeThatFits({cell.lblName()->frame().width, 9999}).height + 2);
    }

    // The order matters: the cell takes its theme from ctx, so ctx is built first and destroyed
    // last.
    kvtest::TestScreenContext ctx;
    Muscle muscle;
    WkMoveCell cell;
};

TEST_F(WkMoveCellTest, HeightsByFlagsAndLines) {
    const std::string longName(120, 'x');
    // The flags add up: 1 is editing, 2 the sets line, 4 the muscles line. So 3 is editing with
    // sets, and 6 is sets with muscles.
    const struct {
        std::string name;
        int flags;
        int sets;
        bool muscles;
        std::optional<std::string> note;
        double extra;  // above the name and the detail lines
    } cases[] = {
        {"three lines, sets", 2, 2, false, std::nullopt, 4 + 10},
        {"three lines, editing, sets and note", 3, 2, false, std::string("n"), 15 + 10},
        {"three lines, muscles", 6, 1, true, std::nullopt, 4 + 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cell.showMv(move(longName, c.sets, c.muscles), c.flags, c.note, 0);
        // Asked for before the label frames are read, because the expected sum is built from the
        // frames as they stand after this call.
        const int h = cell.getAndUseMinHeight();
        double expected = nameHeight() + cell.lblDtl1()->frame().height + c.extra;
        // The second detail line takes up room for a note, and also while editing without one.
        if (c.note || (c.flags & 1)) expected += cell.lblDtl2()->frame().height;
        if (c.muscles) expected += cell.lblMss()->frame().height + 3;
        EXPECT_EQ(h, static_cast<int>(expected));
        // Shows that the sum above was really tested and not the 60-point minimum, which the short
        // row below falls back to.
        EXPECT_GT(h, 60);
    }
    cell.showMv(move("Squat", 0), 0, std::nullopt, 0);
    EXPECT_EQ(cell.getAndUseMinHeight(), 60);
}

TEST_F(WkMoveCellTest, EditingWithoutNoteShowsDotsAndTheDetailsButton) {
    cell.showMv(move("Squat", 0), 1, std::nullopt, 0);
    cell.setFrame({0, 0, 320, 80});
    cell.contentView().setFrame({0, 0, 320, 80});
    cell.layoutSubviews();
    EXPECT_EQ(cell.lblDtl2()->text(), "...");
    EXPECT_FALSE(cell.btnDtl()->isHidden());
    // The same cell is filled again, so the dots and the button of the previous call have to go.
    cell.showMv(move("Squat", 0), 0, std::string(""), 0);
    cell.layoutSubviews();
    EXPECT_EQ(cell.lblDtl2()->text(), "");
    EXPECT_TRUE(cell.btnDtl()->isHidden());
}

TEST_F(WkMoveCellTest, SetsLineWithoutSetsAndMusclesWithoutLinks) {
    cell.showMv(move("Squat", 0), 2, std::nullopt, 0);
    EXPECT_EQ(cell.lblDtl1()->text(), fnd::Bundle::main().localizedString("wkBtnWSetEmpty"));
    // A fresh cell, so nothing shown by the call above can carry over.
    WkMoveCell other(ctx.theme());
    other.showMv(move("Squat", 0), 4, std::nullopt, 0);
    EXPECT_EQ(other.lblMss()->text(), "");
    EXPECT_EQ(other.getAndUseMinHeight(), 60);
    other.setFrame({0, 0, 320, 60});
    other.contentView().setFrame({0, 0, 320, 60});
    other.layoutSubviews();
    // No space is kept above the name for muscles it does not show.
    const int y = (60 - other.minHeight()) / 2 + 5;
    // The content is centred in the 60-point row and the name starts 5 below its top: a minimum
    // height of 50 would give 10.
    EXPECT_EQ(other.lblName()->frame().y, y);
}

TEST_F(WkMoveCellTest, SupersetMarkByMode) {
    for (int mode : {0, 5, 4, 6}) {
        cell.showMv(move("Squat", 1), 0, std::nullopt, mode);
        cell.setFrame({0, 0, 320, 70});
        cell.contentView().setFrame({0, 0, 320, 70});
        cell.layoutSubviews();
        SupsetHdrView& mark = *cell.vSupSetLine();
        EXPECT_EQ(mark.isHidden(), mode == 0);
        EXPECT_EQ(static_cast<int>(mark.contentMode()), mode);
        // The mark reaches one point past the row at both ends: a row of 70 gives a top of -1 and
        // a height of 72, so the marks of neighbouring rows leave no gap.
        EXPECT_EQ(mark.frame(), (gfx::Rect{60, -1, 5, 72}));
    }
}

// A muscle's long name on a narrow row (the day editor's while it edits, the month summary's)
// wraps between its words at its own size rather than being cut at the readable one; the row
// grows by the lines it takes.
TEST_F(WkMoveCellTest, ALongMuscleLineWrapsWholeOnANarrowRow) {
    // The long text goes into nic, as the fixture's name, Chest, is too short to wrap. It is set
    // before the move is built.
    muscle.nic = "Gluteus maximus, the large muscle of the buttocks";
    cell.showMv(move("Squat", 1, true), 6, std::nullopt, 0);
    // The height of 999 is provisional; the width of 200 is what the measuring needs. The measured
    // height replaces it below.
    cell.setFrame({0, 0, 200, 999});
    cell.contentView().setFrame({0, 0, 200, 999});
    const int h = cell.getAndUseMinHeight();
    EXPECT_GT(cell.lblMss()->frame().height, 16);
    cell.setFrame({0, 0, 200, static_cast<double>(h)});
    cell.contentView().setFrame({0, 0, 200, static_cast<double>(h)});
    cell.layoutSubviews();
    // The window wants a shared pointer, but the cell is a member of the fixture. The empty
    // deleter lends it without giving up ownership.
    auto shown = std::shared_ptr<WkMoveCell>(&cell, [](WkMoveCell*) {});
    ctx.window().addSubview(shown);
    ctx.window().makeKeyAndVisible();
    ui::testing::LayoutCheck check;
    EXPECT_EQ(ui::testing::describe(check.run(ctx.window())), "");
    // Taken out before the test ends, since the window outlives the cell and would keep a pointer
    // to a destroyed object.
    shown->removeFromSuperview();
}

}  // namespace
