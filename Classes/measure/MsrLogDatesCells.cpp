/*
 * Builds and fills the table rows for one measurement's history. A row is either a month or a
 * logged day, as the logic object reports it, and each kind has its own reuse identifier, so a
 * recycled cell always has the labels its fill step looks for. The make methods lay out parts and
 * tag them once, and the fill methods find those parts again by tag and write the row's texts,
 * colours and image. Nothing about a row is kept here, so whatever can differ between rows has to
 * be set again on every request.
 */
#include "Classes/measure/MsrLogDatesCells.h"

#include <utility>

#include "Classes/context/KVUiServices.h"
#include "Classes/context/KVWebServices.h"
#include "Classes/entities/LogMonth.h"
#include "Classes/measure/MsrLogDatesLogic.h"
#include "Classes/ui/KVCellFactory.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVLogMonthCells.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/graphics/Font.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"

namespace {

constexpr double kMsrCellH = MsrLogDatesCells::kRowHeight;
constexpr unsigned kMsrCellStretch =
    ui::FlexibleLeftMargin | ui::FlexibleWidth | ui::FlexibleRightMargin;
// The order matters: arrow, month name, remaining-goal label. Building and filling a month both
// use this one set, so the tags cannot drift apart.
constexpr KVLogMonthCells::MonthTags kMsrMonthTags{
    MsrLogDatesCells::kArrow, MsrLogDatesCells::kMonthName, MsrLogDatesCells::kGoalRemains};

// Gives null when no view has the tag or the view is of another type, so callers must check. A day
// cell built without a health store, for example, has no kSource view.
template <class T>
T* msrTagged(ui::TableViewCell& cell, int tag) {
    return dynamic_cast<T*>(cell.contentView().viewWithTag(tag));
}

}  // namespace

MsrLogDatesCells::MsrLogDatesCells(const KVScreenContext& context) : ctx_(context) {}

std::shared_ptr<ui::TableViewCell> MsrLogDatesCells::cell(ui::TableView& table,
                                                          const MsrLogDatesLogic& logic,
                                                          int row) const {
    const bool day = logic.kindAt(row) == MsrLogDatesLogic::Kind::Day;
    auto cell = table.dequeueReusableCell(day ? "d" : "m");
    // The identifier and the builder must agree: a "d" cell from makeMonth would lack the tags
    // fillDay searches for.
    if (!cell) cell = day ? makeDay() : makeMonth();
    cell->setBackgroundColor(background(logic, row));
    cell->setLayoutMargins({});
    if (day)
        fillDay(*cell, logic, row);
    else
        fillMonth(*cell, logic, row);
    // Both branches set the accessory, because a recycled cell still carries the one from its
    // previous row.
    if (logic.readOnly())
        cell->setAccessoryView(nullptr);
    else
        ctx_.ui.cellFactory().setDisclosureMarkForCell(*cell);
    return cell;
}

gfx::Color MsrLogDatesCells::background(const MsrLogDatesLogic& logic, int row) const {
    return KVLogMonthCells::background(ctx_.ui.theme(),
                                       logic.kindAt(row) == MsrLogDatesLogic::Kind::Day, row);
}

// ---------------------------------------------------------------- month

std::shared_ptr<ui::TableViewCell> MsrLogDatesCells::makeMonth() const {
    // The month's name takes the room a wider row gives: "November" needs more than 100 points.
    return KVLogMonthCells::makeMonth(kMsrCellH, kMsrMonthTags, true);
}

void MsrLogDatesCells::fillMonth(ui::TableViewCell& cell, const MsrLogDatesLogic& logic,
                                 int row) const {
    // A row without a month leaves the cell's texts untouched. This can happen because kindAt
    // reports any row that is not a day as a month.
    if (const LogMonth* month = logic.monthAt(row))
        KVLogMonthCells::fillMonth(cell, kMsrMonthTags, *month, logic.monthGoalText(row),
                                   ctx_.ui.theme());
}

// ---------------------------------------------------------------- day

std::shared_ptr<ui::TableViewCell> MsrLogDatesCells::makeDay() const {
    auto cell = KVLogMonthCells::newCell("d", "cellDay", kMsrCellH);
    const bool store = ctx_.web.healthStore() != nullptr;
    // Running left edge of the next part. With the source mark, the mark takes 18 to 34 and the
    // labels start at 38; without it they start at 18 and use their wider widths.
    double x = 18;
    if (store) {
        auto source = std::make_shared<ui::ImageView>(gfx::Rect{x, 0, 16, kMsrCellH});
        source->setTag(kSource);
        source->setContentMode(ui::ContentMode::Center);
        cell->contentView().addSubview(source);
        x = 38;
    }
    struct Part {
        int tag;
        double width, widthAlone, gap;
        gfx::Font font;
        gfx::TextAlignment alignment;
    };
    const Part parts[] = {
        {kDayOfMonth, 27, 30, 7, gfx::Font::boldSystem(18), gfx::TextAlignment::Right},
        {kWeekday, 50, 55, 5, gfx::Font::system(16), gfx::TextAlignment::Left},
        {kDistance, 77, 85, 5, gfx::Font::boldSystem(16), gfx::TextAlignment::Right},
        {kValue, 95, 105, 0, gfx::Font::boldSystem(18), gfx::TextAlignment::Right},
    };
    // With the mark the labels cover 38-65, 72-122, 127-204 and 209-304; without it 18-48, 55-110,
    // 115-200 and 205-310. Both sets stay inside a 320-point row, so a change to one width has to
    // be checked in both.
    for (const Part& p : parts) {
        const double width = store ? p.width : p.widthAlone;
        auto label = KVLogMonthCells::addLabel(*cell, {x, 0, width, kMsrCellH}, p.tag, p.font,
                                               p.alignment, kMsrCellStretch);
        // The grey is set only here, which is why fillDay leaves this label's colour alone.
        if (p.tag == kDistance) label->setTextColor(gfx::Color::grey(0.4));
        if (p.tag == kDistance || p.tag == kValue) label->setAdjustsFontSizeToFitWidth(true);
        x += width + p.gap;
    }
    return cell;
}

void MsrLogDatesCells::fillDay(ui::TableViewCell& cell, const MsrLogDatesLogic& logic,
                               int row) const {
    // Must stay a named local: the loop below keeps pointers to its strings.
    const auto texts = logic.dayTexts(row);
    const gfx::Color text = ctx_.ui.theme().clrText;
    for (auto [tag, value] :
         {std::pair{kDayOfMonth, &texts.dayOfMonth}, std::pair{kWeekday, &texts.weekday},
          std::pair{kDistance, &texts.distance}, std::pair{kValue, &texts.value}}) {
        auto* label = msrTagged<ui::Label>(cell, tag);
        if (!label) continue;
        label->setText(*value);
        // Set on each fill, not when the cell is made, so recycled cells follow a change of theme.
        if (tag != kDistance) label->setTextColor(text);
    }
    // An empty name clears the image, otherwise a recycled cell would show the mark of an earlier
    // row.
    if (auto* source = msrTagged<ui::ImageView>(cell, kSource))
        source->setImage(texts.sourceImage.empty() ? nullptr : KVImages::named(texts.sourceImage));
}
