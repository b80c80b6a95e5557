/*
 * Runs the skinfold form as a table: the general controls stand in its header and footer, and each
 * skinfold site of the method is a row with its own field. loadView has to obtain the header and
 * footer before the screen's own layout, and showMethodData then builds the rows. Each site's
 * SFControls object is shared by the row list and the map by measurement id, so an edit, a restyle
 * and a calculation see the same mark. A calculation needs a value in every site; otherwise the
 * captions show what is missing. While a row is edited, the table is moved or scrolled to keep it
 * above the keyboard.
 */
#include "Classes/calc/FatSFController.h"

#include <cmath>
#include <set>

#include "Classes/calc/CalcFormulas.h"
#include "Classes/calc/FatSFScrolling.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/MeasureOpeners.h"
#include "Classes/entities/AppShared.h"
#include "Classes/entities/WsTexts.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/ui/KVCellFactory.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVGeometry.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Log.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/LayoutLoader.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/WebView.h"
#include "Platform/ui/Window.h"

namespace {

constexpr std::size_t kSFSiteChars = 4;
// The picker bar's OK button, where a touched field puts it.
const gfx::Rect kSFBarOK{200, 215, 115, 37};
// The chart keeps its own unit choice.
constexpr int kSFChartOwnUnits = 4;

// Indexed by method less 101, so the order must follow the method numbers: 103 gives index 2,
// "fatSFJP4".
const char* const kSFPages[] = {"fatSFDW4", "fatSFJP3", "fatSFJP4", "fatSFJP7"};

}  // namespace

FatSFController::FatSFController(const KVScreenContext& context, int method, fnd::AbsTime dt,
                                 int units, int gender, bool editing)
    : KVFatScreen(
          "TableView", context,
          {.method = method, .dt = dt, .units = units, .gender = gender, .editing = editing}, 0) {}

// The keyboard handler holds a bare this and the row fields have this as their delegate; both ties
// are cut before the members go.
FatSFController::~FatSFController() {
    keyboard_.stop();
    dropRows();
}

// ---------------------------------------------------------------- loading

std::vector<ui::Outlet> FatSFController::layoutOutlets() {
    std::vector<ui::Outlet> outlets{ui::outlet("tbl", tbl),
                                    ui::optionalOutlet("vExNameBgnd", vExNameBgnd)};
    // A header or footer that did not load fails the screen's layout with it.
    if (!viewHdr) outlets.push_back(ui::outlet("viewHdr", viewHdr));
    if (!viewFtr) outlets.push_back(ui::outlet("viewFtr", viewFtr));
    return outlets;
}

// Loads the header and footer with the same outlet list. Neither layout holds all the controls, so
// each outlet is made optional for the loads, its binding notes the name it was found under, and
// the required names are checked against both layouts together. The list comes from KVCalcScreen
// directly, because the override in this class names only the table's own outlets.
void FatSFController::loadView() {
    // The form's controls stand in the table's header and footer, two layouts of their own
    // that together hold every outlet of the form.
    auto outlets = KVCalcScreen::layoutOutlets();
    outlets.push_back(ui::optionalOutlet("vInputsBgnd", vInputsBgnd));
    // Shared, because every wrapped binding keeps its own copy of the pointer and both loads must
    // add to one set.
    auto bound = std::make_shared<std::set<std::string>>();
    std::vector<std::string> required;
    for (auto& outlet : outlets) {
        if (outlet.required) required.push_back(outlet.name);
        outlet.required = false;
        outlet.bind = [bind = outlet.bind, bound, name = outlet.name](const auto& view) {
            bound->insert(name);
            return bind(view);
        };
    }
    std::string error;
    auto header = ui::LayoutLoader::load("FatSFHdr", outlets, &error);
    auto footer = header ? ui::LayoutLoader::load("FatSFFtr", outlets, &error) : std::nullopt;
    // Resetting the footer also ends the check for the names that follow, so the error keeps the
    // first missing one.
    for (const auto& name : required)
        if (header && footer && !bound->count(name)) {
            error = "no view named \"" + name + "\" in the header or footer";
            footer.reset();
        }
    if (header && footer) {
        // Both roots are set or neither. With them null, layoutOutlets asks the screen's layout
        // for views of these names as required ones, and viewDidLoad stops at layoutFailed.
        viewHdr = header->root;
        viewFtr = footer->root;
    } else {
        fnd::logMessage("Skinfold header and footer not loaded: " + error);
    }
    ui::ViewController::loadView();
}

