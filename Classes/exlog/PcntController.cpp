/*
 * Runs the percent dialog: the user types a percentage, picks a base value and a rounding step,
 * and sees the plain and the rounded result. The numbers live in PcntLogic; each input is handed
 * to it first and the labels are then rebuilt from its texts. The base and step fields never open
 * a keyboard but share one picker, whose rows are refilled for the field that was tapped.
 * Programmatic updates run with updatingGUI_ set, so the change handlers don't take them for user
 * input. Closing goes through PcntLogic as well, which turns a zero result into a cancel.
 */
#include "Classes/exlog/PcntController.h"

#include <cmath>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/AttributedString.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Keyboard.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/TextRange.h"

PcntController::PcntController(const KVScreenContext& context, double val, std::vector<double> vals,
                               std::vector<std::string> names, int32_t units,
                               std::vector<double> roundVals, int32_t roundInd)
    : KVMessageController("Pcnt", context),
      logic_(val, std::move(vals), std::move(names), units, std::move(roundVals), roundInd) {}

// Names listed with outlet are used without null checks once layoutFailed() has been ruled out.
// Those listed with optionalOutlet may stay null, so each use of them is checked; moving a name
// from one kind to the other means revisiting its uses.
std::vector<ui::Outlet> PcntController::layoutOutlets() {
    return {ui::optionalOutlet("vTtlBgnd", vTtlBgnd),
            ui::optionalOutlet("lblName", lblName),
            ui::outlet("btnCancel", btnCancel),
            ui::outlet("btnSave", btnSave),
            ui::optionalOutlet("scrl", scrl),
            ui::outlet("edtPcnt", edtPcnt),
            ui::optionalOutlet("lblPcntOf", lblPcntOf),
            ui::outlet("edtPcntOf", edtPcntOf),
            ui::optionalOutlet("lblEquals", lblEquals),
            ui::optionalOutlet("lblRound", lblRound),
            ui::optionalOutlet("lblRoundEquals", lblRoundEquals),
            ui::outlet("edtRound", edtRound),
            ui::optionalOutlet("btnRoundPlus", btnRoundPlus),
            ui::optionalOutlet("btnRoundMinus", btnRoundMinus),
            ui::optionalOutlet("btnRound", btnRound),
            ui::outlet("pcr", pcr)};
}

void PcntController::viewDidLoad() {
    if (layoutFailed()) return;
    // While this is set, onPcntChange and didSelectRow return at once, so filling the controls
    // below triggers no recalculation halfway through.
    updatingGUI_ = true;
    auto tap = [this](const std::shared_ptr<ui::Button>& b, void (PcntController::*fn)()) {
        if (b) b->addTarget(this, ui::TouchUpInside, [this, fn](ui::Control&) { (this->*fn)(); });
    };
    tap(btnCancel, &PcntController::onCancel);
    tap(btnSave, &PcntController::onSave);
    tap(btnRoundPlus, &PcntController::onRoundPlus);
    tap(btnRoundMinus, &PcntController::onRoundMinus);
    tap(btnRound, &PcntController::onRoundSave);
    // Only the percentage is typed, so only this field reports text changes; the base and the step
    // arrive through didSelectRow.
    edtPcnt->addTarget(this, ui::EditingChanged, [this](ui::Control&) { onPcntChange(); });
    for (auto* f : {edtPcnt.get(), edtPcntOf.get(), edtRound.get()}) f->setDelegate(this);
    edtPcnt->setKeyboardType(ui::KeyboardType::DecimalPad);
    pcr->setDataSource(this);
    pcr->setDelegate(this);
    pcr->setBackgroundColor(gfx::Color::white().withAlpha(0.9));
    pcr->setHidden(true);
    if (lblName) lblName->setText("%");
    btnCancel->setTitle(fnd::localized("tbCancel"), ui::StateNormal);
    btnSave->setTitle(fnd::localized("OK"), ui::StateNormal);
    if (btnRound) btnRound->setTitle(fnd::localized("OK"), ui::StateNormal);
    if (lblRound) lblRound->setText(fnd::localized("PcntRoundTo"));
    if (lblPcntOf) {
        lblPcntOf->setText(fnd::localized("PcntOf"));
        // The label is fitted to its translated text and the field takes up the rest, keeping its
        // right edge. With the label at x 100 and a measured width of 40.3, the label becomes
        // floor(54.3) = 54 wide and the field starts at 154; if it ended at 300, it is now 146
        // wide.
        auto f = lblPcntOf->frame();
        const auto of = edtPcntOf->frame();
        f.width = std::floor(lblPcntOf->sizeThatFits({1000, f.height}).width + 14);
        lblPcntOf->setFrame(f);
        const double right = of.x + of.width;
        edtPcntOf->setFrame({f.x + f.width, of.y, right - f.x - f.width, of.height});
    }
    // The order matters: showResult reads the percentage back from this field and the "of" word
    // from lblPcntOf, so both need their text before it runs.
    edtPcnt->setText(logic_.startPcntText());
    showPcntOf();
    showRoundTo();
    showResult();
    updatingGUI_ = false;
}

