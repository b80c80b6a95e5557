/*
 * Builds the schedule table, the notes table and the tips' web view, decides which of them show,
 * and answers the tables' callbacks. The status flags from panelsStatus steer both halves:
 * showTipsOrSchedule shows and hides views by them, and panelOf turns them into the panel whose
 * rows a table is asking for. Frames derive from the background boxes, so those must be placed
 * before the panels. createDataViews has to run before showTipsOrSchedule, because it leaves the
 * schedule table and the web view hidden. Taps that lead to another screen are mostly put off to a
 * later turn of the main loop.
 */
#include <cmath>

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/RoutinesOpeners.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/AppShared.h"
#include "Classes/entities/Schedule.h"
#include "Classes/shell/HomeIntro.h"
#include "Classes/shell/RootMenuController.h"
#include "Classes/shell/ShellPrefs.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVGeometry.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVScreenUtils.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/QZAlertManage.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"
#include "Platform/ui/WebView.h"

// The panel area below the main buttons: the schedule list (or the introduction), the notes and
// the tip of the day, side by side on a tablet and one at a time on a phone.

namespace {

// Tag that lets actionSheetDidDismiss recognise the sheet opened by editWkAction.
constexpr int kSheetEditRoutine = 1;
const gfx::EdgeInsets kRowMargins{100, 0, 0, -100};

// Takes 15 points off each side and cuts to whole points: {10, 20, 300, 200} becomes {25, 35, 270,
// 170}.
gfx::Rect inset15(const gfx::Rect& r) {
    return {std::trunc(r.x + 15), std::trunc(r.y + 15), std::trunc(r.width - 30),
            std::trunc(r.height - 30)};
}

}  // namespace

// The schedule's area inside its background box, with insets that depend on the theme and the
// device. On a phone in the dark theme a box {0, 100, 320, 300} gives {12, 150, 302, 240}; the
// light theme gives {14, 150, 298, 240}. Without a box the result is an empty rectangle, which
// createDataViews takes as a sign to stop.
gfx::Rect RootMenuController::scheduleFrame() const {
    if (!imvSchBgnd) return {};
    const gfx::Rect f = imvSchBgnd->frame();
    const bool dark = ctx_.ui.theme().isDark();
    const bool pad = ui::Device::isTablet();
    return {std::trunc(f.x + (dark ? 12 : 14)), std::trunc(f.y + (pad ? 15 : 50)),
            std::trunc(f.width - (dark ? 18 : 22)), std::trunc(f.height - (pad ? 30 : 60))};
}

// Worked out anew at each call from the selected segment, so the answer changes as soon as the
// selection does. A layout without the segmented control passes false and index 0.
int RootMenuController::panelsStatus() const {
    return schPanel_.panelsStatus(sgmTip != nullptr, sgmTip ? sgmTip->selectedSegmentIndex() : 0);
}

// With both tables present, the table's address tells them apart. With one table, the same object
// serves schedule, introduction and notes in turn, and the status has to say which it is now.
int RootMenuController::panelOf(ui::TableView& table) const {
    return SchPanel::panelForTable(tblSch_ && tblNotes_, &table == tblSch_.get(), panelsStatus());
}

