/*
 * Builds the header strips above lists and charts in two steps. The init methods lay out labels,
 * buttons and segmented controls at computed frames and give them tags; the show methods later
 * find them by tag and fill them from a filter. The tag numbers are the whole link between the
 * two, and they differ between headers (7 is the expand button in the exercise filter but the
 * split row in the routine filter), so a show method needs a view built by its own init method.
 * Filter texts and colours come ready from KVFilterTexts.
 */
#include "Classes/ui/KVHeaderFactory.h"

#include <cmath>

#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVExFilter.h"
#include "Classes/entities/KVWkFilter.h"
#include "Classes/entities/WsTexts.h"
#include "Classes/ui/ChartLegendView.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVFilterTexts.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/graphics/Image.h"
#include "Platform/graphics/TextMeasurer.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TextField.h"

using gfx::Color;
using gfx::Font;
using gfx::Rect;

namespace {

// Keeps the left edge and grows; keeps the right edge and grows.
constexpr unsigned kGrowKeepLeft = ui::FlexibleWidth | ui::FlexibleRightMargin;
constexpr unsigned kGrowKeepRight = ui::FlexibleWidth | ui::FlexibleLeftMargin;

const Color kHdrGreen = Color::rgb(0, 1, 0);
const Color kHdrBlue = Color::rgb(0, 0, 1);
const Color kHdrRed = Color::rgb(1, 0, 0);

template <class T>
T* hdrTagged(ui::View& view, int tag) {
    // Null both when no view has the tag and when the view has another type, so callers test once
    // and a header may leave controls out.
    return dynamic_cast<T*>(view.viewWithTag(tag));
}

template <class T>
std::shared_ptr<T> hdrAdd(ui::View& view, const Rect& frame, int tag, unsigned autoresizing) {
    auto v = std::make_shared<T>(frame);
    v->setTag(tag);
    v->setAutoresizingMask(autoresizing);
    view.addSubview(v);
    return v;
}

std::shared_ptr<ui::Label> hdrNewLabel(ui::View& view, const Rect& frame, int tag,
                                       unsigned autoresizing, std::optional<Color> color,
                                       std::optional<Font> font) {
    auto l = hdrAdd<ui::Label>(view, frame, 0, autoresizing);
    KVControlFactory::initNewLbl(*l, color, font, tag);
    return l;
}

// Widens the caption to its text, keeping its right edge; answers by how much it grew (less
// than zero: it narrowed).
double hdrFitCaption(ui::Label& caption) {
    // Rounding up keeps the text from being cut: a caption 78 wide with a text of 60.4 gives d =
    // -17 and a new width of 61. A second call with the same text gives 0, so showing a header
    // again moves nothing.
    const double d = std::ceil(gfx::textMeasurer().width(caption.text(), caption.font()) -
                               caption.frame().width);
    Rect f = caption.frame();
    f.x -= d;
    f.width += d;
    caption.setFrame(f);
    return d;
}

// Moves the view left by `d`; `grow` keeps its right edge instead, `shrink` its left edge.
void hdrShiftLeft(ui::View* v, double d, bool grow = false, bool shrink = false) {
    if (v == nullptr || d == 0) return;
    Rect f = v->frame();
    if (shrink) {
        f.width -= d;
    } else {
        f.x -= d;
        if (grow) f.width += d;
    }
    v->setFrame(f);
}

// A caption on the header's strip in the scheme's header ink: dark on the light schemes' pale
// strips, light on the dark scheme's black one.
void hdrInk(ui::Label& l, const KVTheme& theme) {
    l.setTextColor(theme.clrHdrText);
    l.setShadowColor(theme.clrHdrShadow);
    l.setShadowOffset(theme.ofstHdrShadow);
}

// Restores the header ink as well as the text, because an earlier narrowed filter left the caption
// in the filtered colour.
void hdrCaptionUnfiltered(ui::Label& l, const KVTheme& theme) {
    hdrInk(l, theme);
    l.setText(fnd::localized("Filter"));
}

}  // namespace

KVHeaderFactory::KVHeaderFactory(const KVTheme& theme, const KVControlFactory& controls,
                                 KVTheme::ImageLoader pictures, int lang, double screenWidth)
    : theme_(theme),
      controls_(controls),
      pictures_(std::move(pictures)),
      lang_(lang),
      screenWidth_(screenWidth) {}

Font KVHeaderFactory::captionFont() const {
    return Font::boldSystem(lang_ == 3 ? 13 : 16);
}

