/*
 * Drives the activity chooser as a dialog presented over an owner, with simulated taps and typing.
 * Each test calls open(), works the segments, rows and buttons, and compares what the table shows
 * with the lists held by the chooser's logic(). Some changes of the list come from a timer, so the
 * tests advance the run loop before they read the rows again. The flag of message 8 in the model
 * decides whether the dialog starts on its information page or on the groups. At the end the owner
 * has the dialog's result, 0 after okAction() and 1 after cancelAction().
 */
#include "Classes/exlib/MetSelectController.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/IdNameTag.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/entities/MetItem.h"
#include "Classes/ui/KVLayoutTypes.h"
#include "Classes/ui/KVMessageDelegate.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/WebView.h"
#include "Platform/ui/testing/Driver.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

// Stands in for the screen that opened the chooser and records the result of each closing in
// order, so a test can also tell that the dialog reported exactly once.
class ChooserOwner : public ui::ViewController, public KVMessageDelegate {
  public:
    void kvMessageDidClose(KVMessageController& dialog) override {
        results.push_back(dialog.messageResult());
    }
    std::vector<int> results;
};

class MetSelectControllerTest : public ::testing::Test {
  protected:
    MetSelectControllerTest() : ctx(KV_BUNDLE_DIR) { KVLayoutTypes::registerAll(); }
    // The fixture gives up its own references first; showing an empty controller then takes the
    // owner off the screen while the context still exists.
    ~MetSelectControllerTest() override {
        owner.reset();
        chooser.reset();
        ctx.show(std::make_shared<ui::ViewController>());
    }

    // The chooser presented over an owner, as the editor shows it.
    void open(const MetChooserLogic::Items& selected = {}) {
        // A new owner for each opening starts with empty results. The context stays the same, so
        // what one opening changes in the model is seen by the next one in the same test.
        owner = std::make_shared<ChooserOwner>();
        ctx.show(owner);
        chooser = std::make_shared<MetSelectController>(ctx.context(), selected, 80, 180, 30, 0, 0);
        // The delegate is a plain pointer, so the fixture keeps the owner alive for as long as the
        // dialog can report to it. It is set before the dialog is presented.
        chooser->setMessageDelegate(owner.get());
        owner->presentViewController(chooser, false);
        ctx.driver().settle();
    }
    ui::TableView& table() { return *chooser->table(); }
    ui::TableViewCell* cell(int row) { return table().cellForRow({0, row}); }
    // Gives "?" when the row has no cell or no label, so that a comparison fails with a readable
    // text instead of a crash.
    std::string rowText(int row) {
        auto* c = cell(row);
        auto* label = c ? dynamic_cast<ui::Label*>(c->contentView().viewWithTag(1)) : nullptr;
        return label ? label->text() : "?";
    }
    // A row counts as checked when its image view, tag 10, holds an image. A row without a cell
    // reads as unchecked, so rows further down are scrolled into view before they are asked.
    bool rowChecked(int row) {
        auto* c = cell(row);
        auto* picture =
            c ? dynamic_cast<ui::ImageView*>(c->contentView().viewWithTag(10)) : nullptr;
        return picture && picture->image();
    }

    kvtest::TestScreenContext ctx;
    std::shared_ptr<ChooserOwner> owner;
    std::shared_ptr<MetSelectController> chooser;
};

TEST_F(MetSelectControllerTest, TheFirstOpeningShowsTheInformationPageOnceThenTheGroups) {
    open();
    EXPECT_EQ(chooser->viewSwitch()->selectedSegmentIndex(), 0);
    EXPECT_FALSE(chooser->infoPage()->isHidden());
    EXPECT_TRUE(chooser->table()->isHidden());
    EXPECT_TRUE(chooser->fitSwitch()->isHidden());
    EXPECT_NE(chooser->infoPage()->html().find("<body"), std::string::npos);
    // The page's style placeholder must have been replaced before the page was loaded.
    EXPECT_EQ(chooser->infoPage()->html().find("%STYLE_IFRAME"), std::string::npos);
    // Showing the page clears the flag of message 8, which is what makes the second opening below
    // start on the groups.
    EXPECT_FALSE(ctx.model().shouldShowMsg(8));

    open();
    EXPECT_EQ(chooser->viewSwitch()->selectedSegmentIndex(), 2);
    EXPECT_TRUE(chooser->infoPage()->isHidden());
    ASSERT_GT(table().numberOfRows(0), 0);
    EXPECT_EQ(table().numberOfRows(0), static_cast<int>(chooser->logic().filteredGroups().size()));
    EXPECT_EQ(rowText(0), chooser->logic().filteredGroups()[0]->name);
    EXPECT_EQ(chooser->groupTitle()->text(), fnd::localized("exCalCats"));
    EXPECT_TRUE(chooser->backButton()->isHidden());
}