// Each view is built only where its pointer is still null, so repeated calls are harmless to views
// that exist. The order matters: the web view may copy the schedule table's frame, so the table
// comes first.
void RootMenuController::createDataViews() {
    if (!isViewLoaded() || layoutFailed()) return;
    const auto& sch = schPanel_.schedule();
    // The schedule's routines are loaded by id before a table can ask for rows. With no schedule
    // or no model the step is skipped.
    if (KVModel* kv = ctx_.data.kv(); sch && kv != nullptr)
        kv->routines().wkLoadForIds(std::vector<int>(sch->wkIds.begin(), sch->wkIds.end()));
    gfx::Rect frame = scheduleFrame();
    if (frame.width == 0) return;
    const bool pad = ui::Device::isTablet();

    if (!tblSch_) {
        tblSch_ = std::make_shared<ui::TableView>(frame, ui::TableView::Style::Plain);
        // Stays hidden until showTipsOrSchedule has decided what this table is to show.
        tblSch_->setHidden(true);
        tblSch_->setBackgroundColor(gfx::Color::clear());
        KVScreenUtils::tableViewSetZeroInsets(*tblSch_);
        tblSch_->setLayoutMargins(kRowMargins);
        // A friend's file gets no footer, so its schedule is shown without the buttons that edit,
        // send or replace.
        if (sch && !schPanel_.friendFile()) {
            vSchFooter_ = makeSchFooter(frame.width);
            // A pinned footer is a sibling of the table and takes its room from the table's
            // height. With frame y 150, height 240 and a footer of 100, the footer goes to y 285
            // and the table keeps 135. An unpinned footer is left for showTipsOrSchedule to attach
            // as the table's own footer view.
            if (fSchFooterPinned_) {
                const double fh = vSchFooter_->frame().height;
                vSchFooter_->setFrame({frame.x, frame.y + frame.height - 5 - fh, frame.width, fh});
                frame.height -= fh + 5;
                tblSch_->setFrame(frame);
                view().addSubview(vSchFooter_);
            }
        }
        tblSch_->setAutoresizingMask(ui::FlexibleHeight);
        view().addSubview(tblSch_);
        tblSch_->setDataSource(this);
        tblSch_->setDelegate(this);
    }
    // The notes get a table of their own on a tablet whose layout has the notes box.
    // viewDidDisappear leaves this table in place, so on later appearances the null test skips the
    // block.
    if (pad && !tblNotes_ && imvNotesBgnd) {
        tblNotes_ = std::make_shared<ui::TableView>(inset15(imvNotesBgnd->frame()),
                                                    ui::TableView::Style::Plain);
        tblNotes_->setBackgroundColor(gfx::Color::clear());
        KVScreenUtils::tableViewSetZeroInsets(*tblNotes_);
        tblNotes_->setLayoutMargins(kRowMargins);
        view().addSubview(tblNotes_);
        tblNotes_->setDataSource(this);
        tblNotes_->setDelegate(this);
    }
    if (!webView_) {
        // On a tablet the tips fill their own box. Otherwise the web view lies exactly over the
        // schedule table, and the two take turns being visible.
        const gfx::Rect at = pad && imvFTipBgnd ? inset15(imvFTipBgnd->frame()) : tblSch_->frame();
        webView_ = std::make_shared<ui::WebView>(at);
        webView_->setHidden(true);
        webView_->setBackgroundColor(gfx::Color::clear());
        webView_->setOpaque(false);
        view().addSubview(webView_);
    }
}

