/*
 * Shows proposed routine changes as a table with switches and passes each tap on to logic_, which
 * holds the switch states and the rules. The outlets must be bound before viewDidLoad wires them;
 * the first layout pass then records the table's frame, and schemeDidChange colours the screen and
 * lays the web view over the table. A section switch finds its section through the header view's
 * tag, a row switch through its enclosing cell. Tabs 1 and 2 get a day from logic_ and render it
 * as HTML in place of the table. While updatingGUI_ is set, the tab and switch handlers return at
 * once.
 */
#include "Classes/routines/WkUpdateController.h"

#include <algorithm>
#include <cmath>

#include "Classes/context/HistoryOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/entities/AppShared.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Workout.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVHtmlRes.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/Switch.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/WebView.h"

namespace {

// View tags by which cellForRow finds the parts that makeCell created. They are looked up inside
// one cell's content view, so the same numbers can recur in every cell and in the section headers.
constexpr int kWkUpdTagSwitch = 1, kWkUpdTagTitle = 2, kWkUpdTagOld = 3, kWkUpdTagNew = 4,
              kWkUpdTagStrike = 99;

// Sets a flag for the time the screen writes into its own controls.
class WkUpdGuiGuard {
  public:
    // Remembers the earlier value instead of assuming false, so a guard nested in another leaves
    // the flag set until the outer one ends.
    explicit WkUpdGuiGuard(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~WkUpdGuiGuard() { flag_ = was_; }
    WkUpdGuiGuard(const WkUpdGuiGuard&) = delete;
    WkUpdGuiGuard& operator=(const WkUpdGuiGuard&) = delete;

  private:
    bool& flag_;
    bool was_;
};

// Climbs from the view itself through its superviews to the first table cell. Null means the view
// sits in no cell.
ui::TableViewCell* wkUpdEnclosingCell(ui::View* v) {
    for (; v; v = v->superview())
        if (auto* cell = dynamic_cast<ui::TableViewCell*>(v)) return cell;
    return nullptr;
}

}  // namespace

WkUpdateController::WkUpdateController(const KVScreenContext& context, std::shared_ptr<CDay> wday,
                                       std::shared_ptr<ELDay> lday, std::vector<WkUpdateItem> items)
    : KVMessageController("WkUpdate", context),
      logic_(context, std::move(wday), std::move(lday), std::move(items)) {
    // Builds and caches the present day now. dayAsItIs() returns this same object later, so the
    // "old" tab keeps its content even after save() has rewritten the routine day.
    logic_.dayAsItIs();
}

std::vector<ui::Outlet> WkUpdateController::layoutOutlets() {
    // The strings are the names in the layout and must match it. The web view is the one whose
    // member name, web, differs from its outlet name.
    return {ui::outlet("vTtlBgnd", vTtlBgnd),
            ui::outlet("btnCancel", btnCancel),
            ui::outlet("btnSave", btnSave),
            ui::outlet("sgmTabs", sgmTabs),
            ui::outlet("tbl", tbl),
            ui::outlet("webView", web),
            ui::outlet("viewHdr", viewHdr),
            ui::outlet("lblWkName", lblWkName),
            ui::outlet("lblWkProps", lblWkProps),
            ui::outlet("lblDayName", lblDayName)};
}

void WkUpdateController::viewDidLoad() {
    // Without the layout the outlets can't be relied on, and the code below uses them unchecked.
    if (layoutFailed()) return;
    // Covers the whole set-up, so a control that reports a change while it is being filled does
    // not reach tabsAction or the switch handlers.
    WkUpdGuiGuard updating(updatingGUI_);
    tbl->setDataSource(this);
    tbl->setDelegate(this);
    tbl->setBackgroundColor(gfx::Color::clear());
    tbl->setAllowsSelection(false);
    // Taken out of the layout here because it comes back below as the table's header view. The
    // member viewHdr keeps it alive in between.
    viewHdr->removeFromSuperview();
    KVControlFactory::button(*btnCancel, fnd::localized("tbCancel"));
    KVControlFactory::button(*btnSave, fnd::localized("tbSave"));
    btnCancel->setIdentifier("btnWkUpdCancel");
    btnSave->setIdentifier("btnWkUpdSave");
    sgmTabs->setIdentifier("sgmWkUpdTabs");
    // Both buttons end in closeWithResult: 1 leaves the routine as it is, 0 runs the save first.
    btnCancel->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { closeWithResult(1); });
    btnSave->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { closeWithResult(0); });
    // Segment 0, the list, keeps the title it has from the layout.
    sgmTabs->setTitle(fnd::localized("wkUpdOld"), 1);
    sgmTabs->setTitle(fnd::localized("wkUpdNew"), 2);
    sgmTabs->addTarget(this, ui::ValueChanged, [this](ui::Control&) { tabsAction(); });

    const auto& wday = logic_.wday();
    const Workout* wk = wday ? wday->parent : nullptr;
    if (wk) {
        lblWkProps->setText(AppShared::getWkPropsDescription(*wk, true));
        lblWkName->setText(wk->name);
    }
    // With fewer than two days the day name would say nothing, so its label is hidden and the
    // header loses a third of its height: 90 becomes 60. The new frame is set before the table
    // gets the view.
    if (!wk || wk->days.size() < 2) {
        lblDayName->setHidden(true);
        gfx::Rect f = viewHdr->frame();
        f.height = std::round(f.height * 2 / 3);
        viewHdr->setFrame(f);
    } else {
        lblDayName->setText(wday->title);
    }
    tbl->setTableHeaderView(viewHdr);
    tbl->setTableFooterView(std::make_shared<ui::View>(gfx::Rect{0, 0, view().bounds().width, 1}));
}

