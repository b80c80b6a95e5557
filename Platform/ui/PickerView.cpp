/*
 * Shows columns of rows and lets a finger choose one row in each. Row counts are cached from the
 * data source on reload, and the chosen rows are kept beside them. Touches go through finger_,
 * which turns them into a column and a number of rows; a drag is only previewed until the finger
 * lifts. Hit testing and drawing both use a layout built afresh from the bounds and the delegate's
 * sizes, so they agree.
 */
#include "Platform/ui/PickerView.h"

#include <algorithm>
#include <cmath>

#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/PickerViewDataSource.h"
#include "Platform/ui/PickerViewDelegate.h"
#include "Platform/ui/WheelLayout.h"

namespace ui {

PickerView::PickerView() : View(gfx::Rect{0, 0, 320, 216}) {}

PickerView::PickerView(const gfx::Rect& frame) : View(frame) {}

// Earlier selections survive a reload: resize() keeps those of the remaining columns and starts
// new ones at row 0. Without a data source the picker becomes empty.
void PickerView::reloadAllComponents() {
    int count = dataSource_ ? std::max(0, dataSource_->numberOfComponents(*this)) : 0;
    rows_.assign(count, 0);
    selected_.resize(count, 0);
    for (int c = 0; c < count; ++c) reloadComponent(c);
}

void PickerView::reloadComponent(int c) {
    if (c < 0 || c >= numberOfComponents() || !dataSource_) return;
    rows_[c] = std::max(0, dataSource_->numberOfRows(*this, c));
    // If row 7 was chosen and 5 rows remain, the choice moves to row 4. An empty column stores 0,
    // but selectedRow() reports -1 for it.
    selected_[c] = std::clamp(selected_[c], 0, std::max(0, rows_[c] - 1));
    setNeedsDisplay();
}

int PickerView::numberOfRows(int c) const {
    return c >= 0 && c < numberOfComponents() ? rows_[c] : 0;
}

int PickerView::selectedRow(int c) const {
    return numberOfRows(c) > 0 ? selected_[c] : -1;
}

// A choice made by code: an out-of-range row is clamped and the delegate is not told, unlike in
// userSelect().
void PickerView::selectRow(int row, int c, bool) {
    if (numberOfRows(c) == 0) return;
    selected_[c] = std::clamp(row, 0, rows_[c] - 1);
    setNeedsDisplay();
}

// A choice made by the person: an out-of-range row is refused, and the delegate hears of it even
// when the row was already chosen.
bool PickerView::userSelect(int row, int c) {
    if (row < 0 || row >= numberOfRows(c)) return false;
    selected_[c] = row;
    setNeedsDisplay();
    if (delegate_) delegate_->didSelectRow(*this, row, c);
    return true;
}

// Stops at the ends: from row 3 of 5, a step of 4 lands on row 4. A further step down returns
// false without calling the delegate.
bool PickerView::userStep(int c, int rows) {
    if (numberOfRows(c) == 0) return false;
    const int row = std::clamp(selected_[c] + rows, 0, rows_[c] - 1);
    return row != selected_[c] && userSelect(row, c);
}

int PickerView::componentAt(double x) const {
    return layout().columnAt(x);
}

std::string PickerView::titleOf(int row, int c) const {
    if (!delegate_) return "?";
    return delegate_->titleForRow(const_cast<PickerView&>(*this), row, c).value_or("?");
}

// Columns run left to right, each starting where the last one ended. The default width is an equal
// share of the whole, not of what is left: in a width of 320 with two columns, a first one set to
// 100 is followed by one of 160 starting at 100.
WheelLayout PickerView::layout() const {
    auto& self = const_cast<PickerView&>(*this);
    const gfx::Rect b = bounds();
    const int n = numberOfComponents();
    std::vector<WheelLayout::Column> columns;
    double x = b.x;
    for (int c = 0; c < n; ++c) {
        WheelLayout::Column column{x, b.width / n, WheelLayout::kRowHeight};
        if (delegate_) {
            if (auto w = delegate_->widthForComponent(self, c)) column.width = *w;
            if (auto h = delegate_->rowHeightForComponent(self, c)) column.rowHeight = *h;
        }
        columns.push_back(column);
        x += column.width;
    }
    return WheelLayout(b, std::move(columns));
}

// The row to draw in the middle: during a drag the turned column previews where it would stop,
// while selected_ stays as it was.
int PickerView::shownRow(int c) const {
    const auto turn = finger_.dragTurn();
    if (!turn || turn->column != c) return selectedRow(c);
    return std::clamp(selectedRow(c) + turn->rows, 0, rows_[c] - 1);
}

void PickerView::touchesBegan(const std::vector<Touch>& touches) {
    if (touches.empty() || !finger_.land(layout(), touches.front().locationIn(*this)))
        View::touchesBegan(touches);
}

void PickerView::touchesMoved(const std::vector<Touch>& touches) {
    if (touches.empty() || !finger_.isDown()) {
        View::touchesMoved(touches);
        return;
    }
    if (finger_.move(touches.front().locationIn(*this))) setNeedsDisplay();
}

void PickerView::touchesEnded(const std::vector<Touch>& touches) {
    if (touches.empty() || !finger_.isDown()) {
        View::touchesEnded(touches);
        return;
    }
    const auto turn = finger_.lift(touches.front().locationIn(*this));
    setNeedsDisplay();
    if (!turn) return;
    // A tap goes to userSelect(), which refuses a row beyond the ends: one above row 0 is -1 and
    // does nothing. A drag goes to userStep(), which stops at the end instead.
    if (turn->tapped) {
        // Only a row that is drawn there can be tapped.
        userSelect(selectedRow(turn->column) + turn->rows, turn->column);
    } else {
        userStep(turn->column, turn->rows);
    }
}

void PickerView::touchesCancelled(const std::vector<Touch>& touches) {
    if (!finger_.isDown()) {
        View::touchesCancelled(touches);
        return;
    }
    // The preview is dropped, and the redraw shows the unchanged selection again.
    finger_.cancel();
    setNeedsDisplay();
}

void PickerView::drawRect(gfx::Canvas& canvas, const gfx::Rect&) {
    const WheelLayout wheels = layout();
    wheels.drawGround(canvas);
    for (int c = 0; c < wheels.columnCount(); ++c) {
        const int chosen = shownRow(c);
        for (int d = -WheelLayout::kNeighbours; d <= WheelLayout::kNeighbours; ++d) {
            const int row = chosen + d;
            // Near the ends some neighbours do not exist, and their places stay blank.
            if (row < 0 || row >= rows_[c]) continue;
            auto image = delegate_ ? delegate_->imageForRow(*this, row, c) : nullptr;
            if (!image) {
                wheels.drawRow(canvas, c, d, titleOf(row, c));
                continue;
            }
            // The picture in the left half, the title in the right half.
            const gfx::Rect box = wheels.rowBox(c, d);
            const gfx::Size s = image->size();
            const double half = box.width / 2;
            // Drawn at its own size, centred in the left half: in a row 160 wide, an image 40 wide
            // starts at (80 - 40) / 2 = 20. Rounding keeps the offset whole.
            canvas.drawImage(*image,
                             {box.x + std::round((half - s.width) / 2),
                              box.y + std::round((box.height - s.height) / 2), s.width, s.height});
            wheels.drawText(canvas, {box.x + half, box.y, half, box.height}, d, titleOf(row, c),
                            gfx::TextAlignment::Left);
        }
    }
    if (indicator_) wheels.drawBand(canvas);
}

// Gives the settled choices, not a drag's preview, with "-" for a column without rows.
std::string PickerView::describe() const {
    std::string d;
    for (int c = 0; c < numberOfComponents(); ++c) {
        if (c) d += " | ";
        d += selectedRow(c) >= 0 ? titleOf(selectedRow(c), c) : "-";
    }
    return d;
}

// Does not reload: the cached row counts stay until reloadAllComponents() is called.
void PickerView::setDataSource(PickerViewDataSource* d) {
    dataSource_ = d;
}

void PickerView::setDelegate(PickerViewDelegate* d) {
    delegate_ = d;
}

}  // namespace ui
