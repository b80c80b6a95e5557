#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/foundation/LogCapture.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewDataSource.h"
#include "Platform/ui/TableViewDelegate.h"
#include "UiTest.h"

using namespace ui;

namespace {

// Two sections of numbered rows; records what the table asks, in order.
class Rows : public TableViewDataSource, public TableViewDelegate {
  public:
    // Three rows and two. The counts matter to the tests: with headers of 22 and rows of 100 they
    // give a content height of 544, more than twice the table's 250.
    std::vector<std::vector<std::string>> data{{"a", "b", "c"}, {"x", "y"}};
    std::vector<std::string> calls;
    // Counts cells constructed, not cells handed out, so it stands still when the table gets a
    // reused one.
    int made = 0;

    int numberOfSections(TableView&) override {
        calls.push_back("sections");
        return static_cast<int>(data.size());
    }
    int numberOfRows(TableView&, int s) override {
        calls.push_back("rows " + std::to_string(s));
        return static_cast<int>(data[s].size());
    }
    std::optional<std::string> titleForHeader(TableView&, int s) override {
        calls.push_back("title " + std::to_string(s));
        return "Section " + std::to_string(s);
    }
    // One height for each row lets positions be worked out by hand: rows 0.0, 0.1 and 0.2 start at
    // 22, 122 and 222, so a table 250 high shows 28 points of the third.
    std::optional<double> heightForRow(TableView&, const IndexPath& p) override {
        calls.push_back("height " + std::to_string(p.section) + "." + std::to_string(p.row));
        return 100;
    }
    std::shared_ptr<TableViewCell> cellForRow(TableView& t, const IndexPath& p) override {
        calls.push_back("cell " + std::to_string(p.section) + "." + std::to_string(p.row));
        // The identifier here must be the one the cell is made with below, or no cell would be
        // found for reuse and made would grow with each row shown.
        auto cell = t.dequeueReusableCell("row");
        if (!cell) {
            cell = std::make_shared<TableViewCell>(TableViewCell::Style::Default, "row");
            ++made;
        }
        // Set on new and reused cells alike, since a reused one still carries the text of the row
        // it showed before.
        cell->textLabel().setText(data[p.section][p.row]);
        return cell;
    }
    void willDisplayCell(TableView&, TableViewCell&, const IndexPath& p) override {
        calls.push_back("display " + std::to_string(p.section) + "." + std::to_string(p.row));
    }
    bool canMoveRow(TableView&, const IndexPath&) override { return true; }
    // The last row of the first section adds a row; the others delete.
    TableViewCell::EditingStyle editingStyleForRow(TableView&, const IndexPath& p) override {
        // Judged by the section's size at the time of asking: with three rows, row 2 inserts; once
        // one is deleted, row 1 does.
        return p.section == 0 && p.row + 1 == static_cast<int>(data[0].size())
                   ? TableViewCell::EditingStyle::Insert
                   : TableViewCell::EditingStyle::Delete;
    }
    void commitEditingStyle(TableView& t, TableViewCell::EditingStyle style,
                            const IndexPath& p) override {
        // The model has to change before the table is told, because the table compares its new row
        // counts with the rows named. Erasing one of three leaves two, which agrees with one
        // deleted row.
        calls.push_back(style == TableViewCell::EditingStyle::Insert ? "insert" : "delete");
        if (style == TableViewCell::EditingStyle::Insert) {
            data[p.section].insert(data[p.section].begin() + p.row, "new");
            t.insertRows({p}, TableView::RowAnimation::Fade);
            return;
        }
        data[p.section].erase(data[p.section].begin() + p.row);
        t.deleteRows({p}, TableView::RowAnimation::Fade);
    }
    void moveRow(TableView&, const IndexPath& from, const IndexPath& to) override {
        // The text is copied out before the erase destroys it. The erase comes before the insert,
        // so the target index counts in the lists with the row already taken out: moving 0.0 to
        // 1.0 gives b, c and a, x, y.
        auto item = data[from.section][from.row];
        data[from.section].erase(data[from.section].begin() + from.row);
        data[to.section].insert(data[to.section].begin() + to.row, item);
    }
    std::optional<IndexPath> willSelectRow(TableView&, const IndexPath& p) override {
        calls.push_back("will select " + std::to_string(p.row));
        // An empty answer refuses the selection. Row 2 is refused whatever its section, which
        // leaves rows 0 and 1 to select.
        return p.row == 2 ? std::nullopt : std::optional(p);
    }
    void didSelectRow(TableView&, const IndexPath& p) override {
        calls.push_back("did select " + std::to_string(p.row));
    }
    void didDeselectRow(TableView&, const IndexPath& p) override {
        calls.push_back("did deselect " + std::to_string(p.row));
    }
};

}  // namespace