// Lays the buttons out in two rows of two for the long footer, or in one row with a small picture
// button for e-mail. The caller sets the final position; the frame here starts at 0, 0.
std::shared_ptr<ui::View> RootMenuController::makeSchFooter(double width) {
    const KVControlFactory& factory = ctx_.ui.controlFactory();
    const bool longFooter = schPanel_.longFooter();
    // The fixed part is the gaps and, in the short footer, the 45 point e-mail button. For a width
    // of 302 the long footer gives halves of 146. The short one gives 121, so the second button
    // starts at 125 and the e-mail button at 250, ending at 295.
    const double half = std::trunc(longFooter ? (width - 10) / 2 : (width - 59) / 2);
    const double fh = longFooter ? 100 : 60;
    auto footer = std::make_shared<ui::View>(gfx::Rect{0, 0, width, fh});
    const auto font = gfx::Font::boldSystem(14);
    // Margins and width stretch together, so the buttons keep their proportions when the footer
    // changes width.
    constexpr unsigned kFollowWidth =
        ui::FlexibleLeftMargin | ui::FlexibleWidth | ui::FlexibleRightMargin;

    auto adjust = factory.tableButtonWithFrame(
        {0, 15, half, 42}, fnd::localized("schAdjust"), font, this,
        [this](ui::Control&) { adjustSchAction(); }, 0);
    auto edit = factory.tableButtonWithFrame(
        {half + 4, 15, half, 42}, fnd::localized("schEditWk"), font, this,
        [this](ui::Control&) { editWkAction(); }, 0);
    for (const auto& b : {adjust, edit}) {
        KVControlFactory::buttonSetNumberOfLines(*b, 2);
        b->setAutoresizingMask(kFollowWidth);
        footer->addSubview(b);
    }
    if (longFooter) {
        auto email = factory.tableButtonWithFrame(
            {0, 62, half, 37}, fnd::localized("Email"), font, this,
            [this](ui::Control&) { emailSchAction(); }, 0);
        email->setIdentifier("btnSchEmail");
        email->setAutoresizingMask(kFollowWidth);
        footer->addSubview(email);
        auto replace = factory.tableButtonWithFrame(
            {half + 4, 62, half, 37}, fnd::localized("schReplWk"), font, this,
            [this](ui::Control&) { replaceWkAction(); }, 0);
        replace->setAutoresizingMask(ui::FlexibleLeftMargin | ui::FlexibleWidth |
                                     ui::FlexibleTopMargin);
        // A long "replace" ("Remplacer le programme") takes two lines, as the pair above does.
        KVControlFactory::buttonSetNumberOfLines(*replace, 2);
        footer->addSubview(replace);
    } else {
        auto email = std::make_shared<ui::Button>(gfx::Rect{2 * half + 8, 15, 45, 42});
        auto picture = KVImages::named(ctx_.ui.theme().themedImName("TPicEmail.png"));
        // The same picture is set for these four states, so the button looks alike whether
        // pressed, disabled or selected.
        for (unsigned s :
             {ui::StateNormal, ui::StateHighlighted, ui::StateDisabled, ui::StateSelected})
            email->setImage(picture, s);
        email->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { emailSchAction(); });
        email->setIdentifier("btnSchEmail");
        email->setAutoresizingMask(kFollowWidth);
        footer->addSubview(email);
    }
    return footer;
}

// Applies the current status to the views. With the segmented control one table is shared and
// either it or the web view is visible; without it the panels stand side by side and are filled
// separately. It can be called again after a change of segment or schedule.
void RootMenuController::showTipsOrSchedule() {
    if (!isViewLoaded() || layoutFailed()) return;
    const int status = panelsStatus();
    if (sgmTip) {
        const bool none = (status & SchPanel::NoSchedule) != 0;
        sgmTip->setTitle(fnd::localized(none ? "?" : "hmSch"), 0);
    }
    const bool tip = (status & SchPanel::ShowsTip) != 0;
    if (!sgmTip) {
        if (tblSch_ && (status & (SchPanel::ShowsSchedule | SchPanel::ShowsIntro)) != 0) {
            tblSch_->setHidden(false);
            tblSch_->reloadData();
            if (lblSch)
                lblSch->setText(
                    fnd::localized((status & SchPanel::ShowsIntro) != 0 ? "introHdr" : "hmSch"));
        }
        if (tblNotes_ && (status & SchPanel::ShowsNotes) != 0) {
            // The notes must be loaded before the reload, because the table takes its row count
            // and heights from notes_.
            notes_.loadIfNeeded();
            tblNotes_->setHidden(false);
            tblNotes_->reloadData();
        }
    } else if (tblSch_) {
        if ((status & SchPanel::ShowsNotes) != 0) notes_.loadIfNeeded();
        if (!tip) {
            // The footer belongs to the schedule, so it is taken off while the shared table shows
            // notes or the introduction. A pinned footer is a subview of the screen and must not
            // be attached here as well.
            if (!fSchFooterPinned_)
                tblSch_->setTableFooterView((status & SchPanel::ShowsSchedule) != 0 ? vSchFooter_
                                                                                    : nullptr);
            tblSch_->reloadData();
        }
        tblSch_->setHidden(tip);
    }
    if (webView_) webView_->setHidden(!tip);
    if (tip) showTips();
    // Hiding the table does not hide a pinned footer, which is not inside it, so its visibility is
    // set separately.
    if (fSchFooterPinned_ && vSchFooter_)
        vSchFooter_->setHidden((status & SchPanel::ShowsSchedule) == 0);
}

