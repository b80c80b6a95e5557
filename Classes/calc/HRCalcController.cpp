/*
 * Connects the heart-rate form's switches and fields to HRCalcLogic, which holds the typed values
 * and computes the result. loadForm restores the stored choices and shows a first result. Typing
 * only updates the logic through editDidChange, while a segment change goes through switchAction,
 * which refreshes the fields and their ranges before asking for a new result. doShowResult either
 * puts the age question, whose answer comes back through alertView, or rebuilds. The last result
 * and its zone are kept, so that styleForm can draw the page again without recalculating.
 */
#include "Classes/calc/HRCalcController.h"

#include "Classes/context/KVUiServices.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVHtmlRes.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVNumberFields.h"
#include "Classes/ui/KVSegmentUtils.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/WebView.h"

namespace {

// The resting caption: between its switch and the field, or the whole row for the average.
constexpr double kAverageWidth = 145, kCaptionGap = 5;

}  // namespace

HRCalcController::HRCalcController(const KVScreenContext& context)
    : KVCalcScreen("HRCalc", context, {.calcId = HRCalcLogic::kCalcId, .live = true}),
      logic_(context) {}

// The two underline labels are optional, so code that uses them has to accept null. loadForm and
// styleForm dereference the other controls listed here without a check.
std::vector<ui::Outlet> HRCalcController::formOutlets() {
    return {ui::outlet("lblHRHdr", lblHRHdr),         ui::outlet("btnHRmaxInfo", btnHRmaxInfo),
            ui::outlet("lblHRmaxHdr", lblHRmaxHdr),   ui::outlet("sgmHRmax", sgmHRmax),
            ui::optionalOutlet("lblSgm1", lblSgm1),   ui::outlet("lblHRmax", lblHRmax),
            ui::outlet("edtHRmax", edtHRmax),         ui::outlet("btnHRrestInfo", btnHRrestInfo),
            ui::outlet("lblHRrestHdr", lblHRrestHdr), ui::outlet("sgmHRrest", sgmHRrest),
            ui::optionalOutlet("lblSgm2", lblSgm2),   ui::outlet("lblHRrest", lblHRrest),
            ui::outlet("edtHRrest", edtHRrest),       ui::outlet("lblZoneHdr", lblZoneHdr),
            ui::outlet("sgmZone", sgmZone),           ui::outlet("lblResultCap", lblResultCap)};
}

// Fields not yet loaded are left out, so the list holds no null pointers.
std::vector<ui::TextField*> HRCalcController::inputFields() const {
    std::vector<ui::TextField*> out;
    for (auto* f : {edtHRmax.get(), edtHRrest.get()})
        if (f) out.push_back(f);
    return out;
}

KVCalcScreen::FieldRule HRCalcController::ruleOf(const ui::TextField&) const {
    return {.maxChars = HRCalcLogic::kFieldChars, .numberPad = true, .filter = false};
}

std::optional<PlausibleRange::Ends> HRCalcController::boundsOf(const ui::TextField& field, bool,
                                                               std::optional<std::int64_t>) const {
    // The held field's own range goes first: with an estimated maximum the first field is checked
    // as an age, not as beats a minute.
    if (const auto held = heldField(field)) return PlausibleRange::Ends{held->min, held->max};
    return PlausibleRange::of(PlausibleRange::Kind::HeartRate).shownEnds(false);
}

// Only the maximum's field can stand for an age, and only while its switch is on the estimate. The
// null check on the switch lets this be asked before the layout is loaded.
std::optional<NumberField> HRCalcController::heldField(const ui::TextField& field) const {
    if (&field == edtHRmax.get() && sgmHRmax &&
        sgmHRmax->selectedSegmentIndex() == HRCalcLogic::kEstimated)
        return ageField();
    return std::nullopt;
}