TEST_F(MetSelectControllerTest, BrowsingAGroupChoosesAnActivityWithItsFamilyAndMarksTheGroup) {
    // Marks the information page as already shown, so the dialog opens on the groups at once.
    ctx.model().setMsg(8, false);
    open();
    // Copied rather than referenced, because its name and number are still compared after the
    // lists have been reloaded.
    const auto group = chooser->logic().filteredGroups()[0];
    ASSERT_TRUE(ctx.driver().selectRow(table(), {0, 0})) << ctx.driver().lastError();
    // The activities replace the groups a moment after the tap, so time has to pass before the
    // title and rows are read.
    ctx.loop().advance(0.1);
    ctx.driver().settle();
    EXPECT_EQ(chooser->groupTitle()->text(), group->name);
    EXPECT_FALSE(chooser->backButton()->isHidden());
    const auto& listed = chooser->logic().filteredMets();
    ASSERT_FALSE(listed.empty());
    for (const auto& item : listed) EXPECT_EQ(item->getGrpCode(), group->idn) << item->name;

    // The first activity with sub-activities, if the group has one, else the first.
    size_t row = 0;
    // An activity with children makes the family count below meaningful: with two children, one
    // choice must give 3 selected entries. If the group has none, the row stays 0 and the expected
    // count is 1.
    for (size_t r = 0; r < listed.size(); ++r)
        if (!listed[r]->children().empty()) {
            row = r;
            break;
        }
    const auto item = listed[row];
    // The row may lie below the visible part of the table, and its cell is needed for the check
    // mark and the value.
    table().scrollToRow({0, static_cast<int>(row)}, ui::TableView::ScrollPosition::Top, false);
    ctx.driver().settle();
    EXPECT_FALSE(rowChecked(static_cast<int>(row)));
    char met[32];
    // The row shows the value corrected for the person passed to open(), with one decimal: 7.26
    // would read "7.3". The numbers are the constructor's in reverse order.
    std::snprintf(met, sizeof met, "%.1f", MetItem::correctMet(item->met, 0, 30, 180, 80));
    auto* value =
        dynamic_cast<ui::Label*>(cell(static_cast<int>(row))->contentView().viewWithTag(11));
    ASSERT_TRUE(value);
    EXPECT_EQ(value->text(), met);
    ASSERT_TRUE(ctx.driver().selectRow(table(), {0, static_cast<int>(row)}));
    EXPECT_TRUE(rowChecked(static_cast<int>(row)));
    ASSERT_EQ(chooser->selectedMets().size(), 1 + item->children().size());
    // The chosen activity itself comes first in the selection, before its children.
    EXPECT_EQ(chooser->selectedMets()[0]->code, item->code);
    // Choosing it again changes nothing.
    ASSERT_TRUE(ctx.driver().selectRow(table(), {0, static_cast<int>(row)}));
    EXPECT_EQ(chooser->selectedMets().size(), 1 + item->children().size());

    // The header scrolls with the rows.
    table().setContentOffset({0, 0}, false);
    ctx.driver().settle();
    ASSERT_TRUE(ctx.driver().tap(*chooser->backButton())) << ctx.driver().lastError();
    ctx.loop().advance(0.1);
    ctx.driver().settle();
    EXPECT_TRUE(chooser->backButton()->isHidden());
    EXPECT_EQ(rowText(0), group->name);
    // A group is marked when it holds a chosen activity, so only the group just browsed has the
    // mark.
    EXPECT_TRUE(rowChecked(0));
    EXPECT_FALSE(rowChecked(1));

    chooser->okAction();
    ctx.driver().settle();
    EXPECT_EQ(owner->results, std::vector<int>{0});
}