void FatSFController::viewDidLoad() {
    if (layoutFailed()) return;
    // The exercise log's name bar of the shared layout has no place here.
    if (vExNameBgnd) {
        vExNameBgnd->removeFromSuperview();
        vExNameBgnd.reset();
    }
    // While a row is typed in, the table moves up under the navigation bar: it is cut at the
    // screen's top rather than drawn over the bar.
    view().setClipsToBounds(true);
    tbl->setFrame(view().bounds());
    tbl->setClipsToBounds(true);
    tbl->setBackgroundColor(gfx::Color::clear());
    // The rows' frames in makeRow and the content height in restoreOrigContentPos count with the
    // same kRowHeight, so the three have to change together.
    tbl->setRowHeight(kRowHeight);
    tbl->setSectionHeaderHeight(0);
    tbl->setShowsSeparators(false);
    viewHdr->setBackgroundColor(gfx::Color::clear());
    viewFtr->setBackgroundColor(gfx::Color::clear());
    tbl->setTableHeaderView(viewHdr);
    tbl->setTableFooterView(viewFtr);
    // The table may ask for rows before there are any: numberOfRows answers 0 until buildRows has
    // filled cells_ and reloads the table.
    tbl->setDataSource(this);
    tbl->setDelegate(this);
    KVFatScreen::viewDidLoad();
    if (btnCalc) {
        btnCalc->setTitle(logic().shouldLog()
                              ? fnd::localized("Calculate") + " " + fnd::localized("andSave")
                              : fnd::localized("Calculate"),
                          ui::StateNormal);
        btnCalc->setContentEdgeInsets({});
    }
}

ui::View* FatSFController::formView() const {
    return tbl.get();
}

// Cut to whole points, as the table's current top is in scrollPointAboveKbd, so that the
// comparison there is between whole numbers: a top of 64.5 counts as 64 on both sides.
int FatSFController::origY() const {
    return static_cast<int>(std::trunc(keptFrame().y()));
}

int FatSFController::origH() const {
    return static_cast<int>(std::trunc(keptFrame().height()));
}

void FatSFController::viewDidAppear(bool animated) {
    KVFatScreen::viewDidAppear(animated);
    // Watched only while the screen is shown. Only the keyboard's appearing has a handler; the
    // table is put back by hideKeyboardAndMoveView instead.
    keyboard_.start(
        KVKeyboardWatch::Moment::Did, [this](double height) { keyboardDidShow(height); },
        KVKeyboardWatch::Moment::Did, nullptr);
}

void FatSFController::viewWillDisappear(bool animated) {
    keyboard_.stop();
    KVFatScreen::viewWillDisappear(animated);
}

// ---------------------------------------------------------------- the rows

std::vector<ui::TextField*> FatSFController::methodFields() const {
    std::vector<ui::TextField*> fields;
    for (const auto& site : sfControls_) fields.push_back(site->edt.get());
    return fields;
}

KVCalcScreen::FieldRule FatSFController::ruleOf(const ui::TextField& field) const {
    // Captions are marked once a text has changed, not on every key press.
    FieldRule rule = KVFatScreen::ruleOf(field);
    rule.markIdn = -1;
    return rule;
}

// A site's field carries no mark id in methodRuleOf, so its range is found through the row that
// owns it. A field with limits of its own comes next, and the remaining ones go by the mark id of
// the base's rule.
std::optional<PlausibleRange::Ends> FatSFController::boundsOf(
    const ui::TextField& field, bool imperial, std::optional<std::int64_t> age) const {
    for (const auto& site : sfControls_)
        if (site->edt.get() == &field) return measurementBounds(site->kvMsr, imperial, age);
    if (const auto held = heldField(field)) return PlausibleRange::Ends{held->min, held->max};
    // The captions are marked only once a text changed (`ruleOf`); the values are the form's.
    return measurementBounds(KVFatScreen::ruleOf(field).markIdn, imperial, age);
}

