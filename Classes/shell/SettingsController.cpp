/*
 * Runs the settings screen: a table of fixed cells from the layout, whose order, check marks and
 * texts come from SettingsModel. A tap on a row goes to the model and the cell's mark is drawn
 * again, while a tap on a number or sound field opens the shared pickers, where choices show at
 * once until OK or Cancel ends the picking. The two web service rows change shape with their
 * connection, and their transfers go from an action sheet, or a period dialog, to startTransfer.
 * viewDidLoad wires and fills the controls, the first layout pass applies the colour scheme, and
 * the pickers are tied to the screen between its appearing and disappearing.
 */
#include "Classes/shell/SettingsController.h"

#include <cmath>

#include "Classes/context/HistoryOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVPeriodDialog.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/KVWebServices.h"
#include "Classes/context/SensorsOpeners.h"
#include "Classes/context/ShellOpeners.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/MaximumStore.h"
#include "Classes/entities/DayPeriods.h"
#include "Classes/ui/KVCellFactory.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVMessageController.h"
#include "Classes/ui/KVPickers.h"
#include "Classes/ui/KVScreenUtils.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/QZAlertManage.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/foundation/SystemSounds.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/PopoverView.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/Window.h"

namespace {

using Row = SettingsModel::Row;
using Field = SettingsModel::Field;

// Delays in seconds before work posted to the main loop starts; they let the loop draw the
// activity indicator first, where one is shown.
constexpr double kOrmUpdateAfterOK = 0.5;
constexpr double kOrmUpdateOnLeaving = 0.1;
constexpr double kServiceDelay = 0.1;
constexpr int kActIndWait = 5;
// The bar's buttons in the 320-point design; a frame outside the screen hides its control.
const gfx::Rect kRctBtnCancel{5, 215, 60, 37};
const gfx::Rect kRctBtnOK{250, 215, 65, 37};
const gfx::Rect kRctBtnNow{170, 215, 65, 37};
// Spans x from -170 to -5, so the button lies wholly to the left of the screen.
const gfx::Rect kRctBtnOff{-170, 215, 165, 37};
// Sheet tags of the transfers.
enum PeriodTag { kRKImport = 1, kRKExport = 2, kUAImport = 11, kUAExport = 12 };

struct RowNames {
    Row row;
    const char* cell;
    const char* label;
    const char* info;  // the info button, if any
};
// Ties each row to its outlet names in the layout. The cell is a required outlet, the label and
// info button are optional. A row that the model lists in its sections needs an entry here, as
// cellForRow looks its cell up with at().
constexpr RowNames kRowNames[] = {
    {Row::AutoPerform, "cellAutoPerform", "lblAutoPerform", nullptr},
    {Row::HRMonitor, "cellHRMonitor", "lblHRMonitor", "btnHRMonitorInfo"},
    {Row::GPS, "cellGPS", "lblGPS", "btnGPSInfo"},
    {Row::OrmReps, "cell1RM", "lbl1RM", "btn1RMInfo"},
    {Row::TimerBeep, "cellTimerBeep", "lblTmBeep", nullptr},
    {Row::TimerEx, "cellTimerEx", "lblTmEx", "btnTmExInfo"},
    {Row::TimerRest, "cellTimerRest", "lblTmRest", "btnTmRestInfo"},
    {Row::TimerCirc, "cellTimerCirc", "lblTmCirc", "btnTmCircInfo"},
    {Row::SyncHK, "cellSyncHK", "lblSyncHK", "btnSyncHKInfo"},
    {Row::SyncRK, "cellSyncRK", "lblSyncRK", "btnSyncRKInfo"},
    {Row::SyncUA, "cellSyncUA", "lblSyncUA", "btnSyncUAInfo"},
    {Row::ScrLock, "cellScrLock", "lblScrLock", nullptr},
    {Row::ScrUpDwn, "cellScrUpDwn", "lblScrUpDwn", nullptr},
    {Row::ScrRecentFirst, "cellScrRecentFirst", "lblScrRecentFirst", nullptr},
};

// The help topic of a row's info button; 0 for the rows whose info is a text popup.
int helpTopicOf(Row row) {
    switch (row) {
        case Row::SyncHK:
            return 80;
        case Row::SyncRK:
            return 81;
        case Row::HRMonitor:
            return 82;
        case Row::SyncUA:
            return 83;
        case Row::GPS:
            return 84;
        default:
            // Zero reads as false in the info button's action, which then shows a text popup
            // instead of a help topic.
            return 0;
    }
}

}  // namespace