// ---- Exercise filter

void KVHeaderFactory::initExFilterHdrView(ui::View& view, bool grp, bool nameSearch) const {
    const double w = std::trunc(view.frame().width);
    // Half of the width between the 8 point margins: at a width of 320 it is 152, and the lower
    // two buttons run from 8 to 156 and from 164 to 312.
    const double h = std::trunc((w - 16) / 2);
    // x0 is where the clear button starts, and the caption and expand button are placed from it.
    // The caption ends at w - 20 and the expand button at w - 8 whatever x0 is. Without a name
    // search or a group button they take the whole row.
    double x0 = 8;
    if (nameSearch) {
        // On a 320 point header where wide() is false, the field is 120 wide, the segment runs
        // from 133 to 193 and x0 becomes 198.
        const double fieldWidth = wide() ? w - 245 : w - 200;
        auto field = hdrAdd<ui::TextField>(view, {8, 10, fieldWidth, 30}, 2, ui::FlexibleWidth);
        KVControlFactory::initNewEdt(*field, Font::boldSystem(16), ui::KeyboardType::Default,
                                     nullptr);
        field->setAutocapitalizes(false);
        const double segX = fieldWidth + (wide() ? 18 : 13);
        const double segWidth = wide() ? 100 : 60;
        auto kind =
            hdrAdd<ui::SegmentedControl>(view, {segX, 10, segWidth, 30}, 3, ui::FlexibleLeftMargin);
        // One segment used as a button: being momentary it keeps no selection and can be tapped
        // again. showExFilterInHdrView swaps its picture for the kind's.
        kind->setMomentary(true);
        kind->setTintColor(theme_.clrSegmentTintForTblHdr);
        kind->insertSegment(pictures_("SPicWeights.png"), 0);
        auto caption = hdrNewLabel(view, {8, 40, segX + segWidth - 8, 20}, 4, ui::FlexibleWidth,
                                   std::nullopt, std::nullopt);
        hdrInk(*caption, theme_);
        caption->setTextAlignment(gfx::TextAlignment::Right);
        x0 = segX + segWidth + 5;
    } else if (grp) {
        auto group =
            hdrAdd<ui::Button>(view, {8, 5, wide() ? w - 175 : w - 135, 40}, 1, ui::FlexibleWidth);
        group->titleLabel().setFont(Font::italicSystem(16));
        group->setContentHorizontalAlignment(ui::HorizontalAlignment::Left);
        group->setTitleColor(theme_.clrBlueText, ui::StateNormal);
        controls_.initClrLbl(group->titleLabel(), theme_.clrBlueText);
        x0 = group->frame().width + 13;
    }

    auto caption = hdrNewLabel(view, {x0 + 35, 10, w - x0 - 55, 30}, 5, ui::FlexibleLeftMargin,
                               std::nullopt, captionFont());
    hdrInk(*caption, theme_);
    // Lies over the caption and reaches 12 points further right, so that a tap on the caption
    // lands on the button.
    auto expand =
        hdrAdd<ui::Button>(view, {x0 + 35, 5, w - x0 - 43, 40}, 7, ui::FlexibleLeftMargin);
    expand->setContentHorizontalAlignment(ui::HorizontalAlignment::Right);
    expand->titleLabel().setFont(Font::system(16));

    auto clear = hdrAdd<ui::Button>(view, {x0, 5, 40, 40}, 6, ui::FlexibleLeftMargin);
    clear->setImage(pictures_("BPicClear.png"), ui::StateNormal);

    // Each choice is a button with a separate label over it, which can wrap to two lines and
    // change colour apart from the button. The label's tag is the button's plus one, which is how
    // showExFilterInHdrView comes to look for 9, 11 and 13.
    const auto choice = [&](const Rect& button, int tag, unsigned autoresizing, const Rect& label) {
        auto b = hdrAdd<ui::Button>(view, button, tag, autoresizing);
        controls_.initBtnEdt(*b);
        auto l = hdrNewLabel(view, label, tag + 1, autoresizing, kHdrBlue, Font::boldSystem(14));
        l->setNumberOfLines(2);
        l->setLineBreakMode(gfx::LineBreakMode::WordWrap);
        l->setTextAlignment(gfx::TextAlignment::Center);
    };
    choice({8, 66, w - 16, 45}, 8, ui::FlexibleWidth, {13, 66, w - 26, 45});
    choice({8, 116, h - 4, 45}, 10, kGrowKeepLeft, {13, 116, h - 14, 45});
    choice({h + 12, 116, h - 4, 45}, 12, kGrowKeepRight, {h + 17, 116, h - 14, 45});
}

