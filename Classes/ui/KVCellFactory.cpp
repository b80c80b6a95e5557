/*
 * Builds the fixed contents of table cells and header views: labels, pictures and buttons placed
 * from the size the view has at the time of the call, so that size must be set first. Tags on the
 * parts let a caller find them again to fill them or tell which was tapped. The init methods add
 * their parts without looking for earlier ones and are meant to run once per new cell. The mark
 * methods at the end replace the accessory view and can run on each reuse.
 */
#include "Classes/ui/KVCellFactory.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/SupsetHdrView.h"
#include "Classes/ui/TableCellLabel.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TableViewCell.h"

using gfx::Color;
using gfx::Font;

namespace {

std::shared_ptr<ui::Label> newLabel(const gfx::Rect& frame, const Color& color, const Font& font,
                                    int tag) {
    auto label = std::make_shared<ui::Label>(frame);
    KVControlFactory::initNewLbl(*label, color, font, tag);
    return label;
}

std::shared_ptr<ui::Button> plainButton(const gfx::Rect& frame, int tag) {
    auto button = std::make_shared<ui::Button>(frame);
    button->setTag(tag);
    return button;
}

// A "+" button grown to `width` under the label beside it, its picture kept where it was: a tap
// on the word does what the "+" does.
void reachOverLabel(ui::Button& button, double width) {
    const gfx::Rect f = button.frame();
    // The picture must already be set, since its width gives the inset that holds it in place. In
    // a button 45 wide, a picture 25 wide stood 10 from the left, and left alignment with an inset
    // of 10 keeps it there. The button is widened but never narrowed.
    const double picture = button.currentImage() ? button.currentImage()->size().width : 0;
    button.setContentHorizontalAlignment(ui::HorizontalAlignment::Left);
    button.setContentEdgeInsets({0, std::max(0.0, (f.width - picture) / 2), 0, 0});
    button.setFrame({f.x, f.y, std::max(f.width, width), f.height});
}

}  // namespace

KVCellFactory::KVCellFactory(const KVTheme& theme, const KVControlFactory& controls,
                             KVTheme::ImageLoader pictures, int lang, bool pad)
    : theme_(theme), controls_(controls), pictures_(std::move(pictures)), lang_(lang), pad_(pad) {}

void KVCellFactory::initSimpleCell(ui::TableViewCell& cell) const {
    addSimpleLabel(cell);
}

std::shared_ptr<ui::Label> KVCellFactory::addSimpleLabel(ui::TableViewCell& cell) const {
    ui::View& content = cell.contentView();
    const double h = std::trunc(content.frame().height), w = std::trunc(content.frame().width);
    // Centres the 22 high label on a whole pixel: a content view 60 high gives 19. One lower than
    // the label gets 11, the place it would have in a row of 44.
    const double y = h < 22 ? 11 : std::round((h - 22) / 2);
    auto label = newLabel({10, y, w - 15, 22}, theme_.clrText, Font::system(18), TagSimpleLabel);
    // The label follows the cell when it is later widened, so the width at creation need not be
    // the final one.
    label->setAutoresizingMask(ui::FlexibleWidth);
    content.addSubview(label);
    return label;
}