// Fits the panels to boxes that customLayout has just moved, which is why viewWillLayoutSubviews
// calls it second. The tables are reloaded because their row heights depend on the table's width.
void RootMenuController::layoutPanels() {
    if (!isViewLoaded() || layoutFailed()) return;
    const gfx::Rect frame = scheduleFrame();
    if (tblSch_) {
        gfx::Rect table = frame;
        // The pinned footer keeps its height and sits 5 points under the shortened table. For y
        // 150, height 240 and a footer of 100, the table gets 135 and the footer starts at 290.
        if (fSchFooterPinned_ && vSchFooter_) {
            const double fh = vSchFooter_->frame().height;
            table.height -= fh + 5;
            vSchFooter_->setFrame({table.x, table.y + table.height + 5, table.width, fh});
        }
        tblSch_->setFrame(table);
        tblSch_->reloadData();
    }
    const bool pad = ui::Device::isTablet();
    if (webView_) webView_->setFrame(pad && imvFTipBgnd ? inset15(imvFTipBgnd->frame()) : frame);
    if (pad && imvSchBgnd && imvNotesBgnd && tblNotes_) {
        const gfx::Rect notes = imvNotesBgnd->frame();
        // Stretches the notes box down to the bottom of the schedule box: with that bottom at 900
        // and the notes starting at 600, the height becomes 300. A result under 1 leaves the box
        // as it was. The table is inset afterwards, from the box's new frame.
        const double height = imvSchBgnd->frame().maxY() - notes.y;
        if (height >= 1) imvNotesBgnd->setFrame({notes.x, notes.y, notes.width, height});
        tblNotes_->setFrame(inset15(imvNotesBgnd->frame()));
        tblNotes_->reloadData();
    }
}

// Brings the panels up to date while the screen stays open. The new schedule is loaded first, then
// its position and rows are renewed, and the views are refreshed last.
void RootMenuController::refreshScheduleIfNeeded() {
    const bool newDay = ctx_.data.refreshCurrentDateIfNeeded();
    // Both checks are stored before being tested, because each call also does the refreshing;
    // joined in one condition, a new day would skip the locale.
    const bool newLocale = ctx_.data.refreshLocaleIfNeeded();
    if (!newDay && !newLocale && !ctx_.open.routines.schStale()) return;
    if (newLocale) schPanel_.setFormats(SchPanel::localeFormats());
    ctx_.open.routines.schLoadIfNeeded();
    schPanel_.refreshSchPos();
    // The rows point into the schedule just replaced.
    schPanel_.dropRows();
    createDataViews();
    if (tblSch_) tblSch_->reloadData();
    showTipsOrSchedule();
}

void RootMenuController::scrollSchToPath(int row) {
    // The row was chosen before a delay, and the table may have been dropped or become shorter
    // since. A row past the end is ignored.
    if (tblSch_ && row < tblSch_->numberOfRows(0))
        tblSch_->scrollToRow({0, row}, ui::TableView::ScrollPosition::Middle, false);
}

void RootMenuController::tipAction() {
    // While updatingGUI_ is set the selection is being changed by code, and storing it would
    // overwrite the user's last choice.
    if (updatingGUI_ || !sgmTip) return;
    shellPrefs(ctx_.data).tipLastType = sgmTip->selectedSegmentIndex();
    showTipsOrSchedule();
}

