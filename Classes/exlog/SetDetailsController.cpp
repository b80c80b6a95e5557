/*
 * Runs the dialog for one set: it fills the controls from logic_, writes the user's edits back
 * there and closes with a result code. viewDidLoad wires and fills the controls; the layout pass
 * then selects the starting tab and calls showControls, which shows what belongs to that tab. Type
 * and colour go into logic_ as soon as they are picked, while the note goes in when its field
 * stops editing. Buttons and copy rows close through closeWithResult, which finishes open input
 * before the base class closes. updatingGUI_ mutes the change handlers while code sets the
 * controls.
 */
#include "Classes/exlog/SetDetailsController.h"

#include <cmath>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/ShellOpeners.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/entities/WMove.h"
#include "Classes/exlog/ColorLegendController.h"
#include "Classes/exlog/ExlogPrefs.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVHtmlRes.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVPickerSession.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/TextRange.h"
#include "Platform/ui/WebView.h"

SetDetailsController::SetDetailsController(const KVScreenContext& context,
                                           std::vector<std::shared_ptr<WMove>> moves,
                                           std::shared_ptr<WMove> move, int64_t setInd,
                                           std::vector<std::shared_ptr<WMove>> histMoves)
    : KVMessageController("SetDetails", context),
      logic_(context.data.kv(), std::move(move), setInd, std::move(histMoves)),
      moves_(std::move(moves)) {}

// Members are destroyed in reverse order of declaration, so without this the controls would go
// before the picker session. The session was also given this object as data source and delegate,
// so it is dropped while the whole object still exists.
SetDetailsController::~SetDetailsController() {
    picker_.reset();
}

// The methods below test the optional labels and the help button for null before use, but use most
// of the required controls directly. Making a required outlet optional therefore means adding null
// checks where it is used.
std::vector<ui::Outlet> SetDetailsController::layoutOutlets() {
    return {ui::optionalOutlet("vTtlBgnd", vTtlBgnd),
            ui::optionalOutlet("vDataBgnd", vDataBgnd),
            ui::optionalOutlet("scrl", scrl),
            ui::optionalOutlet("lblName", lblName),
            ui::optionalOutlet("lblMove", lblMove),
            ui::optionalOutlet("lblData", lblData),
            ui::optionalOutlet("lblColorKey", lblColorKey),
            ui::optionalOutlet("lblSetTypeDescr", lblSetTypeDescr),
            ui::outlet("btnDelete", btnDelete),
            ui::outlet("btnAdd", btnAdd),
            ui::outlet("btnUp", btnUp),
            ui::outlet("btnDown", btnDown),
            ui::outlet("btnOK", btnOK),
            ui::outlet("btnCancel", btnCancel),
            ui::optionalOutlet("btnSetTypeHelp", btnSetTypeHelp),
            ui::outlet("btnLabel", btnLabel),
            ui::outlet("sgmSetType", sgmSetType),
            ui::outlet("sgmMore", sgmMore),
            ui::outlet("tbl", tbl),
            ui::outlet("webInfo", webInfo),
            ui::outlet("edtNote", edtNote)};
}

