/*
 * Builds the workout log list's rows and fills them with data. cell() asks the logic for the row's
 * kind, takes a reusable cell of that kind or makes one, and then fills it. What a make method
 * sets stays with the cell for its whole life, so a fill method has to set again whatever can
 * differ between two rows. Fill methods find the subviews by the tags given when they were made.
 * Day rows get their height from their measured text, and dayHeight() runs the same fill on a
 * spare cell, so its answer agrees with the row shown at that width.
 */
#include "Classes/history/WkLogDatesCells.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "Classes/context/KVUiServices.h"
#include "Classes/history/TaggedView.h"
#include "Classes/history/WkLogDatesLogic.h"
#include "Classes/ui/KVCellFactory.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/graphics/Font.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"
#include "Platform/ui/TextDrawing.h"

namespace {

using RowKind = WkLogDatesLogic::Kind;

// Subview tags of the row kinds.
enum Tag {
    // Each row kind starts its own range and the names after it count up, so kMonthSummary is 3,
    // kWeightsIcon 16 and kMuscleCount 33. Tags need to differ just within one cell, but separate
    // ranges keep a lookup in the wrong kind of cell from finding a view.
    kMonthButton = 1,
    kMonthName,
    kMonthSummary,
    kDayOfMonth = 11,
    kWeekday,
    kTitle,
    kSubtitle,
    kCardioIcon,
    kWeightsIcon,
    kReportIcon = 21,
    kReportTitle,
    kMusclePic = 31,
    kMuscleName,
    kMuscleCount,
};

// The width the frames below are written for. Wider tables are served by autoresizing masks, by
// layOutDay or by the extra width in makeMuscle.
constexpr double kDesignWidth = 320;
const gfx::Color kSelectedBlue = gfx::Color::rgb255(76, 161, 255);

// These ids have to equal the ones the make methods give their cells, or dequeuing would not find
// them again. Year, Cardio and Pro share one layout but keep separate ids, because makeReport sets
// the icon once and a reused cell would otherwise show another kind's picture.
const char* reuseId(RowKind kind) {
    switch (kind) {
        case RowKind::Month:
            return "mon";
        case RowKind::Day:
            return "day";
        case RowKind::Year:
            return "year";
        case RowKind::Cardio:
            return "car";
        case RowKind::Pro:
            return "pro";
        case RowKind::Muscle:
            return "ms";
    }
    return "";
}

// `name`: the row's name in the display's view tree.
std::shared_ptr<ui::TableViewCell> newCell(const char* id, const char* name, double height) {
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCell::Style::Default, id);
    cell->setIdentifier(name);
    cell->setFrame({0, 0, kDesignWidth, height});
    cell->contentView().setFrame({0, 0, kDesignWidth, height});
    return cell;
}

std::shared_ptr<ui::Label> addLabel(ui::TableViewCell& cell, const gfx::Rect& frame, int tag,
                                    const gfx::Font& font, unsigned autoresizing = 0) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setTag(tag);
    label->setFont(font);
    label->setBackgroundColor(gfx::Color::clear());
    label->setAutoresizingMask(autoresizing);
    cell.contentView().addSubview(label);
    return label;
}

std::shared_ptr<ui::ImageView> addIcon(ui::TableViewCell& cell, double x, double rowHeight, int tag,
                                       unsigned autoresizing = 0) {
    // Centred in the row's height: a 40-point row puts the 25-point icon at y = 7.5.
    auto icon = std::make_shared<ui::ImageView>(gfx::Rect{x, (rowHeight - 25) / 2, 25, 25});
    icon->setTag(tag);
    icon->setAutoresizingMask(autoresizing);
    cell.contentView().addSubview(icon);
    return icon;
}

constexpr double kDayRowHeight = 40;
constexpr double kDayTextX = 100;
// Shared by makeDay and layOutDay: measuring with a font other than the label's would give a wrong
// row height.
const gfx::Font kDayTitleFont = gfx::Font::boldSystem(14);
const gfx::Font kDaySubtitleFont = gfx::Font::boldSystem(12);