void PcntController::viewDidLayoutSubviews() {
    if (layoutFailed()) return;
    // Styling and focus wait until keepScrollFrame returns true; other layout passes leave the
    // focus where the user put it.
    if (keepScrollFrame(scrl.get())) {
        schemeDidChange();
        edtPcnt->becomeFirstResponder();
    }
    fixNavItemSize();
}

void PcntController::viewDidAppear(bool /*animated*/) {
    canAnimate_ = true;
}

void PcntController::viewWillDisappear(bool /*animated*/) {
    canAnimate_ = false;
    hideKeyboard();
}

void PcntController::schemeDidChange() {
    const auto& ui = context().ui;
    const auto& factory = ui.controlFactory();
    styleDialogBar(vTtlBgnd.get(), btnCancel.get(), btnSave.get());
    if (btnRoundPlus) factory.initBtnPgSml(*btnRoundPlus);
    if (btnRoundMinus) factory.initBtnPgSml(*btnRoundMinus);
    if (btnRound) factory.initBtnPgDef(*btnRound);
    if (lblRound) factory.initHdrLbl(*lblRound);
    for (auto* l : {lblPcntOf.get(), lblEquals.get(), lblRoundEquals.get()})
        if (l) factory.initTxtLbl(*l);
    restoreScrollFrame(scrl.get());
}

void PcntController::showPcntOf() {
    edtPcntOf->setText(logic_.pcntOfText(static_cast<size_t>(logic_.pcntOfInd())));
}

void PcntController::showRoundTo() {
    edtRound->setText(logic_.roundToText(static_cast<size_t>(logic_.roundInd())));
    if (btnRoundMinus) btnRoundMinus->setTitle(logic_.minusTitle(), ui::StateNormal);
    if (btnRoundPlus) btnRoundPlus->setTitle(logic_.plusTitle(), ui::StateNormal);
}

// Recomputes everything from the text in the percentage field. This also rounds the result afresh,
// so any plus or minus steps taken before are dropped.
void PcntController::showResult() {
    logic_.setPcntText(edtPcnt->text());
    const std::string ofWord = lblPcntOf ? lblPcntOf->text() : fnd::localized("PcntOf");
    if (lblEquals)
        lblEquals->setAttributedText(
            {{{logic_.equalsHead(ofWord), gfx::Font::system(16), std::nullopt},
              {logic_.equalsResult(), gfx::Font::boldSystem(17), std::nullopt}}});
    showPcntResultRounded();
    // Below 0.01 the result line disappears together with the rounding controls. The percentage
    // and base fields stay visible, so the user can still enter something else.
    const bool hidden = logic_.roundingHidden();
    for (ui::View* v : std::initializer_list<ui::View*>{
             lblEquals.get(), lblRound.get(), lblRoundEquals.get(), edtRound.get(),
             btnRoundPlus.get(), btnRoundMinus.get(), btnRound.get()})
        if (v) v->setHidden(hidden);
}

void PcntController::showPcntResultRounded() {
    if (!lblRoundEquals) return;
    const std::string text = logic_.roundEqualsText();
    // Splits after the two characters "= " that roundEqualsText puts first, so that only the
    // number and unit are bold. A different prefix there needs a different split here.
    lblRoundEquals->setAttributedText(
        {{{text.substr(0, 2), gfx::Font::system(16), std::nullopt},
          {text.substr(2), gfx::Font::boldSystem(17), std::nullopt}}});
}

