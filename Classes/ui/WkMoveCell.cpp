/*
 * Fills one table row for a routine move and works out its height from the texts it holds. showMv
 * stores the move and flags, writes the labels and asks for a layout. getAndUseMinHeight first
 * settles the line counts of the detail and muscle labels, then adds the label heights up and
 * leaves the sum in minHeight_. layoutSubviews calls it again and uses minHeight_ to centre the
 * stack of labels, so heights and positions rest on the same numbers. Both work with the current
 * label widths, so an answer holds only for the width the row has at that moment.
 */
#include "Classes/ui/WkMoveCell.h"

#include <algorithm>
#include <cmath>

#include "Classes/entities/ExMs.h"
#include "Classes/entities/ExerciseHdr.h"
#include "Classes/entities/Muscle.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WsTexts.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/SupsetHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/graphics/Font.h"
#include "Platform/graphics/Image.h"
#include "Platform/graphics/TextMeasurer.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/TextDrawing.h"

namespace {

constexpr double kDetailLineHeight = 17;
constexpr double kMuscleLineHeight = 16;

// Cleared from the move's value mask before the sets line is written: a mask of 7 goes out as 3.
constexpr int kRestBit = 4;

// The two name fonts, made once for every cell.
const gfx::Font& nameFont() {
    static const gfx::Font font = gfx::Font::system(18);
    return font;
}
const gfx::Font& nameFontWithMuscles() {
    static const gfx::Font font = gfx::Font::system(16);
    return font;
}

// Answers null for a null exercise too, since dynamic_cast passes null through. The pointer leads
// into the exercise itself, so it must not outlive it.
const std::vector<std::shared_ptr<ExMs>>* musclesOf(const KVEx* ex) {
    if (auto* hdr = dynamic_cast<const ExerciseHdr*>(ex)) return &hdr->muscles;
    return nullptr;
}

std::shared_ptr<ui::Label> label(const gfx::Rect& frame, const gfx::Font& font,
                                 const gfx::Color& color) {
    auto l = std::make_shared<ui::Label>(frame);
    l->setFont(font);
    l->setTextColor(color);
    l->setBackgroundColor(gfx::Color::clear());
    l->setAutoresizingMask(ui::FlexibleWidth);
    return l;
}

}  // namespace

WkMoveCell::WkMoveCell(const KVTheme& theme, std::string reuseIdentifier, PictureSource pictures)
    : AltReorderPicTableViewCell(ui::TableViewCell::Style::Default, std::move(reuseIdentifier)),
      theme_(theme),
      pictures_(std::move(pictures)) {
    setIsDark(theme.isDark());
    setFrame({0, 0, 320, 60});
    contentView().setFrame({0, 0, 320, 60});
    ui::View& content = contentView();

    lblName_ = label({70, 1, 245, 58}, nameFont(), theme.clrText);
    lblName_->setLineBreakMode(gfx::LineBreakMode::WordWrap);
    lblName_->setNumberOfLines(3);
    content.addSubview(lblName_);
    lblMss_ = label({70, 0, 245, kMuscleLineHeight}, gfx::Font::system(12), theme.clrGreyText);
    // A long muscle line ("Erector spinae (Spinal erectors)") shrinks to its one line.
    lblMss_->setAdjustsFontSizeToFitWidth(true);
    lblMss_->setMinimumScaleFactor(0.6);
    content.addSubview(lblMss_);

    btnExInfo_ = std::make_shared<ui::Button>(gfx::Rect{5, 1, 50, 58});
    content.addSubview(btnExInfo_);
    lblExReplace_ = label(btnExInfo_->frame(), gfx::Font::boldSystem(44), gfx::Color::rgb(1, 0, 0));
    // No autoresizing here: layoutSubviews copies the button's frame onto this label, so the two
    // stay congruent.
    lblExReplace_->setAutoresizingMask(0);
    lblExReplace_->setTextAlignment(gfx::TextAlignment::Center);
    lblExReplace_->setText("⇄");
    lblExReplace_->setHidden(true);
    content.addSubview(lblExReplace_);

    vSupSetLine_ = std::make_shared<SupsetHdrView>(gfx::Rect{60, -1, 5, 62});
    vSupSetLine_->setHidden(true);
    const int scheme = theme.scheme();
    vSupSetLine_->setColorTint(scheme == 0 ? 3 : scheme == 1 ? 2 : 5);
    content.addSubview(vSupSetLine_);

    // Added before the two detail labels, so that their text is drawn over the button and not
    // under it.
    btnDtl_ = std::make_shared<ui::Button>(gfx::Rect{70, 22, 240, 37});
    btnDtl_->setAutoresizingMask(ui::FlexibleWidth);
    content.addSubview(btnDtl_);
    lblDtl1_ = label({70, 27, 245, kDetailLineHeight}, gfx::Font::system(14), theme.clrGreyText);
    content.addSubview(lblDtl1_);
    lblDtl2_ = label({70, 39, 245, kDetailLineHeight}, gfx::Font::system(14), theme.clrRedText);
    content.addSubview(lblDtl2_);
    // A cardio move's line (time, distance, calories and heart rate) shrinks to its one line on
    // a phone's row, narrower still while the list is edited, or takes two (fitDetailLines).
    for (auto* line : {lblDtl1_.get(), lblDtl2_.get()}) {
        line->setAdjustsFontSizeToFitWidth(true);
        line->setMinimumScaleFactor(0.6);
    }
}

