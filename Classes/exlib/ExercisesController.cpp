/*
 * Shows the exercise list as a table under an optional filter header and turns taps into calls on
 * ExercisesLogic, which decides what the rows are and what a tap does. A header action first saves
 * the typed name where the list is about to change, then lets the logic change the filter, redraws
 * the header and ends in reloadData. Filter dialogs take a detour: they open with the logic's copy
 * of the current filter and report back through kvMessageDidClose. Rows come from two reusable
 * cell kinds, "a" for the new-exercise rows and "e" for exercises.
 */
#include "Classes/exlib/ExercisesController.h"

#include <cmath>

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/ExlibState.h"
#include "Classes/context/ExlogOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/ExerciseHdr.h"
#include "Classes/entities/KVUserInfo.h"
#include "Classes/entities/Muscles.h"
#include "Classes/exlib/ExFilterDifController.h"
#include "Classes/exlib/ExFilterEquipController.h"
#include "Classes/exlib/ExFilterIsoController.h"
#include "Classes/exlib/ExSmallPics.h"
#include "Classes/ui/KVCellFactory.h"
#include "Classes/ui/KVGeometry.h"
#include "Classes/ui/KVHeaderFactory.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/KVUpdatingGUI.h"
#include "Classes/ui/PopSegmentsController.h"
#include "Classes/ui/QZAlertManage.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/PopoverView.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"
#include "Platform/ui/TextField.h"

namespace {

// Header control tags (see KVHeaderFactory).
enum HdrTag {
    kTagGroup = 1,
    kTagName = 2,
    kTagType = 3,
    kTagClear = 6,
    kTagExpand = 7,
    kTagEquip = 8,
    kTagIso = 10,
    kTagDif = 12
};

constexpr double kRowHeight = 60;

}  // namespace

ExercisesController::ExercisesController(const KVScreenContext& context, bool combined, int cmbInd,
                                         bool cmbBack, bool filtered)
    : KVScreen("TableView", context), logic_(context, combined, filtered) {
    // In the picker the bar shows the chosen source and perhaps a back button; elsewhere it is the
    // search bar, whose help topic and segment come from logic_, which is therefore built before
    // this runs.
    if (combined)
        ctx_.open.exlib.exPickNavigationItem(navigationItem(), cmbInd, cmbBack);
    else
        ctx_.open.exlib.exSearchNavigationItem(navigationItem(), logic_.helpTopic(),
                                               logic_.searchSegment(), nullptr, nullptr,
                                               std::nullopt);
    setTitle(logic_.title());
}

ExercisesController::~ExercisesController() {
    // The dialog inside the popover has this screen as its message delegate, so the popover is
    // taken down, without animation, before the screen is gone.
    if (popover_) popover_->dismissPopoverAnimated(false);
}

std::vector<ui::Outlet> ExercisesController::layoutOutlets() {
    return {ui::outlet("tbl", tbl), ui::optionalOutlet("vExNameBgnd", vExNameBgnd)};
}

void ExercisesController::viewDidLoad() {
    if (!tbl) return;
    // The shared table layout may carry the log screen's name bar: the list has none.
    if (vExNameBgnd) {
        // With the bar removed its space would stay blank, so the table is stretched over the
        // whole view.
        vExNameBgnd->removeFromSuperview();
        tbl->setFrame(view().bounds());
    }
    tbl->setRowHeight(kRowHeight);
    tbl->setDataSource(this);
    tbl->setDelegate(this);
    const KVCellFactory& cells = ctx_.ui.cellFactory();
    tbl->registerCell("a", [&cells] {
        auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCell::Style::Default, "a");
        cells.initExCell(*cell, 0);
        return cell;
    });
    // Read once, when the view loads: the accessory and button style of the "e" cells are fixed
    // from here on, while row taps and the row button ask logic_.picking() anew.
    const bool picking = logic_.picking();
    tbl->registerCell("e", [this, &cells, picking] {
        auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCell::Style::Default, "e");
        if (picking)
            cell->setAccessoryView(std::make_shared<ui::ImageView>(KVImages::named("TPicAdd.png")));
        else
            cells.setDisclosureMarkForCell(*cell);
        cells.initExCell(*cell, picking ? 1 : 2);
        // The target is added when a cell is made, not when it is filled, so a reused cell does
        // not collect several. For the same reason no row is captured here; rowButtonAction works
        // it out at the tap.
        if (auto* button = cell->contentView().viewWithTag(KVCellFactory::TagExButton))
            static_cast<ui::Control*>(button)->addTarget(
                this, ui::TouchUpInside, [this](ui::Control& b) { rowButtonAction(b); });
        return cell;
    });
    // An earlier scheme change was ignored for want of a table, so the colours are applied now.
    schemeDidChange();
}