SettingsController::SettingsController(const KVScreenContext& context)
    : KVScreen("Settings", context), model_(context) {
    ctx_.nav.navigationItem(navigationItem(), label("toolSettingsTtl"), 0, 2, nullptr);
}

SettingsController::~SettingsController() {
    // The dialog inside has this screen as its delegate, so it is taken down at once; an animated
    // dismissal could outlast the screen.
    if (popover_) popover_->dismissPopoverAnimated(false);
}

std::string SettingsController::label(const std::string& key) const {
    return fnd::Bundle::main().localizedString(key);
}

std::vector<ui::Outlet> SettingsController::layoutOutlets() {
    std::vector<ui::Outlet> outlets{
        ui::outlet("tbv", tbv_),
        ui::optionalOutlet("edt1RMReps", edt1RMReps_),
        ui::optionalOutlet("edtTmExName", edtTmExName_),
        ui::optionalOutlet("edtTmRestName", edtTmRestName_),
        ui::optionalOutlet("edtTmCircName", edtTmCircName_),
        ui::optionalOutlet("sgmTmBeep", sgmTmBeep_),
        ui::optionalOutlet("btnGPS", btnGPS_),
    };
    // Indexing the maps creates an entry for each row listed, and an optional label or button may
    // stay null in it. That is why the loops over labels_ and infoButtons_ test the pointer.
    for (const auto& names : kRowNames) {
        outlets.push_back(ui::outlet(names.cell, cells_[names.row]));
        outlets.push_back(ui::optionalOutlet(names.label, labels_[names.row]));
        if (names.info != nullptr)
            outlets.push_back(ui::optionalOutlet(names.info, infoButtons_[names.row]));
    }
    // The position here is the service's index: viewDidLoad casts the same 0 and 1 to
    // SettingsModel::Service, so this order must match that enum.
    const char* prefixes[] = {"RK", "UA"};
    for (int s = 0; s < 2; ++s) {
        const std::string p = prefixes[s];
        auto& c = services_[s];
        outlets.push_back(ui::optionalOutlet("btn" + p + "Connect", c.connect));
        outlets.push_back(ui::optionalOutlet("btn" + p + "Disconnect", c.disconnect));
        outlets.push_back(ui::optionalOutlet("btn" + p + "Exp", c.exp));
        outlets.push_back(ui::optionalOutlet("btn" + p + "Imp", c.imp));
        outlets.push_back(ui::optionalOutlet("lbl" + p + "Name", c.name));
        outlets.push_back(ui::optionalOutlet("lbl" + p + "Exp", c.expDate));
        outlets.push_back(ui::optionalOutlet("lbl" + p + "Imp", c.impDate));
    }
    return outlets;
}

ui::TableViewCell* SettingsController::cellOf(Row row) const {
    // find() is used rather than indexing, so that asking for an unknown row adds no empty entry
    // to the map.
    const auto found = cells_.find(row);
    return found != cells_.end() ? found->second.get() : nullptr;
}

// Null for Field::None, which lets dimPickedField run when nothing is being picked.
ui::TextField* SettingsController::fieldOf(Field field) const {
    switch (field) {
        case Field::OrmReps:
            return edt1RMReps_.get();
        case Field::SoundEx:
            return edtTmExName_.get();
        case Field::SoundRest:
            return edtTmRestName_.get();
        case Field::SoundCirc:
            return edtTmCircName_.get();
        default:
            return nullptr;
    }
}

