/*
 * Builds the cells of the home screen's schedule list and fills them from SchPanel, which decides
 * kinds, heights, texts and marks. cell() asks the panel for the row's kind and height, reuses a
 * cell of that kind or has makeCell lay one out, then hands it to fillResume or fillRow. The two
 * steps meet through view tags: the filling code finds each subview by its tag and skips those a
 * kind lacks. A reused cell still carries its last row's content, so filling has to set or clear
 * whatever differs between rows of one kind.
 */
#include "Classes/shell/SchTableCells.h"

#include <algorithm>
#include <cmath>

#include "Classes/context/KVUiServices.h"
#include "Classes/shell/SchPanel.h"
#include "Classes/ui/KVCellFactory.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVGeometry.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"

namespace {

// New cells are laid out at this width; the autoresizing masks then stretch the labels and hold
// the picture strip at the right when the table is wider.
constexpr double kCellWidth = 320;

// The schedule lies on a pale panel in every scheme (the dark one draws it on the tips' box), so
// its rows keep the light schemes' inks there.
const gfx::Color kGreyInk = gfx::Color::grey(0.3);
const gfx::Color kTextInk = gfx::Color::black();
const gfx::Color kRedInk = gfx::Color::rgb255(160, 0, 0);
// The day's header ink of a light scheme, lit from below as the light schemes light it.
const gfx::Color kDayInk = gfx::Color::rgb255(38, 38, 72);
const gfx::Color kDayShadow = gfx::Color::grey(1, 0.5);

// Null when the cell has no view with that tag or the view is of another type, so callers test the
// result before use.
template <class T>
T* schCellTagged(ui::TableViewCell& cell, int tag) {
    return dynamic_cast<T*>(cell.contentView().viewWithTag(tag));
}

std::shared_ptr<ui::Label> label(const gfx::Rect& frame, double fontSize, int tag) {
    auto l = std::make_shared<ui::Label>(frame);
    l->setFont(gfx::Font::boldSystem(fontSize));
    l->setTag(tag);
    return l;
}

}  // namespace

// The panel is held by reference and the owner as a bare pointer, so both have to outlive this
// object.
SchTableCells::SchTableCells(const KVScreenContext& context, SchPanel& panel, const void* owner,
                             ui::Control::Action infoAction)
    : ctx_(context), panel_(panel), owner_(owner), infoAction_(std::move(infoAction)) {}

std::shared_ptr<ui::TableViewCell> SchTableCells::cell(ui::TableView& table, int tableRow) {
    const double tableWidth = table.frame().width;
    // Kind and height are asked for at the same table width, so the lines counted into the kind
    // agree with the height of the row.
    const std::string kind = panel_.cellKind(tableRow, tableWidth);
    const double height = panel_.rowHeight(tableRow, tableWidth);
    auto cell = table.dequeueReusableCell(kind);
    // The kind's prefix picks the layout: "sr" drops the mark and the info button, "sdp" adds the
    // picture strip, other kinds get the plain row.
    if (!cell) cell = makeCell(kind, height, kind.starts_with("sr"), kind.starts_with("sdp"));
    const int r = panel_.schRowOf(tableRow);
    // schRowOf gives -1 for the resume row, which has no entry in the panel's rows.
    if (r < 0)
        fillResume(*cell, tableWidth);
    else
        fillRow(*cell, r, height, tableWidth);
    return cell;
}