void KVHeaderFactory::showExFilterInHdrView(ui::View& view, const KVExFilter& filter,
                                            const Muscles& muscles,
                                            const std::string& nameSearched) const {
    const auto texts = KVFilterTexts::exFilter(filter, muscles);
    // An empty name leaves the field's text alone instead of clearing it.
    if (auto* field = hdrTagged<ui::TextField>(view, 2); field && !nameSearched.empty())
        field->setText(nameSearched);
    if (texts.kindPicture)
        if (auto* kind = hdrTagged<ui::SegmentedControl>(view, 3))
            kind->setImage(pictures_(*texts.kindPicture), 0);
    if (auto* kindCaption = hdrTagged<ui::Label>(view, 4)) kindCaption->setText(texts.kindText);

    auto* group = hdrTagged<ui::Button>(view, 1);
    if (group && texts.groupTitle) KVControlFactory::button(*group, *texts.groupTitle);
    const std::pair<int, const KVFilterTexts::Line*> lines[] = {
        {9, &texts.equipment}, {11, &texts.isolation}, {13, &texts.difficulty}};
    // For the other kinds these lines are empty, so the labels keep their last texts.
    if (texts.weights)
        for (const auto& [tag, line] : lines)
            if (auto* l = hdrTagged<ui::Label>(view, tag)) {
                l->setText(line->text);
                l->setTextColor(line->color);
            }

    auto* caption = hdrTagged<ui::Label>(view, 5);
    auto* clear = hdrTagged<ui::Button>(view, 6);
    if (caption) {
        if (texts.narrowed) {
            controls_.initClrLbl(*caption, KVFilterTexts::filteredColor(theme_));
            caption->setText(fnd::localized("Filtered"));
        } else {
            hdrCaptionUnfiltered(*caption, theme_);
        }
        // Hidden for the other kinds but still fitted below, because the group button takes its
        // right edge from this frame.
        caption->setHidden(!texts.weights);
        // The caption takes its text's width; the clear button keeps its distance from it and
        // the name search's field gives the room up.
        const double d = hdrFitCaption(*caption);
        // At 320 points with the name search the caption starts out 67 wide, where wide() is
        // false; a text of 57.2 gives d = -9. The clear button goes from 198 to 207, the segment
        // from 133 to 142, and the field grows from 120 to 129, so the gaps stay the same. The
        // expand button's left edge follows the caption while its right edge stays at 312.
        hdrShiftLeft(view.viewWithTag(7), d, true);
        hdrShiftLeft(clear, d);
        hdrShiftLeft(view.viewWithTag(3), d);
        hdrShiftLeft(view.viewWithTag(4), d, false, true);
        hdrShiftLeft(view.viewWithTag(2), d, false, true);
    }
    if (clear) clear->setHidden(!texts.narrowed);
    if (auto* expand = view.viewWithTag(7)) expand->setHidden(!texts.weights);

    // Has to follow the shifts above, as it reads the moved frames. With weights the button stops
    // 5 points before the clear button, even a hidden one. For other kinds the clear button,
    // caption and expand button are all hidden, so the button runs on to the caption's right edge.
    if (group) {
        Rect f = group->frame();
        f = {std::trunc(f.x), std::trunc(f.y), f.width, std::trunc(f.height)};
        if (texts.weights && clear)
            f.width = clear->frame().x - 5 - f.x;
        else if (!texts.weights && caption)
            f.width = caption->frame().x + caption->frame().width - f.x;
        group->setFrame(f);
    }
}

// ---- Routine filter

