/*
 * Shows rows from a data source in a scrolling list, keeping cells only for the rows in view.
 * Counts, titles and heights are read into sections_ when first needed after a reload,
 * placeSections() turns them into positions, and layoutSubviews() matches the cells in shown_ to
 * the visible area, with cells that leave going to a pool for reuse. Row updates and moves give
 * the kept cells their new index paths and then read the data again. Touches are sorted into one
 * gesture at a time, which ends in the same methods that carry out a selection, a move or a
 * deletion.
 */
#include "Platform/ui/TableView.h"

#include <algorithm>
#include <set>
#include <utility>

#include "Platform/foundation/Log.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/TableViewDataSource.h"
#include "Platform/ui/TableViewDelegate.h"

namespace ui {
namespace {

constexpr double kDeleteButtonWidth = 82;
// A swipe this far to the left asks to delete the row.
constexpr double kSwipeDeleteDistance = 30;

// The header or footer the table makes for a section's title: its label is inset from the
// sides. Views the delegate makes keep the layout their maker gave them.
class SectionTitleView final : public View {
  public:
    explicit SectionTitleView(std::shared_ptr<Label> label) : label_(std::move(label)) {
        addSubview(label_);
    }
    // The label is placed as soon as the frame is set, without waiting for a layout pass. A 320
    // wide view gives a label 290 wide at x 15; in a view narrower than 30 the label's width is 0,
    // not negative.
    void setFrame(const gfx::Rect& frame) override {
        View::setFrame(frame);
        label_->setFrame({15, 0, std::max(0.0, frame.width - 30), frame.height});
    }

