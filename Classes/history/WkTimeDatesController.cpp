/*
 * Shows one year of logged sessions as a table of month rows that open into session rows, and
 * hands what is chosen in the header or on a row to logic_. The logic holds the sessions and the
 * open months, while this class holds views; a change of data therefore goes to logic_ first and
 * then to reloadData, after which the table asks cellForRow for its rows again. The header view
 * exists only once viewDidLoad has built it, so the legend and the year control are filled after
 * that. The session the screen was opened for is selected in viewDidAppear.
 */
#include "Classes/history/WkTimeDatesController.h"

#include <utility>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/entities/LogMonth.h"
#include "Classes/history/TaggedView.h"
#include "Classes/ui/KVCellFactory.h"
#include "Classes/ui/KVHeaderFactory.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVScreenUtils.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/graphics/Font.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"

namespace {

// Subview tags of the rows.
enum WkTimeTag { kArrow = 2, kMonthName, kDayOfMonth, kWeekday, kTitle, kSubtitle, kTotal, kCardio, kRest };

// The height the cells are laid out for. heightForRow in the header returns the same 40 as a
// literal, so the two have to change together.
constexpr double kRowH = 40;
// The width and both side margins flex together, so the labels share out whatever width the row
// has beyond the 320 it is built with.
constexpr unsigned kKeepMargins =
    ui::FlexibleLeftMargin | ui::FlexibleWidth | ui::FlexibleRightMargin;

// `id` is the key the table finds reusable cells by, `name` the identifier set on the view. Both
// frames are set before labels are added, because the autoresizing masks work from the size of the
// view around them.
std::shared_ptr<ui::TableViewCell> newCell(const std::string& id, const char* name) {
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCell::Style::Default, id);
    cell->setIdentifier(name);
    cell->setFrame({0, 0, 320, kRowH});
    cell->contentView().setFrame({0, 0, 320, kRowH});
    return cell;
}

// The content view holds the label once the local pointer is gone, so the returned reference
// serves for further set-up while the cell lives. The tag is how cellForRow finds the label again
// in a reused cell.
ui::Label& addLabel(ui::TableViewCell& cell, const gfx::Rect& frame, int tag, const gfx::Font& font,
                    gfx::TextAlignment alignment, unsigned autoresizing) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setTag(tag);
    label->setFont(font);
    label->setTextAlignment(alignment);
    label->setBackgroundColor(gfx::Color::clear());
    // The chosen session's row reads white on the selection's colour.
    label->setHighlightedTextColor(gfx::Color::white());
    label->setAutoresizingMask(autoresizing);
    cell.contentView().addSubview(label);
    return *label;
}

}  // namespace

// The base class is built first, so the header can already use this controller's navigation item
// here. Mode 0 marks the table as the current side of the table and chart switch.
WkTimeDatesController::WkTimeDatesController(const KVScreenContext& context, double initialDate,
                                             int dataType)
    : KVScreen("TableView", context),
      logic_(context, initialDate, dataType),
      header_(context, *this) {
    header_.buildNavigationBar(0, [this](int segment) { logic_.switchTo(segment); });
}

std::vector<ui::Outlet> WkTimeDatesController::layoutOutlets() {
    return {ui::outlet("tbl", tbl), ui::optionalOutlet("vExNameBgnd", vExNameBgnd)};
}

// Without a table nothing is set up, and the header stays unbuilt. Otherwise header_.build has to
// come before the year control and the legend are touched, since both are looked up by tag in the
// view it makes.
void WkTimeDatesController::viewDidLoad() {
    if (!tbl) return;
    // With the layout's strip removed, the table is stretched over the whole view, the strip's
    // place included.
    if (vExNameBgnd) {
        vExNameBgnd->removeFromSuperview();
        tbl->setFrame(view().bounds());
    }
    headerView_ = header_.build(logic_.dataType(), [this](int t) { switchDataTypeAction(t); });
    if (auto* year = header_.segments(WkTimeHeader::kTagYear))
        year->addTarget(this, ui::ValueChanged, [this](ui::Control& c) {
            switchYearAction(static_cast<ui::SegmentedControl&>(c).selectedSegmentIndex());
        });
    showYearHeader();
    tbl->setTableHeaderView(headerView_);
    // The clear footer leaves 60 points below the last row, so it can be scrolled clear of the
    // bottom edge.
    auto footer = std::make_shared<ui::View>(gfx::Rect{0, 0, 320, 60});
    footer->setBackgroundColor(gfx::Color::clear());
    tbl->setTableFooterView(footer);
    tbl->setDataSource(this);
    tbl->setDelegate(this);
    tbl->reloadData();
    header_.showLegend(logic_.legendNames());
}