void WkMoveCell::showMv(const std::shared_ptr<WMove>& move, int flags,
                        const std::optional<std::string>& note, int supsetMode) {
    mv_ = move;
    flags_ = flags;
    const KVEx* ex = move ? move->ex.get() : nullptr;
    lblName_->setText(ex ? ex->getName() : std::string());
    // With a picture source, a null picture is set as well, which clears what a reused cell showed
    // for its previous move.
    if (pictures_) {
        auto pic = ex ? pictures_(*ex) : nullptr;
        for (auto state : {ui::StateNormal, ui::StateHighlighted, ui::StateDisabled})
            btnExInfo_->setImage(pic, state);
    }

    const auto* links = musclesOf(ex);
    if ((flags & 4) && links && !links->empty()) {
        ui::AttributedString text;
        const auto append = [&text](const std::string& part, const gfx::Font& font) {
            if (!text.runs.empty()) text.runs.push_back({", ", gfx::Font::system(13), {}});
            text.runs.push_back({part, font, {}});
        };
        // Two passes give the order: links with opt 1 come first in bold, then the others, of
        // which only those with lvl 0 count. Links A (opt 1), B (opt 0, lvl 0) and C (opt 0, lvl
        // 1) give "A, B" with A bold and C left out.
        for (const auto& link : *links)
            if (link->ms && link->opt == 1)
                append(link->ms->nicOrName(), gfx::Font::boldSystem(13));
        for (const auto& link : *links)
            if (link->ms && link->opt != 1 && link->lvl == 0)
                append(link->ms->nameAndNic(), gfx::Font::system(13));
        lblMss_->setAttributedText(text);
        // The name gives up two points of size, 18 to 16, when it shares the row with the muscles.
        // The font must be set before the height is measured.
        lblName_->setFont(nameFontWithMuscles());
    } else {
        lblMss_->setText("");
        lblName_->setFont(nameFont());
    }

    if ((flags & 2) && move) {
        // A mask of 0 is taken as not collected yet, so it is filled in on the move itself before
        // the sets are written.
        if (move->actLogVals == 0) move->collectActLogVals();
        std::string sets =
            WsTexts::exlogMoveToStr(move.get(), false, move->actLogVals & ~kRestBit, ", ", " • ");
        if (sets.empty()) sets = fnd::Bundle::main().localizedString("wkBtnWSetEmpty");
        lblDtl1_->setText(sets);
    }
    if (note && !note->empty())
        lblDtl2_->setText(*note);
    else
        lblDtl2_->setText((flags & 1) ? "..." : "");

    // The superset mode travels to the view as its content mode, so the number passed in must stay
    // one that the view draws by.
    vSupSetLine_->setContentMode(static_cast<ui::ContentMode>(supsetMode));
    vSupSetLine_->setHidden(supsetMode == 0);
    vSupSetLine_->setNeedsDisplay();
    setClipsToBounds(true);
    // New texts change the line counts and heights, so the old frames no longer fit.
    setNeedsLayout();
}