void ExercisesController::schemeDidChange() {
    if (!tbl) return;
    const KVTheme& theme = ctx_.ui.theme();
    tbl->setSeparatorInset({});
    tbl->setBackgroundColor(gfx::Color::clear());
    (void)theme;
    // The header is built later than the table, so makeSectionHeader calls this method again once
    // it exists. Without an open profile scheme 0 is used.
    if (sectionHeader_) {
        const auto slot = ctx_.data.openProfile();
        sectionHeader_->setHdrtype(KVTheme::tblHdrTypeForScheme(slot ? slot->scheme : 0));
    }
}

void ExercisesController::viewWillAppear(bool /*animated*/) {
    // A rebuilt list needs a full reload. Otherwise just the row whose details were opened gets
    // its picture again, and then only for a custom exercise (negative idn) whose cell the table
    // can still supply.
    if (logic_.willAppear()) {
        reloadData();
    } else if (const int row = logic_.lastDetailsRow(); row != -1) {
        if (auto hdr = logic_.exHdrForRow(row); hdr && hdr->idn < 0 && tbl)
            if (auto* cell = tbl->cellForRow({0, row})) showPicForEx(*hdr, *cell);
    }
    // Forgotten in both cases, so that a later appearance does not refresh a row number that may
    // by then mean another exercise.
    logic_.clearLastDetailsRow();
}

void ExercisesController::viewDidAppear(bool /*animated*/) {
    screenDidAppear(!logic_.combined());
}

void ExercisesController::viewWillDisappear(bool /*animated*/) {
    screenWillDisappear();
}

void ExercisesController::reloadData() {
    // Must come before the table reloads, because numberOfRows answers from the count stored here
    // and not from the list itself.
    logic_.countExs();
    if (tbl) tbl->reloadData();
}

// ---- Table

int ExercisesController::numberOfRows(ui::TableView& /*table*/, int /*section*/) {
    return logic_.numberOfRows();
}

std::shared_ptr<ui::TableViewCell> ExercisesController::cellForRow(ui::TableView& table,
                                                                   const ui::IndexPath& path) {
    const KVTheme& theme = ctx_.ui.theme();
    // The new-exercise rows have no header entry behind them, so they are filled from fixed text
    // and the add picture, and return before the exercise lookup below.
    if (logic_.isNewExRow(path.row)) {
        auto cell = table.dequeueReusableCell("a");
        auto& content = cell->contentView();
        if (auto* backing = content.viewWithTag(KVCellFactory::TagExBacking))
            backing->setHidden(true);
        if (auto* pic =
                static_cast<ui::ImageView*>(content.viewWithTag(KVCellFactory::TagExPicture))) {
            pic->setContentMode(ui::ContentMode::Center);
            pic->setImage(KVImages::named("TPicAdd.png"));
        }
        if (auto* name = static_cast<ui::Label*>(content.viewWithTag(KVCellFactory::TagExName))) {
            name->setText(fnd::localized("exNewCustom"));
            name->setTextColor(theme.clrGreyText);
        }
        cell->setBackgroundColor(cellBgndColorForRow(path.row));
        return cell;
    }
    auto cell = table.dequeueReusableCell("e");
    if (const auto hdr = logic_.exHdrForRow(path.row)) {
        if (auto* name = static_cast<ui::Label*>(
                cell->contentView().viewWithTag(KVCellFactory::TagExName))) {
            name->setText(hdr->name);
            // Bold marks an exercise with trg set, italic one without.
            name->setFont(hdr->trg ? gfx::Font::boldSystem(18) : gfx::Font::italicSystem(18));
            const bool custom = hdr->idn < 0;
            // Two choices make four colours: exType 2 takes the weights pair and other types the
            // cardio pair, then a negative idn takes the custom colour of the pair. For example
            // exType 2 with idn -5 gives clrWgtCust, and exType 1 with idn 5 gives clrCarSys.
            name->setTextColor(hdr->exType == 2 ? (custom ? theme.clrWgtCust : theme.clrWgtSys)
                                                : (custom ? theme.clrCarCust : theme.clrCarSys));
        }
        showPicForEx(*hdr, *cell);
    }
    // Set on each fill while picking, since a reused cell may still carry the check of another
    // row.
    if (logic_.picking()) showAddedMark(*cell, path.row);
    cell->setBackgroundColor(cellBgndColorForRow(path.row));
    return cell;
}