void WkUpdateController::viewDidLayoutSubviews() {
    // origH_ == 0 means the frame has not been measured yet. If the table still has height 0 in
    // this pass, the next pass measures again; after that the values stay fixed.
    if (!tbl || origH_ != 0) return;
    origY_ = tbl->frame().y;
    origH_ = tbl->frame().height;
    // Must follow the two assignments, because schemeDidChange puts the table back to exactly this
    // frame.
    schemeDidChange();
}

// Runs after the first measurement and again on a change of scheme, so everything here has to bear
// being repeated.
void WkUpdateController::schemeDidChange() {
    if (!tbl) return;
    const KVTheme& theme = context().ui.theme();
    const KVControlFactory& factory = context().ui.controlFactory();
    view().setBackgroundColor(context().ui.clrBgnd());
    tbl->setSeparatorInset({});
    sgmTabs->setTintColor(theme.clrSegmentTintForNavBar);
    factory.initTxtLbl(*lblWkName);
    factory.initTxtLbl(*lblDayName);
    factory.initClrLbl(*lblWkProps, theme.clrGreyText);
    vTtlBgnd->setHdrtype(7);
    factory.initBtnBarReg(*btnCancel);
    factory.initBtnBarDone(*btnSave);
    // Before the first layout pass the recorded height is 0, and applying it would collapse the
    // table.
    if (origH_ != 0) {
        gfx::Rect f = tbl->frame();
        if (f.y != origY_ || f.height != origH_) {
            f.y = origY_;
            f.height = origH_;
            tbl->setFrame(f);
        }
    }
    // The web view takes the table's place in tabs 1 and 2, so it has to cover the same area.
    web->setFrame(tbl->frame());
}

void WkUpdateController::viewDidAppear(bool animated) {
    KVMessageController::viewDidAppear(animated);
    canAnimate_ = true;
    screenDidAppear(false);
}

void WkUpdateController::viewWillDisappear(bool animated) {
    canAnimate_ = false;
    KVMessageController::viewWillDisappear(animated);
}

void WkUpdateController::closeWithResult(std::int32_t result) {
    // The save comes before the base class gets the result, so the write has ended by the time the
    // screen closes.
    if (result == 0) logic_.save();
    KVMessageController::closeWithResult(result);
}