void RootMenuController::showNavigationBar() {
    if (auto* nav = navigationController()) nav->setNavigationBarHidden(false);
}

void RootMenuController::adjustSchAction() {
    // viewWillAppear hides the navigation bar on this screen, so it is brought back before another
    // screen opens.
    showNavigationBar();
    ctx_.open.routines.showScheduleEditor(schPanel_.schedule());
}

// One routine is opened at once, several are offered in a sheet, and with none the button does
// nothing.
void RootMenuController::editWkAction() {
    const auto routines = schPanel_.collectSchRoutines();
    if (routines.size() == 1) {
        editSchRoutineInd(0);
    } else if (routines.size() > 1) {
        std::vector<std::string> names;
        // The names keep the order of collectSchRoutines, so a button's index in the sheet can
        // serve directly as the routine's index.
        for (const auto& wk : routines) names.push_back(wk->name);
        const auto cancel = ui::Device::isTablet()
                                ? std::nullopt
                                : std::optional<std::string>(fnd::localized("Cancel"));
        auto sheet =
            QZAlertManage::actionSheet(fnd::localized("wkWks"), this, cancel, std::nullopt, names);
        sheet->setTag(kSheetEditRoutine);
        sheet->showInView(&view());
    }
}

// A negative index or the cancel button's index means nothing was chosen. Other indexes go on
// unchanged to editSchRoutineInd.
void RootMenuController::actionSheetDidDismiss(QZAlertManage& sheet, std::int64_t buttonIndex) {
    if (sheet.tag() == kSheetEditRoutine && buttonIndex >= 0 &&
        buttonIndex != sheet.cancelButtonIndex())
        editSchRoutineInd(static_cast<int>(buttonIndex));
}

// Opening the editor is put off by 0.1 s and is dropped when the panel refuses the index. The
// delayed call captures this, so the lifetime token goes with it.
void RootMenuController::editSchRoutineInd(int index) {
    if (!schPanel_.editSchRoutineInd(index)) return;
    fnd::mainLoop().performAfter(
        0.1, [this] { editWkTimerAction(); }, lifetimeToken());
}

void RootMenuController::editWkTimerAction() {
    showNavigationBar();
    // editWk takes no index: the routine must already have been chosen through editSchRoutineInd.
    schPanel_.editWk();
}

// Replaces nothing itself. It shows an explanatory text, with an empty message if the text
// resource is absent, and then tells the panel that the hint was shown.
void RootMenuController::replaceWkAction() {
    QZAlertManage::alert("", AppShared::trStrFromTxtRes("schReplace").value_or(""), nullptr,
                         fnd::localized("Dismiss"), {})
        ->show();
    schPanel_.replaceHintShown();
}

void RootMenuController::dayInfoAction(ui::Control& sender) {
    const ui::TableViewCell* cell = KVGeometry::findParentTableCell(&sender);
    if (!cell || !tblSch_) return;
    // The row is looked up from the cell at the moment of the tap, so it holds even if the cell
    // has been reused for another row.
    if (const auto path = tblSch_->indexPathForCell(cell)) schPanel_.dayInfo(path->row);
}

// ---- The tables

int RootMenuController::numberOfRows(ui::TableView& table, int section) {
    // The default branch is the notes. A shared table gives different counts as the status
    // changes, so it has to be reloaded after such a change.
    switch (panelOf(table)) {
        case SchPanel::PanelSchedule:
            return schPanel_.tableRowCount();
        case SchPanel::PanelIntro:
            return SchPanel::introRowCount();
        default:
            return notes_.rowCount();
    }
}

std::shared_ptr<ui::TableViewCell> RootMenuController::cellForRow(ui::TableView& table,
                                                                  const ui::IndexPath& path) {
    const int panel = panelOf(table);
    if (panel == SchPanel::PanelSchedule) return schCells_.cell(table, path.row);
    // The cell is built with the same height the table is told, with 45 standing in when there is
    // none. Schedule cells returned above do not need it.
    const double height = heightForRow(table, path).value_or(45);
    if (panel == SchPanel::PanelIntro) return noteCells_.introCell(table, path.row, height);
    return noteCells_.notesCell(table, notes_, path.row, height);
}

