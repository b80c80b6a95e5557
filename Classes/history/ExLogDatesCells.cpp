#include "Classes/history/ExLogDatesCells.h"

#include <utility>

#include "Classes/entities/LogMonth.h"
#include "Classes/history/ExLogDatesLogic.h"
#include "Classes/history/TaggedView.h"
#include "Classes/shell/KVUiServices.h"
#include "Classes/ui/KVCellFactory.h"
#include "Classes/ui/KVHtmlRes.h"
#include "Classes/ui/KVImages.h"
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
    kArrow = 2,
    kMonthName,
    kGoalRemains,
    kDayOfMonth,
    kWeekday,
    kRemainder,
    kValue,
    kUnit,
};

constexpr double kDesignWidth = 320;
constexpr double kH = ExLogDatesCells::kRowHeight;

std::shared_ptr<ui::TableViewCell> newCell(const char* id, const char* name, double height) {
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCell::Style::Default, id);
    cell->setIdentifier(name);
    cell->setFrame({0, 0, kDesignWidth, height});
    cell->contentView().setFrame({0, 0, kDesignWidth, height});
    return cell;
}

std::shared_ptr<ui::Label> addLabel(ui::TableViewCell& cell, const gfx::Rect& frame, int tag,
                                    const gfx::Font& font, gfx::TextAlignment alignment,
                                    unsigned autoresizing) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setTag(tag);
    label->setFont(font);
    label->setTextAlignment(alignment);
    label->setBackgroundColor(gfx::Color::clear());
    label->setAutoresizingMask(autoresizing);
    cell.contentView().addSubview(label);
    return label;
}

}  // namespace

ExLogDatesCells::ExLogDatesCells(const KVScreenContext& context, ui::WebViewDelegate* pageDelegate)
    : ctx_(context), pageDelegate_(pageDelegate) {}

std::shared_ptr<ui::TableViewCell> ExLogDatesCells::cell(ui::TableView& table,
                                                         ExLogDatesLogic& logic, int row,
                                                         double pageHeight) const {
    using Kind = ExLogDatesLogic::Kind;
    const Kind kind = logic.kindAt(row);
    const char* id = kind == Kind::Month ? "m" : kind == Kind::Day ? "d" : "h";
    auto cell = table.dequeueReusableCell(id);
    if (!cell)
        cell = kind == Kind::Month ? makeMonth() : kind == Kind::Day ? makeDay() : makePage(pageHeight);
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
            if (auto* page = dynamic_cast<ui::WebView*>(cell->contentView().viewWithTag(kTagPage))) {
                page->setDelegate(pageDelegate_);
                page->loadHTMLString(logic.monthPage(), KVHtmlRes::localizedBaseURL());
            }
            break;
    }
    return cell;
}

gfx::Color ExLogDatesCells::background(const ExLogDatesLogic& logic, int row) const {
    const KVTheme& theme = ctx_.ui.theme();
    const bool day = logic.kindAt(row) == ExLogDatesLogic::Kind::Day;
    if (theme.scheme() == 3)
        return day ? (row % 2 ? theme.clrRowLight : theme.clrRowDark) : gfx::Color::black();
    return day ? theme.clrTblBgnd : gfx::Color::white();
}

// ---------------------------------------------------------------- month

std::shared_ptr<ui::TableViewCell> ExLogDatesCells::makeMonth() const {
    auto cell = newCell("m", "cellMonth", kH);
    auto arrow = std::make_shared<ui::ImageView>(gfx::Rect{2, 0, 23, kH});
    arrow->setTag(kArrow);
    arrow->setContentMode(ui::ContentMode::Center);
    cell->contentView().addSubview(arrow);
    addLabel(*cell, {28, 0, 100, kH}, kMonthName, gfx::Font::boldSystem(18),
             gfx::TextAlignment::Left, ui::FlexibleWidth);
    addLabel(*cell, {133, 0, 70, kH}, kGoalRemains, gfx::Font::boldSystem(14),
             gfx::TextAlignment::Center, ui::FlexibleLeftMargin)
        ->setTextColor(gfx::Color::grey(0.4));
    return cell;
}