void KVHeaderFactory::initWkFilterHdrView(ui::View& view) const {
    const double w = std::trunc(view.frame().width);
    // Goes by the screen's width, not the view's, and is only the starting width: the control
    // stretches with the header.
    const double k = screenWidth_ >= 375 ? 160 : 130;
    auto help = hdrAdd<ui::Button>(view, {0, 5, 40, 40}, 1, 0);
    help->setImage(pictures_("BtnHelpBlue.png"), ui::StateNormal);

    auto kind = hdrAdd<ui::SegmentedControl>(view, {50, 10, k, 30}, 5, ui::FlexibleWidth);
    kind->setTintColor(theme_.clrSegmentTintForTblHdr);
    // The pictures stand in the order of wkKindSegment, whose result selects one of these
    // segments.
    int i = 0;
    for (const char* picture :
         {"SPicWeights.png", "SPicCardio.png", "SPicFlex.png", "SPicPlyo.png"})
        kind->insertSegment(pictures_(picture), i++);
    auto kindCaption =
        hdrNewLabel(view, {50, 40, k, 20}, 6, ui::FlexibleWidth, std::nullopt, Font::system(16));
    hdrInk(*kindCaption, theme_);
    kindCaption->setTextAlignment(gfx::TextAlignment::Center);
    // A kind's long name ("Plyometrics" in some languages) shrinks a little under its segments.
    kindCaption->setAdjustsFontSizeToFitWidth(true);
    kindCaption->setMinimumScaleFactor(0.75);

    auto expand = hdrAdd<ui::Button>(view, {w - 108, 5, 100, 40}, 4, ui::FlexibleLeftMargin);
    expand->setContentHorizontalAlignment(ui::HorizontalAlignment::Right);
    expand->titleLabel().setFont(Font::system(16));
    auto caption = hdrNewLabel(view, {w - 108, 10, 78, 30}, 2, ui::FlexibleLeftMargin, std::nullopt,
                               captionFont());
    hdrInk(*caption, theme_);
    auto clear = hdrAdd<ui::Button>(view, {w - 153, 5, 40, 40}, 3, ui::FlexibleLeftMargin);
    clear->setImage(pictures_("BPicClear.png"), ui::StateNormal);

    // A value gives the title and its position the index. The split row starts at value 1, so
    // showWkFilterInHdrView subtracts 1, while difficulty and equipment values are their own
    // index. The tags 7, 9 and 8 do not follow the order of the rows.
    const auto segments = [&](int tag, double y, auto title, std::initializer_list<int> values) {
        auto s = hdrAdd<ui::SegmentedControl>(view, {8, y, w - 16, 30}, tag, ui::FlexibleWidth);
        s->setTintColor(theme_.clrSegmentTintForTblHdr);
        int index = 0;
        for (int v : values) s->insertSegment(title(v), index++);
    };
    segments(7, 70, [](int v) { return WsTexts::getWkSplitName(v, 2); }, {1, 2, 3, 4});
    segments(9, 110, [](int v) { return WsTexts::getKVExDifTypeName(v, false); }, {0, 1, 2});
    segments(8, 150, [](int v) { return WsTexts::getWkEquipName(v, true); }, {0, 1, 2});
}

void KVHeaderFactory::showWkFilterInHdrView(ui::View& view, const KVWkFilter& filter) const {
    const bool narrowed = KVFilterTexts::wkNarrowed(filter);
    auto* caption = hdrTagged<ui::Label>(view, 2);
    auto* clear = view.viewWithTag(3);
    if (caption) {
        if (narrowed) {
            controls_.initClrLbl(*caption, KVFilterTexts::filteredColor(theme_));
            caption->setText(fnd::localized("Filtered"));
        } else {
            hdrCaptionUnfiltered(*caption, theme_);
        }
        // The caption takes its text's width; its right edge, the expand button's right edge
        // and the clear button's distance from it stay.
        const double d = hdrFitCaption(*caption);
        // At 320 points the caption starts at 212 and ends at 290. With d = -17 it starts at 229,
        // as does the expand button, and the clear button goes from 167 to 184, still ending 5
        // points before the caption.
        hdrShiftLeft(view.viewWithTag(4), d, true);
        hdrShiftLeft(clear, d);
    }
    if (clear) clear->setHidden(!narrowed);

    if (auto* kind = hdrTagged<ui::SegmentedControl>(view, 5))
        kind->setSelectedSegmentIndex(KVFilterTexts::wkKindSegment(filter.extype));
    if (auto* kindCaption = hdrTagged<ui::Label>(view, 6))
        kindCaption->setText(KVFilterTexts::wkKindText(filter.extype));
    // A value out of range means no selection: an open split of -1 arrives as -2 and ends as -1,
    // while a split of 3 selects index 2.
    const auto selectUpTo = [](ui::SegmentedControl* s, int value, int count) {
        if (s) s->setSelectedSegmentIndex(value >= 0 && value < count ? value : -1);
    };
    selectUpTo(hdrTagged<ui::SegmentedControl>(view, 7), filter.split - 1, 4);
    if (auto* equip = hdrTagged<ui::SegmentedControl>(view, 8)) {
        // Equipment can be chosen with no kind set (0) or with weights (2). For other kinds the
        // row is faded and shows no choice, while the filter itself keeps its value.
        const bool any = filter.extype == 0 || filter.extype == 2;
        selectUpTo(equip, any ? filter.equip : -1, 3);
        equip->setEnabled(any);
        equip->setAlpha(any ? 1 : 0.3);
    }
    selectUpTo(hdrTagged<ui::SegmentedControl>(view, 9), filter.dif, 3);
}

