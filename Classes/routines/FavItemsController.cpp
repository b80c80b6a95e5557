/*
 * Connects a table of one group's items, its navigation bar and its Edit/Save button to
 * FavItemsLogic, which holds the rows. The constructor loads the rows and sets up the bar before
 * the layout exists; viewDidLoad then attaches the table, and the first layout pass records its
 * frame and decides whether the empty page replaces it. Table callbacks change the logic's list
 * first and the view after it. Ending edit mode through setEditing stores the list, reloads the
 * table and refreshes the button.
 */
#include "Classes/routines/FavItemsController.h"

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/RoutinesOpeners.h"
#include "Classes/context/RoutinesState.h"
#include "Classes/routines/ExFavSide.h"
#include "Classes/routines/WkFavSide.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVHtmlRes.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/NavBarTitleView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/WebView.h"

template <class Side>
FavItemsController<Side>::FavItemsController(const KVScreenContext& context)
    : KVScreen("TableView", context), logic_(context) {
    // The rows are loaded here because the first layout pass asks for their number to choose
    // between the table and the information page.
    logic_.resetData();
    setupNavigationItem();
}

template <class Side>
std::vector<ui::Outlet> FavItemsController<Side>::layoutOutlets() {
    return {ui::outlet("tbl", tbl), ui::optionalOutlet("vExNameBgnd", vExNameBgnd_)};
}

template <class Side>
void FavItemsController<Side>::viewDidLoad() {
    // The layout's exercise name bar belongs to the exercise log: the list takes its place.
    if (vExNameBgnd_) {
        vExNameBgnd_->setHidden(true);
        if (tbl) {
            const gfx::Rect f = tbl->frame();
            // Moves the top edge to 0 and keeps the bottom edge where it was: a table at y 44 with
            // height 436 becomes y 0, height 480. This has to happen before the first layout pass,
            // which records the frame to be restored later.
            tbl->setFrame({f.x, 0, f.width, f.y + f.height});
        }
    }
    if (!tbl) return;
    tbl->setDataSource(this);
    tbl->setDelegate(this);
    tbl->setBackgroundColor(gfx::Color::clear());
}

template <class Side>
void FavItemsController<Side>::setupNavigationItem() {
    // Only the routine bar gets a segment action. The lambda captures this controller, so it must
    // not be called after the controller is gone.
    if constexpr (Side::kIsExercise) {
        titleView_ = ctx_.open.exlib.exSearchNavigationItem(navigationItem(), Side::kItemsHelpTopic,
                                                            0, nullptr, {}, std::nullopt);
    } else {
        titleView_ = ctx_.open.routines.wkSearchNavigationItem(
            navigationItem(), Side::kItemsHelpTopic, 0, this, [this](ui::Control& control) {
                switchViewAction(static_cast<ui::SegmentedControl&>(control));
            });
    }
    if (!titleView_) return;
    const std::string title = logic_.title();
    titleView_->setTitle(title);
    if (auto* name = titleView_->nameButton()) KVControlFactory::button(*name, title);
    editSaveBar_.tie(*titleView_, this, [this] { editSaveAction(); });
    showBtnEditSave();
}

template <class Side>
void FavItemsController<Side>::switchViewAction(ui::SegmentedControl& control) {
    const int segment = control.selectedSegmentIndex();
    // Segments other than 1 and 2 leave the screen as it is. Segment 1 lists the user's own
    // routines and segment 2 all of them.
    if (segment != 1 && segment != 2) return;
    ctx_.open.routines.listMyRoutines(segment == 1);
    ctx_.open.routines.showWorkoutsInSameView(true);
}

template <class Side>
void FavItemsController<Side>::showBtnEditSave() {
    const bool editing = logic_.editing();
    editSaveBar_.show(ctx_.ui.controlFactory(), editing,
                      fnd::localized(editing ? "tbSave" : "tbEdit"),
                      fnd::localized(editing ? "tbCancel" : "tbBack"));
}

// Builds the list before the table asks for it again. Moves and deletions not yet stored are lost,
// since resetData reads the group anew and empties the list of removed items.
template <class Side>
void FavItemsController<Side>::reloadList() {
    logic_.resetData();
    if (tbl) tbl->reloadData();
}

template <class Side>
void FavItemsController<Side>::viewDidLayoutSubviews() {
    // Layout can run many times, but the original frame is taken only on the first pass; a later
    // one could record a frame that has since been changed.
    if (!tbl || laidOut_) return;
    laidOut_ = true;
    origY_ = tbl->frame().y;
    origH_ = tbl->frame().height;
    schemeDidChange();
    if (logic_.rows() == 0) showEmptyGroupPage();
}

