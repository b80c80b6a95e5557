/*
 * Makes and fills the rows of an exercise's history table. For each request the kind of the row
 * decides which waiting cell is reused or which new one is built, and the cell is then filled from
 * the table's logic. The make methods set what stays the same for a kind, the fill methods what
 * changes with the row or the theme. Both sides find the subviews by tag, so a tag has to be
 * changed for both at once.
 */
#include "Classes/history/ExLogDatesCells.h"

#include <utility>

#include "Classes/context/KVUiServices.h"
#include "Classes/entities/LogMonth.h"
#include "Classes/history/ExLogDatesLogic.h"
#include "Classes/history/TaggedView.h"
#include "Classes/ui/KVCellFactory.h"
#include "Classes/ui/KVHtmlRes.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVLogMonthCells.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/graphics/Font.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"
#include "Platform/ui/WebView.h"

namespace {

// Subview tags of the month and day rows.
enum Tag {
    // The tags count up from 2 to 9 and so stay clear of kTagPage, which is 50.
    kArrow = 2,
    kMonthName,
    kGoalRemains,
    kDayOfMonth,
    kWeekday,
    kRemainder,
    kValue,
    kUnit,
};

constexpr double kH = ExLogDatesCells::kRowHeight;
constexpr KVLogMonthCells::MonthTags kMonthTags{kArrow, kMonthName, kGoalRemains};

}  // namespace

ExLogDatesCells::ExLogDatesCells(const KVScreenContext& context, ui::WebViewDelegate* pageDelegate)
    : ctx_(context), pageDelegate_(pageDelegate) {}

std::shared_ptr<ui::TableViewCell> ExLogDatesCells::cell(ui::TableView& table,
                                                         ExLogDatesLogic& logic, int row,
                                                         double pageHeight) const {
    using Kind = ExLogDatesLogic::Kind;
    const Kind kind = logic.kindAt(row);
    // "d" and "h" must match the identifiers that makeDay and makePage give to newCell, or the
    // table finds no cell of that kind to reuse.
    const char* id = kind == Kind::Month ? "m" : kind == Kind::Day ? "d" : "h";
    auto cell = table.dequeueReusableCell(id);
    if (!cell)
        cell = kind == Kind::Month ? makeMonth()
               : kind == Kind::Day ? makeDay()
                                   : makePage(pageHeight);
    // Set on every pass, because a reused cell still has the background of its former row.
    cell->setBackgroundColor(background(logic, row));
    cell->setLayoutMargins({});
    switch (kind) {
        case Kind::Month:
            fillMonth(*cell, logic, row);
            break;
        case Kind::Day:
            fillDay(*cell, logic, row);
            break;
        case Kind::TextLog:
            if (auto* page =
                    dynamic_cast<ui::WebView*>(cell->contentView().viewWithTag(kTagPage))) {
                // The delegate is set before the page loads, so it can hear that load as well. The
                // page is loaded again each time the row is asked for, which is how a table reload
                // brings up another month.
                page->setDelegate(pageDelegate_);
                page->loadHTMLString(logic.monthPage(), KVHtmlRes::localizedBaseURL());
            }
            break;
    }
    return cell;
}

gfx::Color ExLogDatesCells::background(const ExLogDatesLogic& logic, int row) const {
    // Depends on whether the row is a day and on its index, so a row's background can change when
    // months open or close above it.
    return KVLogMonthCells::background(ctx_.ui.theme(),
                                       logic.kindAt(row) == ExLogDatesLogic::Kind::Day, row);
}

// ---------------------------------------------------------------- month

std::shared_ptr<ui::TableViewCell> ExLogDatesCells::makeMonth() const {
    return KVLogMonthCells::makeMonth(kH, kMonthTags, true);
}

void ExLogDatesCells::fillMonth(ui::TableViewCell& cell, const ExLogDatesLogic& logic,
                                int row) const {
    // When the logic has no month for the row, the cell is left as it is.
    if (const LogMonth* month = logic.monthAt(row))
        KVLogMonthCells::fillMonth(cell, kMonthTags, *month, logic.monthGoalText(row),
                                   ctx_.ui.theme());
}

