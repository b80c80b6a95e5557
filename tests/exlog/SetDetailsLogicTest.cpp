/*
 * Checks the logic of the set details dialog: which sets can be copied, which buttons apply, how a
 * colour replaces the note, which tab opens first and what the summary page contains. A logic
 * object is built for one move and a zero-based set index, with earlier logs as history. Copying
 * and colours are driven through its members, while tab choice, note length and weight texts are
 * static functions. The fixture's model is needed for stored colour names.
 */
#include "Classes/exlog/SetDetailsLogic.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WsUtils.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// Each pair is weight and repetitions. The same builder serves for the logged move, its plan and
// its history, and unit 0 makes it a pound move.
std::shared_ptr<WMove> detailsMove(std::vector<std::pair<double, double>> sets, double date,
                                   int32_t wgtunit = 1) {
    auto ex = std::make_shared<Exercise>();
    ex->idn = 9;
    ex->exType = 2;
    ex->logvals = 3;
    auto m = std::make_shared<WMove>(date, 1, ex);
    m->wgtunit = wgtunit;
    m->actLogVals = 3;
    m->sets = WMove::SetList();
    for (auto [w, r] : sets) {
        auto s = std::make_shared<WSet>();
        s->weight = w;
        s->reps = r;
        m->sets->push_back(s);
    }
    return m;
}

constexpr double kDetailsDay = 800000000;

// The bundle's strings and a user file.
class SetDetailsLogicTest : public ::testing::Test {
  protected:
    SetDetailsLogicTest() : ctx(KV_BUNDLE_DIR) {}
    kvtest::TestScreenContext ctx;
};

TEST_F(SetDetailsLogicTest, CopySourcesGrowWithTheSetAndItsPlanAndHistory) {
    auto move = detailsMove({{50, 10}, {55, 8}, {60, 6}, {65, 5}}, kDetailsDay);
    struct Case {
        int64_t setInd;
        size_t prevRows;
    } cases[] = {{0, 0}, {1, 1}, {3, 2}};
    // The first set has nothing before it and so no section. Later sets offer at most the two sets
    // before them: index 3 has three predecessors but two rows, the nearest one last. The index
    // counts from 0, the label from 1.
    for (const auto& c : cases) {
        SetDetailsLogic logic(nullptr, move, c.setInd, {});
        if (c.prevRows == 0) {
            EXPECT_TRUE(logic.sections().empty());
            EXPECT_TRUE(logic.rows(0).empty());
            continue;
        }
        ASSERT_EQ(logic.sections().size(), 1u);
        auto rows = logic.rows(0);
        ASSERT_EQ(rows.size(), c.prevRows);
        // The rows are the sets just before this one.
        EXPECT_EQ(rows.back().set, (*move->sets)[static_cast<size_t>(c.setInd - 1)]);
        EXPECT_EQ(rows.back().left, "Set " + std::to_string(c.setInd));
    }

    // The plan and each earlier log offer the set at the same index. For index 1 that is 45 × 10
    // from the plan and 57 × 7 from the history.
    move->mvPlan = detailsMove({{40, 12}, {45, 10}}, 0);
    auto hist = detailsMove({{52, 9}, {57, 7}}, kDetailsDay - 86400 * 7);
    SetDetailsLogic logic(nullptr, move, 1, {hist});
    ASSERT_EQ(logic.sections().size(), 3u);
    EXPECT_EQ(logic.sections()[1], SetDetailsLogic::Source::Planned);
    EXPECT_EQ(logic.rows(1).front().left, "Plan");
    EXPECT_EQ(logic.rows(1).front().right, "45 kg × 10");
    EXPECT_EQ(logic.rows(2).front().right, "57 kg × 7");
    // The choice keeps a pointer to the source set itself. A row past the end of a section is
    // refused.
    ASSERT_TRUE(logic.chooseCopyRow(2, 0));
    EXPECT_EQ(logic.setSrc, (*hist->sets)[1]);
    EXPECT_FALSE(logic.chooseCopyRow(2, 1));
}

TEST_F(SetDetailsLogicTest, ButtonsFollowThePlaceOfTheSet) {
    // The only set of a move cannot be deleted or moved. With three sets, the last can be deleted
    // and moved up but not down.
    auto single = detailsMove({{50, 10}}, kDetailsDay);
    SetDetailsLogic one(nullptr, single, 0, {});
    EXPECT_FALSE(one.canDelete());
    EXPECT_FALSE(one.canMoveUp());
    EXPECT_FALSE(one.canMoveDown());
    auto three = detailsMove({{50, 10}, {55, 8}, {60, 6}}, kDetailsDay);
    SetDetailsLogic last(nullptr, three, 2, {});
    EXPECT_TRUE(last.canDelete());
    EXPECT_TRUE(last.canMoveUp());
    EXPECT_FALSE(last.canMoveDown());
    EXPECT_EQ(last.titleText(), "Set 3");
    EXPECT_EQ(last.setText(), "60 kg × 6");
}