void SettingsController::viewDidLoad() {
    view().setBackgroundColor(gfx::Color::clear());
    tbv_->setBackgroundColor(gfx::Color::clear());
    // The empty footer adds 240 points below the last row, so that a low row can still be scrolled
    // up when the picker covers the lower part of the screen.
    tbv_->setTableFooterView(std::make_shared<ui::View>(gfx::Rect{0, 0, 320, 240}));
    tbv_->setDataSource(this);
    tbv_->setDelegate(this);
    // The table sets a shown cell's height; a service row that connects needs its own again.
    for (const auto& [row, cell] : cells_) designHeights_[row] = std::trunc(cell->frame().height);

    // Rows whose key is empty are passed over here; the titles of the two service rows are set by
    // showServiceRow.
    for (const auto& [row, lbl] : labels_)
        if (lbl && !SettingsModel::labelKey(row).empty())
            lbl->setText(label(SettingsModel::labelKey(row)));
    for (auto* field :
         {edt1RMReps_.get(), edtTmExName_.get(), edtTmRestName_.get(), edtTmCircName_.get()})
        if (field != nullptr) field->setDelegate(this);

    // Accepts a null button, so that optional outlets can be wired without a test at each call.
    const auto tap = [this](const std::shared_ptr<ui::Button>& b, std::function<void()> fn) {
        if (b) b->addTarget(this, ui::TouchUpInside, [fn](ui::Control&) { fn(); });
    };
    for (const auto& [row, button] : infoButtons_) {
        // The action runs long after the loop ends, so it captures its own copy of the row.
        const Row r = row;
        tap(button, [this, r] {
            if (const int topic = helpTopicOf(r)) {
                showHelpTopic(topic);
            } else if (r == Row::OrmReps) {
                ctx_.ui.popupTxtRes("msgOrmReps", label("clc5n1"), 0, false);
            } else {
                ctx_.ui.popupTxtRes("msgTimers", label("Timers"), 0, false);
            }
        });
    }
    tap(btnGPS_, [this] { showDialog(ctx_.open.sensors.newGpsSettingsController()); });
    for (int s = 0; s < 2; ++s) {
        auto& c = services_[s];
        const auto service = static_cast<SettingsModel::Service>(s);
        if (c.disconnect) KVControlFactory::button(*c.disconnect, label("Disconnect"));
        tap(c.connect, [this, service] { ctx_.web.serviceTryToAuthorize(service); });
        tap(c.disconnect, [this, service] {
            model_.disconnect(service);
            // The row is drawn again shortly after the model disconnects. The callback uses this
            // screen, so it is posted with the screen's lifetime token.
            fnd::mainLoop().performAfter(
                kServiceDelay,
                [this, service] {
                    service == SettingsModel::kRunKeeper ? refreshRK() : refreshUA();
                },
                lifetimeToken());
        });
        tap(c.exp, [this, s] { periodAction(s == 0 ? kRKExport : kUAExport); });
        tap(c.imp, [this, s] { periodAction(s == 0 ? kRKImport : kUAImport); });
    }
    if (sgmTmBeep_)
        sgmTmBeep_->addTarget(this, ui::ValueChanged, [this](ui::Control&) {
            // The flag tells a user's tap from the code below setting the segment, so filling the
            // control does not write the preference back.
            if (!updatingGUI_) model_.setTimerBeeps(sgmTmBeep_->selectedSegmentIndex());
        });

    // Raised while the controls get their first values, so that change callbacks are not taken for
    // user input.
    updatingGUI_ = true;
    showChecks();
    show1RM();
    if (sgmTmBeep_) sgmTmBeep_->setSelectedSegmentIndex(ctx_.data.prefsRef().timerBeeps);
    showTmNames();
    showServiceRow(SettingsModel::kRunKeeper);
    showServiceRow(SettingsModel::kUnderArmour);
    updatingGUI_ = false;
}

void SettingsController::showChecks() {
    const auto& cells = ctx_.ui.cellFactory();
    // These are the rows with a check mark. The RunKeeper and Under Armour rows show their state
    // through their buttons instead, and the timer and repetition rows through fields or segments.
    for (Row row : {Row::AutoPerform, Row::HRMonitor, Row::GPS, Row::SyncHK, Row::ScrLock,
                    Row::ScrUpDwn, Row::ScrRecentFirst})
        if (auto* cell = cellOf(row)) cells.setCheckMark(model_.checked(row), *cell);
}

void SettingsController::show1RM() {
    if (edt1RMReps_) edt1RMReps_->setText(std::to_string(ctx_.data.prefsRef().ormMaxReps));
}

void SettingsController::showTmNames() {
    // Slots 0, 1 and 2 are the exercise, rest and circuit sounds, the same numbering as in
    // tmPlayAction.
    for (int slot = 0; slot < 3; ++slot)
        if (auto* field = fieldOf(SettingsModel::fieldOfSlot(slot)))
            field->setText(model_.soundName(slot));
}

