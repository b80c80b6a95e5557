/*
 * Plays typed keys, taps and drags through a display's HTTP input and checks what a text field, an
 * editable table and a plain view make of them. The helpers build on play, which posts one event,
 * runs the main loop until the event has been handled, and returns the tree that follows. Points
 * are worked out from the table's layout at that moment, because rows shift as the tests delete,
 * insert and move them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/foundation/Locale.h"
#include "Platform/ui/Keyboard.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewDataSource.h"
#include "Platform/ui/TableViewDelegate.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/display/Display.h"
#include "UiTest.h"
#include "tests/support/display/DisplayClient.h"

using namespace ui;
using nlohmann::json;

namespace {

// Exercises of a routine: deleted, moved, and added by the last row's green control.
class Exercises : public TableViewDataSource, public TableViewDelegate {
  public:
    std::vector<std::string> names{"squat", "bench", "row", "add"};
    int numberOfRows(TableView&, int) override { return static_cast<int>(names.size()); }
    std::shared_ptr<TableViewCell> cellForRow(TableView& table, const IndexPath& p) override {
        auto cell = table.dequeueReusableCell("ex");
        if (!cell) cell = std::make_shared<TableViewCell>(TableViewCell::Style::Default, "ex");
        // Set on new and recycled cells alike, since a recycled one may have shown another row.
        cell->textLabel().setText(names[p.row]);
        return cell;
    }
    bool canMoveRow(TableView&, const IndexPath& p) override {
        // With four names, rows 0 to 2 can be moved and row 3, the adding row, stays where it is.
        return p.row + 1 < int(names.size());
    }
    TableViewCell::EditingStyle editingStyleForRow(TableView&, const IndexPath& p) override {
        return p.row + 1 == int(names.size()) ? TableViewCell::EditingStyle::Insert
                                              : TableViewCell::EditingStyle::Delete;
    }
    // The names change before the table is told, so numberOfRows already gives the new count if
    // the table asks for it during the update.
    void commitEditingStyle(TableView& t, TableViewCell::EditingStyle style,
                            const IndexPath& p) override {
        if (style == TableViewCell::EditingStyle::Insert) {
            // Inserting at the adding row's own index pushes that row down: {row, add} with row 1
            // becomes {row, new, add}, and the adding row is still last.
            names.insert(names.begin() + p.row, "new");
            t.insertRows({p}, TableView::RowAnimation::Fade);
        } else {
            names.erase(names.begin() + p.row);
            t.deleteRows({p}, TableView::RowAnimation::Fade);
        }
    }
    void moveRow(TableView&, const IndexPath& from, const IndexPath& to) override {
        // Copied first, because the erase below destroys the element. The target index counts in
        // the list without the moved name: moving 0 to 1 in {row, new, add} leaves {new, add},
        // then gives {new, row, add}.
        auto name = names[from.row];
        names.erase(names.begin() + from.row);
        names.insert(names.begin() + to.row, name);
    }
};

// A chart's area: hears every phase of a finger.
class Pad : public View {
  public:
    using View::View;
    // One entry per call in the order of arrival, however many touches the call carries.
    std::vector<std::string> heard;
    void touchesBegan(const std::vector<Touch>&) override { heard.push_back("began"); }
    void touchesMoved(const std::vector<Touch>&) override { heard.push_back("moved"); }
    void touchesEnded(const std::vector<Touch>&) override { heard.push_back("ended"); }
    void touchesCancelled(const std::vector<Touch>&) override { heard.push_back("cancelled"); }
};

}  // namespace

class DisplayGestureTest : public UiTest {
  protected:
    void SetUp() override {
        // The current locale is shared by the whole process, so it is kept here and put back in
        // TearDown. The decimal field's test types a point, the separator of en_US.
        saved = fnd::Locale::current();
        fnd::Locale::setCurrent("en_US");
        root = std::make_shared<ViewController>();
        window->setRootViewController(root);
        field = std::make_shared<TextField>(gfx::Rect{10, 10, 200, 30});
        field->setIdentifier("weight");
        field->setKeyboardType(KeyboardType::DecimalPad);
        root->view().addSubview(field);
        table = std::make_shared<TableView>(gfx::Rect{0, 50, 320, 300});
        table->setIdentifier("exercises");
        table->setDataSource(&exercises);
        table->setDelegate(&exercises);
        root->view().addSubview(table);
        pad = std::make_shared<Pad>(gfx::Rect{0, 360, 320, 100});
        pad->setIdentifier("chart");
        root->view().addSubview(pad);
        // The views are laid out before the display starts, so a test can look up their ids in the
        // first tree.
        driver->settle();
        ASSERT_TRUE(display.start(0, std::string(KV_BUNDLE_DIR) + "/display"));
        client = std::make_unique<DisplayClient>(display);
    }
    void TearDown() override { fnd::Locale::setCurrent(saved); }

    json play(const json& event) {
        // A 204 means only that the event was accepted; its effects are there after the loop has
        // run.
        EXPECT_EQ(client->post(event), 204) << event.dump();
        loop.runUntilIdle();
        return client->tree();
    }
    long long idOf(const std::string& name) {
        const json tree = client->tree();
        auto* node = DisplayClient::named(tree, name);
        // Ids start out unknown to a test; -1 tells the caller that the tree has no node of this
        // name.
        return node ? (*node)["id"].get<long long>() : -1;
    }
    // The window point of x in the row (the row's middle line).
    gfx::Point rowPoint(int row, double x) {
        // The row's rectangle is in the table's content, so it is converted before it can serve as
        // a touch position.
        const gfx::Rect r = table->rectForRow({0, row});
        return table->convertPointTo({x, r.midY()}, nullptr);
    }
    void touch(const char* phase, gfx::Point p) {
        play({{"type", "touch"}, {"phase", phase}, {"x", p.x}, {"y", p.y}});
    }
    void swipe(gfx::Point from, gfx::Point to) {
        // The finger stops once halfway: from x 300 to 150 it passes 225. A view under it hears
        // four calls, two of them moves.
        touch("began", from);
        touch("moved", {(from.x + to.x) / 2, (from.y + to.y) / 2});
        touch("moved", to);
        touch("ended", to);
    }
    void tapPoint(gfx::Point p) { play({{"type", "tap"}, {"x", p.x}, {"y", p.y}}); }
    void confirmDelete() {
        const long long id = idOf(TableView::kDeleteConfirmationName);
        // A failed ASSERT leaves this helper only; the test goes on and fails again at its next
        // check of the names.
        ASSERT_GE(id, 0) << "no delete confirmation shown";
        play({{"type", "tap"}, {"view", id}});
    }

    std::string saved;
    std::shared_ptr<ViewController> root;
    std::shared_ptr<TextField> field;
    std::shared_ptr<TableView> table;
    std::shared_ptr<Pad> pad;
    Exercises exercises;
    Display display;
    std::unique_ptr<DisplayClient> client;
};

TEST_F(DisplayGestureTest, DecimalFieldTakesOnlyItsKeysFromThePage) {
    const long long id = idOf("weight");
    play({{"type", "tap"}, {"view", id}});
    std::string shown;
    for (const char* key : {"8", "0", ".", "5", "q"}) {
        // Each key goes in at the end of what the field really holds, as shown is read back after
        // every key. A refused key therefore does not move the next start.
        play({{"type", "text"},
              {"view", id},
              {"start", shown.size()},
              {"length", 0},
              {"text", key}});
        shown = field->text();
    }
    EXPECT_EQ(field->text(), "80.5");
}

TEST_F(DisplayGestureTest, RowsAreSwipedDeletedInsertedAndMovedFromThePage) {
    // Dragging 150 points to the left on "bench" brings up its delete confirmation.
    swipe(rowPoint(1, 300), rowPoint(1, 150));
    confirmDelete();
    EXPECT_EQ(exercises.names, (std::vector<std::string>{"squat", "row", "add"}));

    table->setEditing(true);  // the screen's Edit button
    // The editing controls must be in place before a tap can land on them.
    driver->settle();
    // At x 19 the tap hits the control at the row's left end. On an exercise it asks for
    // confirmation first; on the last row, tapped further down, it inserts at once.
    tapPoint(rowPoint(0, 19));
    confirmDelete();
    EXPECT_EQ(exercises.names, (std::vector<std::string>{"row", "add"}));
    tapPoint(rowPoint(1, 19));
    EXPECT_EQ(exercises.names, (std::vector<std::string>{"row", "new", "add"}));

    // The reorder handle of "row", dropped on the second row.
    swipe(rowPoint(0, 301), rowPoint(1, 301));
    EXPECT_EQ(exercises.names, (std::vector<std::string>{"new", "row", "add"}));
    // The table moves its cell itself and only reports the move, so the cell is checked as well as
    // the names.
    EXPECT_EQ(driver->cellAt(*table, {0, 1})->textLabel().text(), "row");
}

TEST_F(DisplayGestureTest, DragOverAViewArrivesWithItsPhases) {
    const gfx::Point start = pad->convertPointTo({20, 20}, nullptr);
    // In the view's own coordinates the drag runs from (20, 20) over (70, 35) to (120, 50), all
    // inside its 320 x 100.
    swipe(start, {start.x + 100, start.y + 30});
    EXPECT_EQ(pad->heard, (std::vector<std::string>{"began", "moved", "moved", "ended"}));
    // Posted directly, since play expects a 204; an unknown phase is refused as the request comes
    // in.
    EXPECT_EQ(client->post({{"type", "touch"}, {"phase", "lifted"}, {"x", 1}, {"y", 1}}), 400);
}