  private:
    std::shared_ptr<Label> label_;
};

}  // namespace

TableView::TableView(const gfx::Rect& frame, Style style)
    : ScrollView(frame),
      style_(style),
      headerHeight_(style == Style::Grouped ? 38 : 22),
      footerHeight_(style == Style::Grouped ? 38 : 22) {
    setBackgroundColor(style == Style::Grouped ? gfx::Color::grey(0.94) : gfx::Color::white());
    setClipsToBounds(true);
}

TableView::~TableView() = default;

// The table keeps a plain pointer, so the source has to stay alive until it is replaced or set to
// null. Setting null is handled as a table without sections.
void TableView::setDataSource(TableViewDataSource* d) {
    dataSource_ = d;
    reloadData();
}

// The scrolling part hears the same delegate. Heights come from the delegate, so the ones read
// before are out of date and a reload follows.
void TableView::setDelegate(TableViewDelegate* d) {
    delegate_ = d;
    ScrollView::setDelegate(d);
    reloadData();
}

void TableView::setTableHeaderView(std::shared_ptr<View> view) {
    if (tableHeader_) tableHeader_->removeFromSuperview();
    tableHeader_ = std::move(view);
    if (tableHeader_) addSubview(tableHeader_);
    setNeedsLayout();
}

void TableView::setTableFooterView(std::shared_ptr<View> view) {
    if (tableFooter_) tableFooter_->removeFromSuperview();
    tableFooter_ = std::move(view);
    if (tableFooter_) addSubview(tableFooter_);
    setNeedsLayout();
}

// Only marks the data as stale: the reading waits for the next layout or the next question that
// goes through ensureData(), so several reloads in a row cost one read. The selection, an open
// delete confirmation and the section views do not survive it.
void TableView::reloadData() {
    hideDeleteConfirmation();
    needsReload_ = true;
    // Out of the shown rows first: a field ending its editing on the way out may ask the table.
    const auto leaving = std::exchange(shown_, {});
    for (const auto& [path, cell] : leaving) recycle(cell);
    dropHeaders();
    selected_.reset();
    setNeedsLayout();
}

void TableView::dropHeaders() {
    for (auto& [s, v] : headers_) v->removeFromSuperview();
    for (auto& [s, v] : footers_) v->removeFromSuperview();
    headers_.clear();
    footers_.clear();
}

void TableView::ensureData() {
    if (needsReload_) readData();
}

// Asks the data source and delegate for counts, titles and heights and keeps the answers, so that
// layout and hit testing need not ask again. It leaves shown_ alone; callers bring the cells in
// line themselves.
void TableView::readData() {
    // Cleared before the callbacks below: one that asks the table for its number of rows would
    // otherwise start a second read through ensureData().
    needsReload_ = false;
    sections_.clear();
    if (dataSource_) {
        int count = std::max(0, dataSource_->numberOfSections(*this));
        sections_.resize(count);
        for (int s = 0; s < count; ++s) {
            Section& sec = sections_[s];
            sec.rows = std::max(0, dataSource_->numberOfRows(*this, s));
            sec.headerTitle = dataSource_->titleForHeader(*this, s);
            sec.footerTitle = dataSource_->titleForFooter(*this, s);
            double gap = style_ == Style::Grouped ? 10 : 0;
            auto h = delegate_ ? delegate_->heightForHeader(*this, s) : std::nullopt;
            // The delegate's height comes first, then the table's own height if there is a title,
            // then the gap. A grouped section with neither still gets 10 points above and 10
            // below; a plain one gets none.
            sec.headerHeight = h ? *h : (sec.headerTitle ? headerHeight_ : gap);
            auto f = delegate_ ? delegate_->heightForFooter(*this, s) : std::nullopt;
            sec.footerHeight = f ? *f : (sec.footerTitle ? footerHeight_ : gap);
            sec.rowHeights.resize(sec.rows);
            for (int r = 0; r < sec.rows; ++r) {
                auto rh = delegate_ ? delegate_->heightForRow(*this, {s, r}) : std::nullopt;
                // A negative height counts as 0, so row tops never run backwards within a section.
                sec.rowHeights[r] = rh ? std::max(0.0, *rh) : rowHeight_;
            }
        }
    }
    placeSections();
}

// Stacks the table header, the sections and the table footer from y 0 down, without asking the
// data source. A section at 0 with a 22 high header and three rows of 44 gets row tops 22, 66 and
// 110, and its footer starts at 154. The table's header and footer views keep their own height and
// take the table's width, which is why each layout pass runs this again.
void TableView::placeSections() {
    double width = frame().width;
    double y = 0;
    if (tableHeader_) {
        tableHeader_->setFrame({0, 0, width, tableHeader_->frame().height});
        y = tableHeader_->frame().height;
    }
    for (auto& sec : sections_) {
        sec.top = y;
        y += sec.headerHeight;
        sec.rowTops.resize(sec.rows);
        for (int r = 0; r < sec.rows; ++r) {
            sec.rowTops[r] = y;
            y += sec.rowHeights[r];
        }
        y += sec.footerHeight;
    }
    if (tableFooter_) {
        tableFooter_->setFrame({0, y, width, tableFooter_->frame().height});
        y += tableFooter_->frame().height;
    }
    setContentSize({width, y});
}

int TableView::numberOfSections() {
    ensureData();
    return static_cast<int>(sections_.size());
}

int TableView::numberOfRows(int section) {
    ensureData();
    if (section < 0 || section >= static_cast<int>(sections_.size())) return 0;
    return sections_[section].rows;
}

// Reads the data first if it is stale. A row can only be valid while a data source is set, since a
// read without one leaves no sections.
bool TableView::validRow(const IndexPath& p) {
    return p.row >= 0 && p.row < numberOfRows(p.section);
}

void TableView::registerCell(const std::string& identifier, CellFactory factory) {
    factories_[identifier] = std::move(factory);
}

// Takes the cell that was recycled last under this identifier, and only then a new one from the
// registered factory. With neither, the result is null and the data source has to make the cell
// itself. prepareForReuse() runs for pooled cells only, not for new ones.
std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier) {
    auto& pool = pool_[identifier];
    if (!pool.empty()) {
        auto cell = pool.back();
        pool.pop_back();
        cell->prepareForReuse();
        return cell;
    }
    if (auto it = factories_.find(identifier); it != factories_.end()) return it->second();
    return nullptr;
}

// Pools the cell under its own reuse identifier, so a cell made by a factory has to carry the name
// it was registered under to be found again. A cell without one is just let go. The entry in
// shown_ is the caller's to remove; left there, the same cell could be handed out for a second
// row.
void TableView::recycle(const std::shared_ptr<TableViewCell>& cell) {
    cell->removeFromSuperview();
    if (!cell->reuseIdentifier().empty()) pool_[cell->reuseIdentifier()].push_back(cell);
}

// Works for rows out of view too, as it uses the stored positions rather than cells. An invalid
// path gives an empty rectangle.
gfx::Rect TableView::rectForRow(const IndexPath& p) {
    if (!validRow(p)) return {};
    const Section& sec = sections_[p.section];
    return {0, sec.rowTops[p.row], frame().width, sec.rowHeights[p.row]};
}

gfx::Rect TableView::rectForHeader(int s) {
    if (s < 0 || s >= numberOfSections()) return {};
    return {0, sections_[s].top, frame().width, sections_[s].headerHeight};
}

// A view from the delegate goes before the section's title. With neither there is nothing to show,
// though the section's height stays reserved.
std::shared_ptr<View> TableView::makeHeaderOrFooter(int s, bool header) {
    std::shared_ptr<View> view;
    if (delegate_) {
        view = header ? delegate_->viewForHeader(*this, s) : delegate_->viewForFooter(*this, s);
    }
    if (view) return view;
    const auto& title = header ? sections_[s].headerTitle : sections_[s].footerTitle;
    if (!title) return nullptr;
    auto label = std::make_shared<Label>();
    label->setText(*title);
    if (style_ == Style::Grouped) {
        label->setFont(gfx::Font::system(13));
        label->setTextColor(gfx::Color::grey(0.43));
    } else {
        label->setFont(gfx::Font::boldSystem(17));
    }
    view = std::make_shared<SectionTitleView>(std::move(label));
    if (style_ == Style::Plain) view->setBackgroundColor(gfx::Color::grey(0.92));
    return view;
}