KVCalcScreen::FieldRule FatSFController::methodRuleOf(const ui::TextField&) const {
    return {.maxChars = kSFSiteChars, .decimalPad = true};
}

// A method outside 101 to 104 gives an empty name rather than an index past kSFPages.
std::string FatSFController::pageName() const {
    const int method = kvMsr();
    if (method < FatDayLogic::kSkinfoldFirst || method > FatDayLogic::kSkinfoldLast) return {};
    return kSFPages[method - FatDayLogic::kSkinfoldFirst];
}

void FatSFController::showMethodData() {
    // The map is emptied first because buildRows adds the current sites to it; sites of an earlier
    // set would otherwise stay and be marked along with the new ones. The gender's entry has
    // neither field nor caption, so code that walks the map must allow for null in both.
    msrControls_.clear();
    msrControls_[CalcFormLogic::kGenderIdn] =
        std::make_shared<SFControls>(CalcFormLogic::kGenderIdn, nullptr, nullptr, nullptr, nullptr);
    msrControls_[CalcFormLogic::kBirthdayIdn] = std::make_shared<SFControls>(
        CalcFormLogic::kBirthdayIdn, lblAgeCap, edtAge, nullptr, nullptr);
    msrControls_[CalcFormLogic::kWeightIdn] = std::make_shared<SFControls>(
        CalcFormLogic::kWeightIdn, lblWeightCap, edtWeight, nullptr, nullptr);
    buildRows();
}

void FatSFController::dropRows() {
    // A table or cell may still hold a field after the lists are cleared, so its delegate is
    // removed while the field can still be reached.
    for (const auto& site : sfControls_)
        if (site->edt) site->edt->setDelegate(nullptr);
    sfControls_.clear();
    cells_.clear();
}

// Takes the sites from the method's inputs for the gender, in their order, keeping ids 200 to 207.
// sfControls_ and cells_ must run in step, since controlsOfRowOf uses the row number of a cell as
// the index of its site. A site has no field until makeRow has filled it, and the table is
// reloaded only when both lists are complete.
void FatSFController::buildRows() {
    dropRows();
    for (const int idn : logic().inputIds()) {
        if (idn < FatDayLogic::kFirstSite || idn > FatDayLogic::kLastSite) continue;
        auto site = std::make_shared<SFControls>(idn, nullptr, nullptr, nullptr, nullptr);
        msrControls_[idn] = site;
        sfControls_.push_back(site);
    }
    for (const auto& site : sfControls_) cells_.push_back(makeRow(*site));
    if (tbl) tbl->reloadData();
}