// ---- Shared segmented controls

void KVHeaderFactory::ensureSegments(ui::SegmentedControl& control, int n) {
    // Rebuilds only when the count differs, so a control that already fits keeps its titles and
    // pictures. New segments are blank, and callers fill them by index.
    if (control.numberOfSegments() == n) return;
    control.removeAllSegments();
    for (int i = 0; i < n; ++i) control.insertSegment(std::string(), i);
}

void KVHeaderFactory::initSgmYear(ui::SegmentedControl& control, std::int64_t year) const {
    ensureSegments(control, 3);
    // Each segment is cleared of the other kind of content first, so a reused control shows either
    // the picture or the text. Being momentary, the arrows act as buttons that can be tapped
    // repeatedly. Calling this again with another year changes the middle title.
    control.setTitle("", 0);
    control.setImage(pictures_("CArLeft15White.png"), 0);
    control.setImage(nullptr, 1);
    control.setTitle(std::to_string(year), 1);
    control.setTitle("", 2);
    control.setImage(pictures_("CArRight15White.png"), 2);
    control.setSelectedSegmentIndex(ui::SegmentedControl::NoSegment);
    control.setMomentary(true);
}

void KVHeaderFactory::initSgmPeriods(ui::SegmentedControl& control, int index, bool limit3Y) const {
    ensureSegments(control, 4);
    // The titles run from the longest period to the shortest; limit3Y changes only what index 0 is
    // called.
    int i = 0;
    for (const char* key : {limit3Y ? "msrSw3y" : "msrSwAll", "msrSw1y", "msrSw90d", "msrSw30d"})
        control.setTitle(fnd::localized(key), i++);
    control.setMomentary(false);
    control.setSelectedSegmentIndex(index);
}

void KVHeaderFactory::initSgmUnits(ui::SegmentedControl& control, int msrtype) const {
    control.setTintColor(theme_.clrSegmentTint);
    control.setMomentary(false);
    ensureSegments(control, 2);
    // Type 0 gets the weight units, any other type the general titles; index 0 is the imperial
    // side in both cases.
    control.setTitle(fnd::localized(msrtype == 0 ? "lb" : "msrImperial"), 0);
    control.setTitle(fnd::localized(msrtype == 0 ? "kg" : "msrMetric"), 1);
}

void KVHeaderFactory::initSgmGender(ui::SegmentedControl& control) const {
    // Sets titles only and does not call ensureSegments, so the control must already have its two
    // segments.
    control.setTitle(fnd::localized("msrMale"), 0);
    control.setTitle(fnd::localized("msrFemale"), 1);
}

void KVHeaderFactory::initSgmFat(ui::SegmentedControl& control) const {
    control.setTintColor(theme_.clrSegmentTint);
    control.setMomentary(false);
    ensureSegments(control, 6);
    int i = 0;
    for (const char* key : {"msrFatTypeMSs", "msrFatTypeUSNSs", "msrFatTypeSFDW4Ss",
                            "msrFatTypeSFJP3Ss", "msrFatTypeSFJP4Ss", "msrFatTypeSFJP7Ss"})
        control.setTitle(fnd::localized(key), i++);
}

void KVHeaderFactory::initSegmentTableChart(ui::SegmentedControl& control, int index,
                                            const void* target, ui::Control::Action action,
                                            bool canTeamCmp) const {
    // Removed first, so that calling this again for the same target does not register it twice and
    // the changes below do not reach it. An empty action therefore leaves the target detached.
    control.removeTarget(target, ui::ValueChanged);
    control.setTintColor(theme_.clrSegmentTintForNavBar);
    control.setMomentary(false);
    ensureSegments(control, canTeamCmp ? 3 : 2);
    control.setImage(nullptr, 0);
    control.setTitle("123", 0);
    control.setTitle("", 1);
    control.setImage(pictures_("BPicGraph.png"), 1);
    if (canTeamCmp) {
        // Other users' statistics: a sign for "compared with", the same in every language.
        control.setImage(nullptr, 2);
        control.setTitle("\u21C4", 2);
    }
    // Index 2 exists only with canTeamCmp.
    control.setSelectedSegmentIndex(index);
    if (action) control.addTarget(target, ui::ValueChanged, std::move(action));
}