// Segment 0, or -1 for no selection, brings the list back. The other two rebuild their HTML on
// every visit: switch a row off in the list, return to tab 2, and dayAsItWouldBecome() works the
// day out again without that change.
void WkUpdateController::tabsAction() {
    if (updatingGUI_ || !sgmTabs) return;
    const int tab = sgmTabs->selectedSegmentIndex();
    if (tab <= 0) {
        web->setHidden(true);
        tbl->setHidden(false);
        return;
    }
    const auto day = tab == 1 ? logic_.dayAsItIs() : logic_.dayAsItWouldBecome();
    std::string html;
    html.reserve(1024);
    context().open.history.makeWkDayLogHtml(html, true, false, 1, logic_.plansPerformance() ? 1 : 0,
                                            {day}, 0, true, false);
    shownHtml_ = html;
    web->loadHTMLString(html, KVHtmlRes::localizedBaseURL());
    // The frame is copied again on each visit, so the page fits the table even if the table has
    // been moved or resized since the last scheme change.
    web->setFrame(tbl->frame());
    web->setHidden(false);
    tbl->setHidden(true);
}

void WkUpdateController::secOnAction(ui::Switch& sw) {
    // The section number is the tag of the view that holds the switch, set in buildHeader. A
    // switch without a superview has no section to read.
    if (updatingGUI_ || !sw.superview()) return;
    logic_.setSectionOn(static_cast<int>(sw.superview()->tag()), sw.isOn());
    // Switching a section also sets each of its items, so the row switches on screen have to be
    // filled anew.
    tbl->reloadData();
}

// Looks up the row at the moment of the tap instead of storing it in the cell, because a reused
// cell serves different rows over time. If the table knows no path for the cell, nothing changes.
// No reload is needed, as the tapped switch already shows its new state.
void WkUpdateController::itmOnAction(ui::Switch& sw) {
    if (updatingGUI_) return;
    ui::TableViewCell* cell = wkUpdEnclosingCell(&sw);
    if (!cell) return;
    if (auto path = tbl->indexPathForCell(cell))
        logic_.setItemOn(path->section, path->row, sw.isOn());
}

// ---- Table

int WkUpdateController::numberOfSections(ui::TableView& /*table*/) {
    return logic_.secCount();
}

int WkUpdateController::numberOfRows(ui::TableView& /*table*/, int section) {
    return logic_.rowCount(section);
}

std::optional<double> WkUpdateController::heightForRow(ui::TableView& /*table*/,
                                                       const ui::IndexPath& path) {
    const WkUpdateItem* item = logic_.itemForIndexPath(path.section, path.row);
    // The height follows from the act, since the act decides how many text lines makeCell creates.
    // 44 is the fallback for a path outside the list.
    return item ? WkUpdateLogic::rowHeight(item->act()) : 44;
}

std::optional<double> WkUpdateController::heightForHeader(ui::TableView& /*table*/, int section) {
    return WkUpdateLogic::headerHeight(section);
}

std::shared_ptr<ui::View> WkUpdateController::viewForHeader(ui::TableView& /*table*/, int section) {
    // Checked here because headers_ has three slots and buildHeader indexes sections() without a
    // test of its own.
    if (section < 0 || section > 2 || section >= logic_.secCount()) return nullptr;
    auto& header = headers_[static_cast<size_t>(section)];
    // Each header is built once and reused over reloads, so its switch keeps the position the user
    // gave it.
    if (!header) header = buildHeader(section);
    return header;
}