// Redraws one service row from the model's description of it, which holds the texts, the
// connection state and the alignments. The date format is passed in as a function, so the model
// does not pick it. A change of connection also changes the row's height, so the caller must
// reload the table as well.
void SettingsController::showServiceRow(SettingsModel::Service service) {
    const auto row = model_.serviceRow(service, [](fnd::AbsTime t) {
        return fnd::DateFormatter::withTemplate("yMMMMd").format(t);
    });
    auto& c = services_[service];
    const Row r = service == SettingsModel::kRunKeeper ? Row::SyncRK : Row::SyncUA;
    if (auto& title = labels_[r]) {
        title->setText(row.title);
        title->setHidden(!row.connected);
    }
    if (c.connect) c.connect->setHidden(row.connected);
    // The casts to View put buttons and labels in one list; they all appear with the connection
    // and vanish without it.
    for (auto* v : {static_cast<ui::View*>(c.disconnect.get()), static_cast<ui::View*>(c.exp.get()),
                    static_cast<ui::View*>(c.imp.get()), static_cast<ui::View*>(c.expDate.get()),
                    static_cast<ui::View*>(c.impDate.get())})
        if (v != nullptr) v->setHidden(!row.connected);
    if (c.name) {
        c.name->setHidden(!row.nameShown);
        c.name->setText(row.name);
    }
    // Skips a missing button. The title and the alignment are set together because a connected row
    // may ask for either alignment.
    const auto button = [](ui::Button* b, const std::string& title, bool left) {
        if (b == nullptr) return;
        KVControlFactory::button(*b, title);
        b->setContentHorizontalAlignment(left ? ui::HorizontalAlignment::Left
                                              : ui::HorizontalAlignment::Center);
    };
    // Not connected, the row is only its connect button: it names the service and the action.
    if (!row.connected) button(c.connect.get(), row.title, true);
    button(c.exp.get(), row.exportTitle, row.exportLeft);
    button(c.imp.get(), row.importTitle, row.importLeft);
    if (c.expDate) c.expDate->setText(row.exportDate);
    if (c.impDate) c.impDate->setText(row.importDate);
}

void SettingsController::refreshRK() {
    showServiceRow(SettingsModel::kRunKeeper);
    // Reloading makes the table ask heightForRow again, as a service row has another height when
    // it is not connected.
    tbv_->reloadData();
}

void SettingsController::refreshUA() {
    showServiceRow(SettingsModel::kUnderArmour);
    tbv_->reloadData();
}

// Restyles the whole screen and is also the first styling, called from the first layout pass. The
// order counts: the service rows are drawn after their buttons are styled, and the reload comes
// last so that cells and headers are requested under the new scheme.
void SettingsController::schemeDidChange() {
    const auto& theme = ctx_.ui.theme();
    const auto& factory = ctx_.ui.controlFactory();
    KVScreenUtils::tableViewSetZeroInsets(*tbv_);
    for (const auto& [row, lbl] : labels_)
        if (lbl) factory.initHdrLbl(*lbl);
    for (auto& c : services_) {
        // In the row title's style: grey fades into the rows of the coloured schemes.
        for (auto* l : {c.name.get(), c.expDate.get(), c.impDate.get()})
            if (l != nullptr) factory.initHdrLbl(*l);
        if (c.disconnect) factory.initBtnPgSmlRed(*c.disconnect);
        for (auto* b : {c.connect.get(), c.exp.get(), c.imp.get()})
            if (b != nullptr) {
                factory.initBtnTbl(*b);
                b->setContentEdgeInsets({0, 10, 0, 10});
            }
    }
    if (btnGPS_) factory.initBtnTbl(*btnGPS_);
    if (sgmTmBeep_) sgmTmBeep_->setTintColor(theme.clrSegmentTint);
    const auto info = KVImages::named(theme.themedImName("BtnInfo.png"));
    for (const auto& [row, button] : infoButtons_)
        if (button) button->setImage(info, ui::StateNormal);
    // Drawn again after the styling above, so that the titles and alignments of the service
    // buttons are in place whatever the styling did to them.
    showServiceRow(SettingsModel::kRunKeeper);
    showServiceRow(SettingsModel::kUnderArmour);
    // The cached headers were built with the former scheme's strip and text colours, so they are
    // dropped and made anew on demand.
    headers_.clear();
    // Puts the table back at the position and height of the first layout. Zero means that they are
    // not recorded yet.
    if (origH_ != 0) {
        auto frame = tbv_->frame();
        frame.y = origY_;
        frame.height = origH_;
        tbv_->setFrame(frame);
    }
    tbv_->reloadData();
}