// Builds the cell and also fills the site's caption, field, unit and info button. Positions count
// from the right edge of the content: at a width of 320 the caption spans 40 to 160, the field 165
// to 240, the unit 242 to 273 and the chart button 275 to 315. The flexible left margins keep the
// right-hand parts in place when the width changes, and the caption takes up the difference.
std::shared_ptr<ui::TableViewCell> FatSFController::makeRow(SFControls& site) {
    const double width = tbl ? tbl->frame().width : view().bounds().width;
    const auto& theme = ctx_.ui.theme();
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCell::Style::Default,
                                                    std::to_string(site.kvMsr));
    cell->setFrame({0, 0, width, kRowHeight});
    ctx_.ui.cellFactory().initSimpleCell(*cell);
    cell->setSelectionStyle(ui::TableViewCell::SelectionStyle::None);
    cell->setAccessoryType(ui::TableViewCell::AccessoryType::None);
    cell->setBackgroundColor(theme.clrTblBgnd);
    ui::View& content = cell->contentView();
    const double w = content.frame().width;

    auto info = std::make_shared<ui::Button>(gfx::Rect{0, 0, 40, 45});
    info->setIdentifier("btnSFInfo");
    if (auto pic = KVImages::named(theme.themedImName("BtnInfo.png")))
        info->setImage(pic, ui::StateNormal);
    // The row is looked up at the tap. A button outside the table's rows, or a measurement without
    // a key, opens nothing.
    info->addTarget(this, ui::TouchUpInside, [this](ui::Control& button) {
        if (auto* row = controlsOfRowOf(button))
            if (auto key = WsTexts::getMsrIdAnySide(row->kvMsr))
                ctx_.ui.popupHtmlInfo("info" + *key, *this);
    });
    content.addSubview(info);

    // The caption is the label that initSimpleCell put into the cell, found by its tag. If there
    // is none, lblCap stays null and the marking code passes the row over.
    std::shared_ptr<ui::Label> caption;
    for (const auto& sub : content.subviews())
        if (sub->tag() == KVCellFactory::TagSimpleLabel)
            caption = std::dynamic_pointer_cast<ui::Label>(sub);
    if (caption) {
        // A long site name ("Среднеподмышечная складка") shrinks until each word lies whole
        // on one of its two lines.
        caption->setNumberOfLines(2);
        caption->setLineBreakMode(gfx::LineBreakMode::WordWrap);
        caption->setAdjustsFontSizeToFitWidth(true);
        caption->setMinimumScaleFactor(0.5);
        caption->setFrame({40, 0, w - 200, 45});
        caption->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
        caption->setText(WsTexts::getMsrDefName(site.kvMsr));
    }

    auto field = std::make_shared<ui::TextField>(gfx::Rect{w - 155, 7, 75, 31});
    field->setIdentifier("edtSF" + std::to_string(site.kvMsr));
    KVControlFactory::initNewEdt(*field, gfx::Font::system(17), ui::KeyboardType::DecimalPad, this);
    field->setMinimumFontSize(15);
    field->setAdjustsFontSizeToFitWidth(true);
    auto clear = std::make_shared<ui::Button>(gfx::Rect{0, 0, 22, 22});
    clear->setIdentifier("btnSFClear");
    clear->setTitle("✕", ui::StateNormal);
    clear->setTitleColor(theme.clrGreyText, ui::StateNormal);
    // The field's own handler and the button inside it capture a plain pointer: a shared one would
    // make the field own itself and never be released. Both handlers belong to the field, so the
    // pointer is good for as long as they are.
    ui::TextField* raw = field.get();
    clear->addTarget(this, ui::TouchUpInside, [this, raw](ui::Control&) { clearField(*raw); });
    field->setRightView(clear);
    field->setRightViewMode(ui::TextField::ViewMode::WhileEditing);
    // Text changes made while the form is being filled are not counted as typing.
    field->addTarget(this, ui::EditingChanged, [this, raw](ui::Control&) {
        if (!updatingGUI_) editDidChange(*raw);
    });
    field->setAutoresizingMask(ui::FlexibleLeftMargin);
    field->setText(WsUtils::doubleNot0ToLocalizedStr(logic().value(site.kvMsr), 1, false));
    content.addSubview(field);

    // "mm" needs a little more than 25 points in our font: the label takes the gap to the
    // field's side.
    auto unit = std::make_shared<ui::Label>(gfx::Rect{w - 78, 0, 31, 45});
    unit->setFont(gfx::Font::system(14));
    unit->setAdjustsFontSizeToFitWidth(true);
    unit->setTextColor(theme.clrGreyText);
    unit->setText(fnd::localized("mm"));
    unit->setAutoresizingMask(ui::FlexibleLeftMargin);
    content.addSubview(unit);

    auto chart = std::make_shared<ui::Button>(gfx::Rect{w - 45, 7, 40, 30});
    chart->setIdentifier("btnSFGraph");
    ctx_.ui.controlFactory().initBtnTbl(*chart);
    chart->setContentEdgeInsets({0, 3, 0, 3});
    if (auto pic = KVImages::named(theme.themedImName("TBPicGraph.png")))
        chart->setImage(pic, ui::StateNormal);
    chart->addTarget(this, ui::TouchUpInside, [this](ui::Control& button) {
        if (auto* row = controlsOfRowOf(button))
            ctx_.open.measure.showLogChartForMsr(row->kvMsr, kSFChartOwnUnits, 0);
    });
    chart->setAutoresizingMask(ui::FlexibleLeftMargin);
    content.addSubview(chart);

    site.lblCap = caption;
    site.edt = field;
    site.lblUnit = unit;
    site.btnInfo = info;
    return cell;
}