// Decides between one and two lines per detail label and sets only the height; layoutSubviews
// places them. The narrower editing width is used in both looks, so switching to editing does not
// change the line count. With a name 245 wide the limit is 231.
void WkMoveCell::fitDetailLines() {
    // The lines' width while the list is edited, the narrower.
    const double width = lblName_->frame().width - 14;
    for (auto* line : {lblDtl1_.get(), lblDtl2_.get()}) {
        // Measuring at the smallest size allowed means a second line is taken only when shrinking
        // alone cannot make the text fit.
        const gfx::Font least = line->font().withSize(ui::wholeWordsLeastSize(line->font()));
        const bool two = gfx::textMeasurer().width(line->text(), least) > width;
        line->setNumberOfLines(two ? 2 : 1);
        line->setLineBreakMode(two ? gfx::LineBreakMode::WordWrap
                                   : gfx::LineBreakMode::TruncateTail);
        gfx::Rect f = line->frame();
        f.height = two ? 2 * kDetailLineHeight : kDetailLineHeight;
        line->setFrame(f);
    }
}

void WkMoveCell::fitMuscleLine() {
    // Measured in the line's bold face, the wider of its two.
    const gfx::Font bold = gfx::Font::boldSystem(13);
    const std::string text = lblMss_->text();
    gfx::Rect f = lblMss_->frame();
    const bool one =
        text.empty() ||
        gfx::textMeasurer().width(text, bold.withSize(ui::wholeWordsLeastSize(bold))) <= f.width;
    lblMss_->setNumberOfLines(one ? 1 : 0);
    lblMss_->setLineBreakMode(one ? gfx::LineBreakMode::TruncateTail
                                  : gfx::LineBreakMode::WordWrap);
    f.height = kMuscleLineHeight;
    // The wrapped text is measured at full size and rounded up, so that its last line is not cut:
    // 31.2 becomes 32. A single line keeps its 16.
    if (!one) {
        ui::TextStyle style;
        style.font = bold;
        style.lines = 0;
        style.lineBreak = gfx::LineBreakMode::WordWrap;
        f.height = std::max(f.height, std::ceil(ui::measureText(text, style, f.width).height));
    }
    lblMss_->setFrame(f);
}

// The fitting calls come first because the sum below reads the frames they set. Example without
// muscles and not editing: a name measuring 21.5 gives 23, one detail line adds 17 and the gap 4,
// so t is 44, minHeight_ 54 and the answer 60. A second line makes t 61 and the answer 71.
int WkMoveCell::getAndUseMinHeight() {
    fitDetailLines();
    fitMuscleLine();
    const auto* links = musclesOf(mv_ ? mv_->ex.get() : nullptr);
    const bool muscles = (flags_ & 4) && links && !links->empty();
    const double m = muscles ? lblMss_->frame().height + 3 : 0;
    gfx::Rect f = lblName_->frame();
    f.height = std::trunc(lblName_->sizeThatFits({f.width, 9999}).height + 2);
    lblName_->setFrame(f);
    double t = m + f.height;
    const bool dtl1 = !lblDtl1_->text().empty(), dtl2 = !lblDtl2_->text().empty();
    if (dtl1) t += lblDtl1_->frame().height;
    if (dtl2) t += lblDtl2_->frame().height;
    // Must match the spacing in layoutSubviews: in editing a gap of 5 plus 5 of padding above and
    // below the lines, otherwise the gap of 4.
    if (dtl1 || dtl2) t += (flags_ & 1) ? 15 : 4;
    // Keeps the content's own height even when the answer is raised to 60, since layoutSubviews
    // centres by it.
    minHeight_ = static_cast<int>(t + 10);
    return t < 50 ? 60 : static_cast<int>(t + 10);
}