void KVCellFactory::initExCell(ui::TableViewCell& cell, std::int32_t btnStyle) const {
    const auto name = addSimpleLabel(cell);
    ui::View& content = cell.contentView();
    name->setNumberOfLines(2);
    name->setLineBreakMode(gfx::LineBreakMode::WordWrap);
    // A name wraps between its words; one word wider than the row shrinks it, to half at most.
    name->setAdjustsFontSizeToFitWidth(true);
    name->setMinimumScaleFactor(0.5);
    const gfx::Rect f = name->frame();
    // Makes room for the picture on the left while the right edge stays put: in a row 320 wide the
    // name goes from x 10, width 305 to x 70, width 245.
    name->setFrame({f.x + 60, 1, f.width - 60, 58});

    // Style 1 puts a button behind the picture, style 2 a wider button with an arrow, and other
    // values give the picture alone. Only style 1 goes without the white backing, as its button
    // brings its own background picture.
    if (btnStyle != 1) {
        auto backing =
            std::make_shared<TableCellLabel>(gfx::Rect{0, 0, btnStyle == 2 ? 74.0 : 60.0, 60});
        backing->setTag(TagExBacking);
        // White in both states, so the ground behind the picture does not change when the row is
        // highlighted.
        backing->setBackgroundColor(Color::white());
        backing->setHighlightedBackgroundColor(Color::white());
        content.addSubview(backing);
    }
    auto picture = std::make_shared<ui::ImageView>(gfx::Rect{5, 1, 50, 58});
    picture->setTag(TagExPicture);
    picture->setClipsToBounds(true);
    picture->setContentMode(ui::ContentMode::ScaleAspectFit);
    content.addSubview(picture);

    if (btnStyle == 1 || btnStyle == 2) {
        auto button = plainButton({}, TagExButton);
        content.addSubview(button);
        content.sendSubviewToBack(button.get());
        if (btnStyle == 2) {
            // The button area is 74 wide here instead of 60, so the name gives up another 15 on
            // its left and starts at 85.
            const gfx::Rect n = name->frame();
            name->setFrame({n.x + 15, n.y, n.width - 15, n.height});
            button->setBackgroundColor(Color::white());
            button->setFrame({0, 0, 74, 60});
            auto arrow = std::make_shared<ui::ImageView>(gfx::Rect{45, 14, 30, 30});
            arrow->setTag(TagExArrow);
            arrow->setImage(pictures_("BtnRndGtR.png"));
            content.addSubview(arrow);
            // The white button has to cover the backing to be seen and tapped, but would then hide
            // the picture and arrow, so these are raised after it. Changing the order would cover
            // them.
            content.bringSubviewToFront(button.get());
            content.bringSubviewToFront(picture.get());
            content.bringSubviewToFront(arrow.get());
        } else {
            // Shrinks the picture to leave a rim of 4 of the button, which is 50 x 58 at 5, 1,
            // visible on every side.
            picture->setFrame({9, 5, 42, 50});
            controls_.initBtnTbl(*button);
            KVControlFactory::buttonSetBgIm(*button, theme_.imBtnExPic, theme_.imBtnExPic,
                                            theme_.imBtnExPic);
            button->setFrame({5, 1, 50, 58});
        }
    }

    // Stands 1 out of the cell at top and bottom, so that the strips of neighbouring rows meet
    // without a gap. It fits between the picture area, which ends at 60, and the name, which
    // starts at 70 or further right. It starts hidden, and the caller shows it for rows that need
    // it.
    auto strip = std::make_shared<SupsetHdrView>(gfx::Rect{60, -1, 5, cell.frame().height + 2});
    strip->setTag(TagExSupset);
    strip->setAutoresizingMask(ui::FlexibleHeight);
    strip->setHidden(true);
    const std::int32_t scheme = theme_.scheme();
    strip->setColorTint(scheme == 0 ? 3 : scheme == 1 ? 2 : 5);
    content.addSubview(strip);
}

void KVCellFactory::initWkHdrView(ui::View& view) const {
    const double w = std::trunc(view.frame().width) - 15;
    auto title = newLabel({10, 0, w, 30}, theme_.clrText, Font::boldSystem(18), TagWkHdrTitle);
    // The two frames overlap by 8, from 22 to 30, to bring the lines close together. The subtitle
    // is added last and lies on top.
    auto subtitle =
        newLabel({10, 22, w, 18}, theme_.clrText, Font::boldSystem(12), TagWkHdrSubtitle);
    title->setAutoresizingMask(ui::FlexibleWidth);
    subtitle->setAutoresizingMask(ui::FlexibleWidth);
    view.addSubview(title);
    view.addSubview(subtitle);
}

void KVCellFactory::initSupsetHdrCell(ui::TableViewCell& cell) const {
    ui::View& content = cell.contentView();
    const double h = std::trunc(cell.frame().height);
    const double y = std::trunc((h - 30) / 2);

    auto leftRight = std::make_shared<ui::SegmentedControl>(gfx::Rect{10, y, 105, 30});
    leftRight->setTag(TagSupsetMoveLR);
    // Momentary segments act as plain buttons: none stays selected after a tap, so the same arrow
    // can be tapped again and again.
    leftRight->setMomentary(true);
    leftRight->setTintColor(theme_.clrSegmentTint);
    leftRight->insertSegment(pictures_("CArLeft15White.png"), 0);
    // An empty segment keeps the two arrows apart, which makes left index 0 and right index 2. The
    // widths 40, 25 and 40 add up to the control's 105.
    leftRight->insertSegment(std::string(), 1);
    leftRight->insertSegment(pictures_("CArRight15White.png"), 2);
    leftRight->setWidth(40, 0);
    leftRight->setWidth(25, 1);
    leftRight->setWidth(40, 2);
    leftRight->setSelectedSegmentIndex(ui::SegmentedControl::NoSegment);
    content.addSubview(leftRight);

    auto upDown = std::make_shared<ui::SegmentedControl>(gfx::Rect{121, y, 80, 30});
    upDown->setTag(TagSupsetMoveUD);
    upDown->setMomentary(true);
    upDown->setTintColor(theme_.clrSegmentTint);
    upDown->insertSegment(pictures_("CArUp15White.png"), 0);
    upDown->insertSegment(pictures_("CArDown15White.png"), 1);
    upDown->setWidth(40, 0);
    upDown->setWidth(40, 1);
    upDown->setSelectedSegmentIndex(ui::SegmentedControl::NoSegment);
    content.addSubview(upDown);

    auto gear = plainButton({201, std::trunc((h - 35) / 2), 45, 35}, TagSupsetGear);
    auto gearPicture = pictures_(dark() ? "BPicGear.png" : "BPicGearDark.png");
    // The same picture is set for every state, so the gear looks alike when pressed or disabled.
    for (unsigned s : ui::kAllControlStates) gear->setImage(gearPicture, s);
    content.addSubview(gear);

    // The caption is anchored to the bottom and ends 3 above it: in a cell 80 high it runs from 61
    // to 77.
    auto label = std::make_shared<ui::Label>(gfx::Rect{10, h - 19, 300, 16});
    label->setFont(Font::boldSystem(12));
    controls_.initClrLbl(*label, theme_.clrGreyText);
    label->setAutoresizingMask(ui::FlexibleWidth);
    label->setText(fnd::localized("exsInSSets"));
    content.addSubview(label);
}

