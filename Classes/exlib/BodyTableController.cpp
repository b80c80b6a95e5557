/*
 * Shows a table of muscle groups, either to open the exercises of a group or to show which groups
 * the given days use. BodyTableLogic holds the state (exercise type, used muscles, days and the
 * chosen day) and answers what a row shows; this class turns the answers into a title bar, a
 * header with a type switch, and cells. The button and switch actions change logic_ first and
 * reload the table afterwards, so cells are drawn from the new state.
 */
#include "Classes/exlib/BodyTableController.h"

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/entities/BodyMap.h"
#include "Classes/entities/KVUserInfo.h"
#include "Classes/entities/Muscle.h"
#include "Classes/exlib/ExercisesController.h"
#include "Classes/ui/KVCellFactory.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/NavBarTitleView.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"

namespace {

constexpr double kRowHeight = 37;
// Width kept free at the right end of a picture row that has no day columns. The name label is
// then 320 - 145 - 30 = 145 wide in the narrow layout and 414 - 145 - 30 = 239 in the wide one.
constexpr double kMarkRoom = 30;
const gfx::Color kSelection = gfx::Color::rgb255(76, 161, 255);
const gfx::Color kUsedSelected = gfx::Color::rgb255(150, 200, 255);

// Tags of the buttons in the title bar's right view; buildNavigationItem and showUsedDay find the
// buttons by them.
enum DayTag { kTagAllDays = 1, kTagPrev = 2, kTagNext = 3, kTagDay = 4 };
// Tags inside a picture cell. The day labels take kTagFirstDay plus the day's index (10, 11, 12
// and so on), so a tag for another view in the cell must stay below 10.
enum CellTag { kTagPic = 1, kTagName = 2, kTagFirstDay = 10 };

gfx::Font fontFor(const BodyTableLogic::Look& look) {
    // Bold wins when a look is both bold and italic.
    if (look.bold) return gfx::Font::boldSystem(look.fontSize);
    if (look.italic) return gfx::Font::italicSystem(look.fontSize);
    return gfx::Font::system(look.fontSize);
}

}  // namespace

BodyTableController::BodyTableController(const KVScreenContext& context, bool combined)
    : KVScreen("TableView", context), logic_(context, combined) {}

// May be called before the layout is loaded: tbl is still null then, and the table reads the links
// from logic_ when it first fills.
void BodyTableController::setUsedMuscles(std::optional<std::vector<std::shared_ptr<ExMs>>> links) {
    logic_.setUsedMuscles(std::move(links));
    if (tbl) tbl->reloadData();
}

void BodyTableController::setUsedDays(std::vector<std::shared_ptr<CDay>> days,
                                      std::int64_t dayInd) {
    // Nothing is redrawn here. Set the days before the view loads, because viewDidLoad builds the
    // title bar from their number and then shows the chosen day.
    logic_.setUsedDays(std::move(days), dayInd);
}

std::vector<ui::Outlet> BodyTableController::layoutOutlets() {
    return {ui::outlet("tbl", tbl), ui::optionalOutlet("vExNameBgnd", vExNameBgnd)};
}

// Picks one of three title bars: the picker's when an exercise is being added in combined mode,
// the body map's in combined mode otherwise, and the search bar outside it. titleView_ keeps the
// result for showUsedDay.
void BodyTableController::buildNavigationItem() {
    auto& item = navigationItem();
    auto& exlib = ctx_.open.exlib;
    if (logic_.combined() && exlib.addingExToController() != nullptr) {
        titleView_ = exlib.exPickNavigationItem(item, 1, false);
        return;
    }
    if (logic_.combined()) {
        const bool hasDays = logic_.usedDays().size() >= 2;
        titleView_ = exlib.bmapNavigationItem(item, hasDays, false);
        ui::View* right = titleView_ ? titleView_->rightView() : nullptr;
        if (!right) return;
        auto button = [&](int tag) { return dynamic_cast<ui::Button*>(right->viewWithTag(tag)); };
        // With two days or more the four day buttons get their actions. With fewer there is
        // nothing to switch between, so the day button only carries a title.
        if (hasDays) {
            auto wire = [&](int tag, void (BodyTableController::*action)()) {
                if (auto* b = button(tag))
                    b->addTarget(this, ui::TouchUpInside,
                                 [this, action](ui::Control&) { (this->*action)(); });
            };
            wire(kTagPrev, &BodyTableController::prevUsedDayAction);
            wire(kTagNext, &BodyTableController::nextUsedDayAction);
            wire(kTagAllDays, &BodyTableController::usedAllDaysAction);
            wire(kTagDay, &BodyTableController::usedDayAction);
        } else if (auto* b = button(kTagDay)) {
            b->setTitle(logic_.singleDayTitle(), ui::StateNormal);
        }
        return;
    }
    titleView_ = exlib.exSearchNavigationItem(item, 0, 1, this, nullptr, std::nullopt);
    if (titleView_ && titleView_->nameButton()) {
        titleView_->nameButton()->setTitle(fnd::localized("hmBMap"), ui::StateNormal);
        titleView_->fitButtonsToTitles();
    }
    setTitle(fnd::localized("hmBMap"));
}