// A session's name and description wrap to this many lines at most, the last cut with an
// ellipsis: a name of any length leaves a row a person sees and taps whole.
constexpr int kDayTextLines = 5;

double wrappedHeight(const std::string& text, const gfx::Font& font, double width) {
    // Empty text takes no height at all, which layOutDay uses to recognise a row without a
    // description.
    if (text.empty()) return 0;
    ui::TextStyle style;
    style.font = font;
    style.lines = kDayTextLines;
    style.lineBreak = gfx::LineBreakMode::WordWrap;
    // Rounded up, so that a fraction of a point does not cost the label its last line.
    return std::ceil(ui::measureText(text, style, width).height);
}

// Lays a filled day row out at its content's width and answers its height: the icons shown
// keep to the right edge, the session's name and description take the room left of them,
// wrapped, and the row grows to hold them.
double layOutDay(ui::TableViewCell& cell) {
    ui::View& content = cell.contentView();
    // The content's width must be settled before this is read, which is why fillDay calls
    // layoutSubviews first.
    const double width = content.frame().width;
    auto* cardio = taggedView<ui::ImageView>(cell, kCardioIcon);
    auto* weights = taggedView<ui::ImageView>(cell, kWeightsIcon);
    auto* title = taggedView<ui::Label>(cell, kTitle);
    auto* subtitle = taggedView<ui::Label>(cell, kSubtitle);
    if (!cardio || !weights || !title || !subtitle) return kDayRowHeight;
    // The two icon places keep their distance from the right edge: x = 287 and 260 at a width of
    // 320, 342 and 315 at a width of 375.
    const double lastSlot = width - (kDesignWidth - 287), firstSlot = width - (kDesignWidth - 260);
    // The text ends 5 points before whatever stands to its right. At a width of 320 that is 315
    // without icons, 282 with one and 255 with both.
    double textEnd = width - 5;
    if (!cardio->isHidden() && !weights->isHidden())
        textEnd = firstSlot - 5;
    else if (!cardio->isHidden() || !weights->isHidden())
        textEnd = lastSlot - 5;
    // At a width of 320 with both icons this gives 255 - 100 = 155; a very narrow row gives 0
    // instead of a negative width.
    const double textWidth = std::max(0.0, textEnd - kDayTextX);
    double titleHeight = wrappedHeight(title->text(), kDayTitleFont, textWidth);
    const double subtitleHeight = wrappedHeight(subtitle->text(), kDaySubtitleFont, textWidth);
    // A title standing alone gets at least 26 points.
    if (subtitleHeight == 0) titleHeight = std::max(titleHeight, 26.0);
    // The 8 points are the margin above and below together. A title of 34 and a description of 15
    // give a row of 57 with the title at y = 4; a lone title of 26 needs 34, so the row stays at
    // 40 and the title starts at 7.
    const double height = std::max(kDayRowHeight, titleHeight + subtitleHeight + 8);
    const double top = std::round((height - titleHeight - subtitleHeight) / 2);
    title->setFrame({kDayTextX, top, textWidth, titleHeight});
    subtitle->setFrame({kDayTextX, top + titleHeight, textWidth, subtitleHeight});
    const double iconTop = std::round((height - 25) / 2);
    // A cardio icon without a weights icon moves into the right place, so no gap is left at the
    // edge. The weights icon has the right place in either case.
    cardio->setFrame({weights->isHidden() ? lastSlot : firstSlot, iconTop, 25, 25});
    weights->setFrame({lastSlot, iconTop, 25, 25});
    // The day number and the weekday span the whole row, so they follow its new height.
    for (int tag : {kDayOfMonth, kWeekday})
        if (auto* label = taggedView<ui::Label>(cell, tag)) {
            gfx::Rect f = label->frame();
            f.height = height;
            label->setFrame(f);
        }
    return height;
}

}  // namespace

WkLogDatesCells::WkLogDatesCells(const KVScreenContext& context,
                                 std::function<void(int row)> monthTapped)
    : ctx_(context), monthTapped_(std::move(monthTapped)) {}

