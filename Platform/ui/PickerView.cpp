#include "Platform/ui/PickerView.h"

#include <algorithm>
#include <cmath>

#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/PickerViewDataSource.h"
#include "Platform/ui/PickerViewDelegate.h"
#include "Platform/ui/TextDrawing.h"

namespace ui {

PickerView::PickerView() : View(gfx::Rect{0, 0, 320, 216}) {}

PickerView::PickerView(const gfx::Rect& frame) : View(frame) {}

void PickerView::reloadAllComponents() {
    int count = dataSource_ ? std::max(0, dataSource_->numberOfComponents(*this)) : 0;
    rows_.assign(count, 0);
    selected_.resize(count, 0);
    for (int c = 0; c < count; ++c) reloadComponent(c);
}

void PickerView::reloadComponent(int c) {
    if (c < 0 || c >= numberOfComponents() || !dataSource_) return;
    rows_[c] = std::max(0, dataSource_->numberOfRows(*this, c));
    selected_[c] = std::clamp(selected_[c], 0, std::max(0, rows_[c] - 1));
    setNeedsDisplay();
}

int PickerView::numberOfRows(int c) const {
    return c >= 0 && c < numberOfComponents() ? rows_[c] : 0;
}

int PickerView::selectedRow(int c) const {
    return numberOfRows(c) > 0 ? selected_[c] : -1;
}

void PickerView::selectRow(int row, int c, bool) {
    if (numberOfRows(c) == 0) return;
    selected_[c] = std::clamp(row, 0, rows_[c] - 1);
}

bool PickerView::userSelect(int row, int c) {
    if (row < 0 || row >= numberOfRows(c)) return false;
    selected_[c] = row;
    if (delegate_) delegate_->didSelectRow(*this, row, c);
    return true;
}

std::string PickerView::titleOf(int row, int c) const {
    if (!delegate_) return "?";
    return delegate_->titleForRow(const_cast<PickerView&>(*this), row, c).value_or("?");
}

void PickerView::drawRect(gfx::Canvas& canvas, const gfx::Rect& rect) {
    canvas.setFillColor(gfx::Color::white());
    canvas.fillRect(rect);
    int n = numberOfComponents();
    if (n == 0) return;
    std::vector<double> widths(n, rect.width / n);
    if (delegate_) {
        for (int c = 0; c < n; ++c) {
            if (auto w = delegate_->widthForComponent(*this, c)) widths[c] = *w;
        }
    }
    double x = rect.x;
    for (int c = 0; c < n; ++c) {
        double rowHeight = 32;
        if (delegate_) {
            if (auto h = delegate_->rowHeightForComponent(*this, c)) rowHeight = *h;
        }
        // The chosen row in the middle band, its neighbours above and below.
        for (int d = -2; d <= 2; ++d) {
            int row = selectedRow(c) + d;
            if (row < 0 || row >= rows_[c]) continue;
            TextStyle style;
            style.font = gfx::Font::system(d == 0 ? 21 : 17);
            style.color = d == 0 ? gfx::Color::black() : gfx::Color::grey(0.6);
            style.alignment = gfx::TextAlignment::Center;
            gfx::Rect box{x, rect.midY() - rowHeight / 2 + d * rowHeight, widths[c], rowHeight};
            if (auto image = delegate_ ? delegate_->imageForRow(*this, row, c) : nullptr) {
                const gfx::Size s = image->size();
                const double half = box.width / 2;
                canvas.drawImage(
                    *image, {box.x + std::round((half - s.width) / 2),
                             box.y + std::round((box.height - s.height) / 2), s.width, s.height});
                box = {box.x + half, box.y, half, box.height};
                style.alignment = gfx::TextAlignment::Left;
            }
            drawText(canvas, titleOf(row, c), box.insetBy(4, 0), style);
        }
        x += widths[c];
    }
    if (indicator_) {
        canvas.setStrokeColor(gfx::Color::grey(0.75));
        canvas.setLineWidth(1);
        canvas.strokeRect({rect.x, rect.midY() - 16, rect.width, 32});
    }
}

std::string PickerView::describe() const {
    std::string d;
    for (int c = 0; c < numberOfComponents(); ++c) {
        if (c) d += " | ";
        d += selectedRow(c) >= 0 ? titleOf(selectedRow(c), c) : "-";
    }
    return d;
}

}  // namespace ui
