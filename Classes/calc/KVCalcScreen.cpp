/*
 * Runs the shared form of the calculator screens, from loading the controls to reading, refusing
 * and calculating what was typed, while a derived calculator supplies the fields, rules and
 * results through virtual methods. Loading fills the controls, then declares the range of each
 * number field, which is declared again after typing or a change of units. Calculate and the live
 * screens' OK both pass through refuseField, so a text that does not read as a number stops the
 * run before any result. updatingGUI_ keeps control events from acting while the screen fills
 * itself. dataLabels_ ties a measurement to its caption, whose colour shows a changed or refused
 * value.
 */
#include "Classes/calc/KVCalcScreen.h"

#include <algorithm>

#include "Classes/calc/CalcFormLogic.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/MeasureOpeners.h"
#include "Classes/entities/HtmlText.h"
#include "Classes/entities/NumberField.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVHeaderFactory.h"
#include "Classes/ui/KVHtmlRes.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVPickerSession.h"
#include "Classes/ui/KVPickers.h"
#include "Classes/ui/KVSegmentUtils.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/QZAlertManage.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Keyboard.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/WebView.h"

namespace {

// Named by the calculator's title, as the pages that follow it are.
constexpr const char* kEmptyTip =
    "<head><title>%TITLE</title><style type='text/css'>BODY {background:rgba(0,0,0,0)}</style>"
    "</head><body></body>";
constexpr int kTipHeaderType = 1;
constexpr int kBackButton = 2;
// The chart keeps its own unit choice.
constexpr int kChartOwnUnits = 4;
constexpr double kContentMargin = 10;

}  // namespace

// The bar is built while the derived calculator does not exist yet, so buildNavigationBar may use
// setup_ and ctx_ but must not reach form() or the other pure virtual methods.
KVCalcScreen::KVCalcScreen(std::string layoutName, const KVScreenContext& context, Setup setup)
    : KVScreen(std::move(layoutName), context), setup_(setup) {
    buildNavigationBar();
}

KVCalcScreen::~KVCalcScreen() {
    // The bar's OK action captures this, so the typing session is ended before the screen goes.
    if (bar_) bar_->end();
}

void KVCalcScreen::buildNavigationBar() {
    std::shared_ptr<ui::View> right;
    // A measurement of 0 counts as one here. Below 0 the right view stays null and the bar is made
    // without the two buttons.
    if (setup_.chartMsrIdn >= 0) {
        const auto& factory = ctx_.ui.controlFactory();
        const auto& theme = ctx_.ui.theme();
        const int idn = setup_.chartMsrIdn;
        right = std::make_shared<ui::View>(gfx::Rect{0, 0, 95, 40});
        // The tap goes through the virtual graphAction, so a calculator can open another chart;
        // the pictures button calls its opener directly with the copied idn.
        auto graph =
            factory.buttonBarRegWithTitle("", 0, 45, this, [this](ui::Control&) { graphAction(); });
        graph->setIdentifier("btnGraph");
        if (auto pic = KVImages::named(theme.themedImName("NPicGraph.png")))
            graph->setImage(pic, ui::StateNormal);
        auto pics = factory.buttonBarRegWithTitle(
            "", 50, 45, this, [this, idn](ui::Control&) { ctx_.open.measure.showPicsForMsr(idn); });
        pics->setIdentifier("btnPics");
        if (auto pic = KVImages::named(theme.themedImName("NPicPics.png")))
            pics->setImage(pic, ui::StateNormal);
        right->addSubview(graph);
        right->addSubview(pics);
    }
    ctx_.nav.navigationItem(navigationItem(), calcTitle(), setup_.helpTopic, kBackButton, right);
}

std::string KVCalcScreen::calcTitle() const {
    // The text key is put together from the calculator's number: calcId 4 looks up "clc4n0".
    return fnd::localized("clc" + std::to_string(setup_.calcId) + "n0");
}

void KVCalcScreen::graphAction() {
    ctx_.open.measure.showLogChartForMsr(setup_.chartMsrIdn, kChartOwnUnits, 0);
}