void SettingsController::viewDidLayoutSubviews() {
    // A height of zero stands for "not recorded", so this runs once, on the first layout that
    // gives the table a height of at least one point. Fractions are cut: a height of 411.5 is kept
    // as 411. The frame must be stored before schemeDidChange, which applies it.
    if (origH_ == 0) {
        origY_ = static_cast<std::int32_t>(std::trunc(tbv_->frame().y));
        origH_ = static_cast<std::int32_t>(std::trunc(tbv_->frame().height));
        schemeDidChange();
    }
    fixNavItemSize();
}

void SettingsController::viewDidAppear(bool animated) {
    auto& pickers = ctx_.ui.pickers();
    // The pickers are shared between screens, so this one claims them as data source and delegate
    // each time it appears and gives them up in viewWillDisappear.
    pickers.tiePcrTo(this, this);
    KVPickers::PcrButtonActions actions;
    actions.cancel = [this](ui::Control&) { btnPickerCancelAction(); };
    actions.ok = [this](ui::Control&) { btnPickerOKAction(); };
    actions.now = [this](ui::Control&) { tmPlayAction(); };
    pickers.tiePcrButtonsTo(this, actions);
    screenDidAppear();
}

void SettingsController::viewWillDisappear(bool animated) {
    if (KVModel* kv = ctx_.data.kv(); kv != nullptr && kv->maximums().needUpdateOrmReps()) {
        ctx_.ui.showActIndWithOptions(kActIndWait);
        auto& data = ctx_.data;
        // Unlike the update after OK, this one is posted without a lifetime token and captures the
        // data rather than the screen, so it still runs once the screen is gone. It also covers
        // leaving before that delayed update has run.
        fnd::mainLoop().performAfter(kOrmUpdateOnLeaving, [&data] { data.updateOrmIfNeeded(); });
    }
    screenWillDisappear();
    auto& pickers = ctx_.ui.pickers();
    // Another screen may already have claimed the pickers; then they are left alone, since hiding
    // them here would close that screen's picker.
    if (pickers.pcrButtonsTarget() == this) {
        pickers.untiePcr();
        pickers.hidePickersAnimated(false);
        pickers.untiePcrButtonsFrom(this);
        pickers.hidePcrButtonsAnimated(false);
    }
}

// ---- Table

int SettingsController::numberOfSections(ui::TableView&) {
    return static_cast<int>(model_.sections().size());
}

int SettingsController::numberOfRows(ui::TableView&, int section) {
    return static_cast<int>(model_.sections().at(section).size());
}

std::shared_ptr<ui::TableViewCell> SettingsController::cellForRow(ui::TableView&,
                                                                  const ui::IndexPath& path) {
    // Cells are not dequeued: each row has its one cell from the layout, and at() throws for a row
    // that has none.
    return cells_.at(model_.sections().at(path.section).at(path.row));
}

std::optional<double> SettingsController::heightForRow(ui::TableView&, const ui::IndexPath& path) {
    const Row row = model_.sections().at(path.section).at(path.row);
    const auto service = row == Row::SyncRK   ? SettingsModel::kRunKeeper
                         : row == Row::SyncUA ? SettingsModel::kUnderArmour
                                              : static_cast<SettingsModel::Service>(-1);
    // A service row that is not connected gets a height worked out from the frames of its info
    // button and name label. If either is absent, the height recorded in viewDidLoad is used, as
    // for the other rows.
    if (service >= 0 && !model_.connected(service)) {
        const auto& info = infoButtons_[row];
        const auto& name = services_[service].name;
        if (info && name)
            return SettingsModel::disconnectedHeight(service, info->frame().y, info->frame().height,
                                                     name->frame().y, name->frame().height);
    }
    return designHeights_.at(row);
}