TEST_F(SetDetailsLogicTest, AColourShowsItsLegendInPlaceOfTheNote) {
    std::vector<std::string> names(7);
    names[2] = "Heavy day";
    // The current colour keys are passed back with the new names. The names are saved for the day
    // before, so they already apply on the day of the move.
    auto keys = ctx.model().log().exlogSetColorKeysForDate(kDetailsDay, true);
    ASSERT_TRUE(ctx.model().log().exlogSetColorSaveNewKeys(names, keys, kDetailsDay - 86400));

    auto move = detailsMove({{50, 10}}, kDetailsDay);
    (*move->sets)[0]->note = "easy";
    SetDetailsLogic logic(&ctx.model(), move, 0, {});
    EXPECT_TRUE(logic.noteFieldVisible(0));
    EXPECT_FALSE(logic.noteFieldVisible(1));
    EXPECT_EQ(logic.noteText(), "easy");
    EXPECT_EQ(logic.notePlaceholder(), "Note (up to 20 characters)");
    // Colours count from 1, so colour 3 shows names[2]. The note is only covered by the legend,
    // and colour 0 brings it back.
    logic.color = 3;
    EXPECT_FALSE(logic.noteFieldVisible(0));
    EXPECT_TRUE(logic.colorKeyVisible(0));
    EXPECT_EQ(logic.noteText(), "Heavy day");
    logic.color = 0;
    EXPECT_EQ(logic.noteText(), "easy");
    EXPECT_TRUE(SetDetailsLogic::acceptsNote(std::string(20, 'a'), false));
    EXPECT_FALSE(SetDetailsLogic::acceptsNote(std::string(21, 'a'), false));
}

TEST_F(SetDetailsLogicTest, TheFirstTabIsTheOneUsedMost) {
    // The last twelve tabs vote: seven 2s beat five 1s, and six against six gives 1. Entries of -1
    // are counted as unknown, and when they win the first tab opens.
    struct Case {
        std::array<int32_t, 12> tabs;
        int32_t tab;
    } cases[] = {
        {{2, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1}, 2},
        {{1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2}, 1},
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
        {{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, 0},
        {{3, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, 0},  // the unknown entries win once
    };
    for (const auto& c : cases) EXPECT_EQ(SetDetailsLogic::initialTab(c.tabs), c.tab);

    // kOK leaves the front entry as it was. kDown puts 2 in front and shifts the rest, so the
    // closing 9 drops out and the length stays twelve; kCopy puts 1 in front.
    std::array<int32_t, 12> tabs{0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 9};
    SetDetailsLogic::rememberTab(tabs, SetDetailsLogic::kOK);
    EXPECT_EQ(tabs[0], 0);
    SetDetailsLogic::rememberTab(tabs, SetDetailsLogic::kDown);
    EXPECT_EQ(tabs, (std::array<int32_t, 12>{2, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2}));
    SetDetailsLogic::rememberTab(tabs, SetDetailsLogic::kCopy);
    EXPECT_EQ(tabs[0], 1);
}

TEST_F(SetDetailsLogicTest, TheSummaryLeavesWarmUpsOutAndConvertsPoundTotals) {
    auto move = detailsMove({{100, 10}, {200, 5}}, kDetailsDay, 0);
    (*move->sets)[0]->settype = 1;
    // The total is stored in kg even for a pound move. It equals the one working set, 200 lb × 5 =
    // 1000 lb, without the warm-up.
    move->ttlwgt = 1000 * 0.45359237;  // kg
    move->ttlrep = 5;
    SetDetailsLogic first(nullptr, move, 0, {});
    // The first argument decides whether the page gets a viewport tag with the given width; the
    // later call with false must have none.
    const std::string warm = first.makeHtml(true, 320, 2000);
    // This set and the sets so far are all warm-ups: stars, and no average.
    EXPECT_NE(warm.find("vertical-align:top;'>*</td>"), std::string::npos);
    EXPECT_NE(warm.find("Sets<br>1-1"), std::string::npos);
    EXPECT_NE(warm.find("<meta name='viewport' content='width=320"), std::string::npos);

    SetDetailsLogic second(nullptr, move, 1, {});
    const std::string html = second.makeHtml(false, 320, 2000);
    // The set's weight as entered, the move's total converted from kilograms into pounds.
    EXPECT_NE(html.find(">" + WsUtils::doubleToLocalizedStr(1000, 3, true) + "</td>"),
              std::string::npos);
    EXPECT_NE(html.find(">200</td>"), std::string::npos);
    EXPECT_EQ(html.find("<meta name='viewport'"), std::string::npos);
    EXPECT_NE(html.find("#ccccff"), std::string::npos);
    // The last two arguments are the source and target units, 1 for kg and 0 for lb. Equal units
    // leave the number as it is.
    EXPECT_EQ(SetDetailsLogic::strForWgt(100, 1, 1, 0), "220.5");
    EXPECT_EQ(SetDetailsLogic::strForWgt(220.462, 1, 0, 1), "100");
    EXPECT_EQ(SetDetailsLogic::strForWgt(5, 1, 1, 1), "5");
}

}  // namespace