gfx::Color WkLogDatesCells::textColor(const WkLogDatesLogic& logic) const {
    const KVTheme& theme = ctx_.ui.theme();
    // The muscles report keeps white rows in a dark theme too, where the theme's own text colour
    // is not used.
    if (logic.reportType() == WkLogDatesLogic::kMuscles && theme.isDark())
        return gfx::Color::black();
    return theme.clrText;
}

std::shared_ptr<ui::TableViewCell> WkLogDatesCells::cell(ui::TableView& table,
                                                         const WkLogDatesLogic& logic,
                                                         const ui::IndexPath& path) const {
    const RowKind kind = logic.kindAt(path.section, path.row);
    // A dequeued cell still shows the row it served before, so the fill step below runs for reused
    // and new cells alike.
    auto cell = table.dequeueReusableCell(reuseId(kind));
    if (!cell) {
        switch (kind) {
            case RowKind::Month:
                cell = makeMonth(table);
                break;
            case RowKind::Day:
                cell = makeDay();
                break;
            case RowKind::Muscle:
                // The width is taken when the cell is made; fillMuscle does not lay the columns
                // out again.
                cell = makeMuscle(table.frame().width);
                break;
            // Year, Cardio and Pro rows differ just in id, icon and title, so one method makes all
            // three.
            default:
                cell = makeReport(reuseId(kind));
                break;
        }
    }
    switch (kind) {
        case RowKind::Month:
            fillMonth(*cell, logic, path.row, table.frame().width);
            break;
        case RowKind::Day:
            fillDay(*cell, logic, path.row, table.frame().width);
            break;
        case RowKind::Muscle:
            fillMuscle(*cell, logic, path);
            break;
        default:
            // The icon is left alone here, since it belongs to the reuse id and was set when the
            // cell was made.
            if (auto* label = taggedView<ui::Label>(*cell, kReportTitle)) {
                label->setText(logic.reportTitle(kind));
                label->setTextColor(textColor(logic));
            }
            break;
    }
    return cell;
}

gfx::Color WkLogDatesCells::background(const WkLogDatesLogic& logic,
                                       const ui::IndexPath& path) const {
    // Has to stay in step with textColor, which picks black text for these rows in a dark theme.
    if (logic.reportType() == WkLogDatesLogic::kMuscles) return gfx::Color::white();
    const KVTheme& theme = ctx_.ui.theme();
    const bool day = logic.kindAt(path.section, path.row) == RowKind::Day;
    // In a dark theme day rows take a stripe colour by row number and the others are black; in a
    // light one day rows take the table's background and the others are white.
    if (theme.isDark()) return day ? theme.stripeColor(path.row) : gfx::Color::black();
    return day ? theme.clrTblBgnd : gfx::Color::white();
}

// ---------------------------------------------------------------- month

std::shared_ptr<ui::TableViewCell> WkLogDatesCells::makeMonth(ui::TableView& table) const {
    auto cell = newCell("mon", "cellMonth", 40);
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    const gfx::Color grey = ctx_.ui.theme().clrGreyText;
    // The frame is provisional: fillMonth narrows it once the texts on both sides are known.
    auto name = addLabel(*cell, {0, 0, kDesignWidth, 40}, kMonthName, gfx::Font::boldSystem(18),
                         ui::FlexibleWidth);
    name->setTextAlignment(gfx::TextAlignment::Center);
    name->setAdjustsFontSizeToFitWidth(true);
    auto summary = addLabel(*cell, {kDesignWidth - 155, 0, 150, 40}, kMonthSummary,
                            gfx::Font::system(14), ui::FlexibleLeftMargin);
    summary->setTextAlignment(gfx::TextAlignment::Right);
    summary->setTextColor(grey);
    summary->setText(fnd::localized("Summary"));

    // The button is wider than its title usually needs, so a tap beside the arrow and the count
    // still reaches it.
    auto button = std::make_shared<ui::Button>(gfx::Rect{2, 0, 220, 40});
    button->setTag(kMonthButton);
    button->setIdentifier("btnMonth");
    button->titleLabel().setFont(gfx::Font::system(14));
    button->setTitleColor(grey, ui::StateNormal);
    button->setContentHorizontalAlignment(ui::HorizontalAlignment::Left);
    button->setContentEdgeInsets({0, 5, 0, 5});
    button->setTitleEdgeInsets({0, 5, 0, 0});
    // A plain pointer, because the cell owns the button and a shared pointer held in the button's
    // handler would keep the cell alive for ever. The handler also refers to this object and the
    // table, so both must outlive the cell.
    ui::TableViewCell* owner = cell.get();
    button->addTarget(this, ui::TouchUpInside, [this, &table, owner](ui::Control&) {
        // The row is looked up at the tap, not stored, since the cell may have been reused for
        // another month by then. A cell that is in no row does nothing.
        if (auto path = table.indexPathForCell(owner)) monthTapped_(path->row);
    });
    cell->contentView().addSubview(button);
    ctx_.ui.cellFactory().setDisclosureMarkForCell(*cell);
    return cell;
}