std::vector<ui::Outlet> KVCalcScreen::layoutOutlets() {
    // A layout may leave out these views. The member then stays null, which is why the methods
    // below test a control before they use it.
    std::vector<ui::Outlet> outlets{ui::optionalOutlet("scrl", scrl),
                                    ui::optionalOutlet("vTipBgnd", vTipBgnd),
                                    ui::optionalOutlet("webInfo", webInfo),
                                    ui::optionalOutlet("lblResult", lblResult),
                                    ui::optionalOutlet("lblAndSave", lblAndSave),
                                    ui::optionalOutlet("lblHLine1", lblHLine1),
                                    ui::optionalOutlet("lblUnitsCap", lblUnitsCap),
                                    ui::optionalOutlet("lblGender0", lblGender0),
                                    ui::optionalOutlet("lblUnits0", lblUnits0),
                                    ui::optionalOutlet("lblHeightMUnit", lblHeightMUnit),
                                    ui::optionalOutlet("lblHeightCmUnit", lblHeightCmUnit),
                                    ui::optionalOutlet("lblWeightUnit", lblWeightUnit),
                                    ui::optionalOutlet("sgmGender", sgmGender),
                                    ui::optionalOutlet("sgmUnits", sgmUnits),
                                    ui::optionalOutlet("btnCalc", btnCalc),
                                    ui::optionalOutlet("btnClear", btnClear)};
    for (auto& outlet : formOutlets()) outlets.push_back(std::move(outlet));
    return outlets;
}

bool KVCalcScreen::isPhone() const {
    return !ctx_.ui.devPad();
}

void KVCalcScreen::viewDidLoad() {
    if (layoutFailed()) return;
    // Set until the form is filled. The handlers added below return at once meanwhile, so values
    // put in by loadForm are not taken for the user's typing or switching.
    updatingGUI_ = true;
    view().setBackgroundColor(gfx::Color::clear());
    if (webInfo) webInfo->setBackgroundColor(gfx::Color::clear());
    for (auto* field : inputFields()) {
        field->setDelegate(this);
        // When a rule sets both pads, numberPad wins: the field gets the number pad and its entry
        // takes whole numbers. A rule with neither pad leaves the field without a number entry,
        // and declareBounds and refusedField then pass it over.
        const FieldRule rule = ruleOf(*field);
        if (rule.numberPad)
            field->setKeyboardType(ui::KeyboardType::NumberPad);
        else if (rule.decimalPad)
            field->setKeyboardType(isPhone() ? ui::KeyboardType::DecimalPad
                                             : ui::KeyboardType::NumbersAndPunctuation);
        // The tablet's keyboard has letters: the field still takes only its numbers.
        if (rule.numberPad || rule.decimalPad)
            field->setNumberEntry(fnd::NumberEntry{.whole = rule.numberPad});
        // editDidChange runs first, so that the bounds are worked out from the form as the typing
        // left it; a typed age, for instance, can move the ranges of other fields.
        field->addTarget(this, ui::EditingChanged, [this, field](ui::Control&) {
            if (updatingGUI_) return;
            editDidChange(*field);
            declareBounds();
        });
    }
    if (sgmGender) {
        ctx_.ui.headerFactory().initSgmGender(*sgmGender);
        // Unlike the units switch below, this one declares no bounds, because they are derived
        // from the units and the age and not from the gender.
        sgmGender->addTarget(this, ui::ValueChanged, [this](ui::Control&) {
            if (!updatingGUI_) genderSwitched();
        });
    }
    if (sgmUnits) {
        ctx_.ui.headerFactory().initSgmUnits(*sgmUnits, setup_.unitsSegmentType);
        sgmUnits->addTarget(this, ui::ValueChanged, [this](ui::Control&) {
            if (updatingGUI_) return;
            unitsSwitched();
            declareBounds();
        });
    }
    if (btnClear) {
        btnClear->setTitle(fnd::localized("Clear"), ui::StateNormal);
        btnClear->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { clear(); });
    }
    if (btnCalc) {
        btnCalc->setTitle(fnd::localized("Calculate"), ui::StateNormal);
        btnCalc->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { calculate(); });
    }
    if (lblAndSave) {
        lblAndSave->setText(fnd::localized("andSave"));
        lblAndSave->setHidden(!form().shouldLog());
    }
    showEmptyTip();
    // The map holds plain pointers to labels it does not own. Entries of an earlier load are
    // dropped before loadForm, and the captions registered by then get their body colour from
    // resetChangedFlags below.
    dataLabels_.clear();
    loadForm();
    // Must follow loadForm: the bounds depend on the selected units segment, which is set while
    // the controls are filled.
    declareBounds();
    resetChangedFlags();
    updatingGUI_ = false;
}