// Brings the subviews in line with the visible area. Positions come first, then the cells that
// leave, then the ones that arrive: in that order a cell that has just scrolled out is already in
// the pool when the data source asks for one.
void TableView::layoutSubviews() {
    ensureData();
    placeSections();
    gfx::Rect visible = bounds();
    double width = frame().width;

    std::set<IndexPath> wanted;
    for (int s = 0; s < static_cast<int>(sections_.size()); ++s) {
        const Section& sec = sections_[s];
        for (int r = 0; r < sec.rows; ++r) {
            gfx::Rect rect{0, sec.rowTops[r], width, sec.rowHeights[r]};
            // A row of height 0 never gets a cell, so a delegate can fold a row away by its
            // height.
            if (rect.height > 0 && rect.intersects(visible)) wanted.insert({s, r});
        }
    }
    // Leaving rows are out of the shown ones before they go: a field of theirs that ends its
    // editing on the way out may make the table lay out again.
    std::vector<std::shared_ptr<TableViewCell>> leaving;
    for (auto it = shown_.begin(); it != shown_.end();) {
        if (!wanted.count(it->first)) {
            leaving.push_back(it->second);
            it = shown_.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& cell : leaving) recycle(cell);
    for (const auto& path : wanted) {
        gfx::Rect rect = rectForRow(path);
        // A cell that stays is only moved; the data source is not asked for it again. Changed
        // content therefore needs reloadRows(), reloadSections() or reloadData().
        if (auto it = shown_.find(path); it != shown_.end()) {
            it->second->setFrame(rect);
            continue;
        }
        auto cell = dataSource_ ? dataSource_->cellForRow(*this, path) : nullptr;
        // The row's place stays blank. As it does not enter shown_, the next layout pass asks for
        // it again.
        if (!cell) {
            fnd::logFormat("Table gave no cell for row %d of section %d", path.row, path.section);
            continue;
        }
        // A cell exists here only if there is a data source, so it can be asked directly. Cells
        // that come into view during editing get their style here, the ones already in view get it
        // from setEditing().
        if (editing_) {
            cell->setEditingStyle(delegate_ ? delegate_->editingStyleForRow(*this, path)
                                            : TableViewCell::EditingStyle::Delete);
            cell->setShowsReorderControl(dataSource_->canMoveRow(*this, path));
        }
        cell->setEditing(editing_, false);
        cell->setShowsSeparator(separators_);
        cell->setSeparatorColor(separatorColor_);
        // This is how a row selected while out of view shows its selection once it scrolls in.
        cell->setSelected(selected_ == path, false);
        cell->setFrame(rect);
        // At the very back, so the cell does not cover section views or the delete button.
        insertSubview(cell, 0);
        // Entered before the delegate hears of the cell, so a selectRow() or deselectRow() made
        // from willDisplayCell() reaches it. The cell's own layout comes last and takes in what
        // the delegate changed.
        shown_[path] = cell;
        if (delegate_) delegate_->willDisplayCell(*this, *cell, path);
        cell->layoutIfNeeded();
    }

    // The button covers the right end of its row and follows it on each pass: in a table 320 wide
    // it starts at x 238. It is raised after the cells have been placed.
    if (confirming_ && deleteButton_) {
        gfx::Rect row = rectForRow(*confirming_);
        deleteButton_->setFrame(
            {row.maxX() - kDeleteButtonWidth, row.y, kDeleteButtonWidth, row.height});
        bringSubviewToFront(deleteButton_.get());
    }

    for (int s = 0; s < static_cast<int>(sections_.size()); ++s) {
        const Section& sec = sections_[s];
        for (bool header : {true, false}) {
            auto& shownViews = header ? headers_ : footers_;
            double h = header ? sec.headerHeight : sec.footerHeight;
            // A footer starts where the last row ends, or right below the header in a section
            // without rows.
            double y = header ? sec.top
                              : (sec.rows ? sec.rowTops.back() + sec.rowHeights.back()
                                          : sec.top + sec.headerHeight);
            gfx::Rect rect{0, y, width, h};
            bool inView = h > 0 && rect.intersects(visible);
            auto it = shownViews.find(s);
            // Section views are not pooled: one that leaves the visible area is dropped and made
            // anew when it returns, so the delegate may be asked for the same section many times.
            if (!inView) {
                if (it != shownViews.end()) {
                    it->second->removeFromSuperview();
                    shownViews.erase(it);
                }
                continue;
            }
            if (it == shownViews.end()) {
                auto view = makeHeaderOrFooter(s, header);
                if (!view) continue;
                it = shownViews.emplace(s, view).first;
                addSubview(view);
            }
            it->second->setFrame(rect);
        }
    }
}

// Lays out first, so this may ask the data source for cells. A row that is out of view gives null,
// even if it exists.
TableViewCell* TableView::cellForRow(const IndexPath& path) {
    layoutIfNeeded();
    auto it = shown_.find(path);
    return it == shown_.end() ? nullptr : it->second.get();
}

std::vector<TableViewCell*> TableView::visibleCells() {
    layoutIfNeeded();
    std::vector<TableViewCell*> cells;
    for (auto& [path, cell] : shown_) cells.push_back(cell.get());
    return cells;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() {
    layoutIfNeeded();
    std::vector<IndexPath> paths;
    for (auto& [path, cell] : shown_) paths.push_back(path);
    return paths;
}

// Compares by identity among the shown cells, so a cell that has gone back to the pool has no
// path.
std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) {
    layoutIfNeeded();
    for (auto& [path, c] : shown_) {
        if (c.get() == cell) return path;
    }
    return std::nullopt;
}

// The point is in the table's own coordinates. Points over section headers, footers or gaps belong
// to no row.
std::optional<IndexPath> TableView::indexPathForRowAtPoint(gfx::Point p) {
    ensureData();
    for (int s = 0; s < static_cast<int>(sections_.size()); ++s) {
        for (int r = 0; r < sections_[s].rows; ++r) {
            if (rectForRow({s, r}).contains(p)) return IndexPath{s, r};
        }
    }
    return std::nullopt;
}

View* TableView::headerView(int section) {
    layoutIfNeeded();
    auto it = headers_.find(section);
    return it == headers_.end() ? nullptr : it->second.get();
}

// Selection from code: the delegate is not told, unlike in userSelectRow(). The old selection is
// cleared first, so no path, or an invalid one, leaves nothing selected.
void TableView::selectRow(std::optional<IndexPath> path, bool animated, ScrollPosition position) {
    if (selected_) deselectRow(*selected_, animated);
    if (!path || !validRow(*path)) return;
    selected_ = path;
    if (auto it = shown_.find(*path); it != shown_.end()) it->second->setSelected(true, animated);
    if (position != ScrollPosition::None) scrollToRow(*path, position, animated);
}

// The cell is shown unselected even if selected_ names another row; in that case the table's
// selection stays as it is.
void TableView::deselectRow(const IndexPath& path, bool animated) {
    if (selected_ == path) selected_.reset();
    if (auto it = shown_.find(path); it != shown_.end()) it->second->setSelected(false, animated);
}

void TableView::scrollToRow(const IndexPath& path, ScrollPosition position, bool animated) {
    if (!validRow(path)) return;
    gfx::Rect rect = rectForRow(path);
    double h = frame().height;
    if (position == ScrollPosition::None) {
        scrollRectToVisible(rect, animated);
        return;
    }
    // Top is the default. For a row of height 44 at y 1000 in a table 400 high, Top gives 1000,
    // Middle 1022 - 200 = 822 and Bottom 1044 - 400 = 644, before the limits of the content apply.
    double y = rect.y;
    if (position == ScrollPosition::Middle) y = rect.midY() - h / 2;
    if (position == ScrollPosition::Bottom) y = rect.maxY() - h;
    y = std::clamp(y, -contentInset().top, maxContentOffset().y);
    setContentOffset({contentOffset().x, y}, animated);
}

void TableView::setSeparatorColor(const gfx::Color& c) {
    separatorColor_ = c;
    for (auto& [path, cell] : shown_) cell->setSeparatorColor(c);
}

void TableView::setEditing(bool editing, bool animated) {
    hideDeleteConfirmation();
    editing_ = editing;
    for (auto& [path, cell] : shown_) {
        if (editing) {
            cell->setEditingStyle(delegate_ ? delegate_->editingStyleForRow(*this, path)
                                            : TableViewCell::EditingStyle::Delete);
            cell->setShowsReorderControl(dataSource_ && dataSource_->canMoveRow(*this, path));
        }
        cell->setEditing(editing, animated);
    }
    setNeedsLayout();
}

// Gives each shown cell the path that `map` returns for its old one, and recycles those without a
// new path. The selection moves by the same rule, so it stays with its row or goes with it. `map`
// must not send two rows to one path, or one cell would replace the other in shown_. Section views
// are made anew, and the next layout moves the cells to their new places.
void TableView::remapCells(const std::function<std::optional<IndexPath>(const IndexPath&)>& map) {
    std::map<IndexPath, std::shared_ptr<TableViewCell>> moved;
    for (auto& [path, cell] : shown_) {
        if (auto to = map(path)) {
            moved[*to] = cell;
        } else {
            recycle(cell);
        }
    }
    shown_ = std::move(moved);
    if (selected_) selected_ = map(*selected_);
    dropHeaders();
    setNeedsLayout();
}

// The delegate chooses the style by path, so a cell that now stands for another path has to have
// it asked again.
void TableView::refreshEditingStyles() {
    if (!editing_) return;
    for (auto& [path, cell] : shown_) {
        cell->setEditingStyle(delegate_ ? delegate_->editingStyleForRow(*this, path)
                                        : TableViewCell::EditingStyle::Delete);
    }
}

void TableView::beginUpdates() {
    ++updateDepth_;
}

void TableView::endUpdates() {
    // Calls can be nested: only the outermost endUpdates() applies what has gathered, and one
    // without a matching beginUpdates() does nothing.
    if (updateDepth_ > 0 && --updateDepth_ == 0) applyPendingUpdates();
}

void TableView::insertRows(const std::vector<IndexPath>& paths, RowAnimation) {
    pendingInserts_.insert(pendingInserts_.end(), paths.begin(), paths.end());
    if (updateDepth_ == 0) applyPendingUpdates();
}

void TableView::deleteRows(const std::vector<IndexPath>& paths, RowAnimation) {
    pendingDeletes_.insert(pendingDeletes_.end(), paths.begin(), paths.end());
    if (updateDepth_ == 0) applyPendingUpdates();
}

// Applies the gathered row changes as one step. The data source must already hold the new rows by
// now: its counts are checked against the old ones plus the changes, and cells are only renumbered
// if they agree; otherwise the table reloads. Deleted paths count in the old numbering, inserted
// ones in the new.
void TableView::applyPendingUpdates() {
    // Taken out and cleared first, so changes made by a callback during this step gather in empty
    // lists.
    auto deletes = std::move(pendingDeletes_);
    auto inserts = std::move(pendingInserts_);
    pendingDeletes_.clear();
    pendingInserts_.clear();
    // Before the first read nothing is shown; the next read sees the new data.
    if (needsReload_ || !dataSource_) return;

    // The row counts the data source should now report: a section of 5 rows with two deleted and
    // one inserted has to have 4.
    std::vector<int> expected;
    for (const auto& sec : sections_) expected.push_back(sec.rows);
    bool fits = true;
    for (const auto& d : deletes) {
        if (d.section < 0 || d.section >= static_cast<int>(expected.size()) || d.row < 0 ||
            d.row >= sections_[d.section].rows) {
            fits = false;
            break;
        }
        --expected[d.section];
    }
    for (const auto& i : inserts) {
        if (!fits || i.section < 0 || i.section >= static_cast<int>(expected.size())) {
            fits = false;
            break;
        }
        ++expected[i.section];
    }
    if (fits && dataSource_->numberOfSections(*this) != static_cast<int>(expected.size())) {
        fits = false;
    }
    for (int s = 0; fits && s < static_cast<int>(expected.size()); ++s) {
        int actual = dataSource_->numberOfRows(*this, s);
        if (actual != expected[s]) {
            fnd::logFormat(
                "Table rows do not add up: section %d has %d rows after the update, %d expected; "
                "reloading",
                s, actual, expected[s]);
            fits = false;
        }
    }
    if (!fits) {
        fnd::logMessage("Table update does not match its data source; reloading");
        reloadData();
        return;
    }
    // Ascending order matters, as each insertion counts on the ones before it. With rows inserted
    // at 1 and 2, old row 1 becomes 2 and then 3; taken the other way round it would stop at 2,
    // the place of a new row.
    std::sort(inserts.begin(), inserts.end());
    std::set<IndexPath> deleted(deletes.begin(), deletes.end());
    remapCells([&](const IndexPath& p) -> std::optional<IndexPath> {
        if (deleted.count(p)) return std::nullopt;
        // Deletions above the row pull it up, then insertions at or above its place push it down.
        // With row 1 deleted and one inserted at 0, old row 3 goes to 2 and then to 3, and old row
        // 0 goes to 1.
        IndexPath q = p;
        for (const auto& d : deleted) {
            if (d.section == p.section && d.row < p.row) --q.row;
        }
        for (const auto& i : inserts) {
            if (i.section == q.section && i.row <= q.row) ++q.row;
        }
        return q;
    });
    // Reading follows the renumbering, so the stored rows and the paths in shown_ speak of the
    // same numbering again before the styles are asked for.
    readData();
    refreshEditingStyles();
}

// Sends the shown cells of these rows away, so the next layout asks the data source for them
// afresh. Counts and heights are read again at once, unless a full read is due anyway. The
// selection stays.
void TableView::reloadRows(const std::vector<IndexPath>& paths, RowAnimation) {
    for (const auto& p : paths) {
        if (auto it = shown_.find(p); it != shown_.end()) {
            recycle(it->second);
            shown_.erase(it);
        }
    }
    if (!needsReload_) readData();
    setNeedsLayout();
}

void TableView::reloadSections(const std::vector<int>& sections, RowAnimation) {
    std::set<int> which(sections.begin(), sections.end());
    for (auto it = shown_.begin(); it != shown_.end();) {
        if (which.count(it->first.section)) {
            recycle(it->second);
            it = shown_.erase(it);
        } else {
            ++it;
        }
    }
    // Section views go for the whole table, not only for the sections named; the next layout makes
    // those in view again.
    dropHeaders();
    if (!needsReload_) readData();
    setNeedsLayout();
}

// Runs a selection as a user makes it, with the delegate's calls in order: shouldHighlightRow,
// willSelectRow, didDeselectRow for the old row, didSelectRow. False means that the row is
// invalid, selection is off in the current mode, or the delegate refused.
bool TableView::userSelectRow(const IndexPath& path) {
    layoutIfNeeded();
    if (!validRow(path)) return false;
    if (editing_ ? !allowsSelectionEditing_ : !allowsSelection_) return false;
    if (delegate_ && !delegate_->shouldHighlightRow(*this, path)) return false;
    if (auto* cell = cellForRow(path)) {
        cell->setHighlighted(true, false);
        cell->setHighlighted(false, false);
    }
    // The delegate may put another row in place of the chosen one, or none to refuse. Its answer
    // is checked again, as it can name a row that does not exist.
    auto target = delegate_ ? delegate_->willSelectRow(*this, path) : std::optional(path);
    if (!target || !validRow(*target)) return false;
    // Choosing the selected row again skips the deselection, but didSelectRow is still sent.
    if (selected_ && *selected_ != *target) {
        IndexPath old = *selected_;
        deselectRow(old, false);
        if (delegate_) delegate_->didDeselectRow(*this, old);
    }
    // Set before the delegate hears of it, so a deselectRow() made from didSelectRow() takes
    // effect.
    selected_ = target;
    if (auto* cell = cellForRow(*target)) cell->setSelected(true, false);
    ++userSelections_;
    if (delegate_) delegate_->didSelectRow(*this, *target);
    return true;
}

// Carries out a drop during editing: the delegate may change the target, the cells are renumbered,
// and then the data source moves its row and is read again. A refused move changes nothing and
// returns false.
bool TableView::userMoveRow(const IndexPath& from, const IndexPath& to) {
    layoutIfNeeded();
    if (!editing_ || !validRow(from) || !dataSource_->canMoveRow(*this, from)) return false;
    IndexPath target = delegate_ ? delegate_->targetIndexPathForMove(*this, from, to) : to;
    // The target counts with the row already taken out. In a section of 5 rows the row can go to 0
    // to 4 within it, while another section of 5 takes 0 to 5, where 5 appends.
    int limit = numberOfRows(target.section) - (target.section == from.section ? 1 : 0);
    if (target.section < 0 || target.section >= numberOfSections() || target.row < 0 ||
        target.row > limit) {
        return false;
    }
    remapCells([&](const IndexPath& p) -> std::optional<IndexPath> {
        if (p == from) return target;
        // Closes the gap the row leaves, then opens one at the target. Moving row 1 to 3 in one
        // section sends 2 to 1 and 3 to 2, while 4 goes to 3 and back to 4.
        IndexPath q = p;
        if (q.section == from.section && q.row > from.row) --q.row;
        if (q.section == target.section && q.row >= target.row) ++q.row;
        return q;
    });
    dataSource_->moveRow(*this, from, target);
    readData();
    refreshEditingStyles();
    return true;
}

bool TableView::userTapAccessory(const IndexPath& path) {
    if (!validRow(path)) return false;
    if (delegate_) delegate_->accessoryButtonTapped(*this, path);
    return true;
}

// ---- Touches

bool TableView::canSelectByTouch(const IndexPath& path) {
    if (editing_ ? !allowsSelectionEditing_ : !allowsSelection_) return false;
    return !delegate_ || delegate_->shouldHighlightRow(*this, path);
}

// Swiping is for a table that is not in editing mode, where the editing control does this work.
// The row must be editable and its style Delete; without a delegate the style counts as Delete.
bool TableView::canSwipeDelete(const IndexPath& path) {
    if (editing_ || !dataSource_ || !validRow(path) || !dataSource_->canEditRow(*this, path))
        return false;
    auto style = delegate_ ? delegate_->editingStyleForRow(*this, path)
                           : TableViewCell::EditingStyle::Delete;
    return style == TableViewCell::EditingStyle::Delete;
}

// Looks only among the cells already shown and starts no layout, so a missing path or a row out of
// view is simply passed over.
void TableView::setRowHighlighted(const std::optional<IndexPath>& path, bool on) {
    if (!path) return;
    if (auto it = shown_.find(*path); it != shown_.end()) it->second->setHighlighted(on, false);
}

void TableView::touchesBegan(const std::vector<Touch>& touches) {
    touchedRow_.reset();
    // Stands for the early returns below: with Ignored, the moves and the end of this touch have
    // no effect.
    gesture_ = Gesture::Ignored;
    if (touches.empty()) return;
    if (confirming_) {
        // This touch only closes the open confirmation.
        hideDeleteConfirmation();
        return;
    }
    // Pending remains for a touch on no row, or on one that cannot be selected; such a touch can
    // still turn into a scroll.
    gesture_ = Gesture::Pending;
    const Touch& t = touches.front();
    touchedRow_ = indexPathForRowAtPoint(t.locationIn(*this));
    TableViewCell* cell = touchedRow_ ? cellForRow(*touchedRow_) : nullptr;
    if (!cell) return;
    const double x = t.locationIn(*cell).x;
    const double w = TableViewCell::kEditingControlWidth;
    // During editing a row has three zones: the control at the left edge, the reorder grip of the
    // same width at the right edge, and selection for the rest. A cell without the control or the
    // grip leaves that zone to selection.
    if (editing_ && cell->editingStyle() != TableViewCell::EditingStyle::None && x < w) {
        gesture_ = Gesture::EditingControl;
    } else if (editing_ && cell->showsReorderControl() && x >= cell->bounds().width - w &&
               dataSource_ && dataSource_->canMoveRow(*this, *touchedRow_)) {
        gesture_ = Gesture::Reorder;
        // In front, so the dragged row passes over its neighbours.
        bringSubviewToFront(cell);
    } else if (canSelectByTouch(*touchedRow_)) {
        gesture_ = Gesture::Select;
        cell->setHighlighted(true, false);
    }
}

void TableView::touchesMoved(const std::vector<Touch>& touches) {
    if (touches.empty()) return;
    const Touch& t = touches.front();
    if (gesture_ == Gesture::None) {
        // A control in a row let the drag go on to the table.
        gesture_ = Gesture::Pending;
        touchedRow_ = indexPathForRowAtPoint(convertPointFrom(t.startWindowLocation, nullptr));
    }
    switch (gesture_) {
        case Gesture::Pending:
        case Gesture::Select: {
            // Small movements still count as a tap. The first one past the slop decides for the
            // rest of the touch, and the row can then no longer be selected by it.
            if (t.distanceMoved() < kTouchSlop) return;
            setRowHighlighted(touchedRow_, false);
            const double dx = t.windowLocation.x - t.startWindowLocation.x;
            const double dy = t.windowLocation.y - t.startWindowLocation.y;
            // More to the left than up or down: a movement of (-20, 8) is a swipe if the row can
            // be deleted, while (-10, 15) scrolls.
            const bool leftward = -dx > std::abs(dy);
            gesture_ = leftward && touchedRow_ && canSwipeDelete(*touchedRow_) ? Gesture::Swipe
                                                                               : Gesture::Scroll;
            if (gesture_ == Gesture::Scroll) ScrollView::touchesMoved(touches);
            return;
        }
        case Gesture::Scroll:
            ScrollView::touchesMoved(touches);
            return;
        case Gesture::Reorder:
            // The row follows the finger up and down.
            if (auto it = shown_.find(*touchedRow_); it != shown_.end()) {
                // Starts from the row's resting place and adds the whole movement since the touch
                // began, so repeated moves do not add up.
                gfx::Rect f = rectForRow(*touchedRow_);
                f.y += t.windowLocation.y - t.startWindowLocation.y;
                it->second->setFrame(f);
            }
            return;
        default:
            return;
    }
}

void TableView::touchesEnded(const std::vector<Touch>& touches) {
    // Copied and cleared first: the handlers below call the delegate and data source, and the
    // table should hold no open gesture if these call back.
    const Gesture gesture = gesture_;
    const auto path = touchedRow_;
    gesture_ = Gesture::None;
    touchedRow_.reset();
    if (touches.empty()) return;
    const Touch& t = touches.front();
    // Select, EditingControl, Reorder and Swipe are only ever set with a touched row, so `path`
    // has a value in their cases.
    switch (gesture) {
        case Gesture::Select:
            setRowHighlighted(path, false);
            userSelectRow(*path);
            return;
        case Gesture::EditingControl: {
            TableViewCell* cell = cellForRow(*path);
            if (!cell) return;
            const gfx::Point p = t.locationIn(*cell);
            // The finger must lift on the control where it went down; sliding off it cancels.
            if (p.x >= TableViewCell::kEditingControlWidth || !cell->pointInside(p)) return;
            // An insertion is committed at once, a deletion is confirmed first.
            if (cell->editingStyle() == TableViewCell::EditingStyle::Insert) {
                dataSource_->commitEditingStyle(*this, TableViewCell::EditingStyle::Insert, *path);
            } else {
                showDeleteConfirmation(*path, false);
            }
            return;
        }
        case Gesture::Reorder:
            // After a refused move the layout puts the dragged row back in its place.
            if (!userMoveRow(*path, dropTarget(t.locationIn(*this), *path))) setNeedsLayout();
            return;
        case Gesture::Swipe:
            // Judged by where the finger ends, not by how far it went: ending 35 points to the
            // left asks for confirmation, going out and coming back to 20 does not.
            if (t.windowLocation.x - t.startWindowLocation.x <= -kSwipeDeleteDistance &&
                canSwipeDelete(*path)) {
                showDeleteConfirmation(*path, true);
            }
            return;
        case Gesture::Ignored:
            return;
        default:
            ScrollView::touchesEnded(touches);
            return;
    }
}

void TableView::touchesCancelled(const std::vector<Touch>& touches) {
    setRowHighlighted(touchedRow_, false);
    if (gesture_ == Gesture::Reorder) setNeedsLayout();
    gesture_ = Gesture::None;
    touchedRow_.reset();
    ScrollView::touchesCancelled(touches);
}

// A point on no row, which includes another section's header, stays in the row's own section: its
// start if the point is above it, else its end. With 4 rows the end is 3, the highest target
// userMoveRow() takes there.
IndexPath TableView::dropTarget(gfx::Point p, const IndexPath& from) {
    if (auto at = indexPathForRowAtPoint(p)) return *at;
    // Above the section's first row or below its last one.
    const int rows = numberOfRows(from.section);
    const bool above = rows > 0 && p.y < rectForRow({from.section, 0}).y;
    return {from.section, above ? 0 : std::max(0, rows - 1)};
}

Button* TableView::deleteConfirmationButton() const {
    return confirming_ ? deleteButton_.get() : nullptr;
}

// Opens the confirmation on one row, closing one that is open elsewhere. The button is made once
// and used again; layoutSubviews() puts it in place, and the layout at the end has it there on
// return.
void TableView::showDeleteConfirmation(const IndexPath& path, bool bySwipe) {
    hideDeleteConfirmation();
    if (!validRow(path)) return;
    if (!deleteButton_) {
        deleteButton_ = std::make_shared<Button>();
        deleteButton_->setIdentifier(kDeleteConfirmationName);
        deleteButton_->setBackgroundColor(gfx::Color::rgb(1, 0.23, 0.19));
        deleteButton_->setTitleColor(gfx::Color::white(), StateNormal);
        deleteButton_->addTarget(this, TouchUpInside, [this](Control&) { confirmDelete(); });
    }
    confirming_ = path;
    confirmingBySwipe_ = bySwipe;
    // Only a swipe is reported as editing the row; hideDeleteConfirmation() or confirmDelete()
    // sends the matching didEndEditingRow.
    if (bySwipe && delegate_) delegate_->willBeginEditingRow(*this, path);
    auto title = delegate_ ? delegate_->titleForDeleteConfirmation(*this, path) : std::nullopt;
    deleteButton_->setTitle(title.value_or("Delete"), StateNormal);
    addSubview(deleteButton_);
    setNeedsLayout();
    layoutIfNeeded();
}

void TableView::hideDeleteConfirmation() {
    if (!confirming_) return;
    const IndexPath path = *confirming_;
    // Cleared before the delegate is told, so a reload from didEndEditingRow() finds nothing left
    // to hide. While confirming_ is set, the button exists.
    confirming_.reset();
    deleteButton_->removeFromSuperview();
    if (confirmingBySwipe_ && delegate_) delegate_->didEndEditingRow(*this, path);
}

void TableView::confirmDelete() {
    if (!confirming_ || !dataSource_) return;
    // Copied because the state is cleared before the commit. The data source may reload the table
    // from there, and hideDeleteConfirmation() then returns at once, so the end of the swipe is
    // told once, after the commit.
    const IndexPath path = *confirming_;
    const bool bySwipe = confirmingBySwipe_;
    // The row is gone before the swipe is over, as the delegate hears it.
    confirming_.reset();
    deleteButton_->removeFromSuperview();
    dataSource_->commitEditingStyle(*this, TableViewCell::EditingStyle::Delete, path);
    if (bySwipe && delegate_) delegate_->didEndEditingRow(*this, path);
}

}  // namespace ui