std::optional<double> RootMenuController::heightForRow(ui::TableView& table,
                                                       const ui::IndexPath& path) {
    switch (panelOf(table)) {
        case SchPanel::PanelSchedule:
            return schPanel_.rowHeight(path.row, table.frame().width);
        case SchPanel::PanelIntro:
            return HomeIntro::rowHeight(path.row, table.frame().width);
        default:
            return notes_.rowHeight(path.row, table.frame().width);
    }
}

// Notes and introduction rows always react. In the schedule, a friend's file reacts nowhere, rows
// that are not schedule rows (negative index) do react, and a schedule row reacts only if it has
// moves.
bool RootMenuController::shouldHighlightRow(ui::TableView& table, const ui::IndexPath& path) {
    if (panelOf(table) != SchPanel::PanelSchedule) return true;
    if (schPanel_.friendFile()) return false;
    const int r = schPanel_.schRowOf(path.row);
    return r < 0 ||
           (r < static_cast<int>(schPanel_.rows().size()) && schPanel_.rows()[r].hasMoves());
}

void RootMenuController::willDisplayCell(ui::TableView& table, ui::TableViewCell& cell,
                                         const ui::IndexPath& path) {
    cell.setBackgroundColor(gfx::Color::clear());
    cell.setLayoutMargins(kRowMargins);
}

void RootMenuController::didSelectRow(ui::TableView& table, const ui::IndexPath& path) {
    switch (panelOf(table)) {
        case SchPanel::PanelSchedule:
            schPanel_.select(path.row, [this] { showNavigationBar(); });
            return;
        case SchPanel::PanelIntro:
            table.deselectRow(path, true);
            // The movie is read now and captured by value, since path is a reference that need not
            // outlive this call.
            afterSelection([this, movie = HomeIntro::movie(path.row)] {
                ctx_.open.exlib.playIntroMovie(movie);
            });
            return;
        default:
            table.deselectRow(path, true);
            // Table rows run one ahead of note indexes: row 3 edits note 2, and row 0 passes -1.
            afterSelection([this, index = path.row - 1] { editNote(index); });
            return;
    }
}

void RootMenuController::afterSelection(std::function<void()> work) {
    // A screen presented over this one drops the panels' tables, which must not happen while
    // the table is still handling the tap.
    fnd::mainLoop().performAfter(0, std::move(work), lifetimeToken());
}

bool RootMenuController::canEditRow(ui::TableView& table, const ui::IndexPath& path) {
    // The panel is tested as well as the row, because a shared table showing the schedule could
    // have a row number that also matches a note.
    return panelOf(table) == SchPanel::PanelNotes && notes_.noteAtRow(path.row) != nullptr;
}

ui::TableViewCell::EditingStyle RootMenuController::editingStyleForRow(ui::TableView& table,
                                                                       const ui::IndexPath& path) {
    return canEditRow(table, path) ? ui::TableViewCell::EditingStyle::Delete
                                   : ui::TableViewCell::EditingStyle::None;
}

void RootMenuController::commitEditingStyle(ui::TableView& table,
                                            ui::TableViewCell::EditingStyle style,
                                            const ui::IndexPath& path) {
    if (style != ui::TableViewCell::EditingStyle::Delete || !canEditRow(table, path)) return;
    // The note is removed from notes_ before the table row, as the table asks notes_ for its row
    // count. If the removal fails, the row stays and an error is shown.
    if (!notes_.deleteRow(path.row)) {
        showNoteError("noteNotDeleted");
        return;
    }
    table.deleteRows({path}, ui::TableView::RowAnimation::Fade);
}