std::optional<PlausibleRange::Ends> KVCalcScreen::boundsOf(const ui::TextField& field,
                                                           bool imperial,
                                                           std::optional<std::int64_t> age) const {
    // A held field brings its own ends, so units and age play no part; the measurement's range is
    // the fallback.
    if (const auto held = heldField(field)) return PlausibleRange::Ends{held->min, held->max};
    return measurementBounds(ruleOf(field).markIdn, imperial, age);
}

std::optional<PlausibleRange::Ends> KVCalcScreen::measurementBounds(
    int idn, bool imperial, std::optional<std::int64_t> age) {
    // A field whose rule names no measurement has the default markIdn of -1 and ends here without
    // bounds.
    if (idn < 0 || idn == CalcFormLogic::kHeightIdn) return std::nullopt;
    const auto range = PlausibleRange::ofMsrForAge(idn, age);
    if (!range) return std::nullopt;
    return range->shownEnds(imperial);
}

// By default no field is held. An override returning, say, ageField() for its age field takes
// effect in two places: boundsOf declares its ends, and refusedField reads the text against them.
std::optional<NumberField> KVCalcScreen::heldField(const ui::TextField&) const {
    return std::nullopt;
}

NumberField KVCalcScreen::ageField() {
    const auto ages = PlausibleRange::of(PlausibleRange::Kind::Age);
    return {fnd::localized("Age"), {.whole = true}, ages.min, ages.max, ""};
}

void KVCalcScreen::declareBounds() {
    // Segment 0 is imperial and 1 is metric, as in showUnits. A layout without the segment follows
    // the form's default units.
    const bool imperial =
        sgmUnits ? sgmUnits->selectedSegmentIndex() == 0 : form().defaultUnits() == 0;
    // An age of 0 or less counts as unknown and is passed on as no age rather than as a number.
    const std::int64_t known = form().defaultAge();
    const auto age = known > 0 ? std::optional(known) : std::nullopt;
    for (auto* field : inputFields()) {
        auto entry = field->numberEntry();
        if (!entry) continue;
        // Both ends are cleared first, so a field that has no range for the present units and age
        // does not keep the one declared before.
        entry->min.reset();
        entry->max.reset();
        if (const auto ends = boundsOf(*field, imperial, age)) {
            entry->min = ends->min;
            entry->max = ends->max;
        }
        field->setNumberEntry(entry);
    }
}

void KVCalcScreen::viewDidLayoutSubviews() {
    if (layoutFailed()) return;
    // The restyle runs when keep reports true, and it ends by putting the kept frame back. The
    // content height is measured after that, from the final positions.
    if (keptFrame_.keep(formView())) schemeDidChange();
    fixNavItemSize();
    if (!scrl) return;
    double bottom = 0;
    // The content reaches to the lowest edge of the subviews, hidden ones included, plus the
    // margin: a lowest view at y 400 with height 50 gives 450 + 10 = 460. The width equals the
    // frame's, so the form does not scroll sideways.
    for (const auto& sub : scrl->subviews()) bottom = std::max(bottom, sub->frame().maxY());
    scrl->setContentSize({scrl->frame().width, bottom + kContentMargin});
}

void KVCalcScreen::viewDidAppear(bool) {
    // True between appearing and disappearing, so hideKeyboard scrolls back with an animation just
    // while the screen is shown.
    canAnimate_ = true;
    screenDidAppear();
}