// Has to follow each switchYear: the control's segments are steps relative to the selected year,
// so it must be given the new one.
void WkTimeDatesController::showYearHeader() {
    if (auto* year = header_.segments(WkTimeHeader::kTagYear))
        ctx_.ui.headerFactory().initSgmYear(*year, logic_.selectedYear());
}

// The answer of keep decides whether this layout pass restyles; when it is false, the rows and the
// selection are left alone.
void WkTimeDatesController::viewDidLayoutSubviews() {
    if (tableFrame_.keep(tbl.get())) schemeDidChange();
    fixNavItemSize();
}

// Rows take theme colours as they are filled and displayed, so they are reloaded to show a new
// scheme. The header is not part of the rows and is restyled on its own, even without a table.
void WkTimeDatesController::schemeDidChange() {
    header_.restyle();
    if (!tbl) return;
    tbl->setBackgroundColor(gfx::Color::clear());
    KVScreenUtils::tableViewSetZeroInsets(*tbl);
    tableFrame_.restore(tbl.get());
    // The first layout comes after the screen appeared and selected the session it was opened
    // for: the restyled rows keep that selection.
    const auto selected = tbl->indexPathForSelectedRow();
    tbl->reloadData();
    // Set again without animation or scrolling, so the list stays where it is.
    if (selected) tbl->selectRow(selected, false, ui::TableView::ScrollPosition::None);
}

// Reloads only if a log or day change was heard since the last reading; otherwise a return to the
// screen leaves the table as it was.
void WkTimeDatesController::viewWillAppear(bool /*animated*/) {
    if (logic_.reloadIfNeeded() && tbl) tbl->reloadData();
}

// Runs after viewWillAppear, so the row is looked up in rows that are already up to date. The
// logic gives the row once, so a later return does not select it again.
void WkTimeDatesController::viewDidAppear(bool /*animated*/) {
    if (auto row = logic_.takeInitialRow(); row && tbl)
        tbl->selectRow(ui::IndexPath{0, *row}, false, ui::TableView::ScrollPosition::Middle);
    screenDidAppear();
}

void WkTimeDatesController::viewWillDisappear(bool /*animated*/) {
    screenWillDisappear();
}

// The segment index is the data type itself. Each session carries the totals of all three types,
// so the log is not read again; the rows and the legend are only filled anew.
void WkTimeDatesController::switchDataTypeAction(int segment) {
    logic_.setDataType(segment);
    if (tbl) tbl->reloadData();
    header_.showLegend(logic_.legendNames());
}

// The segment is a step, not a year: with 2023 shown, segment 2 loads 2024, and the control is
// then given 2024 so that the next step counts from there.
void WkTimeDatesController::switchYearAction(int segment) {
    if (header_.updatingGUI()) return;
    logic_.switchYear(segment);
    showYearHeader();
    if (tbl) tbl->reloadData();
}

// ---------------------------------------------------------------- table

std::shared_ptr<ui::TableViewCell> WkTimeDatesController::makeDay(const std::string& id) const {
    // The columns are fixed here from the current data type, so the cell fits only that type; the
    // id passed in by cellForRow keeps the types apart.
    auto cell = newCell(id, "cellDay");
    const KVTheme& theme = ctx_.ui.theme();
    // Lifted weight has no cardio or rest column, and the title gains their 90 points: 77 + 90 =
    // 167.
    const double w = logic_.dataType() == 2 ? 167 : 77;
    addLabel(*cell, {15, 7, 25, 22}, kDayOfMonth, gfx::Font::boldSystem(16),
             gfx::TextAlignment::Right, kKeepMargins)
        .setAdjustsFontSizeToFitWidth(true);
    addLabel(*cell, {45, 8, 33, 20}, kWeekday, gfx::Font::system(16), gfx::TextAlignment::Left,
             kKeepMargins)
        .setAdjustsFontSizeToFitWidth(true);
    addLabel(*cell, {84, 5, w, 16}, kTitle, gfx::Font::boldSystem(14), gfx::TextAlignment::Left,
             kKeepMargins);
    addLabel(*cell, {84, 20, w, 16}, kSubtitle, gfx::Font::boldSystem(12),
             gfx::TextAlignment::Left, kKeepMargins)
        .setTextColor(theme.clrGreyText);
    // Columns are 40 wide and 45 apart. With w = 77 they start at 166, 211 and 256; with w = 167
    // the total alone starts at 256, so the last column ends at 296 either way.
    const struct {
        int tag;
        double x;
        double size;
        gfx::Color color;
    } values[] = {{kTotal, w + 89, 16, theme.clrGreenText},
                  {kCardio, w + 134, 14, theme.clrBlueText},
                  {kRest, w + 179, 14, theme.clrRedText}};
    for (const auto& v : values) {
        // For the labels left out here cellForRow finds no view under the tag and skips the text.
        if (v.tag != kTotal && logic_.dataType() == 2) continue;
        auto& label = addLabel(*cell, {v.x, 8, 40, 22}, v.tag, gfx::Font::boldSystem(v.size),
                               gfx::TextAlignment::Right, kKeepMargins);
        label.setTextColor(v.color);
        label.setAdjustsFontSizeToFitWidth(true);
    }
    ctx_.ui.cellFactory().setDisclosureMarkForCell(*cell);
    return cell;
}