TEST_F(MetSelectControllerTest, SearchFieldClearButtonAndFitnessSwitch) {
    ctx.model().setMsg(8, false);
    open();
    ASSERT_TRUE(ctx.driver().tapSegment(*chooser->viewSwitch(), 1));
    auto* field = chooser->searchField();
    ASSERT_TRUE(field);
    ASSERT_TRUE(field->window()) << ctx.driver().dumpTree();
    // Counted with the fitness limit still on; the last step of the test compares against this
    // number after lifting it.
    const int every = table().numberOfRows(0);
    ASSERT_GT(every, 0);

    ASSERT_TRUE(ctx.driver().type(*field, "RUNNING")) << ctx.driver().lastError();
    // The result is read after the return key, which ends the typing.
    ASSERT_TRUE(ctx.driver().returnKey(*field));
    const int found = table().numberOfRows(0);
    ASSERT_GT(found, 0);
    EXPECT_LT(found, every);
    // The same family rule as for the logic alone: the row, its parent or one of the parent's
    // children has to match. The typed capitals must not matter.
    for (const auto& item : chooser->logic().filteredMets()) {
        const MetItem* top = item->getParent() ? item->getParent() : item.get();
        bool family = KVUtils::strMatchesAnyWord(top->name, {"running"});
        for (const auto& child : top->children())
            family = family || KVUtils::strMatchesAnyWord(child->name, {"running"});
        EXPECT_TRUE(family) << item->name;
    }

    ASSERT_TRUE(ctx.driver().tap(*ctx.driver().find<ui::Button>("btnSearchClear")))
        << ctx.driver().lastError();
    EXPECT_EQ(field->text(), "");
    // The field empties at once, but the list keeps the old result until the timer has run; 0.1 s
    // later all rows are back.
    EXPECT_EQ(table().numberOfRows(0), found);
    ctx.loop().advance(0.1);
    EXPECT_EQ(table().numberOfRows(0), every);

    // The second segment lifts the fitness limit, so the unsearched list must grow.
    ASSERT_TRUE(ctx.driver().tapSegment(*chooser->fitSwitch(), 1));
    EXPECT_GT(table().numberOfRows(0), every);

    chooser->cancelAction();
    ctx.driver().settle();
    EXPECT_EQ(owner->results, std::vector<int>{1});
    EXPECT_TRUE(chooser->selectedMets().empty());
}

TEST_F(MetSelectControllerTest, AGivenActivityBringsItsFamilyAndMarksItsRows) {
    ctx.model().setMsg(8, false);
    auto items = ctx.model().exercises().exMetItemsForCodes("*", true);
    ASSERT_TRUE(items);
    std::shared_ptr<MetItem> withChildren;
    // Looks for an activity that has children, for the family count, and that passes the fitness
    // limit, because the dialog opens with that limit on and would not list it otherwise.
    for (const auto& item : *items)
        if (!item->children().empty() && item->fit) {
            withChildren = item;
            break;
        }
    ASSERT_TRUE(withChildren);
    open({withChildren});
    // Only the parent was handed in; the chooser adds the children itself, so a parent with three
    // children gives 4.
    EXPECT_EQ(chooser->selectedMets().size(), 1 + withChildren->children().size());
    ASSERT_TRUE(ctx.driver().tapSegment(*chooser->viewSwitch(), 1));
    ASSERT_TRUE(ctx.driver().type(*chooser->searchField(), withChildren->name));
    ASSERT_TRUE(ctx.driver().returnKey(*chooser->searchField()));
    ASSERT_GT(table().numberOfRows(0), 0);
    // Each row is scrolled to the top first, so that it has a cell to read the mark from.
    for (int row = 0; row < table().numberOfRows(0); ++row) {
        table().scrollToRow({0, row}, ui::TableView::ScrollPosition::Top, false);
        ctx.driver().settle();
        const auto& item = chooser->logic().filteredMets()[static_cast<size_t>(row)];
        // Compared by code, not by pointer, since the listed items need not be the same objects as
        // the one handed in. A row belongs to the family if it is the given activity or a direct
        // child of it; any other row the search finds must stay unmarked.
        const bool family = item->code == withChildren->code ||
                            (item->getParent() && item->getParent()->code == withChildren->code);
        EXPECT_EQ(rowChecked(row), family) << item->name;
    }
}

}  // namespace