void WkLogDatesCells::fillMonth(ui::TableViewCell& cell, const WkLogDatesLogic& logic, int row,
                                double tableWidth) const {
    const LogMonth* month = logic.monthAt(row);
    if (!month) return;
    auto* button = taggedView<ui::Button>(cell, kMonthButton);
    if (button) {
        button->setImage(
            KVImages::named(month->expanded ? "CArDown15Grey.png" : "CArRight15Grey.png"),
            ui::StateNormal);
        button->setTitle(logic.monthButtonTitle(row), ui::StateNormal);
    }
    auto* name = taggedView<ui::Label>(cell, kMonthName);
    if (!name) return;
    name->setText(month->name);
    name->setTextColor(textColor(logic));
    // The name stays centred between the count of days and "Summary", and shrinks where a
    // narrow row leaves it less ("September 2025" beside "17 Tage" on the smallest phone).
    cell.setFrame({0, 0, tableWidth, cell.frame().height});
    // Layout has to run before the widths are read, so that the content view and the summary label
    // stand where this table's width puts them.
    cell.layoutSubviews();
    const double width = cell.contentView().frame().width;
    double side = 0;
    // Measures how far the button's arrow and title really reach, not the 220 points of its frame.
    if (button) side = button->frame().x + std::ceil(button->sizeThatFits({}).width);
    if (auto* summary = taggedView<ui::Label>(cell, kMonthSummary)) {
        const gfx::Rect f = summary->frame();
        // Both sides reserve the larger need, which keeps the name centred. At a width of 320, a
        // button reaching 82 and a 60-point summary ending at 315 need 82 and 65; with the 4
        // points of gap added below, side is 86 and the name gets 148 points, centred on 160.
        side = std::max(side, width - (f.maxX() - std::ceil(summary->sizeThatFits({}).width)));
    }
    side += 4;
    // Where the two sides leave no room the name's width is 0, never negative.
    name->setFrame({side, 0, std::max(0.0, width - 2 * side), cell.contentView().frame().height});
}

// ---------------------------------------------------------------- day

std::shared_ptr<ui::TableViewCell> WkLogDatesCells::makeDay() const {
    auto cell = newCell("day", "cellDay", kDayRowHeight);
    auto dom = addLabel(*cell, {18, 0, 30, kDayRowHeight}, kDayOfMonth, gfx::Font::boldSystem(16));
    dom->setTextAlignment(gfx::TextAlignment::Right);
    dom->setNumberOfLines(2);
    addLabel(*cell, {55, 0, 40, kDayRowHeight}, kWeekday, gfx::Font::system(16))
        ->setNumberOfLines(2);
    // The 155 points equal the room beside two icons at the design width; layOutDay replaces the
    // frame with the measured one.
    for (auto [tag, font] :
         {std::pair{kTitle, kDayTitleFont}, std::pair{kSubtitle, kDaySubtitleFont}}) {
        auto label = addLabel(*cell, {kDayTextX, 0, 155, 16}, tag, font, ui::FlexibleWidth);
        label->setNumberOfLines(kDayTextLines);
        // A word longer than the row ("Rückwärtsausfallschritte") shrinks to fit whole.
        label->setAdjustsFontSizeToFitWidth(true);
    }
    // Set once, as fillDay leaves the description's colour alone.
    taggedView<ui::Label>(*cell, kSubtitle)->setTextColor(ctx_.ui.theme().clrGreyText);
    const KVTheme& theme = ctx_.ui.theme();
    // Both icons are always created; fillDay hides the ones a session does not need and layOutDay
    // places them.
    addIcon(*cell, 260, kDayRowHeight, kCardioIcon, ui::FlexibleLeftMargin)
        ->setImage(KVImages::named(theme.themedImName("TPicCardio.png")));
    addIcon(*cell, 287, kDayRowHeight, kWeightsIcon, ui::FlexibleLeftMargin)
        ->setImage(KVImages::named(theme.themedImName("TPicWeights.png")));
    ctx_.ui.cellFactory().setDisclosureMarkForCell(*cell);
    return cell;
}