std::shared_ptr<ui::View> SettingsController::viewForHeader(ui::TableView& table, int section) {
    if (section < 0 || section >= static_cast<int>(SettingsModel::kSectionTitles.size()))
        return nullptr;
    // Headers are kept per section and reused until schemeDidChange clears them, so the width and
    // colours below are those at the time of building.
    auto& header = headers_[section];
    if (header) return header;
    // The window's width is preferred, because the view may not have its final width when the
    // table first asks; without a window the view's own has to do.
    const double width = view().window() ? view().window()->frame().width : view().frame().width;
    const int scheme = ctx_.ui.theme().scheme();
    auto strip = std::make_shared<TblGrpHdrView>(gfx::Rect{0, 0, width, 30});
    strip->setHdrtype(scheme == KVTheme::kDarkScheme ? 6 : KVTheme::tblHdrTypeForScheme(scheme));
    const double x = ctx_.ui.devPad() ? 50 : 19;
    // The text keeps the same margin on both sides: on a 320-point phone it starts at 19 and is
    // 282 wide.
    auto text = std::make_shared<ui::Label>(gfx::Rect{x, 0, width - 2 * x, 30});
    text->setTag(1);
    ctx_.ui.controlFactory().initTblSecGroupedHdrLbl(*text, 0);
    text->setText(label(SettingsModel::kSectionTitles[section]));
    strip->addSubview(text);
    header = strip;
    return header;
}

void SettingsController::willDisplayCell(ui::TableView&, ui::TableViewCell& cell,
                                         const ui::IndexPath& path) {
    const auto& theme = ctx_.ui.theme();
    // A selected cell keeps its background, so the row colour does not paint over the selection.
    if (!cell.isSelected()) {
        cell.setBackgroundColor(theme.rowBgndColor(path.row));
    }
    cell.setLayoutMargins({0, 0, 0, 0});
}

void SettingsController::didSelectRow(ui::TableView& table, const ui::IndexPath& path) {
    const Row row = model_.sections().at(path.section).at(path.row);
    // tapRow reports whether the tap changed something to show; then this cell's mark alone is
    // drawn again, without reloading the table.
    if (model_.tapRow(row)) {
        if (auto* cell = cellOf(row))
            ctx_.ui.cellFactory().setCheckMark(model_.checked(row), *cell);
    }
    table.deselectRow(path, true);
}

// ---- Pickers

bool SettingsController::textFieldShouldBeginEditing(ui::TextField& field) {
    // This must come before beginPicking, because it finds the field to turn black by the model's
    // current pick. It matters when the user goes from one field straight to another.
    dimPickedField();
    Field picked = Field::None;
    for (Field f : {Field::OrmReps, Field::SoundEx, Field::SoundRest, Field::SoundCirc})
        if (fieldOf(f) == &field) picked = f;
    if (picked == Field::None) return false;
    auto& pickers = ctx_.ui.pickers();
    // Read before the buttons are shown below, as it would be true afterwards. A picker that is
    // already up is then changed without sliding in again.
    const bool wasUp = !pickers.btnPickerOK().isHidden();
    model_.beginPicking(picked);
    // The picker's data source methods answer from this list, so it has to be filled before
    // reloadAllComponents.
    pickerRows_ = model_.pickerRows(picked);

    KVPickers::Popup popup;
    popup.inputType = 2;
    popup.frmCancel = kRctBtnCancel;
    popup.titleCancel = label("tbCancel");
    popup.frmOK = kRctBtnOK;
    popup.titleOK = label("OK");
    popup.defButtons = KVPickers::kOK;
    popup.frmType = kRctBtnOff;
    const bool sound = picked != Field::OrmReps;
    // The sound fields get a third button that plays the chosen sound. For the repetitions it is
    // placed off the screen and also left out of shownButtons.
    popup.frmNow = sound ? kRctBtnNow : kRctBtnOff;
    popup.titleNow = sound ? "♫" : "";
    popup.shownButtons = KVPickers::kCancel | KVPickers::kOK | (sound ? KVPickers::kNow : 0);
    // While raised, didSelectRow ignores picker callbacks; that holds for the repetitions field
    // during the call below, not for the sounds.
    updatingGUI_ = !sound;
    pickers.popupButtonsAnimated(true, popup);
    updatingGUI_ = false;

    auto& picker = pickers.pcr();
    picker.reloadAllComponents();
    const int selected = model_.selectedRow(picked);
    // A stored value that is not among the rows gives an index outside the list, and the picker is
    // then left where it is.
    if (selected >= 0 && selected < static_cast<int>(pickerRows_.size()))
        picker.selectRow(selected, 0, false);
    // Blue marks the field being picked; dimPickedField turns it black again.
    field.setTextColor(gfx::Color::rgb(0, 0, 1));
    pickers.showPcrAnimated(!wasUp);
    // Looks for the row whose cell contains the field and scrolls it to the top, out of the way of
    // the picker. The search follows the model's sections, so it holds for any order of rows.
    for (int s = 0; s < static_cast<int>(model_.sections().size()); ++s) {
        const auto& rows = model_.sections()[s];
        for (int r = 0; r < static_cast<int>(rows.size()); ++r)
            if (ui::View* cell = cellOf(rows[r]); cell != nullptr && field.isDescendantOf(cell))
                tbv_->scrollToRow({s, r}, ui::TableView::ScrollPosition::Top, true);
    }
    // Refusing to edit keeps the keyboard away; the picker takes its place, for a known field as
    // well as an unknown one.
    return false;
}