void HRCalcController::loadForm() {
    auto text = [](const std::shared_ptr<ui::Label>& label, const char* key) {
        label->setText(fnd::localized(key));
    };
    text(lblHRHdr, "msrHRHdr");
    text(lblHRrestHdr, "msrHRRestHdr");
    text(lblHRmaxHdr, "msrHRMaxHdr");
    text(lblZoneHdr, "msrHRZoneHdr");
    sgmHRrest->setTitle(fnd::localized("msrHRActual"), 0);
    sgmHRrest->setTitle(fnd::localized("msrHRAvg"), 1);
    sgmHRmax->setTitle(fnd::localized("msrHRActual"), 0);
    sgmHRmax->setTitle(fnd::localized("msrHREstim"), 1);
    // The stored choices are set before the handlers are attached and before enableControls, which
    // reads the switches to decide what the fields show.
    const auto stored = logic_.storedChoices();
    sgmHRmax->setSelectedSegmentIndex(stored.maxType);
    sgmHRrest->setSelectedSegmentIndex(stored.restType);
    // A negative index means no zone is selected. The index goes on to HRCalcLogic::page, which
    // names a text by zone + 1, so it must start from 0.
    if (sgmZone->selectedSegmentIndex() < 0) sgmZone->setSelectedSegmentIndex(0);
    for (auto* segment : {sgmHRmax.get(), sgmHRrest.get(), sgmZone.get()})
        segment->addTarget(this, ui::ValueChanged, [this](ui::Control&) { switchAction(); });
    btnHRmaxInfo->addTarget(this, ui::TouchUpInside, [this](ui::Control&) {
        ctx_.ui.popupTxtRes("infoHRmax", "", 0, false);
    });
    btnHRrestInfo->addTarget(this, ui::TouchUpInside, [this](ui::Control&) {
        ctx_.ui.popupTxtRes("infoHRrest", "", 0, true);
    });
    KVSegmentUtils::segmentUnderline(sgmHRmax.get(), lblSgm1.get());
    KVSegmentUtils::segmentUnderline(sgmHRrest.get(), lblSgm2.get());
    enableControls();
    doShowResult();
}

// Button 1 agrees to store the age and any other index keeps the profile as it is. The answer is
// recorded before the result is asked for again; otherwise ageQuestion would put the same question
// once more.
void HRCalcController::alertView(QZAlertManage&, std::int64_t clickedButtonAtIndex) {
    logic_.answerAgeQuestion(clickedButtonAtIndex == 1);
    doShowResult();
}

void HRCalcController::styleForm() {
    const auto& factory = ctx_.ui.controlFactory();
    const auto& theme = ctx_.ui.theme();
    for (auto* segment : {sgmHRmax.get(), sgmHRrest.get(), sgmZone.get()})
        segment->setTintColor(theme.clrSegmentTint);
    for (auto* underline : {lblSgm1.get(), lblSgm2.get()})
        if (underline) underline->setBackgroundColor(theme.clrSegmentUnder);
    for (auto* button : {btnHRmaxInfo.get(), btnHRrestInfo.get()})
        if (auto pic = KVImages::named(theme.themedImName("BtnInfo.png")))
            button->setImage(pic, ui::StateNormal);
    for (auto* label : {lblHRHdr.get(), lblHRmaxHdr.get(), lblHRrestHdr.get(), lblZoneHdr.get()})
        factory.initHdrLbl(*label);
    factory.initTxtLbl(*lblHRrest);
    factory.initTxtLbl(*lblHRmax);
    // A caption longer than the room beside its switch ("Покой, уд/мин:") takes two lines.
    for (auto* caption : {lblHRrest.get(), lblHRmax.get()}) {
        caption->setNumberOfLines(2);
        caption->setLineBreakMode(gfx::LineBreakMode::WordWrap);
    }
    lblResultCap->setTextColor(theme.clrOnBgnd(theme.clrBlueText));
    // The page's text colour follows the scheme.
    showPage();
}

HRCalcLogic::Choices HRCalcController::choices() const {
    return {.maxType = sgmHRmax->selectedSegmentIndex(),
            .restType = sgmHRrest->selectedSegmentIndex(),
            .zone = sgmZone->selectedSegmentIndex()};
}