// A row is a month if the logic has one for it, and a session otherwise. Cells come back from
// reuse with their former content, so the texts and the arrow are set on each call, not only for
// new cells.
std::shared_ptr<ui::TableViewCell> WkTimeDatesController::cellForRow(ui::TableView& table,
                                                                     const ui::IndexPath& path) {
    const KVTheme& theme = ctx_.ui.theme();
    if (const LogMonth* month = logic_.monthAt(path.row)) {
        auto cell = table.dequeueReusableCell("m");
        if (!cell) {
            cell = newCell("m", "cellMonth");
            auto arrow = std::make_shared<ui::ImageView>(gfx::Rect{2, 0, 23, kRowH});
            arrow->setTag(kArrow);
            arrow->setContentMode(ui::ContentMode::Center);
            cell->contentView().addSubview(arrow);
            addLabel(*cell, {28, 0, 100, kRowH}, kMonthName, gfx::Font::boldSystem(18),
                     gfx::TextAlignment::Left, ui::FlexibleWidth);
        }
        if (auto* arrow = taggedView<ui::ImageView>(*cell, kArrow))
            arrow->setImage(
                KVImages::named(month->expanded ? "CArDown15Grey.png" : "CArRight15Grey.png"));
        if (auto* name = taggedView<ui::Label>(*cell, kMonthName)) {
            name->setText(month->name);
            name->setTextColor(theme.clrText);
        }
        return cell;
    }
    // One reuse pool per data type, "d0" to "d2": a weight cell lacks two labels and has a wider
    // title, so under a shared id it could come back for a type that needs all three columns.
    const std::string id = "d" + std::to_string(logic_.dataType());
    auto cell = table.dequeueReusableCell(id);
    if (!cell) cell = makeDay(id);
    const auto texts = logic_.dayTexts(path.row);
    // The pairs point into `texts`, which outlives the loop. For a row without a session all the
    // texts are empty, which clears what a reused cell showed before.
    for (auto [tag, text] : {std::pair{kDayOfMonth, &texts.dayOfMonth},
                             std::pair{kWeekday, &texts.weekday}, std::pair{kTitle, &texts.title},
                             std::pair{kSubtitle, &texts.subtitle}, std::pair{kTotal, &texts.total},
                             std::pair{kCardio, &texts.cardio}, std::pair{kRest, &texts.rest}}) {
        auto* label = taggedView<ui::Label>(*cell, tag);
        if (!label) continue;
        label->setText(*text);
        if (tag == kDayOfMonth || tag == kWeekday || tag == kTitle)
            label->setTextColor(theme.clrText);
    }
    if (auto* title = taggedView<ui::Label>(*cell, kTitle)) {
        gfx::Rect f = title->frame();
        // Without a subtitle the title reaches from y 5 to 31 instead of 21, which moves its text
        // towards the middle of the row. Both heights are set because a reused cell may have
        // either.
        f.height = texts.subtitle.empty() ? 26 : 16;
        title->setFrame(f);
    }
    return cell;
}

void WkTimeDatesController::willDisplayCell(ui::TableView& /*table*/, ui::TableViewCell& cell,
                                            const ui::IndexPath& path) {
    cell.setLayoutMargins({});
    // A selected row keeps its background, so the row colour does not paint over the selection.
    if (cell.isSelected()) return;
    const KVTheme& theme = ctx_.ui.theme();
    // The colour goes by row number, and opening a month shifts the rows below it, so it is set at
    // each display and not when the cell is made.
    cell.setBackgroundColor(theme.rowBgndColor(path.row));
}

void WkTimeDatesController::didSelectRow(ui::TableView& table, const ui::IndexPath& path) {
    // Asked before select, which rebuilds the rows when a month is tapped; the answer has to be
    // about the row as it was tapped.
    const bool month = logic_.monthAt(path.row) != nullptr;
    if (!logic_.select(path.row)) return;
    // Opening or closing a month changes the number of rows, so the whole table is reloaded. A
    // session leaves the rows as they are and only its highlight is taken back.
    if (month)
        table.reloadData();
    else
        table.deselectRow(path, true);
}
