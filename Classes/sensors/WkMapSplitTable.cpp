/*
 * Serves the rows, cells and header of the split table from one stored vector. setRows replaces
 * that vector and the unit, but does not reload the table, so the caller has to do that. Cells are
 * built on first need with three tagged labels, and are afterwards found again by tag and
 * refilled. The header view is built once and kept until the unit changes.
 */
#include "Classes/sensors/WkMapSplitTable.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/IndexPath.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"

namespace {

// With a width of 100 the columns span 5 to 105, 110 to 210 and 215 to 315, which leaves gaps of 5
// and fits the 320 wide header.
constexpr double kSplitColumnX[] = {5, 110, 215};
constexpr double kSplitColumnWidth = 100;

std::shared_ptr<ui::Label> splitLabel(double x, double height, const gfx::Color& color) {
    auto label = std::make_shared<ui::Label>(gfx::Rect{x, 0, kSplitColumnWidth, height});
    label->setTextAlignment(gfx::TextAlignment::Center);
    label->setTextColor(color);
    label->setBackgroundColor(gfx::Color::clear());
    label->setAutoresizingMask(ui::FlexibleHeight);
    return label;
}

}  // namespace

void WkMapSplitTable::setRows(std::vector<WkMapLogic::SplitRow> rows, int units) {
    rows_ = std::move(rows);
    // The first column's title depends on the unit, so a change drops the cached header and
    // viewForHeader builds a new one.
    if (units != units_) header_.reset();
    units_ = units;
}

int WkMapSplitTable::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(rows_.size());
}

std::shared_ptr<ui::TableViewCell> WkMapSplitTable::cellForRow(ui::TableView& table,
                                                               const ui::IndexPath& path) {
    if (path.row < 0 || path.row >= static_cast<int>(rows_.size())) return nullptr;
    const WkMapLogic::SplitRow& row = rows_[static_cast<size_t>(path.row)];
    // The text colour is set only when a cell is created, so partial and complete splits need
    // separate reuse pools; otherwise a grey cell could come back for a complete split.
    const std::string reuse = row.partial ? "p" : "c";
    auto cell = table.dequeueReusableCell(reuse);
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCell::Style::Default, reuse);
        cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
        ui::View& content = cell->contentView();
        const gfx::Color color = row.partial ? gfx::Color::grey(0.67) : gfx::Color::white();
        const int tags[] = {kNumberTag, kTimeTag, kDifferenceTag};
        for (int i = 0; i < 3; ++i) {
            auto label = splitLabel(kSplitColumnX[i], content.bounds().height, color);
            label->setTag(tags[i]);
            content.addSubview(label);
        }
    }
    auto label = [&](int tag) {
        return dynamic_cast<ui::Label*>(cell->contentView().viewWithTag(tag));
    };
    if (auto* l = label(kNumberTag)) l->setText(row.number);
    if (auto* l = label(kTimeTag)) l->setText(row.time);
    if (auto* l = label(kDifferenceTag)) {
        l->setText(row.difference);
        // A reused cell may keep the colour of an earlier row here, which does not show because
        // its text is empty.
        if (!row.difference.empty()) l->setTextColor(row.differenceColor);
    }
    return cell;
}

std::optional<double> WkMapSplitTable::heightForHeader(ui::TableView&, int) {
    return 40;
}

std::shared_ptr<ui::View> WkMapSplitTable::viewForHeader(ui::TableView&, int) {
    if (header_) return header_;
    header_ = std::make_shared<ui::View>(gfx::Rect{0, 0, 320, 40});
    header_->setBackgroundColor(gfx::Color::grey(0, 0.8));
    header_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    // Unit 0 gives miles, and other values give kilometres.
    const char* keys[] = {units_ != 0 ? "Kilometer" : "Mile", "Pace", "Difference"};
    for (int i = 0; i < 3; ++i) {
        auto label = splitLabel(kSplitColumnX[i], 40, gfx::Color::grey(0.67));
        label->setText(fnd::localized(keys[i]));
        header_->addSubview(label);
    }
    return header_;
}

void WkMapSplitTable::willDisplayCell(ui::TableView&, ui::TableViewCell& cell,
                                      const ui::IndexPath&) {
    // A selected cell keeps the background it has.
    if (!cell.isSelected()) cell.setBackgroundColor(gfx::Color::grey(0, 0.4));
    cell.setLayoutMargins({0, 0, 0, 0});
}

ui::TableViewCell::EditingStyle WkMapSplitTable::editingStyleForRow(ui::TableView&,
                                                                    const ui::IndexPath&) {
    return ui::TableViewCell::EditingStyle::None;
}