class TableViewTest : public UiTest {
  protected:
    void SetUp() override {
        table = std::make_shared<TableView>(gfx::Rect{0, 0, 320, 250});
        window->addSubview(table);
        table->setDataSource(&rows);
        table->setDelegate(&rows);
    }
    std::string text(const IndexPath& p) {
        auto* cell = driver->cellAt(*table, p);
        return cell ? cell->textLabel().text() : "<none>";
    }

    Rows rows;
    std::shared_ptr<TableView> table;
};

TEST_F(TableViewTest, ReloadIsLazyAndAsksInOrderForVisibleRowsOnly) {
    table->reloadData();
    // Reloading alone asks nothing; the questions come with the layout that settle runs.
    EXPECT_TRUE(rows.calls.empty());
    driver->settle();
    // Header 22 + rows of 100: rows 0.0, 0.1 and the top of 0.2 fit in 250 points.
    EXPECT_EQ(rows.calls,
              (std::vector<std::string>{"sections", "rows 0", "title 0", "height 0.0", "height 0.1",
                                        "height 0.2", "rows 1", "title 1", "height 1.0",
                                        "height 1.1", "cell 0.0", "display 0.0", "cell 0.1",
                                        "display 0.1", "cell 0.2", "display 0.2"}));
    // Both headers and all five rows count, 544 in all: the heights of section 1 were asked for
    // although none of its cells was.
    EXPECT_EQ(table->contentSize().height, 22 + 300 + 22 + 200);
    EXPECT_EQ(table->headerView(0) != nullptr, true);
}

TEST_F(TableViewTest, ScrolledOffCellsAreReused) {
    driver->settle();
    EXPECT_EQ(rows.made, 3);
    // Row 1.1 ends at 544, the end of the content, so showing it puts the 250 visible points at
    // 294 to 544. Rows 0.2, 1.0 and 1.1 lie there: three again, so the cells of 0.0 and 0.1 can
    // serve the new rows.
    EXPECT_EQ(text({1, 1}), "y");
    EXPECT_EQ(table->cellForRow({0, 0}), nullptr);
    EXPECT_EQ(rows.made, 3);
    EXPECT_EQ(table->visibleCells().size(), 3u);
}

TEST_F(TableViewTest, SwipeDeleteRemovesTheRowThroughTheDataSource) {
    // Row 0.1 is not the last of its section, so its style is delete. Its removal leaves a and c,
    // and makes c the last row.
    ASSERT_TRUE(driver->swipeDelete(*table, {0, 1})) << driver->lastError();
    EXPECT_EQ(table->numberOfRows(0), 2);
    EXPECT_EQ(text({0, 1}), "c");
    EXPECT_EQ(table->deleteConfirmationButton(), nullptr);
    // The last row of the section inserts: a swipe there offers no delete.
    EXPECT_FALSE(driver->swipeDelete(*table, {0, 1}));
}

TEST_F(TableViewTest, EditingControlsDeleteAfterConfirmingAndInsert) {
    table->setEditing(true);
    driver->settle();
    // Dropped so that the log holds just what the taps below cause.
    rows.calls.clear();
    ASSERT_TRUE(driver->tapEditingControl(*table, {0, 0})) << driver->lastError();
    EXPECT_EQ(table->rowConfirmingDelete(), (IndexPath{0, 0}));
    // The first tap on a delete control only opens the confirmation; the data source hears nothing
    // until that is confirmed.
    EXPECT_TRUE(rows.calls.empty());
    // A touch elsewhere closes the confirmation and does nothing else.
    ASSERT_TRUE(driver->tapAt(*table, {160, 150}));
    EXPECT_EQ(table->deleteConfirmationButton(), nullptr);
    EXPECT_EQ(table->numberOfRows(0), 3);

    ASSERT_TRUE(driver->tapEditingControl(*table, {0, 0}));
    ASSERT_TRUE(driver->confirmDelete(*table)) << driver->lastError();
    EXPECT_EQ(rows.data[0], (std::vector<std::string>{"b", "c"}));
    // With a gone, the section is b, c and row 1 is the last, so its control inserts. The new row
    // takes index 1 and pushes c down.
    ASSERT_TRUE(driver->tapEditingControl(*table, {0, 1})) << driver->lastError();
    EXPECT_EQ(rows.data[0], (std::vector<std::string>{"b", "new", "c"}));
    // The table also logs questions about rows and cells as it updates, so the commits are picked
    // out before their order is compared.
    std::vector<std::string> commits;
    for (const auto& c : rows.calls)
        if (c == "delete" || c == "insert") commits.push_back(c);
    EXPECT_EQ(commits, (std::vector<std::string>{"delete", "insert"}));
    EXPECT_EQ(text({0, 1}), "new");
}