void KVCalcScreen::viewWillDisappear(bool) {
    canAnimate_ = false;
    if (setup_.live) {
        if (bar_) bar_->end();
        // Cleared before hideKeyboard. With no picked field, textFieldDidEndEditing accepts the
        // end of whichever field was being edited as an OK.
        pickedField_ = nullptr;
    }
    hideKeyboard();
    screenWillDisappear();
}

void KVCalcScreen::schemeDidChange() {
    // The scheme can change before the controls exist. Returning here loses nothing, as the first
    // layout calls this method again.
    if (!isViewLoaded() || layoutFailed()) return;
    const auto& factory = ctx_.ui.controlFactory();
    const auto& theme = ctx_.ui.theme();
    const bool dark = theme.isDark();
    if (btnCalc) factory.initBtnPgDef(*btnCalc);
    if (btnClear) factory.initBtnPg(*btnClear);
    for (auto* label :
         {lblUnitsCap.get(), lblHeightMUnit.get(), lblHeightCmUnit.get(), lblWeightUnit.get()})
        if (label) factory.initClrLbl(*label, theme.clrOnBgnd(theme.clrGreyText));
    for (auto* label : {lblResult.get(), lblAndSave.get()})
        if (label) label->setTextColor(theme.clrOnBgnd(theme.clrBlueText));
    for (auto* segment : {sgmGender.get(), sgmUnits.get()})
        if (segment) segment->setTintColor(theme.clrSegmentTint);
    for (auto* underline : {lblGender0.get(), lblUnits0.get()})
        if (underline) underline->setBackgroundColor(theme.clrSegmentUnder);
    if (lblHLine1) lblHLine1->setHidden(dark);
    if (vTipBgnd) {
        vTipBgnd->setHdrtype(kTipHeaderType);
        vTipBgnd->setBgndImage(dark ? theme.imGrpTips : theme.imGrpBoxSemiWhite);
        vTipBgnd->setNeedsDisplay();
    }
    styleForm();
    // Comes after styleForm, so the captions of changed values end up blue whatever colour the
    // calculator gave them there.
    for (const auto& [idn, caption] : dataLabels_)
        if (form().isMarked(idn)) caption->setTextColor(theme.clrBlueText);
    keptFrame_.restore(formView());
}

ui::View* KVCalcScreen::formView() const {
    return scrl.get();
}

void KVCalcScreen::showGender() {
    KVSegmentUtils::segmentUnderline(sgmGender.get(), lblGender0.get());
}

void KVCalcScreen::showUnits() {
    KVSegmentUtils::segmentUnderline(sgmUnits.get(), lblUnits0.get());
    // Without a units segment the unit captions keep the texts of the layout.
    if (!sgmUnits) return;
    const bool metric = sgmUnits->selectedSegmentIndex() == 1;
    auto text = [](const std::shared_ptr<ui::Label>& label, const char* key) {
        if (label) label->setText(fnd::localized(key));
    };
    text(lblUnitsCap, metric ? "mcmkg" : "ftinlbs");
    text(lblHeightMUnit, metric ? "m" : "ft");
    text(lblHeightCmUnit, metric ? "cm" : "in");
    text(lblWeightUnit, metric ? "kg" : "lb");
}

// ---------------------------------------------------------------- captions

void KVCalcScreen::registerCaption(int idn, ui::Label* caption) {
    if (caption) dataLabels_[idn] = caption;
}

void KVCalcScreen::resetChangedFlags() {
    form().resetChangedFlags();
    // The captions return to body text first, then the refused one is painted red again. That lets
    // a refusal found during calcResults outlast the reset that calculate does right after it.
    for (const auto& [idn, caption] : dataLabels_) ctx_.ui.controlFactory().initTxtLbl(*caption);
    if (auto it = dataLabels_.find(outOfRangeIdn_); it != dataLabels_.end())
        it->second->setTextColor(ctx_.ui.theme().clrRedText);
}