// Lays out title and switch side by side: with a width of 320 and margin 15 the title runs from 15
// to 220 and the switch starts at 225. Section 0 also carries the explanation on top, which moves
// both down from y 15 to y 80; their lower edge is then 107 of the 115 that headerHeight gives,
// against 42 of 50 in the other sections.
std::shared_ptr<ui::View> WkUpdateController::buildHeader(int section) {
    WkUpdGuiGuard updating(updatingGUI_);
    const KVControlFactory& factory = context().ui.controlFactory();
    const bool pad = context().ui.devPad();
    const double w = view().bounds().width, h = WkUpdateLogic::headerHeight(section);
    const double m = pad ? 50 : 15;
    auto v = std::make_shared<ui::View>(gfx::Rect{0, 0, w, h});
    // secOnAction reads the section back from this tag, so the switch must stay a direct subview
    // of v.
    v->setTag(section);
    double y = 15;
    if (section == 0) {
        const double x = pad ? 50 : 10;
        auto info = std::make_shared<ui::Label>(gfx::Rect{x, 0, w - 2 * x, 65});
        info->setFont(gfx::Font::system(16));
        if (context().ui.theme().isDark())
            factory.initClrLbl(*info, context().ui.theme().clrGreyText);
        else
            factory.initTblSecGroupedHdrLbl(*info, 0);
        info->setNumberOfLines(3);
        info->setTextAlignment(gfx::TextAlignment::Center);
        info->setText(fnd::localized("wkUpdInfo"));
        v->addSubview(info);
        y = 80;
    }
    auto title = std::make_shared<ui::Label>(gfx::Rect{m, y, w - 2 * m - 85, 27});
    factory.initTblSecGroupedHdrLbl(*title, 0);
    title->setTag(kWkUpdTagTitle);
    title->setText(fnd::localized(
        WkUpdateLogic::sectionTitleKey(logic_.sections()[static_cast<size_t>(section)].act)));
    v->addSubview(title);
    auto sw = std::make_shared<ui::Switch>(gfx::Rect{w - m - 80, y, 85, 27});
    sw->setTag(kWkUpdTagSwitch);
    sw->setBackgroundColor(gfx::Color::clear());
    // Set before the handler is attached and under the guard, so the starting state is not taken
    // for a tap.
    sw->setOn(logic_.sections()[static_cast<size_t>(section)].on);
    sw->setIdentifier("swWkUpdSec" + std::to_string(section));
    sw->addTarget(this, ui::ValueChanged,
                  [this](ui::Control& c) { secOnAction(static_cast<ui::Switch&>(c)); });
    v->addSubview(sw);
    return v;
}

// Creates the empty frame of a row; cellForRow fills it. Which labels exist depends on the act
// alone: act 3 has just the new text, act 4 just the old one with its strike line, the others
// both. The fixed heights fit rowHeight: one text line ends at 68 of 75, two end at 94 of 100.
std::shared_ptr<ui::TableViewCell> WkUpdateController::makeCell(int32_t act, double w) {
    const KVControlFactory& factory = context().ui.controlFactory();
    // The act serves as reuse identifier, so a dequeued cell always has the labels its new row
    // needs.
    auto cell =
        std::make_shared<ui::TableViewCell>(ui::TableViewCell::Style::Default, std::to_string(act));
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    ui::View& content = cell->contentView();
    auto sw = std::make_shared<ui::Switch>(gfx::Rect{5, 10, 85, 27});
    sw->setTag(kWkUpdTagSwitch);
    sw->setBackgroundColor(gfx::Color::clear());
    sw->addTarget(this, ui::ValueChanged,
                  [this](ui::Control& c) { itmOnAction(static_cast<ui::Switch&>(c)); });
    content.addSubview(sw);
    auto title = std::make_shared<ui::Label>(gfx::Rect{95, 0, w - 100, 47});
    factory.initTxtLbl(*title);
    title->setFont(gfx::Font::boldSystem(16));
    title->setNumberOfLines(2);
    title->setTag(kWkUpdTagTitle);
    title->setAutoresizingMask(ui::FlexibleWidth);
    content.addSubview(title);
    auto first = std::make_shared<ui::Label>(gfx::Rect{5, 47, w - 10, 21});
    factory.initTxtLbl(*first);
    first->setAutoresizingMask(ui::FlexibleWidth);
    content.addSubview(first);
    // An added exercise has no old text, so its single line takes the upper place but carries the
    // tag of the new text.
    if (act == 3) {
        first->setTag(kWkUpdTagNew);
        return cell;
    }
    first->setTag(kWkUpdTagOld);
    first->setAlpha(0.7);
    // The line is a view of its own, added after the label so that it lies over it. Its y of 57 is
    // about the middle of the label, which spans 47 to 68. The width stays 0 until cellForRow has
    // measured the text.
    auto strike = std::make_shared<ui::View>(gfx::Rect{3, 57, 0, 2});
    strike->setTag(kWkUpdTagStrike);
    strike->setBackgroundColor(first->textColor());
    strike->setAlpha(0.6);
    content.addSubview(strike);
    if (WkUpdateLogic::hasNewText(act)) {
        auto second = std::make_shared<ui::Label>(gfx::Rect{5, 73, w - 10, 21});
        factory.initTxtLbl(*second);
        second->setTag(kWkUpdTagNew);
        second->setAutoresizingMask(ui::FlexibleWidth);
        content.addSubview(second);
    }
    return cell;
}