TEST_F(TableViewTest, AnEditingRowNarrowsItsContentAndTheHiddenAccessoryGivesUpItsRoom) {
    table->layoutIfNeeded();
    auto* cell = driver->cellAt(*table, {0, 0});
    ASSERT_NE(cell, nullptr);
    cell->setAccessoryView(std::make_shared<View>(gfx::Rect{0, 0, 10, 14}));
    auto date = std::make_shared<Label>(gfx::Rect{150, 0, 165, 44});
    date->setAutoresizingMask(FlexibleWidth);
    cell->contentView().addSubview(date);
    cell->layoutIfNeeded();
    // The accessory is 10 wide and costs the content 25: its own width and 15 points of spacing.
    EXPECT_EQ(cell->contentView().frame().width, 320 - 25);

    table->setEditing(true);
    cell->layoutIfNeeded();
    const gfx::Rect content = cell->contentView().frame();
    EXPECT_EQ(content.x, TableViewCell::kEditingControlWidth);
    // The reorder handle takes the right edge; the hidden accessory takes nothing.
    ASSERT_TRUE(cell->showsReorderControl());
    // The content loses one control width on each side. Were the accessory still given its room,
    // the right edge would lie further left.
    EXPECT_EQ(content.maxX(), 320 - TableViewCell::kEditingControlWidth);
    // The label's frame is in the content view's coordinates, so its right edge is held against
    // the content's width and not against its maxX.
    EXPECT_LE(date->frame().maxX(), content.width);
}

TEST_F(TableViewTest, DeleteThatDoesNotAddUpIsLoggedAndReloaded) {
    driver->settle();
    fnd::LogCapture log;
    // The table knows of three rows and is told that one went, so it expects two, but the data
    // source still answers three. It logs the mismatch and reloads from the data source.
    table->deleteRows({{0, 0}}, TableView::RowAnimation::Fade);  // data unchanged
    EXPECT_TRUE(log.contains("do not add up"));
    EXPECT_EQ(table->numberOfRows(0), 3);
    EXPECT_EQ(text({0, 0}), "a");
}

TEST_F(TableViewTest, MovingARowNeedsEditingAndReachesTheDataSource) {
    // Row 1.0 spans 344 to 444, below the usual 250 points but within 480.
    table->setFrame({0, 0, 320, 480});  // both rows in view: the row is dragged by its handle
    driver->settle();
    EXPECT_FALSE(driver->moveRow(*table, {0, 0}, {1, 0}));
    table->setEditing(true);
    ASSERT_TRUE(driver->moveRow(*table, {0, 0}, {1, 0})) << driver->lastError();
    EXPECT_EQ(rows.data[1][0], "a");
    EXPECT_EQ(table->numberOfRows(0), 2);
    EXPECT_EQ(text({0, 0}), "b");
    EXPECT_EQ(text({1, 0}), "a");
}

TEST_F(TableViewTest, SelectionAsksTheDelegateAndHighlightsTheCell) {
    driver->settle();
    rows.calls.clear();
    // The log below fixes the order of a change of selection: the new row is asked about first,
    // and only when it is accepted is the old one deselected. A refused row therefore leaves row
    // 0.1 selected.
    ASSERT_TRUE(driver->selectRow(*table, {0, 0}));
    ASSERT_TRUE(driver->selectRow(*table, {0, 1}));
    EXPECT_FALSE(driver->selectRow(*table, {0, 2}));  // the delegate refuses row 2
    EXPECT_EQ(rows.calls,
              (std::vector<std::string>{"will select 0", "did select 0", "will select 1",
                                        "did deselect 0", "did select 1", "will select 2"}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 1}));
    auto* cell = table->cellForRow({0, 1});
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->isSelected());
    EXPECT_TRUE(cell->textLabel().isHighlighted());
    EXPECT_FALSE(table->cellForRow({0, 0})->textLabel().isHighlighted());
}