void SetDetailsController::viewDidLoad() {
    if (layoutFailed()) return;
    // Held until the end of the method so that selecting a segment from code cannot run
    // setTypeAction or moreAction on a half-filled dialog.
    updatingGUI_ = true;
    // Accepts a null button, which btnSetTypeHelp may be, as its outlet is optional.
    auto tap = [this](const std::shared_ptr<ui::Button>& b, void (SetDetailsController::*fn)()) {
        if (b) b->addTarget(this, ui::TouchUpInside, [this, fn](ui::Control&) { (this->*fn)(); });
    };
    tap(btnOK, &SetDetailsController::okAction);
    tap(btnCancel, &SetDetailsController::cancelAction);
    tap(btnDelete, &SetDetailsController::deleteAction);
    tap(btnAdd, &SetDetailsController::addAction);
    tap(btnUp, &SetDetailsController::upAction);
    tap(btnDown, &SetDetailsController::downAction);
    tap(btnLabel, &SetDetailsController::labelAction);
    tap(btnSetTypeHelp, &SetDetailsController::labelInfoAction);
    sgmSetType->addTarget(this, ui::ValueChanged, [this](ui::Control&) { setTypeAction(); });
    sgmMore->addTarget(this, ui::ValueChanged, [this](ui::Control&) { moreAction(); });
    edtNote->setDelegate(this);
    tbl->setDataSource(this);
    tbl->setDelegate(this);
    tbl->setSectionHeaderHeight(30);

    if (lblName) lblName->setText(logic_.titleText());
    btnOK->setTitle(fnd::localized("OK"), ui::StateNormal);
    btnCancel->setTitle(fnd::localized("tbCancel"), ui::StateNormal);
    if (lblData) lblData->setText(logic_.setText());
    if (lblMove) lblMove->setText(fnd::localized("doMove"));
    btnUp->setTitle("  " + fnd::localized("exSetUp"), ui::StateNormal);
    btnDown->setTitle("  " + fnd::localized("exSetDown"), ui::StateNormal);
    btnAdd->setTitle("  " + fnd::localized("exSetAdd"), ui::StateNormal);
    btnDelete->setTitle("  " + fnd::localized("exSetDel"), ui::StateNormal);
    btnDelete->setTitleColor(context().ui.theme().clrRedText, ui::StateNormal);
    // The set index and the number of sets are read once here. The buttons need no later update
    // because using one of them closes the dialog.
    btnDelete->setEnabled(logic_.canDelete());
    btnUp->setEnabled(logic_.canMoveUp());
    btnDown->setEnabled(logic_.canMoveDown());
    // The segment index is the tab number that tab() returns and showControls compares with, so
    // the order of the segments must not change on its own.
    sgmMore->setTitle(fnd::localized("fileLabel"), 0);
    sgmMore->setTitle(fnd::localized("doCopy"), 1);
    sgmMore->setTitle(fnd::localized("Summary"), 3);
    sgmSetType->setTitle(fnd::localized("exSetType0s"), 0);
    // Type 0 has a text and types 1 to 3 have pictures. The segment index is stored directly as
    // settype, so segment n must stay type n.
    for (int n = 1; n <= 3; ++n)
        sgmSetType->setImage(KVImages::named("SPicWSet" + std::to_string(n) + ".png"), n);
    sgmSetType->setSelectedSegmentIndex(logic_.settype);
    showTypeDescr();
    showColor();
    showNote();
    updatingGUI_ = false;
}

void SetDetailsController::viewDidLayoutSubviews() {
    if (layoutFailed()) return;
    // The colours, segment widths and starting tab are set only when keepScrollFrame returns true,
    // so other layout passes leave the tab chosen by the user alone.
    if (keepScrollFrame(scrl.get())) {
        schemeDidChange();
        const double q = std::floor(sgmSetType->frame().width / 4);
        // With narrow segments the text segment gets 80 points and the three picture segments
        // share the loss. For a control 300 wide, q is 75, the cut is round(5 / 3) = 2, and the
        // widths are 80 + 3 * 73 = 299, which still fits.
        if (q <= 77) {
            sgmSetType->setWidth(80, 0);
            for (int i = 1; i <= 3; ++i) sgmSetType->setWidth(q - std::round((80 - q) / 3), i);
        }
        // The guard keeps moreAction from running for this selection, so showControls is called
        // explicitly once the tab is set.
        updatingGUI_ = true;
        sgmMore->setSelectedSegmentIndex(
            SetDetailsLogic::initialTab(context().data.prefsRef().wkSetTab));
        updatingGUI_ = false;
        showControls();
    }
    fixNavItemSize();
}