std::shared_ptr<ui::TableViewCell> WkUpdateController::cellForRow(ui::TableView& table,
                                                                  const ui::IndexPath& path) {
    const WkUpdateItem* item = logic_.itemForIndexPath(path.section, path.row);
    // A path outside the list gets a blank cell, so the table still receives a valid one.
    if (!item) return std::make_shared<ui::TableViewCell>();
    auto cell = table.dequeueReusableCell(std::to_string(item->act()));
    if (!cell) cell = makeCell(item->act(), table.frame().width);
    // A reused cell already has its handler attached; the guard keeps itmOnAction from treating
    // the values written here as the user's choice.
    WkUpdGuiGuard updating(updatingGUI_);
    ui::View& content = cell->contentView();
    const auto texts = logic_.rowTexts(*item);
    if (auto* sw = dynamic_cast<ui::Switch*>(content.viewWithTag(kWkUpdTagSwitch))) {
        // Shows the combined state, so a row appears off while its section is off, whatever its
        // own flag says.
        sw->setOn(logic_.rowShowsOn(path.section, path.row));
        sw->setIdentifier("swWkUpd" + std::to_string(path.section) + "_" +
                          std::to_string(path.row));
    }
    // This lookup and the ones below simply find nothing where the act's cell has no such label,
    // so one piece of code fills all kinds of row.
    if (auto* l = dynamic_cast<ui::Label*>(content.viewWithTag(kWkUpdTagTitle)))
        l->setText(texts.title);
    if (auto* l = dynamic_cast<ui::Label*>(content.viewWithTag(kWkUpdTagNew)))
        l->setText(texts.newText);
    auto* old = dynamic_cast<ui::Label*>(content.viewWithTag(kWkUpdTagOld));
    if (old) {
        old->setText(texts.oldText);
        if (auto* strike = content.viewWithTag(kWkUpdTagStrike)) {
            // The 10000 leaves room to measure the text on one line. The strike starts 2 left of
            // the label and is 4 longer than the text, so it juts out 2 on each side. Text 120
            // wide in a label of 310 gives 124; text 400 wide is capped at 314.
            const double textW = old->sizeThatFits({10000, old->frame().height}).width;
            gfx::Rect f = strike->frame();
            f.width = std::min(textW + 4, old->frame().width + 4);
            strike->setFrame(f);
        }
    }
    return cell;
}

void WkUpdateController::willDisplayCell(ui::TableView& /*table*/, ui::TableViewCell& cell,
                                         const ui::IndexPath& path) {
    if (cell.isSelected()) return;
    const KVTheme& theme = context().ui.theme();
    // Set at display time and not in makeCell, because the colour depends on the row number and a
    // reused cell can land on another row.
    cell.setBackgroundColor(theme.rowBgndColor(path.row));
    cell.setLayoutMargins({});
}