void PcntController::onPcntChange() {
    if (!updatingGUI_) showResult();
}

// Refreshes the rounded line only. Calling showResult here would round the result again and undo
// the step just taken.
void PcntController::onRoundPlus() {
    logic_.roundPlus();
    showPcntResultRounded();
}

void PcntController::onRoundMinus() {
    logic_.roundMinus();
    showPcntResultRounded();
}

void PcntController::onRoundSave() {
    // Must come before closeResult, which tests the value taken over here. A result of 0.1 with a
    // step of 0.25 rounds to 0, so the dialog then closes with 1 instead of 0.
    logic_.takeRounded();
    KVMessageController::closeWithResult(logic_.closeResult(0));
}

void PcntController::closeWithResult(std::int32_t result) {
    canAnimate_ = false;
    hideKeyboard();
    pickerRows_.clear();
    // The logic has the last word on the code: 0 becomes 1 when the result is 0, while a cancel
    // stays 1.
    KVMessageController::closeWithResult(logic_.closeResult(result));
}

// Returns the base and step fields to the normal text color, removing the blue that marks the one
// being picked.
void PcntController::dimPickedFields() {
    const auto& theme = context().ui.theme();
    for (auto* f : {edtPcntOf.get(), edtRound.get()}) f->setTextColor(theme.clrText);
}

void PcntController::hideKeyboard() {
    dimPickedFields();
    if (edtPcnt) edtPcnt->resignFirstResponder();
}

// Decides between keyboard and picker. The percentage field returns true and is edited by typing,
// with the picker hidden. For the other two it returns false, which keeps them from gaining focus,
// and shows the picker with their values instead.
bool PcntController::textFieldShouldBeginEditing(ui::TextField& field) {
    dimPickedFields();
    pickedField_ = &field;
    if (&field == edtPcnt.get()) {
        pcr->setHidden(true);
        return true;
    }
    // Keeps a selection reported during the refill from being applied to the newly tapped field.
    updatingGUI_ = true;
    edtPcnt->resignFirstResponder();
    field.setTextColor(context().ui.theme().clrBlueText);
    pickerRows_.clear();
    int selected = 0;
    if (&field == edtPcntOf.get()) {
        for (size_t i = 0; i < logic_.pcntOfCount(); ++i)
            pickerRows_.push_back(logic_.pcntOfText(i));
        selected = logic_.pcntOfInd();
    } else if (&field == edtRound.get()) {
        for (size_t i = 0; i < logic_.roundVals().size(); ++i)
            pickerRows_.push_back(logic_.roundToText(i));
        selected = logic_.roundInd();
    }
    // The rows have to be reloaded before the selection, since the selected index refers to the
    // new list.
    pcr->reloadAllComponents();
    pcr->selectRow(selected, 0, false);
    pcr->setHidden(false);
    updatingGUI_ = false;
    return false;
}

bool PcntController::textFieldShouldReturn(ui::TextField& /*field*/) {
    hideKeyboard();
    return true;
}

bool PcntController::shouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                            const std::string& replacement) {
    // The base and step fields change only through the picker, so typed or pasted text is refused
    // for them.
    if (&field != edtPcnt.get()) return false;
    return PcntLogic::acceptsPcntEdit(field.text(), range.location, range.length, replacement);
}

int PcntController::numberOfRows(ui::PickerView& /*picker*/, int /*component*/) {
    return static_cast<int>(pickerRows_.size());
}

std::optional<std::string> PcntController::titleForRow(ui::PickerView& /*picker*/, int row,
                                                       int /*component*/) {
    return row >= 0 && row < static_cast<int>(pickerRows_.size()) ? pickerRows_[row] : "";
}

// Row numbers mean different things depending on the field that opened the picker, so pickedField_
// decides whether the row is a base or a step.
void PcntController::didSelectRow(ui::PickerView& /*picker*/, int row, int /*component*/) {
    if (updatingGUI_) return;
    if (pickedField_ == edtPcntOf.get()) {
        logic_.choosePcntOf(row);
        showPcntOf();
    } else if (pickedField_ == edtRound.get()) {
        logic_.chooseRound(row);
        showRoundTo();
    }
    // Needed for both choices: a new base changes the result itself, a new step only its rounding.
    showResult();
}