// Goes from the button to its cell, to the cell's row, to the site of that index. Null when the
// button is in no cell, the table does not know the cell, or the row is past the sites.
SFControls* FatSFController::controlsOfRowOf(const ui::View& button) {
    auto* cell = KVGeometry::findParentTableCell(&button);
    if (!cell || !tbl) return nullptr;
    const auto path = tbl->indexPathForCell(cell);
    if (!path || path->row < 0 || path->row >= static_cast<int>(sfControls_.size())) return nullptr;
    return sfControls_[static_cast<size_t>(path->row)].get();
}

int FatSFController::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(cells_.size());
}

// Cells are kept for the life of the row set instead of being reused, so typed text stays in a
// field whose row has scrolled out of sight.
std::shared_ptr<ui::TableViewCell> FatSFController::cellForRow(ui::TableView&,
                                                               const ui::IndexPath& path) {
    if (path.row < 0 || path.row >= static_cast<int>(cells_.size())) return nullptr;
    return cells_[static_cast<size_t>(path.row)];
}

void FatSFController::readInputs(FatDayLogic::Entry& entry) const {
    for (const auto& site : sfControls_) entry.inputs[site->kvMsr] = site->value();
}

// ---------------------------------------------------------------- marks

void FatSFController::editDidChange(ui::TextField& field) {
    if (!logic().shouldLog()) return;
    for (const auto& [idn, controls] : msrControls_) {
        if (controls->edt.get() != &field) continue;
        // Two marks are set: this one drives the caption's colour, the form's one tells the logic
        // that the value was typed.
        controls->changed = true;
        // What was typed is stored as the day's even where it equals the value shown before.
        logic().form().markChanged(idn);
        showChangedStatus(*controls);
        return;
    }
}

// Red stands for a missing value and blue for a changed one; a plain caption goes back through the
// factory, which gives it the current theme's look.
void FatSFController::showChangedStatus(const SFControls& controls) {
    if (!controls.lblCap) return;
    const auto& theme = ctx_.ui.theme();
    switch (controls.mark()) {
        case SFControls::Mark::Missing:
            controls.lblCap->setTextColor(theme.clrRedText);
            break;
        case SFControls::Mark::Changed:
            controls.lblCap->setTextColor(theme.clrBlueText);
            break;
        case SFControls::Mark::Plain:
            ctx_.ui.controlFactory().initTxtLbl(*controls.lblCap);
            break;
    }
}

// Flag and caption are reset together: a flag left set would bring the mark back at the next
// styleMethod.
void FatSFController::resetChangedFlags() {
    KVFatScreen::resetChangedFlags();
    for (const auto& [idn, controls] : msrControls_) {
        controls->changed = false;
        if (controls->lblCap) ctx_.ui.controlFactory().initTxtLbl(*controls->lblCap);
    }
}

void FatSFController::styleMethod() {
    const auto& theme = ctx_.ui.theme();
    if (lblAndSave) lblAndSave->setTextColor(theme.clrBlueText);
    // The captions' marks need a light ground under the light schemes' dark pictures.
    if (vInputsBgnd) vInputsBgnd->setBackgroundColor(theme.clrTblBgnd);
    // The cells outlast a change of theme, so the ground that makeRow gave them has to be renewed
    // here.
    for (const auto& cell : cells_) cell->setBackgroundColor(theme.clrTblBgnd);
    for (const auto& [idn, controls] : msrControls_) {
        if (controls->lblUnit) controls->lblUnit->setTextColor(theme.clrGreyText);
        if (!controls->lblCap) continue;
        // A restyle keeps the marks of the values changed since the last calculation.
        if (controls->changed)
            showChangedStatus(*controls);
        else
            ctx_.ui.controlFactory().initTxtLbl(*controls->lblCap);
    }
}