void SetDetailsController::viewDidAppear(bool /*animated*/) {
    canAnimate_ = true;
}

void SetDetailsController::viewWillDisappear(bool /*animated*/) {
    // From here on the legend editor would be presented without animation, until viewDidAppear
    // sets the flag again.
    canAnimate_ = false;
    if (picker_) picker_->end();
}

// Applies the theme to controls that already exist. It needs the required outlets to be loaded,
// and viewDidLayoutSubviews calls it only after checking layoutFailed.
void SetDetailsController::schemeDidChange() {
    const auto& ui = context().ui;
    const auto& factory = ui.controlFactory();
    view().setBackgroundColor(ui.clrBgnd());
    if (auto* strip = dynamic_cast<TblGrpHdrView*>(vTtlBgnd.get())) strip->setHdrtype(7);
    factory.initBtnBarDone(*btnOK);
    factory.initBtnBarDone(*btnCancel);
    for (auto* b : {btnLabel.get(), btnUp.get(), btnDown.get(), btnAdd.get(), btnDelete.get()})
        factory.initBtnPg(*b);
    // Comes after initBtnPg, which styles this button together with the others, so that red is the
    // last title colour written.
    btnDelete->setTitleColor(ui.theme().clrRedText, ui::StateNormal);
    // The title reads white on the dark strip, as every dialog's does.
    if (lblName) factory.initToolbarLbl(*lblName);
    if (btnSetTypeHelp) factory.initBtnInfo(*btnSetTypeHelp);
    for (auto* l : {lblData.get(), lblColorKey.get(), lblSetTypeDescr.get()})
        if (l) factory.initTxtLbl(*l);
    restoreScrollFrame(scrl.get());
}

int32_t SetDetailsController::tab() const {
    return sgmMore ? sgmMore->selectedSegmentIndex() : 0;
}

// Giving up the focus is also what saves the note: textFieldDidEndEditing then copies the text
// into logic_.
void SetDetailsController::endEditing() {
    if (edtNote) edtNote->resignFirstResponder();
}

void SetDetailsController::moreAction() {
    if (updatingGUI_) return;
    endEditing();
    if (picker_) picker_->end();
    showControls();
}

// Shows the controls of the current tab and hides the others. The note field and the colour key
// label are left to showNote, because their visibility depends on the colour as well as the tab.
void SetDetailsController::showControls() {
    const int32_t t = tab();
    for (ui::View* v : std::initializer_list<ui::View*>{sgmSetType.get(), btnSetTypeHelp.get(),
                                                        lblSetTypeDescr.get(), btnLabel.get()})
        if (v) v->setHidden(t != 0);
    tbl->setHidden(t != 1);
    for (ui::View* v : std::initializer_list<ui::View*>{lblMove.get(), btnUp.get(), btnDown.get(),
                                                        btnAdd.get(), btnDelete.get()})
        if (v) v->setHidden(t != 2);
    webInfo->setHidden(t != 3);
    if (t == 1) tbl->reloadData();
    // The summary is built the first time its tab is shown and then kept. It comes from the stored
    // sets, so a type picked in this dialog does not change it and no reload is needed.
    if (t == 3 && !htmlLoaded_) {
        htmlLoaded_ = true;
        const KVModel* kv = context().data.kv();
        webInfo->loadHTMLString(
            logic_.makeHtml(true, static_cast<int>(KVHtmlRes::windowWidth()),
                            kv ? kv->tdYear() : 0),
            "file://" + (fnd::Bundle::main().resourcePath() / "dummy.html").string());
    }
    showNote();
}

// Changes only the value in logic_. The set itself is left as it is while the dialog is open.
void SetDetailsController::setTypeAction() {
    if (updatingGUI_) return;
    endEditing();
    if (picker_) picker_->end();
    logic_.settype = sgmSetType->selectedSegmentIndex();
    showTypeDescr();
}

