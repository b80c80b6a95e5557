#include "Classes/measure/MsrLogDatesCells.h"

#include <utility>

#include "Classes/entities/LogMonth.h"
#include "Classes/measure/MsrLogDatesLogic.h"
#include "Classes/shell/KVUiServices.h"
#include "Classes/shell/KVWebServices.h"
#include "Classes/ui/KVCellFactory.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/graphics/Font.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"

namespace {

constexpr double kMsrCellWidth = 320;
constexpr double kMsrCellH = MsrLogDatesCells::kRowHeight;
constexpr unsigned kMsrCellStretch =
    ui::FlexibleLeftMargin | ui::FlexibleWidth | ui::FlexibleRightMargin;

std::shared_ptr<ui::TableViewCell> msrNewCell(const char* id, const char* name) {
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCell::Style::Default, id);
    cell->setIdentifier(name);
    cell->setFrame({0, 0, kMsrCellWidth, kMsrCellH});
    cell->contentView().setFrame({0, 0, kMsrCellWidth, kMsrCellH});
    return cell;
}

std::shared_ptr<ui::Label> msrAddLabel(ui::TableViewCell& cell, const gfx::Rect& frame, int tag,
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
    if (!cell) cell = day ? makeDay() : makeMonth();
    cell->setBackgroundColor(background(logic, row));
    cell->setLayoutMargins({});
    if (day)
        fillDay(*cell, logic, row);
    else
        fillMonth(*cell, logic, row);
    if (logic.readOnly())
        cell->setAccessoryView(nullptr);
    else
        ctx_.ui.cellFactory().setDisclosureMarkForCell(*cell);
    return cell;
}

gfx::Color MsrLogDatesCells::background(const MsrLogDatesLogic& logic, int row) const {
    const KVTheme& theme = ctx_.ui.theme();
    const bool day = logic.kindAt(row) == MsrLogDatesLogic::Kind::Day;
    if (theme.scheme() == 3)
        return day ? (row % 2 ? theme.clrRowLight : theme.clrRowDark) : gfx::Color::black();
    return day ? theme.clrTblBgnd : gfx::Color::white();
}

// ---------------------------------------------------------------- month

std::shared_ptr<ui::TableViewCell> MsrLogDatesCells::makeMonth() const {
    auto cell = msrNewCell("m", "cellMonth");
    auto arrow = std::make_shared<ui::ImageView>(gfx::Rect{2, 0, 23, kMsrCellH});
    arrow->setTag(kArrow);
    arrow->setContentMode(ui::ContentMode::Center);
    cell->contentView().addSubview(arrow);
    msrAddLabel(*cell, {28, 0, 100, kMsrCellH}, kMonthName, gfx::Font::boldSystem(18),
                gfx::TextAlignment::Left, 0);
    msrAddLabel(*cell, {133, 0, 70, kMsrCellH}, kGoalRemains, gfx::Font::boldSystem(14),
                gfx::TextAlignment::Center, 0)
        ->setTextColor(gfx::Color::grey(0.4));
    return cell;
}

void MsrLogDatesCells::fillMonth(ui::TableViewCell& cell, const MsrLogDatesLogic& logic,
                                 int row) const {
    const LogMonth* month = logic.monthAt(row);
    if (!month) return;
    if (auto* arrow = msrTagged<ui::ImageView>(cell, kArrow))
        arrow->setImage(
            KVImages::named(month->expanded ? "CArDown15Grey.png" : "CArRight15Grey.png"));
    if (auto* name = msrTagged<ui::Label>(cell, kMonthName)) {
        name->setText(month->name);
        name->setTextColor(ctx_.ui.theme().clrText);
    }
    if (auto* goal = msrTagged<ui::Label>(cell, kGoalRemains))
        goal->setText(logic.monthGoalText(row));
}

// ---------------------------------------------------------------- day

std::shared_ptr<ui::TableViewCell> MsrLogDatesCells::makeDay() const {
    auto cell = msrNewCell("d", "cellDay");
    const bool store = ctx_.web.healthStore() != nullptr;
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
    for (const Part& p : parts) {
        const double width = store ? p.width : p.widthAlone;
        auto label = msrAddLabel(*cell, {x, 0, width, kMsrCellH}, p.tag, p.font, p.alignment,
                                 kMsrCellStretch);
        if (p.tag == kDistance) label->setTextColor(gfx::Color::grey(0.4));
        if (p.tag == kDistance || p.tag == kValue) label->setAdjustsFontSizeToFitWidth(true);
        x += width + p.gap;
    }
    return cell;
}

void MsrLogDatesCells::fillDay(ui::TableViewCell& cell, const MsrLogDatesLogic& logic,
                               int row) const {
    const auto texts = logic.dayTexts(row);
    const gfx::Color text = ctx_.ui.theme().clrText;
    for (auto [tag, value] : {std::pair{kDayOfMonth, &texts.dayOfMonth},
                              std::pair{kWeekday, &texts.weekday},
                              std::pair{kDistance, &texts.distance}, std::pair{kValue, &texts.value}}) {
        auto* label = msrTagged<ui::Label>(cell, tag);
        if (!label) continue;
        label->setText(*value);
        if (tag != kDistance) label->setTextColor(text);
    }
    if (auto* source = msrTagged<ui::ImageView>(cell, kSource))
        source->setImage(texts.sourceImage.empty() ? nullptr : KVImages::named(texts.sourceImage));
}