void KVCalcScreen::markOutOfRange(int idn) {
    // The id is remembered even if no caption is registered for it; resetChangedFlags uses it to
    // paint the caption red again.
    outOfRangeIdn_ = idn;
    if (auto it = dataLabels_.find(idn); it != dataLabels_.end())
        it->second->setTextColor(ctx_.ui.theme().clrRedText);
}

void KVCalcScreen::reportOutOfRange(int idn, const std::string& text) {
    markOutOfRange(idn);
    QZAlertManage::alert("", text, nullptr, fnd::localized("OK"), {})->show();
}

void KVCalcScreen::askBirthday(const std::string& question, QZAlertManageDelegate& delegate,
                               int tag) {
    // The keyboard goes before the question appears. On a live screen this can end the editing and
    // run the OK action first.
    hideKeyboard();
    auto alert =
        QZAlertManage::alert("", question, &delegate, fnd::localized("calcAgeThisResultOnly"),
                             {fnd::localized("calcStoreBirthdayYes")});
    alert->setTag(tag);
    alert->show();
}

void KVCalcScreen::showNote() {
    if (auto note = form().takeNote())
        QZAlertManage::alert("", *note, nullptr, fnd::localized("OK"), {})->show();
}

void KVCalcScreen::markChangedField(int idn) {
    // Captions are marked just while results are saved; otherwise a changed value has nothing to
    // be stored and keeps its body colour.
    if (idn < 0 || !form().shouldLog()) return;
    form().markChanged(idn);
    if (auto it = dataLabels_.find(idn); it != dataLabels_.end())
        it->second->setTextColor(ctx_.ui.theme().clrBlueText);
}

// ---------------------------------------------------------------- the tip page

void KVCalcScreen::showTip(const std::string& name, bool deviceWidth) {
    if (!webInfo) return;
    std::string page = KVHtmlRes::hmtlInsertIFrameStyleOnPale(name);
    if (deviceWidth) KVHtmlRes::htmlReplaceDevWidth(page, 0);
    webInfo->loadHTMLString(page, KVHtmlRes::localizedBaseURL());
}

void KVCalcScreen::showEmptyTip() {
    if (!webInfo) return;
    std::string page = kEmptyTip;
    // The title is escaped because it is placed into markup, where a character such as & or <
    // would be read as HTML.
    KVHtmlRes::replaceAll(page, "%TITLE", htmlEscaped(calcTitle()));
    webInfo->loadHTMLString(page, "");
}

// ---------------------------------------------------------------- buttons

void KVCalcScreen::clear() {
    if (updatingGUI_) return;
    clearControls();
}

std::optional<CalcFormLogic::OutOfRange> KVCalcScreen::refusedField() const {
    // The order of inputFields decides which refusal is reported when several fields have one,
    // since the search stops at the first.
    for (auto* field : inputFields()) {
        const auto& entry = field->numberEntry();
        // A hidden field cannot be corrected by the user, so its text does not block the
        // calculation.
        if (!entry || field->isHidden()) continue;
        const int idn = ruleOf(*field).markIdn;
        const auto caption = dataLabels_.find(idn);
        // A field whose caption was not registered is still checked; its refusal is made with an
        // empty name.
        const std::string name = caption == dataLabels_.end() ? "" : caption->second->text();
        if (auto why = NumberField::refusal(name, field->text(), *entry))
            return CalcFormLogic::OutOfRange{idn, *why};
        // The second check applies to held fields whose text passed the first one, and adds the
        // range that the field itself brings.
        if (const auto held = heldField(*field))
            if (auto why = held->read(field->text()).refusal)
                return CalcFormLogic::OutOfRange{idn, *why};
    }
    return std::nullopt;
}

bool KVCalcScreen::refuseField() {
    const auto refused = refusedField();
    if (refused) reportOutOfRange(refused->idn, refused->text);
    return refused.has_value();
}

