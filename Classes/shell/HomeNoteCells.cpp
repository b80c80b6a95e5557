/*
 * Builds and fills the table cells of the home screen's introduction and notes panels. introCell
 * and notesCell both ask the table for a used cell of the row's kind, build one with its views
 * when there is none, and then fill the cell whichever way it came. That second step finds the
 * views by tag; what only the building step sets, such as the new-note row's text, stays as first
 * made. The caller passes the row's height, which should be the one HomeIntro or HomeNotes worked
 * out, because the kinds, label frames and line counts follow from it.
 */
#include "Classes/shell/HomeNoteCells.h"

#include <cmath>
#include <string>

#include "Classes/context/KVUiServices.h"
#include "Classes/entities/NotePic.h"
#include "Classes/shell/HomeIntro.h"
#include "Classes/shell/HomeNotes.h"
#include "Classes/ui/KVCellFactory.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"

namespace {

// Tags of the cells' views.
constexpr int kIntroTitle = 11, kIntroPicture = 10, kIntroText = 12;
// A reused cell's views are found by these numbers, so each must be unique within its cell. The
// new-note cell carries only the first; its picture is never looked up again and has no tag.
constexpr int kNoteNew = 1, kNotePicture = 2, kNoteText = 3;
// The width note cells are built at. Both places of a note's text end at 295 (5 + 290, or 55 + 240
// beside a picture), 5 short of this, so a change here needs those numbers changed too.
constexpr double kNoteCellWidth = 300;

// The home panels keep a light box in every scheme, the dark one included, so their texts keep
// the light schemes' dark colours there.
gfx::Color homePanelText(const KVTheme& theme) {
    return theme.isDark() ? gfx::Color::black() : theme.clrText;
}
gfx::Color homePanelGreyText(const KVTheme& theme) {
    return theme.isDark() ? gfx::Color::grey(0.4) : theme.clrGreyText;
}

// Null when the cell has no view of that tag or the view is not a T, which is why callers test the
// result before using it.
template <class T>
T* homeCellTagged(ui::TableViewCell& cell, int tag) {
    return dynamic_cast<T*>(cell.contentView().viewWithTag(tag));
}

}  // namespace

std::shared_ptr<ui::TableViewCell> HomeNoteCells::introCell(ui::TableView& table, int row,
                                                            double height) {
    // The text label's height is set only when the cell is built, so a cell must serve only rows
    // of its own height, and the kind keeps them apart. A text measured at 81.2 gives a row of 82
    // + 27 + 4 = 113 and so the kind "cIntro113".
    const std::string kind = HomeIntro::cellKind(height);
    auto cell = table.dequeueReusableCell(kind);
    if (!cell) {
        const KVTheme& theme = ctx_.ui.theme();
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCell::Style::Default, kind);
        cell->setFrame({0, 0, table.frame().width, height});
        ctx_.ui.cellFactory().initSimpleCell(*cell);
        cell->setAccessoryType(ui::TableViewCell::AccessoryType::DisclosureIndicator);
        // Read after the accessory is set, since the disclosure mark narrows the content view in
        // which the labels are laid out.
        const double width = cell->contentView().bounds().width;
        // The heading sits beside the picture at the top, not where the cell centres its label.
        auto title = std::make_shared<ui::Label>(gfx::Rect{
            HomeIntro::kTextLeft, 2, width - HomeIntro::kTextLeft - HomeIntro::kTextRight, 25});
        title->setTag(kIntroTitle);
        title->setTextColor(homePanelText(theme));
        title->setFont(gfx::Font::boldSystem(16));
        // One line high: a longer heading ("1. Choose your routines") shrinks to fit it.
        title->setAdjustsFontSizeToFitWidth(true);
        // The heading shrinks to 0.7 of 16, that is 11.2 points, at the smallest.
        title->setMinimumScaleFactor(0.7);
        title->setAutoresizingMask(ui::FlexibleWidth);
        cell->contentView().addSubview(title);
        auto picture = std::make_shared<ui::ImageView>(gfx::Rect{0, 2, 35, 29});
        picture->setContentMode(ui::ContentMode::Center);
        picture->setTag(kIntroPicture);
        cell->contentView().addSubview(picture);
        // Rows of 60, 82 and 102 leave 29, 51 and 71 for the text, which fits the limits in
        // HomeIntro::heightForTextHeight: under 30 for the first, up to 50 for the second.
        auto text = std::make_shared<ui::Label>(
            gfx::Rect{title->frame().x, HomeIntro::kTextTop, title->frame().width,
                      height - HomeIntro::kTextTop - HomeIntro::kTextBottom});
        text->setFont(gfx::Font::system(17));
        ctx_.ui.controlFactory().initTxtLbl(*text);
        text->setAutoresizingMask(ui::FlexibleWidth);
        text->setLineBreakMode(gfx::LineBreakMode::WordWrap);
        text->setNumberOfLines(0);
        text->setTag(kIntroText);
        cell->contentView().addSubview(text);
    }
    cell->setIdentifier("cellIntro");
    // Colours on every showing: a reused cell may come from before a change of scheme.
    if (auto* title = homeCellTagged<ui::Label>(*cell, kIntroTitle)) {
        title->setTextColor(homePanelText(ctx_.ui.theme()));
        title->setText(HomeIntro::introLine1(row));
    }
    if (auto* picture = homeCellTagged<ui::ImageView>(*cell, kIntroPicture))
        picture->setImage(KVImages::named(ctx_.ui.theme().themedImName(HomeIntro::picture(row))));
    if (auto* text = homeCellTagged<ui::Label>(*cell, kIntroText)) {
        // The panel colour is set after initTxtLbl so that it stands whatever colour the shared
        // set-up gives.
        ctx_.ui.controlFactory().initTxtLbl(*text);
        text->setTextColor(homePanelText(ctx_.ui.theme()));
        text->setText(HomeIntro::introLine2(row));
    }
    return cell;
}