void WkLogDatesCells::fillDay(ui::TableViewCell& cell, const WkLogDatesLogic& logic, int row,
                              double tableWidth) const {
    const auto texts = logic.dayTexts(row);
    const gfx::Color text = textColor(logic);
    for (auto [tag, value] :
         {std::pair{kDayOfMonth, &texts.dayOfMonth}, std::pair{kWeekday, &texts.weekday},
          std::pair{kTitle, &texts.title}, std::pair{kSubtitle, &texts.subtitle}}) {
        auto* label = taggedView<ui::Label>(cell, tag);
        if (!label) continue;
        label->setText(*value);
        // The description keeps the grey given in makeDay; the other labels take the colour that
        // goes with the report shown.
        if (tag != kSubtitle) label->setTextColor(text);
    }
    // Visibility has to be settled before layOutDay, which reads it to decide the icon places and
    // the width left for the text.
    if (auto* icon = taggedView<ui::ImageView>(cell, kCardioIcon)) icon->setHidden(!texts.cardio);
    if (auto* icon = taggedView<ui::ImageView>(cell, kWeightsIcon)) icon->setHidden(!texts.weights);
    // Laid out at the table's width now: the row's height was measured so.
    cell.setFrame({0, 0, tableWidth, cell.frame().height});
    // Brings the content view to the new width, from which layOutDay works. The height left over
    // from an earlier row does not matter, as it is computed afresh from the texts.
    cell.layoutSubviews();
    const double height = layOutDay(cell);
    // The measured height becomes the cell's own, which is where dayHeight reads it; the second
    // layout then fits the content view to it.
    cell.setFrame({0, 0, tableWidth, height});
    cell.layoutSubviews();
}

double WkLogDatesCells::dayHeight(const WkLogDatesLogic& logic, int row, double tableWidth) const {
    // One spare cell is made on first use and refilled for each question, so measuring many rows
    // does not build a cell for each. It is mutable because measuring is const to callers.
    if (!measuredDay_) measuredDay_ = makeDay();
    fillDay(*measuredDay_, logic, row, tableWidth);
    return measuredDay_->frame().height;
}

// ---------------------------------------------------------------- year, cardio, period report

std::shared_ptr<ui::TableViewCell> WkLogDatesCells::makeReport(const char* kind) const {
    auto cell = newCell(kind, "cellReport", 40);
    // Compares the text, not the pointer. Just the cardio row gets the cardio picture; the year
    // and period reports share the weights one.
    const bool cardio = std::string_view(kind) == "car";
    addIcon(*cell, 8, 40, kReportIcon)
        ->setImage(KVImages::named(
            ctx_.ui.theme().themedImName(cardio ? "TPicCardio.png" : "TPicWeights.png")));
    addLabel(*cell, {40, 0, 265, 40}, kReportTitle, gfx::Font::boldSystem(18), ui::FlexibleWidth);
    ctx_.ui.cellFactory().setDisclosureMarkForCell(*cell);
    return cell;
}

// ---------------------------------------------------------------- muscles