bool SettingsController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

int SettingsController::numberOfRows(ui::PickerView&, int) {
    return static_cast<int>(pickerRows_.size());
}

std::optional<std::string> SettingsController::titleForRow(ui::PickerView&, int row, int) {
    if (row < 0 || row >= static_cast<int>(pickerRows_.size())) return std::nullopt;
    return pickerRows_[row];
}

void SettingsController::didSelectRow(ui::PickerView&, int row, int) {
    if (updatingGUI_) return;
    // The choice goes to the model at once and the field shows it before OK is tapped, which is
    // why Cancel has to draw the fields again.
    model_.pick(row);
    if (model_.picked() == Field::OrmReps) {
        show1RM();
    } else {
        showTmNames();
    }
}

void SettingsController::dimPickedField() {
    if (auto* field = fieldOf(model_.picked())) field->setTextColor(gfx::Color::black());
}

void SettingsController::endPicking() {
    // Needs the model's current pick, so both button actions call endPicking before they call ok()
    // or cancel() on the model.
    dimPickedField();
    auto& pickers = ctx_.ui.pickers();
    pickers.hidePcrAnimated(true);
    pickers.hidePcrButtonsAnimated(true);
}

void SettingsController::btnPickerOKAction() {
    endPicking();
    // The records are updated when the model's ok() says so, after a delay that lets the picker
    // slide away and the indicator appear.
    if (model_.ok()) {
        ctx_.ui.showActIndWithOptions(kActIndWait);
        auto& data = ctx_.data;
        fnd::mainLoop().performAfter(
            kOrmUpdateAfterOK, [&data] { data.updateOrmIfNeeded(); }, lifetimeToken());
    }
}

void SettingsController::btnPickerCancelAction() {
    endPicking();
    model_.cancel();
    // Both kinds of field are drawn again, so it does not matter which one was being picked.
    show1RM();
    showTmNames();
}

void SettingsController::tmPlayAction() {
    const Field picked = model_.picked();
    // The play button is offered for the three sound fields alone, so what is neither exercise nor
    // rest is the circuit sound.
    const int slot = picked == Field::SoundEx ? 0 : picked == Field::SoundRest ? 1 : 2;
    const auto file = fnd::Bundle::main().path(model_.soundFile(slot), "");
    if (!file) return;
    auto& sounds = fnd::SystemSounds::shared();
    const auto id = sounds.create(*file);
    sounds.play(id);
    sounds.dispose(id);
}

// ---- Transfers and dialogs

void SettingsController::periodAction(int tag) {
    // The titles go in the order in which index is worked out below: kRKExport takes 0, kRKImport
    // 1, kUAExport 2 and kUAImport 3.
    const char* titles[] = {"rkSendTo", "rkGetFrom", "uaSendTo", "uaGetFrom"};
    const int index = tag == kRKExport ? 0 : tag == kRKImport ? 1 : tag == kUAExport ? 2 : 3;
    std::optional<std::string> cancel;
    // On a tablet the sheet gets no cancel button; a tap outside it dismisses it there.
    if (!ctx_.ui.devPad()) cancel = label("Cancel");
    // The order of these four titles is a contract with actionSheetDidDismiss, which takes 0 to 2
    // as ready periods and 3 as a period of the user's choice.
    auto sheet = QZAlertManage::actionSheet(
        label(titles[index]), this, cancel, std::nullopt,
        {label("Today"), label("Yesterday"), label("msrSwDates7Days"), label("msrSwDatesOther")});
    // The tag carries the service and the direction through the sheet to the dismissal, as the
    // screen keeps no field for them.
    sheet->setTag(tag);
    sheet->showInView(&view());
}