void BodyTableController::viewDidLoad() {
    if (!tbl) return;
    // This table has no use for the name strip of the shared layout, so the strip goes and the
    // table takes over the whole view.
    if (vExNameBgnd) {
        vExNameBgnd->removeFromSuperview();
        tbl->setFrame(view().bounds());
    }
    tbl->setRowHeight(kRowHeight);
    tbl->setSeparatorInset({});
    tbl->setDataSource(this);
    tbl->setDelegate(this);
    if (logic_.combined()) {
        view().setBackgroundColor(ctx_.ui.clrBgnd());
        tbl->setBackgroundColor(gfx::Color::clear());
    }
    // The title bar must exist before showUsedDay runs, since that sets the colours, titles and
    // visibility of its buttons.
    buildNavigationItem();
    if (!logic_.usedDays().empty()) showUsedDay();
}

void BodyTableController::viewDidAppear(bool /*animated*/) {
    screenDidAppear(!logic_.combined());
}

void BodyTableController::viewWillDisappear(bool /*animated*/) {
    screenWillDisappear();
}

// ---- Days

void BodyTableController::showUsedDay() {
    // Brings the title buttons and the table in line with the state in logic_; the day actions end
    // here after changing it. Of the all-days and single-day buttons exactly one gets the selected
    // colour.
    const auto controls = logic_.showUsedDay();
    ui::View* right = titleView_ ? titleView_->rightView() : nullptr;
    // The same limit of two days as in buildNavigationItem. Below it the button title set there
    // stays untouched, and only the table is reloaded.
    if (right && logic_.usedDays().size() >= 2) {
        auto button = [&](int tag) { return dynamic_cast<ui::Button*>(right->viewWithTag(tag)); };
        if (auto* b = button(kTagPrev)) b->setHidden(controls.prevHidden);
        if (auto* b = button(kTagNext)) b->setHidden(controls.nextHidden);
        const gfx::Color white = gfx::Color::white();
        if (auto* b = button(kTagAllDays))
            b->setTitleColor(controls.allDaysSelected ? kUsedSelected : white, ui::StateNormal);
        if (auto* b = button(kTagDay)) {
            b->setTitleColor(controls.allDaysSelected ? white : kUsedSelected, ui::StateNormal);
            b->setTitle(controls.dayTitle, ui::StateNormal);
        }
    }
    if (tbl) tbl->reloadData();
}

void BodyTableController::prevUsedDayAction() {
    logic_.prevUsedDay();
    showUsedDay();
}

void BodyTableController::nextUsedDayAction() {
    logic_.nextUsedDay();
    showUsedDay();
}

void BodyTableController::usedAllDaysAction() {
    logic_.setUsedAllDays(true);
    showUsedDay();
}

void BodyTableController::usedDayAction() {
    logic_.setUsedAllDays(false);
    showUsedDay();
}

void BodyTableController::typeAction(ui::SegmentedControl& control) {
    logic_.setTypeSegment(control.selectedSegmentIndex());
    // Cells of different types have different reuse identifiers, so after the reload no cell built
    // for the old type turns up under the new one.
    if (tbl) tbl->reloadData();
}

// ---- Table

int BodyTableController::numberOfRows(ui::TableView& /*table*/, int /*section*/) {
    return logic_.numberOfRows();
}

std::optional<double> BodyTableController::heightForHeader(ui::TableView& /*table*/,
                                                           int /*section*/) {
    // Must agree with viewForHeader, which gives no view when used muscles are set. The 50 is the
    // switch's height of 30 with 10 above and below.
    return logic_.usedMuscles() ? 0.0 : 50.0;
}