void SetDetailsController::showTypeDescr() {
    if (lblSetTypeDescr) lblSetTypeDescr->setText(logic_.typeDescr());
}

void SetDetailsController::showColor() {
    btnLabel->setImage(KVImages::named("SPicFileLbl" + std::to_string(logic_.color) + ".png"),
                       ui::StateNormal);
}

// Colour 0 means the set has its own note, shown in the text field; any other colour shows the
// legend text in the label instead. The typed note stays in logic_.note meanwhile, so going back
// to colour 0 brings it back.
void SetDetailsController::showNote() {
    const int32_t t = tab();
    edtNote->setPlaceholder(logic_.notePlaceholder());
    edtNote->setHidden(!logic_.noteFieldVisible(t));
    if (lblColorKey) lblColorKey->setHidden(!logic_.colorKeyVisible(t));
    if (logic_.color == 0) {
        // Text being typed is not in logic_ until editing ends, so writing the field now would
        // replace it with the older note.
        if (!edtNote->isEditing()) edtNote->setText(logic_.noteText());
    } else if (lblColorKey) {
        lblColorKey->setText(logic_.noteText());
    }
}

// ---------------------------------------------------------------- colour picker

void SetDetailsController::labelAction() {
    // Closes the keyboard and stores the note before the picker opens. textFieldShouldBeginEditing
    // does the reverse, so the two inputs are not open together.
    endEditing();
    // The session is created on first use and reused for later openings.
    if (!picker_) picker_ = std::make_unique<KVPickerSession>(context().ui.pickers());
    KVPickerSession::PickerSetup setup;
    setup.dataSource = this;
    setup.delegate = this;
    setup.rows = {logic_.color};
    KVPickerSession::Actions actions;
    actions.ok = [this] { btnPickerOKAction(); };
    actions.cancel = [this] { btnPickerCancelAction(); };
    KVPickerSession::Bar bar;
    bar.frmCancel = {5, 215, 200, 37};
    bar.titleCancel = "ColorKeys";
    bar.frmOK = {215, 215, 100, 37};
    bar.titleOK = "OK";
    bar.defButtons = 2;
    // Moving the picker to its starting row may report a selection, which didSelectRow must ignore
    // during setup.
    updatingGUI_ = true;
    picker_->beginPicker(nullptr, setup, actions, bar);
    updatingGUI_ = false;
}

// Row 0 is "no colour" and gets a dash. Row 3 with the legend "Hard" reads "● 3  Hard", and
// without a legend just "● 3".
std::optional<std::string> SetDetailsController::titleForRow(ui::PickerView& /*picker*/, int row,
                                                             int /*component*/) {
    if (row <= 0) return "—";
    const std::string legend = logic_.legendText(row);
    return "● " + std::to_string(row) + (legend.empty() ? "" : "  " + legend);
}

// Applies the colour at once, so the OK button of the picker has nothing left to store. The range
// 0 to 7 matches the eight rows and the numbered label pictures.
void SetDetailsController::didSelectRow(ui::PickerView& /*picker*/, int row, int /*component*/) {
    if (updatingGUI_ || row < 0 || row > 7) return;
    logic_.color = row;
    showColor();
    showNote();
}

void SetDetailsController::btnPickerOKAction() {
    endEditing();
}

// The editor gets the keys and the date logic_ is using. Setting this dialog as its delegate is
// what makes kvMessageDidClose receive the edited names.
void SetDetailsController::btnPickerCancelAction() {
    auto legend = std::make_shared<ColorLegendController>(context(), logic_.datedColorKeys(),
                                                          logic_.legendDate());
    legend->setMessageDelegate(this);
    presentViewController(legend, canAnimate_);
}