TEST_F(TableViewTest, SelectingARowThatReleasesItsTableIsATap) {
    // As a row that shows a full-screen screen in place of its table: the table's owner lets
    // go of it once the tap is over.
    struct Releasing : Rows {
        // Points at the fixture's own pointer, so that resetting it drops the reference the test
        // holds.
        std::shared_ptr<TableView>* owner = nullptr;
        void didSelectRow(TableView& t, const IndexPath&) override {
            // Posted so that the table is not destroyed inside its own call to the delegate.
            // Removal from the superview comes first, while the owner still keeps the table alive
            // for the captured reference.
            fnd::mainLoop().post([this, &t] {
                t.removeFromSuperview();
                owner->reset();
            });
        }
    } releasing;
    releasing.owner = &table;
    table->setDelegate(&releasing);
    driver->settle();
    // The tap must count as a success although the table is gone by the time the driver answers;
    // the null pointer below shows that the posted release has run by then.
    EXPECT_TRUE(driver->selectRow(*table, {0, 0})) << driver->lastError();
    EXPECT_EQ(table, nullptr);
}

namespace {

// A cell that notes where it was touched, then lets the table select it.
class TouchedCell : public TableViewCell {
  public:
    using TableViewCell::TableViewCell;
    gfx::Point touchedAt;
    void touchesBegan(const std::vector<Touch>& t) override {
        touchedAt = t.front().locationIn(*this);
        TableViewCell::touchesBegan(t);
    }
};

}  // namespace

TEST_F(TableViewTest, RowIsSelectedThroughTheCellsTouch) {
    auto cell = std::make_shared<TouchedCell>();
    // Answers just two questions and leaves the others to the interface's defaults. Handing out
    // the same cell each time works because there is a single row.
    struct One : TableViewDataSource {
        std::shared_ptr<TableViewCell> cell;
        int numberOfRows(TableView&, int) override { return 1; }
        std::shared_ptr<TableViewCell> cellForRow(TableView&, const IndexPath&) override {
            return cell;
        }
    } one;
    one.cell = cell;
    table->setDataSource(&one);
    table->setDelegate(nullptr);
    driver->settle();
    ASSERT_TRUE(driver->tapAt(*cell, {40, 20})) << driver->lastError();
    EXPECT_EQ(cell->touchedAt, (gfx::Point{40, 20}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 0}));
    // A drag scrolls instead of selecting.
    table->deselectRow({0, 0}, false);
    // The row was deselected first, so an empty selection here can only mean that the drag
    // selected nothing.
    ASSERT_TRUE(driver->drag(*cell, {40, 30}, {40, 5}));
    EXPECT_FALSE(table->indexPathForSelectedRow());
}

namespace {

// Section 0 has a header of the delegate's own with two labels side by side; section 1 keeps
// the table's title header.
class OwnHeader : public Rows {
  public:
    std::shared_ptr<View> viewForHeader(TableView&, int s) override {
        // A null view makes the table fall back on its title header, here "Section 1".
        if (s != 0) return nullptr;
        auto view = std::make_shared<View>(gfx::Rect{0, 0, 320, 60});
        for (auto frame : {gfx::Rect{8, 10, 100, 20}, gfx::Rect{200, 35, 110, 20}}) {
            auto label = std::make_shared<Label>(frame);
            label->setText("caption");
            view->addSubview(label);
        }
        return view;
    }
    std::optional<double> heightForHeader(TableView&, int s) override {
        // Section 1 gives no height and so gets the table's own, 22.
        return s == 0 ? std::optional(60.0) : std::nullopt;
    }
};

}  // namespace

TEST_F(UiTest, SectionHeadersOfTheDelegateKeepTheirLabelsWhereTheirMakerPutThem) {
    OwnHeader own;
    // Wider by 55 points than the 320 the header view was made with, so labels that moved or
    // stretched with the header would show in the frames below.
    auto table = std::make_shared<TableView>(gfx::Rect{0, 0, 375, 600});
    window->addSubview(table);
    table->setDataSource(&own);
    table->setDelegate(&own);
    driver->settle();

    auto* made = table->headerView(0);
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->subviews().size(), 2u);
    EXPECT_EQ(made->subviews()[0]->frame(), (gfx::Rect{8, 10, 100, 20}));
    EXPECT_EQ(made->subviews()[1]->frame(), (gfx::Rect{200, 35, 110, 20}));

    // The table's own title header insets its label from both sides.
    auto* titled = table->headerView(1);
    ASSERT_NE(titled, nullptr);
    auto* label = dynamic_cast<Label*>(titled->subviews().at(0).get());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Section 1");
    // 15 points are left free on each side: 15 + 345 + 15 is the table's 375.
    EXPECT_EQ(label->frame(), (gfx::Rect{15, 0, 345, 22}));
}