// ---- History and comparison headers

void KVHeaderFactory::addTitleLabel(ui::View& view, const Rect& frame, int tag,
                                    unsigned autoresizing, const std::string& text) const {
    auto l = hdrAdd<ui::Label>(view, frame, tag, autoresizing);
    l->setFont(Font::boldSystem(15));
    controls_.initHdrLbl(*l);
    l->setTextAlignment(gfx::TextAlignment::Center);
    // An exercise's long name shrinks to fit, down to the smallest readable size, before it is cut.
    l->setAdjustsFontSizeToFitWidth(true);
    // 0.6 of 15 points is 9 points; a name that is still too long then loses its end.
    l->setMinimumScaleFactor(0.6);
    l->setLineBreakMode(gfx::LineBreakMode::TruncateTail);
    l->setText(text);
}

void KVHeaderFactory::addFieldAndCaption(ui::View& view, const Rect& field, int fieldTag,
                                         const Rect& caption, int captionTag,
                                         unsigned autoresizing) const {
    auto f = hdrAdd<ui::TextField>(view, field, fieldTag, autoresizing);
    KVControlFactory::initNewEdt(*f, Font::system(16), ui::KeyboardType::Default, nullptr);
    f->setTextAlignment(gfx::TextAlignment::Center);
    // A long choice shrinks to fit rather than losing both ends.
    f->setAdjustsFontSizeToFitWidth(true);
    f->setMinimumFontSize(10);
    auto l = hdrAdd<ui::Label>(view, caption, captionTag, autoresizing);
    l->setFont(Font::boldSystem(14));
    controls_.initHdrLbl(*l);
    l->setTextAlignment(gfx::TextAlignment::Center);
}

void KVHeaderFactory::addYearSwitch(ui::View& view, const Rect& frame,
                                    unsigned autoresizing) const {
    auto year = hdrAdd<ui::SegmentedControl>(view, frame, 1, autoresizing);
    year->setTintColor(theme_.clrSegmentTint);
    // Year 0 is a placeholder title; the same control can be given to initSgmYear again, which
    // keeps its three segments.
    initSgmYear(*year, 0);
}

void KVHeaderFactory::addUnits(ui::View& view, const Rect& frame, int tag, bool hidden) const {
    auto units = hdrAdd<ui::SegmentedControl>(view, frame, tag, ui::FlexibleLeftMargin);
    initSgmUnits(*units, 5);
    units->setHidden(hidden);
}

std::shared_ptr<ui::SegmentedControl> KVHeaderFactory::titledSegments(
    const Rect& frame, int tag, std::initializer_list<const char*> keys, const Color& tint,
    unsigned autoresizing) const {
    // Only makes the control; the caller adds it to a view. A segment's index is the place of its
    // key in the list.
    auto s = std::make_shared<ui::SegmentedControl>(frame);
    s->setTag(tag);
    s->setAutoresizingMask(autoresizing);
    s->setTintColor(tint);
    s->setMomentary(false);
    int i = 0;
    for (const char* key : keys) s->insertSegment(fnd::localized(key), i++);
    return s;
}

void KVHeaderFactory::addGoalBlock(ui::View& view, gfx::Point origin, int firstTag,
                                   unsigned autoresizing) const {
    // Takes four tags in a row from firstTag: the button, the caption, the value and the date.
    // With 10 that is 10 to 13, with 4 it is 4 to 7, so other controls of the same header have to
    // keep off them.
    auto button = hdrAdd<ui::Button>(view, {origin.x, origin.y, 100, 56}, firstTag, autoresizing);
    if (theme_.isDark()) {
        auto stretch = [this](const char* name) {
            auto picture = pictures_(name);
            return picture ? picture->stretchable(10, 0) : nullptr;
        };
        auto normal = stretch("BtnBarNameXL.png"), down = stretch("BtnBarNameXLDown.png");
        button->setBackgroundImage(normal, ui::StateNormal);
        button->setBackgroundImage(down, ui::StateHighlighted);
        button->setBackgroundImage(down, ui::StateDisabled);
    } else {
        controls_.initBtnTbl(*button);
    }
    const auto label = [&](double dy, double height, int tag, const Font& font) {
        // The labels lie over the button, 5 points in on either side, and stack at 3, 20 and 40
        // within its height of 56.
        auto l =
            hdrAdd<ui::Label>(view, {origin.x + 5, origin.y + dy, 90, height}, tag, autoresizing);
        l->setFont(font);
        l->setTextAlignment(gfx::TextAlignment::Center);
        return l;
    };
    auto caption = label(3, 16, firstTag + 1, Font::boldSystem(11));
    controls_.initHdrLbl(*caption);
    caption->setText(fnd::localized("Goal"));
    auto value = label(20, 16, firstTag + 2, Font::boldSystem(15));
    controls_.initClrLbl(*value, theme_.clrGreenText);
    value->setText("-");
    auto date = label(40, 14, firstTag + 3, Font::boldSystem(12));
    controls_.initHdrLbl(*date);
    date->setText("-");
}