void ExercisesController::showAddedMark(ui::TableViewCell& cell, int row) {
    // The row's name and its mark both add: the check tells the second tap adds it again.
    auto* mark = dynamic_cast<ui::ImageView*>(cell.accessoryView().get());
    // The image accessory was put in by viewDidLoad's cell maker for picking; a cell with another
    // accessory, or none, has no mark to change.
    if (!mark) return;
    const bool added = logic_.isAdded(row);
    mark->setImage(
        KVImages::named(added ? ctx_.ui.theme().themedImName("CCheck15.png") : "TPicAdd.png"));
    // The identifier changes together with the picture, so the two states can be told apart
    // without comparing images.
    mark->setIdentifier(added ? "exAddedMark" : "exAddMark");
}

void ExercisesController::willDisplayCell(ui::TableView& /*table*/, ui::TableViewCell& cell,
                                          const ui::IndexPath& path) {
    // A selected cell keeps its background, so scrolling it back into view does not paint over the
    // selection.
    if (!cell.isSelected()) cell.setBackgroundColor(cellBgndColorForRow(path.row));
}

gfx::Color ExercisesController::cellBgndColorForRow(int row) const {
    const KVTheme& theme = ctx_.ui.theme();
    const auto slot = ctx_.data.openProfile();
    // Only the dark scheme colours by row; other schemes, and a missing profile, get one plain
    // background.
    if (slot && slot->scheme == KVTheme::kDarkScheme) return theme.stripeColor(row);
    return theme.clrTblBgnd;
}

void ExercisesController::showPicForEx(const ExerciseHdr& hdr, ui::TableViewCell& cell) {
    auto* pic =
        static_cast<ui::ImageView*>(cell.contentView().viewWithTag(KVCellFactory::TagExPicture));
    // A cell without a picture view is left as it is.
    if (!pic) return;
    const ExSmallPics pics(ctx_.data.kv(), fnd::Bundle::main().resourcePath());
    pic->setImage(pics.imgSmallForEx(hdr));
}

std::optional<double> ExercisesController::heightForHeader(ui::TableView& /*table*/,
                                                           int /*section*/) {
    // Zero for an unfiltered list, in step with viewForHeader, which then returns no view.
    return logic_.headerHeight();
}

std::shared_ptr<ui::View> ExercisesController::viewForHeader(ui::TableView& /*table*/,
                                                             int /*section*/) {
    if (!logic_.filtered()) return nullptr;
    // Built on the first request and kept, so table reloads do not throw away the text being typed
    // or the wired controls.
    if (!sectionHeader_) makeSectionHeader();
    return sectionHeader_;
}

void ExercisesController::makeSectionHeader() {
    const double width = ctx_.ui.devPad() ? 768 : view().frame().width;
    sectionHeader_ = std::make_shared<TblGrpHdrView>(gfx::Rect{0, 0, width, logic_.headerHeight()});
    // sectionHeader_ is already set at this point, so this call gives the new header the type of
    // the current scheme.
    schemeDidChange();
    const bool nameSearch = logic_.nameSearch();
    // The mode is read once, so the kept header stays of the kind it was built as. The controls
    // are set up before the calls below, which find them by tag.
    ctx_.ui.headerFactory().initExFilterHdrView(*sectionHeader_, !nameSearch, nameSearch);
    showFilterInHeader();
    showFilterExpanded();
    auto& h = *sectionHeader_;
    auto wire = [&](int tag, unsigned events, std::function<void(ui::Control&)> action) {
        // A tag with no control behind it is skipped, so the same wiring serves both the type
        // header and the name search header.
        if (auto* c = dynamic_cast<ui::Control*>(h.viewWithTag(tag)))
            c->addTarget(this, events, std::move(action));
    };
    wire(kTagClear, ui::TouchUpInside, [this](ui::Control&) { filterClearAction(); });
    // Lets the Return key of the name field start the search through textFieldShouldReturn.
    if (auto* field = dynamic_cast<ui::TextField*>(h.viewWithTag(kTagName)))
        field->setDelegate(this);
    wire(kTagType, ui::ValueChanged, [this](ui::Control& c) { filterTypeAction(c); });
    wire(kTagGroup, ui::TouchUpInside, [this](ui::Control&) { filterGrpAction(); });
    wire(kTagExpand, ui::TouchUpInside, [this](ui::Control&) { filterExpandAction(); });
    wire(kTagEquip, ui::TouchUpInside, [this](ui::Control& c) { filterEquipAction(c); });
    wire(kTagIso, ui::TouchUpInside, [this](ui::Control& c) { filterIsoAction(c); });
    wire(kTagDif, ui::TouchUpInside, [this](ui::Control& c) { filterDifAction(c); });
}