std::shared_ptr<ui::TableViewCell> SchTableCells::makeCell(const std::string& kind, double height,
                                                           bool resume, bool pictures) {
    const KVTheme& theme = ctx_.ui.theme();
    const KVControlFactory& factory = ctx_.ui.controlFactory();
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCell::Style::Default, kind);
    cell->setFrame({0, 0, kCellWidth, height});
    ui::View& content = cell->contentView();
    content.setFrame({0, 0, kCellWidth, height});

    // Both layouts bring x to 90 for the name: a schedule row by 15 for the mark, 45 for the day
    // and 30 for the info button, the resume row by its 90-point day column.
    double x = 0;
    if (!resume) {
        auto mark = std::make_shared<ui::ImageView>(gfx::Rect{0, 0, 12, height});
        mark->setContentMode(ui::ContentMode::Center);
        mark->setAutoresizingMask(ui::FlexibleHeight);
        mark->setTag(TagMark);
        content.addSubview(mark);
        x = 15;
    }
    auto week = label({x, 0, 70, std::round(height * 0.33)}, 13, TagWeek);
    week->setTextColor(kGreyInk);
    content.addSubview(week);

    const double dayWidth = resume ? 90 : 45;
    // "Resume" keeps a gap before the name beside it however long its word ("Продолжить").
    auto day = label({x, 0, resume ? dayWidth - 3 : dayWidth, height}, resume ? 15 : 16, TagDay);
    factory.initHdrLbl(*day);
    // This follows initHdrLbl so that the pale panel's inks win over the label style the factory
    // gives in the dark scheme.
    if (theme.isDark()) {
        day->setTextColor(kDayInk);
        day->setShadowColor(kDayShadow);
        day->setShadowOffset({0, 1});
    }
    if (resume) {
        day->setTextColor(kRedInk);
        // "Продолжить" beside the workout it resumes, a gap before its name.
        day->setAdjustsFontSizeToFitWidth(true);
        day->setMinimumScaleFactor(0.7);
    }
    content.addSubview(day);
    x += dayWidth;

    if (!resume) {
        // The button is wider than the 30 points it adds to x: with x at 60 it covers 50 to 95,
        // overlapping the end of the day and the start of the name.
        auto info = std::make_shared<ui::Button>(gfx::Rect{x - 10, 0, 45, height});
        auto picture = KVImages::named(theme.themedImName("BtnInfo.png"));
        for (unsigned s : ui::kAllControlStates) info->setImage(picture, s);
        info->setTag(TagInfo);
        info->addTarget(owner_, ui::TouchUpInside, infoAction_);
        content.addSubview(info);
        x += 30;
    }

    const double strip = pictures ? 50.0 * panel_.maxPics() : 0;
    // The labels give up p points to the strip. With three pictures the strip is 150 and p is 135,
    // so the labels run from 90 to 165 and the strip from 170 to 320, the cell's right edge.
    const double p = pictures ? strip - 15 : 0;
    // Centres the two labels as a block of about 34 points: a 44-point row gives k = 5, the name
    // at 3 and the done label at 23.
    const double k = std::trunc((height - 34) / 2);
    auto name = label({x, k - 2, 210 - p, 20}, 16, TagName);
    auto done = label({x, k + 18, 210 - p, 15}, 12, TagDone);
    for (const auto& l : {name, done}) {
        factory.initClrLbl(*l, kGreyInk);
        l->setAutoresizingMask(ui::FlexibleWidth);
        content.addSubview(l);
    }
    // The resumed workout's date and routine take a second line where the routine's name is
    // long.
    if (resume) {
        // The label may be 30 high but stops at the row's bottom: 21 in a 44-point row, where it
        // starts at 23.
        KVGeometry::setViewHeight(done.get(), std::min(30.0, height - (k + 18)));
        done->setNumberOfLines(2);
        done->setLineBreakMode(gfx::LineBreakMode::WordWrap);
        done->setAdjustsFontSizeToFitWidth(true);
        done->setMinimumScaleFactor(0.8);
    }
    if (pictures) {
        auto strip = std::make_shared<ui::ImageView>(
            gfx::Rect{x + 210 - p + 5, std::trunc((height - 50) / 2), 50.0 * panel_.maxPics(), 50});
        strip->setClipsToBounds(true);
        strip->setContentMode(ui::ContentMode::Right);
        strip->setAutoresizingMask(ui::FlexibleLeftMargin);
        strip->setTag(kTagPictures);
        content.addSubview(strip);
    }
    return cell;
}

void SchTableCells::fillResume(ui::TableViewCell& cell, double tableWidth) {
    if (auto* day = schCellTagged<ui::Label>(cell, TagDay))
        day->setText(fnd::Bundle::main().localizedString("Resume"));
    auto* name = schCellTagged<ui::Label>(cell, TagName);
    auto* done = schCellTagged<ui::Label>(cell, TagDone);
    if (name != nullptr) name->setText(panel_.resumeName());
    if (done != nullptr) done->setText(panel_.resumeDone());
    // A long name takes the lines it needs at the row's top, the date and routine below it.
    const int lines = panel_.resumeNameLines(tableWidth);
    // A one-line name keeps the frames from makeCell. A grown row has its line count in its kind,
    // so a cell rearranged here is reused for names of as many lines.
    if (name != nullptr && done != nullptr && lines > 1) {
        // In an 80-point row the name gets 41 points, from 2 to 43, and the label below it runs
        // from 46 to 76.
        const double nh = cell.contentView().frame().height - 39;
        name->setFrame({name->frame().x, 2, name->frame().width, nh});
        name->setNumberOfLines(lines);
        name->setLineBreakMode(gfx::LineBreakMode::WordWrap);
        done->setFrame({done->frame().x, nh + 5, done->frame().width, 30});
    }
    ctx_.ui.cellFactory().setDisclosureMarkForCell(cell);
}