void KVHeaderFactory::initExDatesHdrView(ui::View& view, const Exercise* exercise) const {
    const bool weights = exercise && exercise->exType == 2;
    const Rect f = view.frame();
    // Sized to 320 before anything is added, since the frames below are made for that width; the
    // masks then stretch the parts when the view grows. Without an exercise the two rows of
    // switches need only 95 points.
    view.setFrame({f.x, f.y, 320, exercise ? 123.0 : 95.0});
    view.setAutoresizingMask(ui::FlexibleWidth);
    if (exercise) {
        addTitleLabel(view, {7, 3, 306, 18}, 0, ui::FlexibleWidth, exercise->name);
        // With weights the year switch stops at 203 and leaves the column from 213 to the units;
        // otherwise it runs to 313 and the units are made but hidden.
        addYearSwitch(view, {7, 25, weights ? 196.0 : 306.0, 30},
                      weights ? kGrowKeepLeft : kGrowKeepRight);
    } else {
        view.addSubview(titledSegments({7, 12, 140, 30}, 8, {"exHistDays", "exHistMss"},
                                       theme_.clrSegmentTint, kGrowKeepLeft));
        view.addSubview(titledSegments({7, 60, 140, 30}, 14, {"exHistMssLess", "exHistMssMore"},
                                       theme_.clrSegmentTint, kGrowKeepLeft));
        addYearSwitch(view, {157, 12, 156, 30}, kGrowKeepRight);
        return;
    }
    addUnits(view, {213, 25, 100, 30}, 2, !weights);
    addFieldAndCaption(view, {7, 73, 196, 30}, 7, {7, 103, 196, 16}, 9, ui::FlexibleRightMargin);

    // The month arrows and their caption sit where the goal block goes, so both start hidden;
    // showing them together with the goal would draw one over the other.
    auto month = hdrAdd<ui::SegmentedControl>(view, {213, 73, 100, 30}, 15, ui::FlexibleLeftMargin);
    month->insertSegment(pictures_("CArLeft15White.png"), 0);
    month->insertSegment(pictures_("CArRight15White.png"), 1);
    month->setMomentary(true);
    month->setHidden(true);
    auto monthCaption = hdrAdd<ui::Label>(view, {213, 103, 100, 16}, 16, ui::FlexibleLeftMargin);
    monthCaption->setFont(Font::boldSystem(14));
    controls_.initHdrLbl(*monthCaption);
    monthCaption->setTextAlignment(gfx::TextAlignment::Center);
    monthCaption->setHidden(true);

    addGoalBlock(view, {213, 63}, 10, ui::FlexibleLeftMargin);
}

void KVHeaderFactory::initExCmpHdrView(ui::View& view, const Exercise* exercise) const {
    const bool weights = exercise && exercise->exType == 2;
    const Rect f = view.frame();
    view.setFrame({f.x, f.y, 320, 123});
    view.setAutoresizingMask(ui::FlexibleWidth);
    addTitleLabel(view, {7, 3, 306, 18}, 0, ui::FlexibleWidth, exercise ? exercise->name : "");
    // The fields take part of a wider screen: a group ("Men and women, All ages") reads whole.
    addFieldAndCaption(view, {7, 25, weights ? 196.0 : 306.0, 30}, 21, {7, 55, 196, 16}, 22,
                       kGrowKeepLeft);
    addUnits(view, {213, 25, 100, 30}, 2, !weights);
    // This second pair has the tags and frames of the field in initExDatesHdrView; the first pair
    // above uses 21 and 22.
    addFieldAndCaption(view, {7, 73, 196, 30}, 7, {7, 103, 196, 16}, 9, kGrowKeepLeft);
    addGoalBlock(view, {213, 63}, 10, ui::FlexibleLeftMargin);
}