void SetDetailsController::kvMessageDidClose(KVMessageController& dialog) {
    auto* legend = dynamic_cast<ColorLegendController*>(&dialog);
    // Result 0 is the one that saves. Closing the editor with any other result, or a message from
    // another kind of dialog, changes nothing.
    if (!legend || dialog.messageResult() != 0) return;
    if (KVModel* kv = context().data.kv())
        kv->log().exlogSetColorSaveNewKeys(legend->logic().names(), legend->logic().datedNames(),
                                           legend->logic().date());
    // The keys are read again after saving, so the label and picker titles use what the log now
    // returns for this date. Reading before the save would keep the old names.
    logic_.readColorKeys();
    showNote();
}

void SetDetailsController::labelInfoAction() {
    context().open.shell.showHelpTopic(17);
}

// ---------------------------------------------------------------- note

bool SetDetailsController::textFieldShouldBeginEditing(ui::TextField& /*field*/) {
    if (picker_) picker_->end();
    return true;
}

bool SetDetailsController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

void SetDetailsController::textFieldDidEndEditing(ui::TextField& field) {
    if (&field == edtNote.get()) logic_.note = field.text();
}

bool SetDetailsController::shouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                                  const std::string& replacement) {
    // The limit is checked on the text as it would be after the edit. A range that cannot be
    // applied gives no text and the edit is refused.
    auto text = ui::replaceUtf16Range(field.text(), range, replacement);
    return text && SetDetailsLogic::acceptsNote(*text, replacement.empty());
}

// ---------------------------------------------------------------- copy table

int SetDetailsController::numberOfSections(ui::TableView& /*table*/) {
    // At least one section is reported even with nothing to copy. It then has no rows and no
    // header, as rows() and titleForHeader both handle an index past the end.
    return std::max<int>(1, static_cast<int>(logic_.sections().size()));
}

int SetDetailsController::numberOfRows(ui::TableView& /*table*/, int section) {
    return static_cast<int>(logic_.rows(static_cast<size_t>(section)).size());
}

std::optional<std::string> SetDetailsController::titleForHeader(ui::TableView& /*table*/,
                                                                int section) {
    if (section < 0 || section >= static_cast<int>(logic_.sections().size())) return std::nullopt;
    return fnd::localized(
        SetDetailsLogic::sectionTitleKey(logic_.sections()[static_cast<size_t>(section)]));
}

std::shared_ptr<ui::TableViewCell> SetDetailsController::cellForRow(ui::TableView& table,
                                                                    const ui::IndexPath& path) {
    auto cell = table.dequeueReusableCell("ss");
    if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCell::Style::Value1, "ss");
    cell->setAccessoryType(ui::TableViewCell::AccessoryType::DisclosureIndicator);
    auto rows = logic_.rows(static_cast<size_t>(path.section));
    if (path.row >= 0 && path.row < static_cast<int>(rows.size())) {
        cell->textLabel().setText(rows[static_cast<size_t>(path.row)].left);
        cell->textLabel().setFont(gfx::Font::boldSystem(16));
        cell->detailTextLabel().setText(rows[static_cast<size_t>(path.row)].right);
    }
    return cell;
}

void SetDetailsController::didSelectRow(ui::TableView& /*table*/, const ui::IndexPath& path) {
    // The chosen set is stored in logic_ before closing, so it is already there when the kCopy
    // result is handled. A row out of range leaves the dialog open.
    if (logic_.chooseCopyRow(static_cast<size_t>(path.section), static_cast<size_t>(path.row)))
        closeWithResult(SetDetailsLogic::kCopy);
}

// ---------------------------------------------------------------- closing

void SetDetailsController::closeWithResult(std::int32_t result) {
    // Must come first: it puts a note still being typed into logic_ before anyone is told that the
    // dialog has closed.
    endEditing();
    if (picker_) picker_->end();
    // Set before the base class closes, so code that runs on closing can already read it through
    // actionResult().
    actionResult_ = result;
    SetDetailsLogic::rememberTab(exlogPrefs(context().data).wkSetTab, result);
    KVMessageController::closeWithResult(result);
}