void ExercisesController::showFilterInHeader() {
    if (!sectionHeader_) return;
    // filterTypeAction and filterTypeDoAction return early while updatingGUI_ is set, so filling
    // the controls is not taken for a pick by the user.
    KVUpdatingGUI guard(updatingGUI_);
    static const KVExFilter none;
    static const Muscles noMuscles;
    const ExlibState& state = ctx_.open.exlib.state();
    const KVModel* kv = ctx_.data.kv();
    ctx_.ui.headerFactory().showExFilterInHdrView(
        *sectionHeader_, state.exCurFilter ? *state.exCurFilter : none,
        kv ? kv->muscles() : noMuscles, state.exNameSearched.value_or(""));
}

void ExercisesController::showFilterExpanded() {
    if (!sectionHeader_) return;
    if (auto* b = dynamic_cast<ui::Button*>(sectionHeader_->viewWithTag(kTagExpand))) {
        auto im =
            KVImages::named(logic_.filterExpanded() ? "CArDown15Grey.png" : "CArRight15Grey.png");
        b->setImage(im, ui::StateNormal);
    }
}

// The typed name lives just in the field until it is saved, so header actions call this before
// they redraw the header or open a dialog. Outside a name search the logic ignores the text.
void ExercisesController::saveNameSearch() {
    if (!sectionHeader_) return;
    if (auto* field = dynamic_cast<ui::TextField*>(sectionHeader_->viewWithTag(kTagName))) {
        logic_.saveNameSearch(field->text());
        field->resignFirstResponder();
    }
}

// ---- Header actions

void ExercisesController::filterTypeAction(ui::Control& sender) {
    if (updatingGUI_) return;
    // The popup's callback holds a weak pointer, so an open popup does not keep the screen alive
    // and a late pick does nothing. shared_from_this needs the screen to be owned by a shared_ptr.
    std::weak_ptr<ExercisesController> self = shared_from_this();
    auto popup = std::make_shared<PopSegmentsController>(
        self,
        [self](ui::SegmentedControl& sgm) {
            if (auto s = self.lock()) s->filterTypeDoAction(sgm.selectedSegmentIndex());
        },
        logic_.filterType(),
        std::vector<std::string>{fnd::localized("exWgt"), fnd::localized("exCar"),
                                 fnd::localized("exStr"), fnd::localized("exPlyo")});
    popup->popupInView(&view(), &sender);
}

void ExercisesController::filterTypeDoAction(int index) {
    if (updatingGUI_) return;
    // A negative index means no segment is chosen: the type stays, yet the name is still saved and
    // the list rebuilt.
    if (index >= 0) logic_.selectType(index);
    // Has to precede showFilterInHeader, which writes the stored name back into the field and
    // would otherwise wipe out unsaved typing.
    saveNameSearch();
    showFilterInHeader();
    logic_.applyFilter();
    reloadData();
}

void ExercisesController::filterGrpAction() {
    // The title is absent when the filter names no muscle; the alert then has an empty title and
    // the cardio text.
    const auto [title, message] = logic_.muscleGroupInfo();
    QZAlertManage::alert(title.value_or(""), message, this, fnd::localized("Dismiss"), {})->show();
}

void ExercisesController::filterExpandAction() {
    logic_.toggleExpanded();
    if (sectionHeader_) {
        // The header view is reused and not rebuilt, so its frame is resized here, for example
        // from 50 to 166 points for a weights filter. The reload at the end makes the table ask
        // for the new height and match it.
        auto f = sectionHeader_->frame();
        f.height = logic_.headerHeight();
        sectionHeader_->setFrame(f);
    }
    showFilterExpanded();
    reloadData();
}

void ExercisesController::filterClearAction() {
    saveNameSearch();
    // Already rebuilds the list through applyFilter, so just the header and the table are left to
    // refresh.
    logic_.clearFilter();
    showFilterInHeader();
    reloadData();
}

void ExercisesController::filterEquipAction(ui::Control& sender) {
    saveNameSearch();
    // The dialog starts from the screen's own copy of the filter, and its result arrives in
    // kvMessageDidClose.
    showFilterDialog(std::make_shared<ExFilterEquipController>(logic_.cachedCurFilter(), ctx_),
                     sender);
}

void ExercisesController::filterIsoAction(ui::Control& sender) {
    saveNameSearch();
    showFilterDialog(std::make_shared<ExFilterIsoController>(logic_.cachedCurFilter(), ctx_),
                     sender);
}