std::shared_ptr<ui::TableViewCell> WkLogDatesCells::makeMuscle(double tableWidth) const {
    auto cell = newCell("ms", "cellMuscle", 37);
    auto pic = std::make_shared<ui::ImageView>(gfx::Rect{0, 0, 140, 37});
    pic->setTag(kMusclePic);
    cell->contentView().addSubview(pic);
    // A long name ("Внутренняя поверхность бедра") takes the room a table wider than the phone's
    // has beside the picture; the count keeps to the right. On the phone it goes on two lines,
    // shrinking no further than still reads.
    const double wider = std::max(0.0, std::trunc(tableWidth) - kDesignWidth);
    // The extra width goes to the name and pushes the count right. A table 375.5 wide gives 55
    // extra points: the name is 177 wide and ends at 322, the count starts at 325. A table of 320
    // or less adds nothing, so the name stays at 122 and the count at 270.
    auto name = addLabel(*cell, {145, 0, 122 + wider, 37}, kMuscleName, gfx::Font::boldSystem(16));
    name->setHighlightedTextColor(gfx::Color::white());
    name->setNumberOfLines(2);
    name->setLineBreakMode(gfx::LineBreakMode::WordWrap);
    name->setAdjustsFontSizeToFitWidth(true);
    name->setMinimumScaleFactor(0.6);
    auto count = addLabel(*cell, {270 + wider, 0, 25, 37}, kMuscleCount, gfx::Font::system(16));
    count->setTextAlignment(gfx::TextAlignment::Right);
    count->setAdjustsFontSizeToFitWidth(true);
    // A thin line in the last point of the 37-point row, from the picture's right edge to the
    // table's: at 55 extra points it is 235 wide and ends at 375.
    auto line = std::make_shared<ui::View>(gfx::Rect{140, 36, 180 + wider, 1});
    line->setBackgroundColor(gfx::Color::black().withAlpha(0.2));
    cell->contentView().addSubview(line);
    return cell;
}

void WkLogDatesCells::fillMuscle(ui::TableViewCell& cell, const WkLogDatesLogic& logic,
                                 const ui::IndexPath& path) const {
    const IdNameTag& muscle = logic.muscleAt(path.section, path.row);
    // The id -1 marks the cardio row in the list of muscles.
    const bool cardio = muscle.idn == -1;
    // The tag holds the number shown at the right. At zero the row is dimmed, its count left
    // blank, and it has neither a selection style nor a disclosure mark.
    const bool any = muscle.tag > 0;
    char picture[32];
    // The picture is chosen by position, not by the muscle's id: section 0, row 4 gives
    // "TPicBMap0_05.jpg". Reordering the rows would therefore need the pictures renamed as well.
    std::snprintf(picture, sizeof picture, "TPicBMap%d_%.2d.jpg", path.section, path.row + 1);
    if (auto* pic = taggedView<ui::ImageView>(cell, kMusclePic))
        pic->setImage(KVImages::named(picture));
    if (auto* name = taggedView<ui::Label>(cell, kMuscleName)) {
        name->setText(logic.muscleName(muscle.idn));
        // The muscles' rows are white in every scheme.
        name->setTextColor(cardio ? ctx_.ui.theme().clrRedOnWhite : textColor(logic));
        name->setAlpha(any ? 1.0 : 0.5);
    }
    if (auto* count = taggedView<ui::Label>(cell, kMuscleCount)) {
        count->setText(any ? std::to_string(muscle.tag) : std::string());
        count->setTextColor(textColor(logic));
    }
    auto selected = std::make_shared<ui::View>(gfx::Rect{0, 0, kDesignWidth, 37});
    // A selected cardio row is filled over the design width, while a muscle's row shows a 2-point
    // bar along the bottom, starting where the picture ends.
    auto strip = std::make_shared<ui::View>(cardio ? gfx::Rect{0, 0, kDesignWidth, 37}
                                                   : gfx::Rect{140, 35, kDesignWidth - 140, 2});
    strip->setBackgroundColor(kSelectedBlue);
    selected->addSubview(strip);
    cell.setSelectedBackgroundView(selected);
    // Set in both cases, because a reused cell may come from a row of the other sort; for the same
    // reason the mark is taken away below when the count is zero.
    cell.setSelectionStyle(any ? ui::TableViewCell::SelectionStyle::Blue
                               : ui::TableViewCell::SelectionStyle::None);
    if (any)
        ctx_.ui.cellFactory().setDisclosureMarkForCell(cell);
    else
        cell.setAccessoryView(nullptr);
}
