/*
 * Builds the section header views of the routine table on demand and keeps them by section number.
 * header asks the table rules for the section's kind and height, and build lays out that kind,
 * adding a note row in edit mode. A kept view is returned without comparing its width or content,
 * so a change of either the days or the mode needs forget before the table asks again. The button
 * handlers capture the builder and a section number, so the builder has to live as long as its
 * headers can be tapped.
 */
#include "Classes/routines/WkDayHeaderBuilder.h"

#include <cmath>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/AppShared.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/Workout.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/routines/WkDetailsLogic.h"
#include "Classes/routines/WkDetailsTable.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/graphics/Font.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/TextField.h"

namespace {

// A label in the strip's ink with the header's soft shadow.
std::shared_ptr<ui::Label> addHeaderLabel(ui::View& header, const KVTheme& theme,
                                          const gfx::Rect& frame, const gfx::Font& font,
                                          const std::string& text) {
    auto l = std::make_shared<ui::Label>(frame);
    l->setFont(font);
    l->setText(text);
    l->setTextColor(theme.clrStripText);
    l->setBackgroundColor(gfx::Color::clear());
    l->setShadowColor(theme.clrStripShadow);
    l->setShadowOffset({0, 1});
    // Kept headers are not rebuilt for another table width, so the label has to stretch with its
    // header.
    l->setAutoresizingMask(ui::FlexibleWidth);
    header.addSubview(l);
    return l;
}

}  // namespace

std::shared_ptr<ui::View> WkDayHeaderBuilder::header(int section, double tableWidth) {
    if (table_.headerKind(section) == WkDetailsTable::HeaderKind::None) return nullptr;
    // The width is not compared here; the autoresizing masks set on the subviews adapt a kept
    // header.
    if (auto it = built_.find(section); it != built_.end()) return it->second;
    // Whole points are used for the layout: a width of 320.5 becomes 320.
    const double w = std::trunc(tableWidth);
    const double h = std::trunc(table_.headerHeight(section));
    auto built = build(section, w, h);
    built_[section] = built;
    return built;
}

std::shared_ptr<ui::View> WkDayHeaderBuilder::build(int section, double w, double h) {
    auto header = std::make_shared<TblGrpHdrView>(gfx::Rect{0, 0, w, h});
    header->setTag(section);
    header->setHdrtype(KVTheme::tblHdrTypeForScheme(ctx_.ui.theme().scheme()));
    const auto kind = table_.headerKind(section);
    switch (kind) {
        case WkDetailsTable::HeaderKind::AddDay: {
            // Centres the 37 point row: a height of 45 gives y = 4, and 44 gives 3.5, cut to 3.
            const double y = std::trunc((h - 37) / 2);
            auto add = std::make_shared<ui::Button>(gfx::Rect{0, y, 45, 37});
            add->setImage(KVImages::named("TPicAdd.png"), ui::StateNormal);
            add->setIdentifier("btnAddDay");
            add->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { actions_.addDay(); });
            header->addSubview(add);
            addHeaderLabel(*header, ctx_.ui.theme(), {47, y, 200, 37}, gfx::Font::system(16),
                           fnd::localized("wkAddDay"));
            break;
        }
        case WkDetailsTable::HeaderKind::EditableDay:
            addEditedDay(*header, section, w);
            break;
        case WkDetailsTable::HeaderKind::BuiltInDay: {
            const auto day = table_.dayOfSection(section);
            addHeaderLabel(*header, ctx_.ui.theme(), {10, 2, w - 20, 20}, gfx::Font::boldSystem(16),
                           day ? AppShared::getCDayNameOrDef(*day) : std::string());
            break;
        }
        case WkDetailsTable::HeaderKind::ViewDay:
            addViewedDay(*header, section, w, h);
            break;
        case WkDetailsTable::HeaderKind::None:
            break;
    }
    // The note goes below what the kind has already drawn. The name field of an editable day ends
    // at 35 and its note starts at 46; a built-in day's title ends at 22 and its note starts at
    // 28. The note is 27 high, so the header needs at least 73 or 55 points.
    if (logic_.editing() && (kind == WkDetailsTable::HeaderKind::EditableDay ||
                             kind == WkDetailsTable::HeaderKind::BuiltInDay))
        addNote(*header, section, kind == WkDetailsTable::HeaderKind::EditableDay ? 46 : 28, w);
    return header;
}

void WkDayHeaderBuilder::addEditedDay(ui::View& header, int section, double w) {
    const auto day = table_.dayOfSection(section);
    const auto& wk = logic_.workout();
    const int dayInd = logic_.getDayIndForSection(section);
    // Day indices count from 0 and letters from 1, hence the + 1. A letter of 0 means there is
    // none, and the label stays empty.
    const char letter = wk ? wk->getLetterOfDay(dayInd + 1) : 0;
    addHeaderLabel(header, ctx_.ui.theme(), {10, 10, 20, 20}, gfx::Font::boldSystem(16),
                   letter ? std::string(1, letter) : std::string());
    // The field ends where the menu button begins: at w = 320 it spans 30 to 265, and the button
    // spans 265 to 315. Changing one offset means changing the other.
    auto name = std::make_shared<ui::TextField>(gfx::Rect{30, 5, w - 85, 30});
    name->setFont(gfx::Font::system(16));
    name->setBorderStyle(ui::TextField::BorderStyle::RoundedRect);
    name->setPlaceholder(fnd::localized("wkDayName"));
    name->setAutoresizingMask(ui::FlexibleWidth);
    name->setTag(kDayNameTag);
    name->setText(day ? day->title : std::string());
    name->setDelegate(&nameDelegate_);
    header.addSubview(name);
    auto more = std::make_shared<ui::Button>(gfx::Rect{w - 55, 5, 50, 30});
    more->setAutoresizingMask(ui::FlexibleLeftMargin);
    more->setImage(KVImages::named("BPicWDEditMore.png"), ui::StateNormal);
    more->addTarget(this, ui::TouchUpInside,
                    [this, section](ui::Control&) { actions_.dayEditMore(section); });
    header.addSubview(more);
}