void ExLogDatesCells::fillMonth(ui::TableViewCell& cell, const ExLogDatesLogic& logic,
                                int row) const {
    const LogMonth* month = logic.monthAt(row);
    if (!month) return;
    if (auto* arrow = taggedView<ui::ImageView>(cell, kArrow))
        arrow->setImage(
            KVImages::named(month->expanded ? "CArDown15Grey.png" : "CArRight15Grey.png"));
    if (auto* name = taggedView<ui::Label>(cell, kMonthName)) {
        name->setText(month->name);
        name->setTextColor(ctx_.ui.theme().clrText);
    }
    if (auto* goal = taggedView<ui::Label>(cell, kGoalRemains)) goal->setText(logic.monthGoalText(row));
}

// ---------------------------------------------------------------- day

std::shared_ptr<ui::TableViewCell> ExLogDatesCells::makeDay() const {
    auto cell = newCell("d", "cellDay", kH);
    addLabel(*cell, {15, 7, 25, 22}, kDayOfMonth, gfx::Font::boldSystem(16),
             gfx::TextAlignment::Right, 0)
        ->setAdjustsFontSizeToFitWidth(true);
    addLabel(*cell, {45, 8, 33, 20}, kWeekday, gfx::Font::system(16), gfx::TextAlignment::Left, 0)
        ->setAdjustsFontSizeToFitWidth(true);
    auto remainder = addLabel(*cell, {83, 8, 79, 20}, kRemainder, gfx::Font::boldSystem(16),
                              gfx::TextAlignment::Right, ui::FlexibleLeftMargin);
    remainder->setTextColor(gfx::Color::grey(0.4));
    remainder->setAdjustsFontSizeToFitWidth(true);
    addLabel(*cell, {167, 8, 90, 22}, kValue, gfx::Font::boldSystem(18), gfx::TextAlignment::Right,
             ui::FlexibleLeftMargin)
        ->setAdjustsFontSizeToFitWidth(true);
    auto unit = addLabel(*cell, {262, 8, 40, 22}, kUnit, gfx::Font::boldSystem(14),
                         gfx::TextAlignment::Left, ui::FlexibleLeftMargin);
    unit->setTextColor(gfx::Color::grey(1.0 / 3));
    unit->setLineBreakMode(gfx::LineBreakMode::TruncateTail);
    return cell;
}

void ExLogDatesCells::fillDay(ui::TableViewCell& cell, const ExLogDatesLogic& logic,
                              int row) const {
    const auto texts = logic.dayTexts(row);
    const gfx::Color text = ctx_.ui.theme().clrText;
    for (auto [tag, value] : {std::pair{kDayOfMonth, &texts.dayOfMonth},
                              std::pair{kWeekday, &texts.weekday}, std::pair{kValue, &texts.value},
                              std::pair{kRemainder, &texts.remainder}, std::pair{kUnit, &texts.unit}}) {
        auto* label = taggedView<ui::Label>(cell, tag);
        if (!label) continue;
        label->setText(*value);
        if (tag == kDayOfMonth || tag == kWeekday || tag == kValue) label->setTextColor(text);
    }
    if (logic.dayDisclosure())
        ctx_.ui.cellFactory().setDisclosureMarkForCell(cell);
    else
        cell.setAccessoryView(nullptr);
}

// ---------------------------------------------------------------- text log

std::shared_ptr<ui::TableViewCell> ExLogDatesCells::makePage(double height) const {
    auto cell = newCell("h", "cellPage", height);
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    auto page = std::make_shared<ui::WebView>(gfx::Rect{0, 0, kDesignWidth, height});
    page->setTag(kTagPage);
    page->setIdentifier("webHistory");
    page->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    cell->contentView().addSubview(page);
    return cell;
}