void SchTableCells::fillRow(ui::TableViewCell& cell, int r, double height, double tableWidth) {
    const KVTheme& theme = ctx_.ui.theme();
    // This refers into the panel's cached rows, so nothing below may call dropRows while it is in
    // use.
    const SchRow& row = panel_.rows().at(r);

    if (auto* mark = schCellTagged<ui::ImageView>(cell, TagMark)) {
        const SchPanel::Mark m = panel_.markOf(r);
        // The null image matters for a reused cell: it removes the mark of the row shown before.
        mark->setImage(
            m == SchPanel::Mark::Today  ? KVImages::named(theme.themedImName("CArRight15.png"))
            : m == SchPanel::Mark::Done ? KVImages::named(theme.themedImName("CCheck15.png"))
                                        : nullptr);
    }
    if (auto* week = schCellTagged<ui::Label>(cell, TagWeek)) week->setText(panel_.weekText(r));
    if (auto* day = schCellTagged<ui::Label>(cell, TagDay)) day->setText(panel_.dayText(r));
    if (auto* info = schCellTagged<ui::Button>(cell, TagInfo)) {
        info->setHidden(!row.hasMoves());
        // The opposite left and right insets move the picture two points to the right without
        // changing its size.
        info->setContentEdgeInsets(panel_.multiWeek() ? gfx::EdgeInsets{0, 2, 0, -2}
                                                      : gfx::EdgeInsets{0, 0, 0, 0});
    }

    auto* name = schCellTagged<ui::Label>(cell, TagName);
    auto* done = schCellTagged<ui::Label>(cell, TagDone);
    // The day's index is compared, not the row's, so each session of today's day gets the darker
    // ink.
    if (name != nullptr)
        ctx_.ui.controlFactory().initClrLbl(*name,
                                            row.sdInd == panel_.sdTodayInd() ? kTextInk : kGreyInk);
    const bool friendFile = panel_.friendFile();
    const bool selectable = row.hasMoves() && !friendFile;
    cell.setSelectionStyle(selectable ? ui::TableViewCell::SelectionStyle::Blue
                                      : ui::TableViewCell::SelectionStyle::None);

    auto* strip = schCellTagged<ui::ImageView>(cell, kTagPictures);
    const double contentWidth = std::trunc(cell.contentView().frame().width);
    if (strip != nullptr) {
        strip->setImage(row.im);
        // The strip shrinks to its picture and stays flush right, so a row with fewer pictures
        // leaves more width to its name.
        if (row.im) {
            const double w = std::trunc(row.im->size().width);
            strip->setFrame({contentWidth - w, strip->frame().y, w, strip->frame().height});
        }
    }

    if (name != nullptr && done != nullptr) {
        if (!row.hasMoves()) {
            name->setText("");
            done->setText("");
        } else {
            const std::string nameText = panel_.nameText(r);
            const std::string doneText = panel_.doneText(r);
            // Without a picture the strip counts as zero wide and the name may use its space.
            const double stripWidth = strip != nullptr && row.im ? strip->frame().width : 0;
            // Placed as the labels show once the row takes the table's width (the content view
            // may not yet have it); their frames follow the content view's width as it grows.
            const auto place = SchPanel::placeLabels(nameText, doneText, name->frame().x, height,
                                                     SchPanel::nameWidth(tableWidth, stripWidth));
            // The 100 is the labels' left of 90 and a gap of 10. With a content width of 320 and a
            // 150-point strip the labels get 70 and end at 160, before the strip at 170.
            const double width = contentWidth - 100 - stripWidth;
            name->setText(nameText);
            name->setFrame({place.name.x, place.name.y, width, place.name.height});
            name->setNumberOfLines(place.nameLines);
            name->setLineBreakMode(place.nameLines > 1 ? gfx::LineBreakMode::WordWrap
                                                       : gfx::LineBreakMode::TruncateTail);
            done->setText(doneText);
            done->setFrame({place.done.x, place.done.y, width, place.done.height});
            done->setNumberOfLines(place.doneLines);
            done->setLineBreakMode(place.doneLines > 1 ? gfx::LineBreakMode::WordWrap
                                                       : gfx::LineBreakMode::TruncateTail);
        }
    }

    // Both are cleared first because a reused cell may still show a disclosure mark; it comes back
    // for a row that can be selected and has no picture strip.
    cell.setAccessoryType(ui::TableViewCell::AccessoryType::None);
    cell.setAccessoryView(nullptr);
    if (!friendFile && row.hasMoves() && strip == nullptr)
        ctx_.ui.cellFactory().setDisclosureMarkForCell(cell);
}