void KVCellFactory::initWMoveAddCell(ui::TableViewCell& cell) const {
    ui::View& content = cell.contentView();
    const double h = std::trunc(cell.frame().height);
    const double y = std::trunc((h - 37) / 2);
    const auto label = addSimpleLabel(cell);
    cell.setShouldIndentWhileEditing(false);

    auto addExercise = plainButton({0, y, 45, 37}, TagAddExercise);
    addExercise->setImage(pictures_("TPicAdd.png"), ui::StateNormal);
    content.addSubview(addExercise);
    content.sendSubviewToBack(addExercise.get());

    label->setText(fnd::localized("Exercise"));
    controls_.initClrLbl(*label, theme_.clrGreyText);
    const gfx::Rect f = label->frame();
    // Measured after the text is set, as this width limits how far left the second pair may move.
    const double exerciseWidth = std::ceil(label->sizeThatFits({}).width);

    auto supsets = std::make_shared<ui::Label>();
    supsets->setFont(Font::system(16));
    supsets->setText(fnd::localized("Supersets"));
    // French needs a little more room for the first label. Where the supersets' name lacks room
    // beside it ("スーパーセット"), the pair moves left, as far as the first label allows; the
    // name runs to the row's right edge.
    const double w = std::trunc(content.frame().width);
    double x = lang_ == 4 ? 172 : 177;
    // The name starts 47 after its button and ends 10 before the row's edge. In a row 320 wide
    // with x 177 it has 86; if it needs 100, 14 are lacking and x becomes 163. With a first label
    // 60 wide the limit is 117, so the move is made in full.
    const double lacking = std::ceil(supsets->sizeThatFits({}).width) - (w - 10 - (x + 47));
    if (lacking > 0) x = std::max(47 + exerciseWidth + 10, x - lacking);
    // The first label ends 2 before the second button, so a long word is cut there and does not
    // run under it.
    label->setFrame({47, std::round((h - f.height) / 2), std::min(f.width, x - 49), f.height});

    auto addSupsets = plainButton({x, y, 45, 37}, TagAddSupsets);
    addSupsets->setImage(pictures_("TPicAdd.png"), ui::StateNormal);
    content.addSubview(addSupsets);
    content.sendSubviewToBack(addSupsets.get());

    supsets->setFrame({x + 47, y, w - 10 - (x + 47), 37});
    supsets->setTag(TagSupsetsLabel);
    controls_.initClrLbl(*supsets, theme_.clrGreyText);
    supsets->setAutoresizingMask(ui::FlexibleWidth);
    content.addSubview(supsets);

    // Called last because both widths depend on the final x. The first button then ends where its
    // label does, at x - 2, and the second reaches the end of the supersets' name, so the two
    // never overlap.
    reachOverLabel(*addExercise, x - 2);
    reachOverLabel(*addSupsets, w - 10 - x);
    addSupsets->setAutoresizingMask(ui::FlexibleWidth);
}

void KVCellFactory::initCDaySelectCell(ui::TableViewCell& cell) const {
    ui::View& content = cell.contentView();
    auto title = newLabel({10, 5, 305, 20}, theme_.clrText, Font::boldSystem(18), TagDayTitle);
    title->setAutoresizingMask(ui::FlexibleWidth);
    content.addSubview(title);
    const int count = pad_ ? 13 : 5;
    // Pictures 50 wide stand 55 apart: the fifth ends at 275 and the thirteenth, on a pad, at 715.
    // Their tags run on from TagDayFirstPicture, so the 12 numbers after it must stay free of
    // other uses in this cell.
    for (int i = 0; i < count; ++i) {
        auto picture = std::make_shared<ui::ImageView>(gfx::Rect{5.0 + 55 * i, 30, 50, 50});
        picture->setTag(TagDayFirstPicture + i);
        picture->setClipsToBounds(true);
        picture->setContentMode(ui::ContentMode::Center);
        content.addSubview(picture);
    }
}

void KVCellFactory::setDisclosureMarkForCell(ui::TableViewCell& cell) const {
    auto mark = std::make_shared<ui::ImageView>(
        pictures_(dark() ? "TPicDisclosureWhite.png" : "TPicDisclosureDark.png"));
    cell.setAccessoryView(mark);
}

void KVCellFactory::setCheckMark(bool on, ui::TableViewCell& cell) const {
    cell.setAccessoryType(ui::TableViewCell::AccessoryType::None);
    // Off shows a minus picture, not an empty space, and only the check mark's name goes through
    // the theme. A new view is made for each call and replaces the earlier mark.
    cell.setAccessoryView(std::make_shared<ui::ImageView>(
        pictures_(on ? theme_.themedImName("CCheck15.png") : "EPicMinus.png")));
}