std::shared_ptr<ui::TableViewCell> HomeNoteCells::makeNewNoteCell(double height) {
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCell::Style::Default, "nga");
    cell->setFrame({0, 0, kNoteCellWidth, height});
    cell->contentView().setFrame({0, 0, kNoteCellWidth, height});
    auto image = KVImages::named("TPicAdd.png");
    // Without the image the row is still laid out, as if for a picture of 30 by 30.
    const gfx::Size size = image ? image->size() : gfx::Size{30, 30};
    auto picture = std::make_shared<ui::ImageView>(
        gfx::Rect{5, std::trunc((height - size.height) / 2), size.width, size.height});
    picture->setImage(image);
    cell->contentView().addSubview(picture);
    // The label starts 8 right of the picture and ends at 295 for every picture width: 30 wide
    // gives a left edge of 43 and a width of 252.
    auto label =
        std::make_shared<ui::Label>(gfx::Rect{size.width + 13, 0, 282 - size.width, height});
    ctx_.ui.controlFactory().initClrLbl(*label, homePanelGreyText(ctx_.ui.theme()));
    label->setText(fnd::localized("NewRec"));
    label->setTag(kNoteNew);
    cell->contentView().addSubview(label);
    return cell;
}

std::shared_ptr<ui::TableViewCell> HomeNoteCells::makeNoteCell(const char* kind, double height,
                                                               bool picture) {
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCell::Style::Default, kind);
    cell->setFrame({0, 0, kNoteCellWidth, height});
    cell->contentView().setFrame({0, 0, kNoteCellWidth, height});
    if (picture) {
        auto view = std::make_shared<ui::ImageView>(gfx::Rect{0, 2, 50, height - 4});
        view->setContentMode(ui::ContentMode::ScaleAspectFit);
        view->setTag(kNotePicture);
        cell->contentView().addSubview(view);
    }
    // A row of 45 holds one line, set 10 down; higher rows give the text everything from the top
    // to 5 above the bottom.
    const bool oneLine = height <= 45;
    auto text = std::make_shared<ui::Label>(gfx::Rect{picture ? 55.0 : 5.0, oneLine ? 10.0 : 0.0,
                                                      picture ? 240.0 : 290.0,
                                                      oneLine ? 20.0 : height - 5});
    text->setFont(gfx::Font::system(17));
    ctx_.ui.controlFactory().initTxtLbl(*text);
    text->setAutoresizingMask(ui::FlexibleWidth);
    text->setLineBreakMode(gfx::LineBreakMode::WordWrap);
    // The steps follow HomeNotes::heightForTextHeight, whose 45, 55 and 85 become one, two and
    // three lines. Change them together.
    text->setNumberOfLines(oneLine ? 1 : height <= 55 ? 2 : 3);
    text->setTag(kNoteText);
    cell->contentView().addSubview(text);
    cell->setAccessoryType(ui::TableViewCell::AccessoryType::DisclosureIndicator);
    return cell;
}

std::shared_ptr<ui::TableViewCell> HomeNoteCells::notesCell(ui::TableView& table,
                                                            const HomeNotes& notes, int row,
                                                            double height) {
    const std::string kind = notes.cellKind(row, height);
    auto cell = table.dequeueReusableCell(kind);
    const NotePic* note = notes.noteAtRow(row);
    // Row 0 adds a note. A row past the end of the list has no note either and gets the same cell.
    if (note == nullptr) {
        if (!cell) cell = makeNewNoteCell(height);
        cell->setIdentifier("cellNewNote");
        if (auto* label = homeCellTagged<ui::Label>(*cell, kNoteNew))
            ctx_.ui.controlFactory().initClrLbl(*label, homePanelGreyText(ctx_.ui.theme()));
        return cell;
    }
    // Taken from the kind, so that the views built and the text's left edge agree with the cell
    // that was asked for.
    const bool picture = kind == "ngp";
    if (!cell) cell = makeNoteCell(kind.c_str(), height, picture);
    cell->setIdentifier("cellNote");
    // Cells built without a picture have no such view and skip this. The others load the file at
    // each showing, as a reused view still holds the picture of an earlier note.
    if (auto* view = homeCellTagged<ui::ImageView>(*cell, kNotePicture))
        view->setImage(picture ? gfx::Image::fromFile(notes.picturePath(*note)) : nullptr);
    if (auto* text = homeCellTagged<ui::Label>(*cell, kNoteText)) {
        ctx_.ui.controlFactory().initTxtLbl(*text);
        text->setTextColor(homePanelText(ctx_.ui.theme()));
        const bool oneLine = height <= 45;
        // The width is the label's own, which may have been stretched with the cell; only the
        // place and height are set from the row. A row of 85 gives a top of 0 and a height of 80.
        text->setFrame({picture ? 55.0 : 5.0, oneLine ? 10.0 : 0.0, text->frame().width,
                        oneLine ? 21.0 : height - 5});
        // Plain text: the labels wrap only plain text over their lines.
        text->setText(notes.datePrefix(*note) + note->text);
    }
    return cell;
}