void SettingsController::actionSheetDidDismiss(QZAlertManage& sheet, std::int64_t buttonIndex) {
    // A negative index or the cancel button means that no period was chosen, so nothing starts.
    if (buttonIndex < 0 || buttonIndex == sheet.cancelButtonIndex()) return;
    const int tag = static_cast<int>(sheet.tag());
    KVModel* kv = ctx_.data.kv();
    const fnd::AbsTime today = kv != nullptr ? kv->tdDate() : 0;
    const auto calendar = fnd::Calendar::current();
    if (buttonIndex <= 2) {
        const auto [from, to] =
            DayPeriods::forButton(static_cast<int>(buttonIndex), today, calendar);
        startTransfer(tag, from, to);
    } else if (buttonIndex == 3) {
        // The dialog opens on seven days counting today: for the 10th it offers the 4th to the
        // 10th. Moving by calendar days keeps the start at midnight across a clock change.
        auto dialog = ctx_.open.history.newPeriodDialog(
            calendar.adding(calendar.startOfDay(today), fnd::Calendar::Unit::Day, -6), today);
        // The transfer's tag moves on to the dialog, where kvMessageDidClose reads it.
        if (auto* period = dynamic_cast<KVPeriodDialog*>(dialog.get())) period->setTag(tag);
        showDialog(dialog);
    }
}

void SettingsController::startTransfer(int tag, fnd::AbsTime from, fnd::AbsTime to) {
    ctx_.ui.showActIndWithOptions(kActIndWait);
    // Tags below ten belong to RunKeeper and the rest to Under Armour: 2 is an export to the
    // first, 11 an import from the second.
    const auto service = tag < 10 ? SettingsModel::kRunKeeper : SettingsModel::kUnderArmour;
    const bool send = tag == kRKExport || tag == kUAExport;
    auto& web = ctx_.web;
    // The call is put off so that the main loop can show the indicator before the service starts
    // its work.
    fnd::mainLoop().performAfter(
        kServiceDelay,
        [&web, service, send, from, to] {
            if (send)
                web.serviceSaveWorkoutsForPeriod(service, from, to);
            else
                web.serviceGetWorkoutsForPeriod(service, from, to);
        },
        lifetimeToken());
}

void SettingsController::showDialog(std::shared_ptr<ui::ViewController> dialog) {
    // The delegate is set before the dialog is shown, so that its closing reaches
    // kvMessageDidClose. Controllers of other kinds are shown without one.
    if (auto* message = dynamic_cast<KVMessageController*>(dialog.get()))
        message->setMessageDelegate(this);
    if (!ctx_.ui.devPad()) {
        presentViewController(std::move(dialog), true);
        return;
    }
    // On a tablet an open popover takes the new dialog in place; otherwise a new one is made,
    // replacing any that was closed. The size is set after either path.
    if (popover_ && popover_->isPopoverVisible()) {
        popover_->setContentViewController(std::move(dialog));
    } else {
        popover_ = std::make_unique<ui::PopoverController>(std::move(dialog));
        popover_->presentPopoverFromRect(rectTopMid(), view(), ui::PopoverView::ArrowUp, true);
    }
    popover_->setPopoverContentSize({320, 640});
}

void SettingsController::kvMessageDidClose(KVMessageController& dialog) {
    auto* period = dynamic_cast<KVPeriodDialog*>(&dialog);
    // A transfer starts for a period dialog that closes with result 0. Other dialogs, such as the
    // GPS settings, just close.
    if (period != nullptr && dialog.messageResult() == 0) {
        // The dialog's own limit on days goes along with its two dates, so DayPeriods can take it
        // into account when it makes the period.
        const auto [from, to] = DayPeriods::fromDialog(period->dtFrom(), period->dtTo(),
                                                       period->maxdays(), fnd::Calendar::current());
        startTransfer(static_cast<int>(period->tag()), from, to);
    }
    // On phones popover_ stays null, since showDialog presents the dialog directly there.
    if (popover_) popover_->dismissPopoverAnimated(true);
}

gfx::Rect SettingsController::rectTopMid() {
    // A one-point anchor for the popover's arrow: in a view 768 wide it sits at x = 384 on the top
    // edge.
    return {view().frame().width / 2, 0, 1, 1};
}

void SettingsController::showHelpTopic(int topic) {
    ctx_.open.shell.showHelpTopic(topic);
}
