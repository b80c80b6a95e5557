/*
 * Builds and fills the rows of the month tables. A row is made once with makeMonth, which marks
 * its parts with tags, and fillMonth later finds the parts by the same tags and writes the month's
 * values into them. Rows are laid out for a width of 320 points, and the autoresizing masks carry
 * that layout to the table's real width.
 */
#include "Classes/ui/KVLogMonthCells.h"

#include "Classes/entities/LogMonth.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/TableViewCell.h"

std::shared_ptr<ui::TableViewCell> KVLogMonthCells::newCell(const char* id, const char* name,
                                                            double height) {
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCell::Style::Default, id);
    cell->setIdentifier(name);
    cell->setFrame({0, 0, kDesignWidth, height});
    // The content view needs the design size before parts are added, since autoresizing works from
    // the difference between the old and the new width.
    cell->contentView().setFrame({0, 0, kDesignWidth, height});
    return cell;
}

std::shared_ptr<ui::Label> KVLogMonthCells::addLabel(ui::TableViewCell& cell,
                                                     const gfx::Rect& frame, int tag,
                                                     const gfx::Font& font,
                                                     gfx::TextAlignment alignment,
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

// The row number matters just for day rows in the dark scheme, where it picks the stripe.
gfx::Color KVLogMonthCells::background(const KVTheme& theme, bool day, int row) {
    if (theme.isDark()) return day ? theme.stripeColor(row) : gfx::Color::black();
    return day ? theme.clrTblBgnd : gfx::Color::white();
}

std::shared_ptr<ui::TableViewCell> KVLogMonthCells::makeMonth(double height, MonthTags tags,
                                                              bool stretch) {
    auto cell = newCell("m", "cellMonth", height);
    auto arrow = std::make_shared<ui::ImageView>(gfx::Rect{2, 0, 23, height});
    arrow->setTag(tags.arrow);
    arrow->setContentMode(ui::ContentMode::Center);
    cell->contentView().addSubview(arrow);
    // Stretched from 320 to 400 points, the name grows from 100 to 180 and ends at 208, while the
    // goal text moves from 133 to 213, so the gap of 5 between them stays.
    addLabel(*cell, {28, 0, 100, height}, tags.name, gfx::Font::boldSystem(18),
             gfx::TextAlignment::Left, stretch ? ui::FlexibleWidth : 0u);
    addLabel(*cell, {133, 0, 70, height}, tags.goal, gfx::Font::boldSystem(14),
             gfx::TextAlignment::Center, stretch ? ui::FlexibleLeftMargin : 0u)
        ->setTextColor(gfx::Color::grey(0.4));
    return cell;
}

// The tags must be those given to makeMonth: a part that is not found, or is of another class, is
// skipped. A reused row still holds another month's values, so the arrow, name, name colour and
// goal text are all written anew.
void KVLogMonthCells::fillMonth(ui::TableViewCell& cell, MonthTags tags, const LogMonth& month,
                                const std::string& goalText, const KVTheme& theme) {
    ui::View& content = cell.contentView();
    if (auto* arrow = dynamic_cast<ui::ImageView*>(content.viewWithTag(tags.arrow)))
        arrow->setImage(
            KVImages::named(month.expanded ? "CArDown15Grey.png" : "CArRight15Grey.png"));
    if (auto* name = dynamic_cast<ui::Label*>(content.viewWithTag(tags.name))) {
        name->setText(month.name);
        name->setTextColor(theme.clrText);
    }
    if (auto* goal = dynamic_cast<ui::Label*>(content.viewWithTag(tags.goal)))
        goal->setText(goalText);
}