std::shared_ptr<ui::View> BodyTableController::viewForHeader(ui::TableView& /*table*/,
                                                             int /*section*/) {
    if (logic_.usedMuscles()) return nullptr;
    // Built once and kept, so that a reload does not replace the switch while it is in use. The
    // header type, tint and width are therefore those of the first call, apart from later
    // resizing.
    if (!sectionHeader_) {
        const double w = view().frame().width;
        sectionHeader_ = std::make_shared<TblGrpHdrView>(gfx::Rect{0, 0, w, 50});
        const auto slot = ctx_.data.openProfile();
        sectionHeader_->setHdrtype(KVTheme::tblHdrTypeForScheme(slot ? slot->scheme : 0));
        auto sgm = std::make_shared<ui::SegmentedControl>(gfx::Rect{10, 10, w - 20, 30});
        int i = 0;
        // The order of the keys fixes the segment indexes 0 to 3 that typeAction passes to
        // setTypeSegment, so reordering them changes which type a tap selects.
        for (const char* key : {"exWgt", "exCar", "exStr", "exPlyo"})
            sgm->insertSegment(fnd::localized(key), i++);
        sgm->setTintColor(ctx_.ui.theme().clrSegmentTintForTblHdr);
        sgm->setSelectedSegmentIndex(logic_.typeSegment());
        sgm->setIdentifier("sgmType");
        // The header is made at the width of the screen then; a turn gives it the table's.
        sgm->setAutoresizingMask(ui::FlexibleWidth);
        sgm->addTarget(this, ui::ValueChanged, [this](ui::Control& c) {
            typeAction(static_cast<ui::SegmentedControl&>(c));
        });
        sectionHeader_->addSubview(sgm);
    }
    return sectionHeader_;
}

std::shared_ptr<ui::TableViewCell> BodyTableController::cellForRow(ui::TableView& table,
                                                                   const ui::IndexPath& path) {
    const int type = logic_.exType();
    const bool allDays = logic_.usedAllDays() && !logic_.usedDays().empty();
    // Subviews are made once for each cell, so each layout needs its own identifier. Type 2 has
    // two: "a" with a label for each day, "w" without them and with a wider name.
    const std::string id = type == 2   ? (allDays ? "a" : "w")
                           : type == 4 ? "c"
                           : type == 5 ? "p"
                                       : "s";
    auto cell = table.dequeueReusableCell(id);
    // Only two layout widths exist: a view 375 wide uses the 320 layout, one 430 wide the 414
    // layout.
    const double width = view().frame().width < 414 ? 320 : 414;
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCell::Style::Default, id);
        cell->setFrame({0, 0, width, kRowHeight});
        auto& content = cell->contentView();
        if (type == 2) {
            auto pic = std::make_shared<ui::ImageView>(gfx::Rect{0, 0, 140, 37});
            pic->setTag(kTagPic);
            pic->setContentMode(ui::ContentMode::Center);
            content.addSubview(pic);
            // Without the days' columns the name ends before the row's disclosure mark.
            const double nameW = allDays ? (width < 414 ? 100 : 200) : width - 145 - kMarkRoom;
            auto name = std::make_shared<ui::Label>(gfx::Rect{145, 0, nameW, 36});
            name->setTag(kTagName);
            name->setTextColor(gfx::Color::black());
            name->setHighlightedTextColor(gfx::Color::white());
            // Long German names ("Seitliche Bauchmuskeln") take a second line, and shrink a
            // little where a word would not lie whole on it ("Задняя поверхность бедра").
            name->setNumberOfLines(2);
            name->setLineBreakMode(gfx::LineBreakMode::WordWrap);
            name->setAdjustsFontSizeToFitWidth(true);
            name->setMinimumScaleFactor(0.75);
            name->setFont(gfx::Font::system(15));
            content.addSubview(name);
            if (allDays)
                for (size_t d = 0; d < logic_.usedDays().size(); ++d) {
                    // Day columns are 12 wide and start 5 after the name, which itself starts at
                    // 145. In the narrow layout the name is 100 wide, so the first column is at
                    // 250 and the third (d = 2) at 274; in the wide layout they are at 350 and
                    // 374.
                    auto label = std::make_shared<ui::Label>(
                        gfx::Rect{nameW + 150 + 12.0 * static_cast<double>(d), 0, 12, 36});
                    label->setTag(kTagFirstDay + static_cast<int>(d));
                    content.addSubview(label);
                }
            // Starts at 140, where the muscle picture ends.
            auto selected = std::make_shared<ui::View>(gfx::Rect{140, 0, 160, kRowHeight});
            selected->setBackgroundColor(kSelection);
            cell->setSelectedBackgroundView(selected);
        } else {
            // The factory adds the tagged label; the lines below only restyle it and make it
            // nearly as high as the row, keeping its x and width.
            ctx_.ui.cellFactory().initSimpleCell(*cell);
            if (auto* l =
                    dynamic_cast<ui::Label*>(content.viewWithTag(KVCellFactory::TagSimpleLabel))) {
                l->setFont(gfx::Font::boldSystem(16));
                l->setTextColor(gfx::Color::black());
                l->setHighlightedTextColor(gfx::Color::white());
                // A long name with its short form ("Resistencia al aire libre (Al aire libre)")
                // takes the row's second line.
                l->setNumberOfLines(2);
                l->setLineBreakMode(gfx::LineBreakMode::WordWrap);
                l->setAdjustsFontSizeToFitWidth(true);
                l->setMinimumScaleFactor(0.75);
                const gfx::Rect f = l->frame();
                l->setFrame({f.x, 1, f.width, kRowHeight - 2});
            }
            auto selected = std::make_shared<ui::View>(gfx::Rect{0, 0, width, kRowHeight});
            selected->setBackgroundColor(kSelection);
            cell->setSelectedBackgroundView(selected);
        }
    }
    // From here on the code runs for new and reused cells alike. Whatever depends on the row or
    // the state must be set in both cases, or a reused cell keeps what its last row showed.
    const bool display = logic_.showsUsedDays();
    if (type == 2) {
        fillWeightsCell(*cell, path.row);
    } else {
        const Muscle* ms = logic_.muscleForRow(path.row);
        if (auto* l = dynamic_cast<ui::Label*>(
                cell->contentView().viewWithTag(KVCellFactory::TagSimpleLabel)))
            l->setText(ms ? ms->nameAndNic() : "");
        // While used days are shown the table is only for reading, so a row gets neither a
        // highlight nor a disclosure mark.
        cell->setSelectionStyle(display ? ui::TableViewCell::SelectionStyle::None
                                        : ui::TableViewCell::SelectionStyle::Blue);
        if (display)
            cell->setAccessoryView(nullptr);
        else
            ctx_.ui.cellFactory().setDisclosureMarkForCell(*cell);
    }
    return cell;
}