void KVHeaderFactory::initMsrDatesHdrView(ui::View& view, double windowWidth, bool showSides,
                                          bool showUnits, bool showGoal) const {
    // The right column starts at w - 107 and is 100 wide with a 7 point margin: at 320 it runs
    // from 213 to 313. The mask loop at the end tells the columns apart by that edge, so a control
    // meant to stay on the right must start at or after it.
    const double w = std::trunc(windowWidth);
    const Rect f = view.frame();
    // With units the goal block runs from 63 to 119; without them it moves up to run from 25 to
    // 81, which fits in 90 when there are no sides either.
    view.setFrame({f.x, f.y, w, showSides || showUnits ? 123.0 : 90.0});
    addTitleLabel(view, {7, 3, w - 14, 18}, 21, 0, "");
    addYearSwitch(view, {7, 25, w - 124, 30}, 0);
    if (showUnits) addUnits(view, {w - 107, 25, 100, 30}, 2, false);
    if (showSides)
        view.addSubview(titledSegments({7, 78, w - 124, 30}, 3,
                                       {"msrSwLeft", "msrSwAvg", "msrSwRight"},
                                       theme_.clrSegmentTint, 0));
    if (showGoal) addGoalBlock(view, {w - 107, showUnits ? 63.0 : 25.0}, 4, 0);
    // Made at the window's width, it follows a turn: the units and the goal keep to the right
    // edge, the rest stretches.
    for (const auto& sub : view.subviews())
        sub->setAutoresizingMask(sub->frame().x >= w - 107 ? ui::FlexibleLeftMargin
                                                           : ui::FlexibleWidth);
}

void KVHeaderFactory::initMsrCmpHdrView(ui::View& view, double windowWidth, bool showSides,
                                        bool showUnits) const {
    const double w = std::trunc(windowWidth);
    const Rect f = view.frame();
    view.setFrame({f.x, f.y, w, showSides || showUnits ? 123.0 : 90.0});
    addTitleLabel(view, {7, 3, w - 14, 18}, 21, 0, "");
    addFieldAndCaption(view, {7, 25, w - 124, 30}, 22, {7, 55, w - 124, 16}, 23, 0);
    if (showUnits) addUnits(view, {w - 107, 25, 100, 30}, 2, false);
    if (showSides)
        view.addSubview(titledSegments({7, 78, w - 124, 30}, 3,
                                       {"msrSwLeft", "msrSwAvg", "msrSwRight"},
                                       theme_.clrSegmentTint, 0));
    addGoalBlock(view, {w - 107, showUnits ? 63.0 : 25.0}, 4, 0);
    // Clears the masks given above, so the parts keep the layout of the width they were made at,
    // unlike in initMsrDatesHdrView.
    for (const auto& sub : view.subviews()) sub->setAutoresizingMask(ui::AutoresizingNone);
}

void KVHeaderFactory::initWkTimeDatesHdrView(ui::View& view, double windowWidth) const {
    const double w = std::trunc(windowWidth);
    const Rect f = view.frame();
    view.setFrame({f.x, f.y, w, 100});
    // With both margins and the width flexible, a change of width is shared between all three
    // instead of going to the width alone.
    constexpr unsigned kStretch =
        ui::FlexibleLeftMargin | ui::FlexibleWidth | ui::FlexibleRightMargin;
    view.addSubview(titledSegments({7, 5, w - 14, 30}, 17, {"wkDur", "exInpCal", "wkWgtTtl"},
                                   theme_.clrSegmentTint, kStretch));
    addYearSwitch(view, {7, 45, w - 14, 30}, kStretch);

    auto legend = hdrAdd<ChartLegendView>(view, {7, 80, w - 14, 20}, 18, ui::FlexibleLeftMargin);
    legend->setBackgroundColor(Color::clear());
    legend->setContentMode(ui::ContentMode::Right);
    legend->names =
        std::vector<std::string>{fnd::localized("chartLegendTtl"), fnd::localized("chartLegendCar"),
                                 fnd::localized("chartLegendRest")};
    // Listed in the order of the names above, so the two lists have to change together.
    legend->colors = std::vector<Color>{kHdrGreen, kHdrBlue, kHdrRed};
    legend->nameColor = theme_.clrOnBgnd(theme_.clrGreyText);
    legend->shadowColor = theme_.clrColoredTxtShadow;
    legend->shadowOffset = theme_.ofstColoredTxtShadow;
}