template <class Side>
void FavItemsController<Side>::schemeDidChange() {
    if (!tbl) return;
    tbl->setBackgroundColor(gfx::Color::clear());
    tbl->setSeparatorInset({0, 0, 0, 0});
    const gfx::Rect f = tbl->frame();
    // Puts the table back to its recorded place. Before the first layout both recorded values are
    // still 0, and without the laidOut_ test the table would shrink to no height.
    if (laidOut_ && (f.y != origY_ || f.height != origH_))
        tbl->setFrame({f.x, origY_, f.width, origH_});
}

// Hides the table and lays a web page over its frame. The caller must have checked tbl, and when
// the page is not in the bundle the empty table stays visible.
template <class Side>
void FavItemsController<Side>::showEmptyGroupPage() {
    if (infoPage_) return;
    const auto base = fnd::Bundle::main().path(Side::kEmptyPage, "html");
    if (!base) return;
    // The page lies on the screen's background: its text takes the scheme's text colour.
    const std::string html =
        KVHtmlRes::htmlReplaceColorsInResource(Side::kEmptyPage, "html", ctx_.ui.theme());
    // Margins depend on the device: on a phone screen 667 high, a table 375 wide gets a page 325
    // wide (375 - 2 * 25).
    double dx = 45, dy = 60;
    if (!ctx_.ui.devPad()) {
        const bool tall = ui::Device::screenBounds().height >= 667;
        dx = tall ? 25 : 15;
        dy = tall ? 40 : 20;
    }
    const gfx::Rect f = tbl->frame();
    tbl->setHidden(true);
    infoPage_ = std::make_shared<ui::WebView>(
        gfx::Rect{f.x + dx, f.y + dy, f.width - 2 * dx, f.height - 2 * dy});
    infoPage_->setBackgroundColor(gfx::Color::clear());
    infoPage_->setOpaque(false);
    infoPage_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    infoPage_->setIdentifier(Side::kEmptyPage);
    // The base address is the page's own path, so relative references in the html resolve beside
    // it.
    infoPage_->loadHTMLString(html, "file://" + base->string());
    view().addSubview(infoPage_);
}

template <class Side>
void FavItemsController<Side>::viewDidAppear(bool /*animated*/) {
    screenDidAppear();
}

template <class Side>
void FavItemsController<Side>::viewWillDisappear(bool /*animated*/) {
    screenWillDisappear();
}

template <class Side>
void FavItemsController<Side>::editSaveAction() {
    setEditing(!logic_.editing(), true);
}

template <class Side>
void FavItemsController<Side>::setEditing(bool editing, bool animated) {
    // The group of custom items cannot be edited, so the request only redraws the button in its
    // present state.
    if (!logic_.canEdit()) {
        showBtnEditSave();
        return;
    }
    if (editing) {
        logic_.setEditing(true);
        if (tbl) tbl->setEditing(true, animated);
    } else {
        if (tbl) tbl->setEditing(false, animated);
        // Storing replaces the logic's list with a fresh one, so the table has to be reloaded
        // after it. The button comes last because its texts follow the logic's new mode.
        logic_.leaveEditing();
        if (tbl) tbl->reloadData();
    }
    showBtnEditSave();
}

template <class Side>
ui::TableViewCell::EditingStyle FavItemsController<Side>::editingStyleForRow(
    ui::TableView& /*table*/, const ui::IndexPath& /*path*/) {
    // The style does not depend on edit mode, so a row can also be deleted outside it;
    // commitEditingStyle handles that case.
    return logic_.canEdit() ? ui::TableViewCell::EditingStyle::Delete
                            : ui::TableViewCell::EditingStyle::None;
}

template <class Side>
void FavItemsController<Side>::commitEditingStyle(ui::TableView& table,
                                                  ui::TableViewCell::EditingStyle style,
                                                  const ui::IndexPath& path) {
    // The item leaves the logic's list before the table drops the row, because numberOfRows reads
    // that list and has to agree with the deletion.
    if (style != ui::TableViewCell::EditingStyle::Delete || !logic_.commitDelete(path.row)) return;
    table.deleteRows({path}, ui::TableView::RowAnimation::None);
    // Outside edit mode no Save will follow, so the deletion is stored at once by going through
    // the end of editing.
    if (!table.isEditing()) setEditing(false, false);
}

template <class Side>
void FavItemsController<Side>::moveRow(ui::TableView& /*table*/, const ui::IndexPath& from,
                                       const ui::IndexPath& to) {
    logic_.move(from.row, to.row);
}

template <class Side>
void FavItemsController<Side>::rowBackground(ui::TableViewCell& cell, int row) {
    const auto& theme = ctx_.ui.theme();
    cell.setBackgroundColor(theme.rowBgndColor(row));
}

template <class Side>
void FavItemsController<Side>::willDisplayCell(ui::TableView& /*table*/, ui::TableViewCell& cell,
                                               const ui::IndexPath& path) {
    // A selected cell keeps its selection look instead of taking the row's background.
    if (!cell.isSelected()) rowBackground(cell, path.row);
}

template class FavItemsController<ExFavSide>;
template class FavItemsController<WkFavSide>;