void BodyTableController::fillWeightsCell(ui::TableViewCell& cell, int row) {
    auto& content = cell.contentView();
    const Muscle* ms = logic_.muscleForRow(row);
    // A row without a muscle counts as id 0: its name is empty and its day columns are blanked
    // below.
    const std::int32_t idn = ms ? ms->idn : 0;
    if (auto* pic = dynamic_cast<ui::ImageView*>(content.viewWithTag(kTagPic)))
        pic->setImage(KVImages::named(BodyTableLogic::picNameForRow(row)));
    // The level without a day argument sets the look of the name; the day columns below ask for
    // the level of their own day.
    const auto look = BodyTableLogic::lookForLevel(logic_.exMsLvlForMs(idn));
    if (auto* name = dynamic_cast<ui::Label*>(content.viewWithTag(kTagName))) {
        name->setText(ms ? ms->nicOrName() : "");
        name->setFont(fontFor(look));
        name->setAlpha(look.alpha);
    }
    const bool display = logic_.showsUsedDays();
    // Both must hold: the muscle's level allows a selection, and the table is not showing used
    // days.
    const bool selectable = look.selectable && !display;
    cell.setSelectionStyle(selectable ? ui::TableViewCell::SelectionStyle::Blue
                                      : ui::TableViewCell::SelectionStyle::None);
    if (selectable)
        ctx_.ui.cellFactory().setDisclosureMarkForCell(cell);
    else
        cell.setAccessoryView(nullptr);
    // With a single day chosen the cell is of the "w" kind and has no day labels to fill.
    if (!logic_.usedAllDays()) return;
    for (size_t d = 0; d < logic_.usedDays().size(); ++d) {
        auto* label =
            dynamic_cast<ui::Label*>(content.viewWithTag(kTagFirstDay + static_cast<int>(d)));
        if (!label) continue;
        // The text is cleared, not skipped, because a reused cell may still show the numbers of
        // its last row.
        if (idn < 1) {
            label->setText("");
            continue;
        }
        const auto day =
            BodyTableLogic::dayLookForLevel(logic_.exMsLvlForMs(idn, static_cast<std::int64_t>(d)));
        // Every day's number appears in each muscle's row, counted from 1, so index 0 reads "1".
        // How much the muscle is used that day shows only in the font and the alpha.
        label->setText(std::to_string(d + 1));
        label->setFont(fontFor(day));
        label->setAlpha(day.alpha);
    }
}

std::optional<ui::IndexPath> BodyTableController::willSelectRow(ui::TableView& /*table*/,
                                                                const ui::IndexPath& path) {
    // Returning no path refuses the selection, so didSelectRow is not reached by a tap on such a
    // row.
    if (!logic_.rowIsTappable(path.row)) return std::nullopt;
    return path;
}

void BodyTableController::didSelectRow(ui::TableView& table, const ui::IndexPath& path) {
    // Clears the highlight at once, so the row is not still marked when the user comes back from
    // the list.
    table.deselectRow(path, true);
    if (const Muscle* ms = logic_.muscleForRow(path.row); ms && logic_.rowIsTappable(path.row))
        selectMs(ms->idn);
}

void BodyTableController::selectMs(std::int32_t msIdn) {
    // logic_ takes the choice first and decides whether a list opens; on false the screen stays as
    // it is.
    if (!logic_.selectMs(msIdn)) return;
    // Inside the picker: the group's list goes on the picker's stack.
    ctx_.nav.addViewController(std::make_shared<ExercisesController>(ctx_, true, 1, true, true));
}