void KVCalcScreen::calculate() {
    if (updatingGUI_) return;
    hideKeyboard();
    // The earlier refusal is forgotten before the fields are read, as refuseField may set a new
    // one. Left in place, it would make resetChangedFlags paint a corrected field's caption red
    // again.
    outOfRangeIdn_ = -1;
    // Whatever set a field's text (typing, pasting, the screen), nothing of a text that is no
    // number is read or stored.
    if (refuseField()) return;
    // The work may run later, after the activity indicator, and it captures this; the lifetime
    // token is handed over along with it for that reason.
    form().runCalculation(
        [this] {
            // Has to come before resetChangedFlags, which clears the form's change marks and
            // repaints the captions, including one that calcResults has just refused.
            calcResults();
            resetChangedFlags();
            showNote();
        },
        lifetimeToken());
}

// ---------------------------------------------------------------- typing

void KVCalcScreen::hideKeyboard() {
    for (auto* field : inputFields()) field->resignFirstResponder();
    // Tested after the loop because resigning a field can run btnPickerOKAction, which sets
    // pickedField_ to null.
    if (pickedField_) pickedField_->resignFirstResponder();
    if (setup_.scrollsToTop && scrl) scrl->setContentOffset({0, 0}, canAnimate_);
}

bool KVCalcScreen::textFieldShouldBeginEditing(ui::TextField& field) {
    if (!setup_.live) return true;
    // Set before the old field's editing ends when the user moves straight to another field, so
    // textFieldDidEndEditing sees a different picked field and does not treat the move as an OK.
    pickedField_ = &field;
    enableControls();
    if (!isPhone()) return true;
    if (!bar_) bar_ = std::make_unique<KVPickerSession>(ctx_.ui.pickers());
    // A bar already up serves the next field too, since its OK action does not depend on the field
    // it was opened for.
    if (bar_->isActive()) return true;
    KVPickerSession::Bar bar;
    bar.buttons = KVPickers::kOK;
    bar.defButtons = KVPickers::kOK;
    bar.frmOK = {243, 215, 70, 37};
    // The unused buttons are placed off the left edge: -170 + 165 = -5, so nothing of them reaches
    // into view.
    bar.frmCancel = bar.frmNow = bar.frmType = {-170, 215, 165, 37};
    KVPickerSession::Actions actions;
    actions.ok = [this] { btnPickerOKAction(); };
    bar_->beginTyping(nullptr, std::move(actions), std::move(bar));
    return true;
}

bool KVCalcScreen::textFieldShouldReturn(ui::TextField&) {
    hideKeyboard();
    return true;
}

void KVCalcScreen::textFieldDidEndEditing(ui::TextField& field) {
    if (!setup_.live) return;
    // Passes when this field is still the picked one or none is. After an OK the call gets through
    // as well, and endingEdit_ stops it in btnPickerOKAction.
    if (pickedField_ == nullptr || pickedField_ == &field) btnPickerOKAction();
}

void KVCalcScreen::btnPickerOKAction() {
    // Hiding the keyboard ends the editing, which lands here again.
    if (endingEdit_) return;
    // Must be set before hideKeyboard and cleared at the very end; without it the nested call
    // would check the fields and schedule the result a second time.
    endingEdit_ = true;
    if (bar_) bar_->end();
    pickedField_ = nullptr;
    hideKeyboard();
    // Read before the controls show the form's values again.
    const bool refused = refuseField();
    enableControls();
    // After a refusal no result is scheduled, so the alert stands alone and doShowResult does not
    // run on a text that could not be read.
    if (!refused) showResultDelayed();
    endingEdit_ = false;
}

void KVCalcScreen::showResultDelayed() {
    CalcFormLogic::afterDelay([this] { doShowResult(); }, lifetimeToken());
}

bool KVCalcScreen::shouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                          const std::string& replacement) {
    const FieldRule rule = ruleOf(field);
    // The key press marks the caption before the edit is judged, whatever acceptsEdit then
    // answers.
    markChangedField(rule.markIdn);
    // A rule without the filter passes 0 instead of the field's keyboard type; the length limit is
    // passed on in both cases.
    const int keyboard = rule.filter ? static_cast<int>(field.keyboardType()) : 0;
    return CalcFormLogic::acceptsEdit(field.text(), range, replacement, keyboard, rule.maxChars);
}