void ExercisesController::filterDifAction(ui::Control& sender) {
    saveNameSearch();
    showFilterDialog(std::make_shared<ExFilterDifController>(logic_.cachedCurFilter(), ctx_),
                     sender);
}

void ExercisesController::showFilterDialog(std::shared_ptr<KVMessageController> dialog,
                                           ui::Control& sender) {
    // Set before the dialog is shown, on both paths, since its result reaches the list by this
    // delegate alone.
    dialog->setMessageDelegate(this);
    // Only a pad uses the popover; elsewhere the dialog is presented as a screen of its own and
    // popover_ stays null.
    if (!ctx_.ui.devPad()) {
        presentViewController(std::move(dialog), true);
        return;
    }
    // A shown popover takes the dialog; a hidden one is replaced.
    if (popover_ && popover_->isPopoverVisible()) {
        popover_->setContentViewController(std::move(dialog));
        return;
    }
    if (popover_) popover_->dismissPopoverAnimated(false);
    popover_ = std::make_unique<ui::PopoverController>(std::move(dialog));
    popover_->setPopoverContentSize({320, 640});
    // The button sits inside the section header, so its bounds are converted to the coordinates of
    // the view the popover is anchored in.
    popover_->presentPopoverFromRect(sender.convertRectTo(sender.bounds(), &view()), view(),
                                     ui::PopoverView::ArrowUp, true);
}

void ExercisesController::kvMessageDidClose(KVMessageController& dialog) {
    KVUpdatingGUI guard(updatingGUI_);
    // Result 0 is the dialog's OK. With another result, or a dialog that is no ExFilterDialog, the
    // filter stays as it was, but the popover still closes.
    if (auto* filterDialog = dynamic_cast<ExFilterDialog*>(&dialog);
        filterDialog && dialog.messageResult() == 0) {
        logic_.takeDialogFilter(filterDialog->filter());
        showFilterInHeader();
        reloadData();
    }
    if (popover_) popover_->dismissPopoverAnimated(true);
}

bool ExercisesController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    // Return in the name field starts the search: the text has to be stored before the filter is
    // applied, and the filter applied before the rows are counted again.
    if (field.tag() == kTagName) {
        logic_.saveNameSearch(field.text());
        logic_.applyFilter();
        reloadData();
    }
    return true;
}

// ---- Rows

void ExercisesController::didSelectRow(ui::TableView& table, const ui::IndexPath& path) {
    // The logic acts on the tap first; a hint comes back only when several exercises are being
    // picked.
    const auto hint = logic_.tapRow(path.row);
    if (hint) hudMsg(*hint, 2, path.row);
    // Redrawn after the tap, because the asking screen may hold the exercise now. A row without a
    // cell is drawn correctly when cellForRow next fills it.
    if (auto* cell = logic_.picking() ? table.cellForRow(path) : nullptr)
        showAddedMark(*cell, path.row);
    table.deselectRow(path, true);
}

void ExercisesController::hudMsg(const std::string& hint, int arrow, int row) {
    if (!tbl) return;
    const gfx::Rect r = tbl->convertRectTo(tbl->rectForRow({0, row}), nullptr);
    // Centres a hint 100 points wide: in a view of 320 points x is 110. It is 40 high and starts
    // 43 above the row, so it ends 3 points over the row's top edge.
    const double x = std::round((view().frame().width - 100) / 2);
    ctx_.ui.showHintText(hint, {x, r.y - 43, 100, 40}, arrow, 1, 0, false, 1);
}

void ExercisesController::rowButtonAction(ui::Control& sender) {
    // The row is looked up from the button's cell at the time of the tap, because cells are reused
    // for other rows.
    auto* cell = KVGeometry::findParentTableCell(&sender);
    if (!cell || !tbl) return;
    const auto path = tbl->indexPathForCell(cell);
    if (!path) return;
    if (logic_.picking()) {
        // Makes the row's exercise the current one; a new-exercise row has none, and then no
        // details page opens.
        if (!logic_.loadRowExercise(path->row)) return;
        // The details page pops up over the list.
        ctx_.open.exlib.showExDetailsPopedUpOver(*this);
        return;
    }
    tbl->selectRow(*path, false, ui::TableView::ScrollPosition::None);
    // The log options are opened without naming an exercise, so the row's exercise must have
    // become current first.
    if (!logic_.loadRowExercise(path->row)) return;
    ctx_.open.exlog.showExLogOptionsForSchDay(nullptr, 0, 0);
}