void WkMoveCell::layoutSubviews() {
    AltReorderPicTableViewCell::layoutSubviews();
    const double h = std::trunc(contentView().frame().height);
    const bool editing = flags_ & 1;
    if (editing) {
        btnExInfo_->setContentEdgeInsets({4, 4, 4, 4});
        // Made at the first editing layout and then shared by the cells.
        static const auto frame = [this] {
            auto im = KVImages::named(theme_.themedImName("BtnSgmFwhite.png"));
            return im ? im->stretchable(10, 10) : nullptr;
        }();
        KVControlFactory::buttonSetBgIm(*btnExInfo_, frame, frame, frame);
        btnExInfo_->setBackgroundColor(gfx::Color::clear());
        btnExInfo_->setUserInteractionEnabled(true);
        btnExInfo_->setFrame({3, 1, 50, std::max(58.0, h - 2)});
    } else {
        btnExInfo_->setBackgroundColor(gfx::Color::white());
        KVControlFactory::clearBgImForButton(*btnExInfo_);
        btnExInfo_->setUserInteractionEnabled(false);
        btnExInfo_->setFrame({0, 0, 56, std::max(60.0, h)});
    }
    lblExReplace_->setFrame(btnExInfo_->frame());

    // Has to run before the positions are worked out: it refreshes minHeight_ and the label
    // heights used below.
    getAndUseMinHeight();
    // The 5 is half of the 10 added in minHeight_. With h 60 and minHeight_ 54 the stack starts at
    // 3 + 5 = 8, and its 44 points end at 52, leaving 8 below as well.
    double y = static_cast<int>((h - minHeight_) / 2) + 5;
    if ((flags_ & 4) && !lblMss_->text().empty()) {
        gfx::Rect f = lblMss_->frame();
        f.y = y;
        lblMss_->setFrame(f);
        y += f.height + 3;
    }
    gfx::Rect name = lblName_->frame();
    name.y = y;
    lblName_->setFrame(name);

    // Without a sets line the note moves up into the first place, so no gap is left. In editing
    // showMv writes "..." for a missing note, which keeps a line there to carry the button.
    ui::Label* first = nullptr;
    ui::Label* second = nullptr;
    if (!lblDtl1_->text().empty()) {
        first = lblDtl1_.get();
        second = lblDtl2_.get();
    } else if (!lblDtl2_->text().empty()) {
        first = lblDtl2_.get();
    }
    const double p = editing ? 7 : 0, e = editing ? 5 : 0;
    const double yd = y + name.height + (editing ? 5 : 4);
    double linesHeight = 0;
    if (first) {
        first->setFrame({name.x + p, yd + e, name.width - 2 * p, first->frame().height});
        linesHeight += first->frame().height;
        if (second) {
            second->setFrame(
                {name.x + p, first->frame().maxY(), name.width - 2 * p, second->frame().height});
            linesHeight += second->frame().height;
        }
    }
    const auto align = editing ? gfx::TextAlignment::Center : gfx::TextAlignment::Left;
    lblDtl1_->setTextAlignment(align);
    lblDtl2_->setTextAlignment(align);
    if (editing) {
        gfx::Rect d = btnDtl_->frame();
        d.y = yd;
        // Encloses the lines with the padding: two single lines give 34 + 10 = 44. With the gap of
        // 5 that is the 34 + 15 counted in getAndUseMinHeight.
        d.height = linesHeight + 2 * e;
        btnDtl_->setFrame(d);
    }
    btnDtl_->setHidden(!editing || first == nullptr);
    // Reaches one point past the row at the top and bottom, so the bar fills the full height
    // without a gap at the edges; clipping cuts off the rest.
    vSupSetLine_->setFrame({60, -1, 5, h + 2});
    vSupSetLine_->setNeedsDisplay();
}