void WkDayHeaderBuilder::addViewedDay(ui::View& header, int section, double w, double h) {
    const auto day = table_.dayOfSection(section);
    if (!day) return;
    const KVTheme& theme = ctx_.ui.theme();
    // The extra width for the run picture, present when the day can be logged; it is taken from
    // the texts and given to the menu button.
    const double l = logic_.canLogDay() ? 25 : 0;
    const bool descr = !day->descr.empty(), last = day->tmLast != 0;
    const double block = 21 + (descr ? 18 : 0) + (last ? 16 : 0);
    // Centres the lines that are present as one block, one point higher than the middle. With h =
    // 60 and all three lines the block is 21 + 18 + 16 = 55, so y = round(2.5) - 1 = 2 and the
    // lines start at 2, 23 and 41.
    double y = std::round(0.5 * (h - block)) - 1;
    // The texts end 10 points before this edge and the menu button starts 5 before it. For w = 320
    // with logging, a is 245: the texts span 10 to 235 and the button 240 to 315.
    const double a = w - 50 - l;
    auto title = addHeaderLabel(header, ctx_.ui.theme(), {10, y, a - 20, 21},
                                gfx::Font::boldSystem(17), AppShared::getCDayNameOrDef(*day));
    if (theme.isDark()) ctx_.ui.controlFactory().initTblSecGroupedHdrLbl(*title, 17);
    y += 21;
    if (descr) {
        auto d = addHeaderLabel(header, ctx_.ui.theme(), {10, y, a - 20, 18},
                                gfx::Font::boldSystem(14), day->descr);
        d->setTextColor(gfx::Color::rgb(1.0, 0.843137, 0.843137));
        y += 18;
    }
    if (last) {
        const KVModel* kv = ctx_.data.kv();
        // Without a model the date is formatted as one from another year.
        const bool sameYear = kv && WsUtils::dateIsSameYear(day->tmLast, kv->tdYear());
        auto t = addHeaderLabel(
            header, ctx_.ui.theme(), {10, y, a - 20, 16}, gfx::Font::boldSystem(12),
            fnd::localized("wkTmLast") + ": " + logic_.formatDate(day->tmLast, sameYear));
        t->setTextColor(ctx_.ui.theme().clrGreenText);
    }
    // The combined mode and the mode that shows a single day number get the texts without a menu.
    if (logic_.mode().combined || logic_.mode().showOnlyDayNum != 0) return;
    auto menu = std::make_shared<ui::Button>(gfx::Rect{a - 5, 0, 50 + l, h});
    menu->setAutoresizingMask(ui::FlexibleLeftMargin);
    menu->setIdentifier("btnDayMenu" + std::to_string(section));
    menu->setImage(KVImages::named("BPicWDayMore.png"), ui::StateNormal);
    menu->addTarget(this, ui::TouchUpInside,
                    [this, section](ui::Control&) { actions_.dayMenu(section); });
    // The menu needs a day whose first move has an exercise; an empty day, or one that starts with
    // a move without an exercise, shows the button disabled.
    const bool enabled = day->moves && !day->moves->empty() && day->moves->front()->ex != nullptr;
    menu->setEnabled(enabled);
    header.addSubview(menu);
    // The picture lies over the right end of the menu button, at 293 to 318 for w = 320, and is
    // left out when the button is disabled.
    if (enabled && l == 25) {
        KVControlFactory::button(*menu, std::string("     "));
        auto run = std::make_shared<ui::ImageView>(KVImages::named("BtnRndGtR.png"));
        run->setFrame({w - 2 - l, 0, l, h});
        run->setContentMode(ui::ContentMode::Center);
        header.addSubview(run);
    }
}

void WkDayHeaderBuilder::addNote(ui::View& header, int section, double y, double w) {
    const auto day = table_.dayOfSection(section);
    auto note = std::make_shared<ui::Button>(gfx::Rect{10, y, w - 20, 27});
    ctx_.ui.controlFactory().initBtnEdt(*note);
    note->setAutoresizingMask(ui::FlexibleWidth);
    note->setTag(8);
    note->setContentEdgeInsets({0, 10, 0, 10});
    note->addTarget(this, ui::TouchUpInside,
                    [this, section](ui::Control&) { actions_.dayNote(section); });
    header.addSubview(note);
    // The hint stands at the left so that the centred "+" of an empty note stays clear.
    auto hint = std::make_shared<ui::Label>(gfx::Rect{20, y, w / 2 - 40, 27});
    hint->setTag(9);
    hint->setTextColor(gfx::Color::grey(0.3));
    hint->setFont(gfx::Font::system(15));
    hint->setTextAlignment(gfx::TextAlignment::Left);
    hint->setText(fnd::localized("wkReminder"));
    hint->setBackgroundColor(gfx::Color::clear());
    header.addSubview(hint);
    // A section without a day is treated like an empty note. The same flag sets the text, its
    // alignment and the hint, so the hint and a written note do not appear together.
    const bool empty = !day || day->descr.empty();
    KVControlFactory::button(*note, empty ? std::string("+") : day->descr);
    note->setContentHorizontalAlignment(empty ? ui::HorizontalAlignment::Center
                                              : ui::HorizontalAlignment::Left);
    hint->setHidden(!empty);
}
