#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/foundation/WeakLink.h"
#include "Platform/ui/IndexPath.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/TableViewCell.h"

namespace ui {

class Button;
class TableViewDataSource;
class TableViewDelegate;

// Rows in sections, plain or grouped. reloadData only marks the table; the data source is read
// when the table is next laid out or asked about its rows, in this order: numberOfSections, then
// per section numberOfRows, titleForHeader, titleForFooter, the delegate's heightForHeader,
// heightForFooter and heightForRow of every row of the section. Cells
// are asked for only for the rows in view (cellForRow, then the delegate's willDisplayCell);
// cells that leave the view go to the reuse pool of their identifier.
class TableView : public ScrollView {
  public:
    enum class Style { Plain, Grouped };
    enum class ScrollPosition { None, Top, Middle, Bottom };
    enum class RowAnimation { None, Fade, Right, Left, Top, Bottom, Automatic };
    using CellFactory = std::function<std::shared_ptr<TableViewCell>()>;

    explicit TableView(const gfx::Rect& frame = {}, Style style = Style::Plain);
    ~TableView() override;

    Style style() const { return style_; }
    TableViewDataSource* dataSource() const { return dataSource_.get(); }
    void setDataSource(TableViewDataSource* d);
    TableViewDelegate* tableDelegate() const { return delegate_.get(); }
    void setDelegate(TableViewDelegate* d);

    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double h) { rowHeight_ = h; }
    double sectionHeaderHeight() const { return headerHeight_; }
    void setSectionHeaderHeight(double h) { headerHeight_ = h; }
    double sectionFooterHeight() const { return footerHeight_; }
    void setSectionFooterHeight(double h) { footerHeight_ = h; }
    const std::shared_ptr<View>& tableHeaderView() const { return tableHeader_; }
    void setTableHeaderView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& tableFooterView() const { return tableFooter_; }
    void setTableFooterView(std::shared_ptr<View> view);
    bool showsSeparators() const { return separators_; }
    void setShowsSeparators(bool on) { separators_ = on; }
    const gfx::Color& separatorColor() const { return separatorColor_; }
    void setSeparatorColor(const gfx::Color& c);
    const gfx::EdgeInsets& separatorInset() const { return separatorInset_; }
    void setSeparatorInset(const gfx::EdgeInsets& e) { separatorInset_ = e; }
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool on) { allowsSelection_ = on; }
    bool allowsSelectionDuringEditing() const { return allowsSelectionEditing_; }
    void setAllowsSelectionDuringEditing(bool on) { allowsSelectionEditing_ = on; }
    bool isEditing() const { return editing_; }
    void setEditing(bool editing, bool animated = false);

    void reloadData();
    int numberOfSections();
    int numberOfRows(int section);

    void registerCell(const std::string& identifier, CellFactory factory);
    // A pooled cell of that identifier (prepared for reuse), else a new one from the registered
    // factory, else nullptr.
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier);

    // The cell shown for the row, or nullptr when the row is out of view.
    TableViewCell* cellForRow(const IndexPath& path);
    std::vector<TableViewCell*> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleRows();
    std::optional<IndexPath> indexPathForCell(const TableViewCell* cell);
    std::optional<IndexPath> indexPathForRowAtPoint(gfx::Point p);
    gfx::Rect rectForRow(const IndexPath& path);
    gfx::Rect rectForHeader(int section);
    // The header view shown for the section, if it is in view.
    View* headerView(int section);

    std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }
    // Selection in code tells the delegate nothing.
    void selectRow(std::optional<IndexPath> path, bool animated, ScrollPosition position);
    void deselectRow(const IndexPath& path, bool animated);
    void scrollToRow(const IndexPath& path, ScrollPosition position, bool animated);

    // The data source changed rows; counts must add up, else the table logs it and reloads.
    void beginUpdates();
    void endUpdates();
    void insertRows(const std::vector<IndexPath>& paths, RowAnimation animation);
    void deleteRows(const std::vector<IndexPath>& paths, RowAnimation animation);
    void reloadRows(const std::vector<IndexPath>& paths, RowAnimation animation);
    void reloadSections(const std::vector<int>& sections, RowAnimation animation);

    // What the user does; false when the table does not allow it.
    bool userSelectRow(const IndexPath& path);
    // How many times the user's choice of a row reached the delegate.
    int userSelectionCount() const { return userSelections_; }
    bool userTapAccessory(const IndexPath& path);

    // A finger on the table. A tap on a row selects it; the touch reaches the cell first, which
    // may look at where it landed and then pass it on. While editing, a tap on a row's round
    // control inserts through the data source (green) or asks to confirm the delete (red), and
    // a drag of a row's reorder handle moves the row where the finger is lifted. A swipe to the
    // left on a row of a table not being edited asks to confirm its delete. The confirmation is
    // a button at the row's right end; tapping it deletes through the data source, touching
    // anywhere else in the table closes it. Any other drag scrolls.
    void touchesBegan(const std::vector<Touch>& touches) override;
    void touchesMoved(const std::vector<Touch>& touches) override;
    void touchesEnded(const std::vector<Touch>& touches) override;
    void touchesCancelled(const std::vector<Touch>& touches) override;
    // The row whose delete waits to be confirmed, and the button that confirms it.
    std::optional<IndexPath> rowConfirmingDelete() const { return confirming_; }
    Button* deleteConfirmationButton() const;
    static constexpr const char* kDeleteConfirmationName = "deleteConfirmation";

    void layoutSubviews() override;

  private:
    enum class Gesture { None, Ignored, Pending, Select, EditingControl, Reorder, Swipe, Scroll };
    struct Section {
        int rows = 0;
        double top = 0;
        double headerHeight = 0;
        double footerHeight = 0;
        std::vector<double> rowTops;
        std::vector<double> rowHeights;
        std::optional<std::string> headerTitle;
        std::optional<std::string> footerTitle;
    };
    void ensureData();
    void readData();
    void placeSections();
    bool validRow(const IndexPath& path);
    void recycle(const std::shared_ptr<TableViewCell>& cell);
    void dropHeaders();
    // Moves the shown cells to their new rows; cells whose rows are gone go to the pool.
    void remapCells(const std::function<std::optional<IndexPath>(const IndexPath&)>& map);
    void applyPendingUpdates();
    // A row's control may change with its place (the last row that inserts, say).
    void refreshEditingStyles();
    std::shared_ptr<View> makeHeaderOrFooter(int section, bool header);
    bool canSelectByTouch(const IndexPath& path);
    bool canSwipeDelete(const IndexPath& path);
    void setRowHighlighted(const std::optional<IndexPath>& path, bool on);
    // Where a row dragged by its handle lands when the finger is lifted at the point.
    IndexPath dropTarget(gfx::Point p, const IndexPath& from);
    bool userMoveRow(const IndexPath& from, const IndexPath& to);
    void showDeleteConfirmation(const IndexPath& path, bool bySwipe);
    void hideDeleteConfirmation();
    void confirmDelete();

    Style style_;
    fnd::WeakLink<TableViewDataSource> dataSource_;
    fnd::WeakLink<TableViewDelegate> delegate_;
    double rowHeight_ = 44;
    double headerHeight_;
    double footerHeight_;
    std::shared_ptr<View> tableHeader_;
    std::shared_ptr<View> tableFooter_;
    bool separators_ = true;
    gfx::Color separatorColor_ = gfx::Color::grey(0.8);
    gfx::EdgeInsets separatorInset_{0, 15, 0, 0};
    bool allowsSelection_ = true;
    bool allowsSelectionEditing_ = false;
    bool editing_ = false;

    bool needsReload_ = true;
    std::vector<Section> sections_;
    std::map<IndexPath, std::shared_ptr<TableViewCell>> shown_;
    std::map<int, std::shared_ptr<View>> headers_;
    std::map<int, std::shared_ptr<View>> footers_;
    std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> pool_;
    std::map<std::string, CellFactory> factories_;
    std::optional<IndexPath> selected_;
    int updateDepth_ = 0;
    std::vector<IndexPath> pendingDeletes_;
    std::vector<IndexPath> pendingInserts_;

    int userSelections_ = 0;
    Gesture gesture_ = Gesture::None;
    std::optional<IndexPath> touchedRow_;
    std::optional<IndexPath> confirming_;
    bool confirmingBySwipe_ = false;
    // Made on first use and kept, so that it outlives its own tap.
    std::shared_ptr<Button> deleteButton_;
};

}  // namespace ui