// An empty field returns at once and gets no mark. The length is in UTF-16 units, so "12,5" is the
// range 0 to 4. The field is emptied between the check and the marking, the order a key press
// would follow.
void FatSFController::clearField(ui::TextField& field) {
    if (field.text().empty()) return;
    // As the keyboard's delete would: the result goes and the caption is marked.
    shouldChangeCharacters(field, {0, ui::utf16Length(field.text())}, "");
    field.setText("");
    editDidChange(field);
}

// ---------------------------------------------------------------- calculating

void FatSFController::calculate() {
    if (updatingGUI_ || askBirthdayFirst()) return;
    hideKeyboardAndMoveView(true);
    if (refuseField()) return;
    logic().form().runCalculation(
        [this] {
            // The page and note are refreshed whether or not the sites were complete. Only a
            // calculation that ran scrolls the last site row to the top, which brings the footer
            // below it towards view.
            const bool computed = calcSites();
            showHtml();
            showNote();
            if (computed && tbl && !cells_.empty())
                tbl->scrollToRow({0, static_cast<int>(cells_.size()) - 1},
                                 ui::TableView::ScrollPosition::Top, true);
        },
        lifetimeToken());
}

// One reading of the form for both the calculation and the check after editing, so that the two
// judge the same values. The weight is in the unit shown.
FatDayLogic::Entry FatSFController::typedEntry() const {
    FatDayLogic::Entry entry;
    entry.age = typedAge();
    entry.storesBirthday = storesBirthday();
    entry.weight = CalcFormLogic::decimalValue(edtWeight->text());
    readInputs(entry);
    return entry;
}

void FatSFController::textFieldDidEndEditing(ui::TextField& field) {
    KVFatScreen::textFieldDidEndEditing(field);
    if (updatingGUI_ || &field == edtDate.get()) return;
    // Just after, so that a key's refusal, which ends the editing, is said first.
    CalcFormLogic::afterDelay(
        [this] {
            // The state is tested again because it may have changed during the delay: the form may
            // be being refilled, or the screen may have left its window.
            if (updatingGUI_ || !isViewLoaded() || !view().window() || refuseField()) return;
            // Without a refused value the page is left as it is.
            if (!logic().refuseValues(typedEntry())) return;
            if (const auto& problem = logic().problem()) markOutOfRange(problem->idn);
            showHtml();
        },
        lifetimeToken());
}

// Returns true when every site was filled and the logic was run. That does not promise a result:
// the logic may still have set a problem.
bool FatSFController::calcSites() {
    endPickers();
    hideKeyboardAndMoveView(true);
    // Read only after the pickers and the keyboard are closed, so that editing has ended before
    // the values are taken.
    const FatDayLogic::Entry entry = typedEntry();
    bool missing = false;
    // An empty field reads as 0, and a typed 0 counts as missing too: sites of 12, 0 and 9 stop
    // the calculation.
    for (const auto& site : sfControls_) missing = missing || site->value() == 0;
    if (missing) {
        // Every caption is judged again, so the missing ones stand out. This path returns without
        // resetChangedFlags, and the marks of typed values last until a calculation runs.
        for (const auto& [idn, controls] : msrControls_) showChangedStatus(*controls);
        logic().clearResult();
        // A value typed past its range is said at once, not once every site is filled.
        if (logic().refuseValues(entry))
            if (const auto& problem = logic().problem()) markOutOfRange(problem->idn);
        // The indicator that the calculate button showed goes with the stop as well.
        if (logic().shouldLog()) ctx_.ui.hideActIndMsg();
        return false;
    }
    logic().calculate(entry);
    // Only after calculate, which uses the form's marks to decide which inputs are stored for the
    // day. Reset earlier, a value retyped unchanged would no longer count as typed.
    resetChangedFlags();
    return true;
}