void HRCalcController::enableControls() {
    // The earlier value is put back at the end instead of false, so a call made during another
    // update does not lift that update's guard.
    const bool was = updatingGUI_;
    updatingGUI_ = true;
    const auto c = choices();
    lblHRmax->setText(HRCalcLogic::maxCaption(c.maxType));
    // The one field shows the age or the measured maximum, so its content is taken again from the
    // logic on each change of the switch.
    KVNumberFields::showNot0Int(logic_.maxFieldValue(c.maxType), *edtHRmax, true);
    const bool average = c.restType == HRCalcLogic::kAverage;
    const auto field = edtHRrest->frame();
    auto caption = lblHRrest->frame();
    // With a field from x 200 to 300 and a switch ending at 120, the average's caption starts at
    // 155 and ends at 300, over the hidden field. A measured rate's caption starts at 125 and is
    // 70 wide, ending 5 points before the field. Neither depends on the caption's previous place,
    // so repeated calls do not make it drift.
    caption.x = average ? field.maxX() - kAverageWidth : sgmHRrest->frame().maxX() + kCaptionGap;
    caption.width = average ? kAverageWidth : field.x - kCaptionGap - caption.x;
    lblHRrest->setFrame(caption);
    lblHRrest->setTextAlignment(average ? gfx::TextAlignment::Center : gfx::TextAlignment::Right);
    lblHRrest->setText(HRCalcLogic::restCaption(c.restType));
    edtHRrest->setHidden(average);
    if (!average) KVNumberFields::showNot0Int(logic_.hrRest(), *edtHRrest, true);
    updatingGUI_ = was;
}

void HRCalcController::doShowResult() {
    const auto c = choices();
    // The question comes before rebuild because rebuild also stores. Until it is answered the
    // previous result stays on screen and nothing is saved.
    if (auto question = logic_.ageQuestion(c)) {
        askBirthday(*question, *this);
        return;
    }
    result_ = logic_.rebuild(c);
    zone_ = c.zone;
    lblResultCap->setText(result_->caption);
    lblResult->setText(result_->range);
    showPage();
    const auto& factory = ctx_.ui.controlFactory();
    // Both captions get their normal style first, so the red of an earlier message does not stay
    // after the value is corrected. A resting rate at or above the maximum leaves maxOutOfRange
    // false and so marks the resting caption.
    factory.initTxtLbl(*lblHRrest);
    factory.initTxtLbl(*lblHRmax);
    if (result_->outOfRange.empty()) return;
    (result_->maxOutOfRange ? lblHRmax : lblHRrest)->setTextColor(ctx_.ui.theme().clrRedText);
    reportOutOfRange(-1, result_->outOfRange);
}

// Does nothing before the first result, so styleForm may call it at any time.
void HRCalcController::showPage() {
    if (!webInfo || !result_) return;
    webInfo->loadHTMLString(HRCalcLogic::page(*result_, zone_), KVHtmlRes::localizedBaseURL());
}

void HRCalcController::editDidChange(ui::TextField& field) {
    const auto c = choices();
    // The switch decides whether the text is an age or a rate, so it has to be read along with the
    // field. The result is not rebuilt here.
    if (&field == edtHRmax.get()) logic_.setMaxText(c.maxType, field.text());
    if (&field == edtHRrest.get() && c.restType != HRCalcLogic::kAverage)
        logic_.setRestText(field.text());
}

void HRCalcController::switchAction() {
    // Changes made while enableControls fills the form are not the person's and must not start
    // another update.
    if (updatingGUI_) return;
    KVSegmentUtils::segmentUnderline(sgmHRmax.get(), lblSgm1.get());
    KVSegmentUtils::segmentUnderline(sgmHRrest.get(), lblSgm2.get());
    enableControls();
    // The bounds are declared again after the switch has changed, since the maximum's field may
    // now take an age instead of a rate.
    declareBounds();
    showResultDelayed();
}