// ---------------------------------------------------------------- day

std::shared_ptr<ui::TableViewCell> ExLogDatesCells::makeDay() const {
    // The columns are laid out for the design width with gaps of 5: the remainder ends at 162, the
    // value runs from 167 to 257 and the unit from 262 to 302. These three have a flexible left
    // margin and keep to the right edge in a wider cell, while the day and weekday stay at the
    // left.
    auto cell = KVLogMonthCells::newCell("d", "cellDay", kH);
    KVLogMonthCells::addLabel(*cell, {15, 7, 25, 22}, kDayOfMonth, gfx::Font::boldSystem(16),
                              gfx::TextAlignment::Right, 0)
        ->setAdjustsFontSizeToFitWidth(true);
    KVLogMonthCells::addLabel(*cell, {45, 8, 33, 20}, kWeekday, gfx::Font::system(16),
                              gfx::TextAlignment::Left, 0)
        ->setAdjustsFontSizeToFitWidth(true);
    auto remainder =
        KVLogMonthCells::addLabel(*cell, {83, 8, 79, 20}, kRemainder, gfx::Font::boldSystem(16),
                                  gfx::TextAlignment::Right, ui::FlexibleLeftMargin);
    remainder->setTextColor(gfx::Color::grey(0.4));
    remainder->setAdjustsFontSizeToFitWidth(true);
    KVLogMonthCells::addLabel(*cell, {167, 8, 90, 22}, kValue, gfx::Font::boldSystem(18),
                              gfx::TextAlignment::Right, ui::FlexibleLeftMargin)
        ->setAdjustsFontSizeToFitWidth(true);
    auto unit = KVLogMonthCells::addLabel(*cell, {262, 8, 40, 22}, kUnit, gfx::Font::boldSystem(14),
                                          gfx::TextAlignment::Left, ui::FlexibleLeftMargin);
    unit->setTextColor(gfx::Color::grey(1.0 / 3));
    // Long units are cut at the end; the other labels of the row shrink their font instead.
    unit->setLineBreakMode(gfx::LineBreakMode::TruncateTail);
    return cell;
}

void ExLogDatesCells::fillDay(ui::TableViewCell& cell, const ExLogDatesLogic& logic,
                              int row) const {
    const auto texts = logic.dayTexts(row);
    const gfx::Color text = ctx_.ui.theme().clrText;
    // The pairs point into texts, so that local has to outlive the loop.
    for (auto [tag, value] :
         {std::pair{kDayOfMonth, &texts.dayOfMonth}, std::pair{kWeekday, &texts.weekday},
          std::pair{kValue, &texts.value}, std::pair{kRemainder, &texts.remainder},
          std::pair{kUnit, &texts.unit}}) {
        auto* label = taggedView<ui::Label>(cell, tag);
        if (!label) continue;
        label->setText(*value);
        // These three follow the theme and are coloured at each fill, so reloading the table is
        // enough after a change of scheme. The remainder and the unit keep the greys given in
        // makeDay.
        if (tag == kDayOfMonth || tag == kWeekday || tag == kValue) label->setTextColor(text);
    }
    if (logic.dayDisclosure())
        ctx_.ui.cellFactory().setDisclosureMarkForCell(cell);
    else
        cell.setAccessoryView(nullptr);
}

// ---------------------------------------------------------------- text log

std::shared_ptr<ui::TableViewCell> ExLogDatesCells::makePage(double height) const {
    auto cell = KVLogMonthCells::newCell("h", "cellPage", height);
    // The row is a page to read, so a tap must not highlight it.
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    auto page =
        std::make_shared<ui::WebView>(gfx::Rect{0, 0, KVLogMonthCells::kDesignWidth, height});
    // cell() looks the web view up by this tag to load the month's page.
    page->setTag(kTagPage);
    page->setIdentifier("webHistory");
    page->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    cell->contentView().addSubview(page);
    return cell;
}