// Links of the page with the scheme "sf", such as "sf:x", open the skinfold help, and false keeps
// the page from following them. Other links go to the base.
bool FatSFController::shouldStartLoad(ui::WebView& webView, const std::string& url,
                                      ui::NavigationType type) {
    if (url.substr(0, url.find(':')) == "sf") {
        ctx_.ui.popupHtmlInfo("infoFatSF", *this);
        return false;
    }
    return KVFatScreen::shouldStartLoad(webView, url, type);
}

// ---------------------------------------------------------------- the keyboard

bool FatSFController::textFieldShouldBeginEditing(ui::TextField& field) {
    // Noted before the focus moves, for textFieldDidBeginEditing: with the keyboard already up it
    // scrolls at once, using the height kept from the last notice.
    const auto* window = view().window();
    keyboardWasUp_ = window && window->isKeyboardVisible();
    if (&field != edtDate.get()) rctBtnOK_ = kSFBarOK;
    return KVFatScreen::textFieldShouldBeginEditing(field);
}

void FatSFController::textFieldDidBeginEditing(ui::TextField&) {
    // Moving from one field to another keeps the keyboard up: no new notice arrives.
    if (keyboardWasUp_) scrollTblAboveKbd();
}

void FatSFController::keyboardDidShow(double height) {
    kbdHeight_ = static_cast<int>(height);
    scrollTblAboveKbd();
}

// Brings the bottom edge of the edited row above the keyboard. A field in the header or footer
// lies in no cell and moves nothing, and without a kept frame there is no original place to count
// from.
void FatSFController::scrollTblAboveKbd() {
    ui::TextField* field = picked();
    if (!field || !tbl || !keptFrame().kept()) return;
    ui::TableViewCell* cell = KVGeometry::findParentTableCell(field);
    if (!cell) return;
    const auto h = static_cast<int>(std::trunc(cell->contentView().bounds().height));
    scrollPointAboveKbd(cell->contentView().convertPointTo({0, static_cast<double>(h)}, tbl.get()),
                        h);
}

void FatSFController::scrollPointAboveKbd(gfx::Point point, int h) {
    // The answer can hold a shift of the table's frame, a new scroll offset, both or neither. The
    // shift counts from origY, so repeated calls do not add up: with a top of 64, a shift of 30
    // puts the table at 34.
    const auto move = FatSFScrolling::pointAboveKeyboard(point.y, tbl->contentOffset().y, origH(),
                                                         kbdHeight_, rctBtnOK_.height, h,
                                                         std::trunc(tbl->frame().y) == origY());
    if (move.moveUpBy != 0)
        KVGeometry::moveView(tbl.get(), origH(), origY(), origY() - move.moveUpBy);
    if (move.newOffset) tbl->setContentOffset({0, *move.newOffset}, true);
}

// The picked field is released as well, in case it is not among the input fields. With move false
// the table stays where it is, for a caller that wants only the keyboard gone.
void FatSFController::hideKeyboardAndMoveView(bool move) {
    for (auto* field : inputFields()) field->resignFirstResponder();
    if (auto* field = picked()) field->resignFirstResponder();
    if (move) restoreOrigContentPos();
}

void FatSFController::restoreOrigContentPos() {
    if (!tbl || !keptFrame().kept()) return;
    // The height counted is the header's plus the rows': a header of 180 with three rows makes 180
    // + 3 × kRowHeight, as section headers are 0 high. The footer is not counted.
    double content = tbl->tableHeaderView() ? tbl->tableHeaderView()->frame().height : 0;
    for (int s = 0; s < tbl->numberOfSections(); ++s)
        content += tbl->sectionHeaderHeight() + kRowHeight * tbl->numberOfRows(s);
    if (FatSFScrolling::backToTop(tbl->contentOffset().y, tbl->isScrollEnabled(), content, origH()))
        tbl->setContentOffset({0, 0}, true);
    // Done whether or not the content was scrolled back, as the frame may have been shifted on its
    // own.
    KVGeometry::moveView(tbl.get(), origH(), origY(), origY());
}
