/*
 * Edits the colour texts in a row of text fields and shows the period of each beside it. A field's
 * tag is its colour index, and the delegate methods use it to find the entry in logic_. Typed text
 * reaches logic_ only when editing ends, so closing and leaving the screen both end editing first.
 * canAnimate_ is true from viewDidAppear until the screen closes or disappears, and scrolling
 * outside that time is not animated.
 */
#include "Classes/exlog/ColorLegendController.h"

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/data/KVModel.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/TextRange.h"

namespace {

// Gives 0 as the day when there is no model. The constructor reads it once, so a screen left open
// past midnight keeps the day it was opened on.
double colorLegendToday(const KVScreenContext& context) {
    const KVModel* kv = context.data.kv();
    return kv ? kv->tdDate() : 0;
}

}  // namespace

ColorLegendController::ColorLegendController(const KVScreenContext& context,
                                             std::vector<DatedVals> datedNames, double date)
    : KVMessageController("ColorLegend", context),
      logic_(std::move(datedNames), date, colorLegendToday(context)) {}

std::vector<ui::Outlet> ColorLegendController::layoutOutlets() {
    std::vector<ui::Outlet> outlets{
        ui::optionalOutlet("vTtlBgnd", vTtlBgnd), ui::optionalOutlet("lblName", lblName),
        ui::optionalOutlet("lblInfo", lblInfo),   ui::outlet("btnCancel", btnCancel),
        ui::outlet("btnSave", btnSave),           ui::optionalOutlet("scrl", scrl)};
    // Outlet names count from 0, edtClr0 to edtClr6 for seven colours. The text fields are
    // required; pictures and date labels may be absent and are tested before use.
    for (size_t i = 0; i < ColorLegendLogic::kColors; ++i) {
        const std::string n = std::to_string(i);
        outlets.push_back(ui::optionalOutlet("imvClr" + n, imvs[i]));
        outlets.push_back(ui::outlet("edtClr" + n, edts[i]));
        outlets.push_back(ui::optionalOutlet("lblDate" + n, lbls[i]));
    }
    return outlets;
}

void ColorLegendController::viewDidLoad() {
    if (layoutFailed()) return;
    btnCancel->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { onCancel(); });
    btnSave->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { onSave(); });
    btnCancel->setTitle(fnd::localized("tbCancel"), ui::StateNormal);
    btnSave->setTitle(fnd::localized("OK"), ui::StateNormal);
    if (lblName) lblName->setText(fnd::localized("exInpSets"));
    if (lblInfo)
        lblInfo->setText(fnd::localized("exInpSets") + " - " + fnd::localized("ColorKeys"));
    for (size_t i = 0; i < ColorLegendLogic::kColors; ++i) {
        // The tag ties the field to its index in logic_; without it an edit would be stored under
        // the wrong colour.
        edts[i]->setTag(static_cast<int>(i));
        edts[i]->setDelegate(this);
        edts[i]->setPlaceholder(logic_.placeholder());
        // Picture names count from 1, so index 0 shows SPicFileLbl1.png and index 6
        // SPicFileLbl7.png.
        if (imvs[i])
            imvs[i]->setImage(KVImages::named("SPicFileLbl" + std::to_string(i + 1) + ".png"));
        showColor(i);
    }
}

void ColorLegendController::viewDidLayoutSubviews() {
    if (layoutFailed()) return;
    if (keepScrollFrame(scrl.get())) schemeDidChange();
    fixNavItemSize();
}

void ColorLegendController::viewDidAppear(bool /*animated*/) {
    canAnimate_ = true;
    // The callback reads canAnimate_ when it runs, not when it is registered. It does nothing
    // while the view has no height.
    keyboard_.start(KVKeyboardWatch::Moment::Did, nullptr, KVKeyboardWatch::Moment::Did, [this] {
        if (scrl && view().frame().height > 0) scrl->setContentOffset({0, 0}, canAnimate_);
    });
}

// The watch stops before editing ends, so that the keyboard closing here does not scroll a screen
// that is going away.
void ColorLegendController::viewWillDisappear(bool /*animated*/) {
    canAnimate_ = false;
    keyboard_.stop();
    endEditing();
}

void ColorLegendController::schemeDidChange() {
    const auto& ui = context().ui;
    const auto& factory = ui.controlFactory();
    styleDialogBar(vTtlBgnd.get(), btnCancel.get(), btnSave.get());
    if (lblInfo) factory.initTxtLbl(*lblInfo);
    for (auto& l : lbls)
        if (l) l->setTextColor(ui.theme().clrGreyText);
    restoreScrollFrame(scrl.get());
}

// A field being edited keeps what the person has typed; just its period label is refreshed. An
// index out of range is ignored.
void ColorLegendController::showColor(size_t i) {
    if (i >= ColorLegendLogic::kColors) return;
    if (!edts[i]->isEditing()) edts[i]->setText(logic_.fieldText(i));
    if (lbls[i]) lbls[i]->setText(logic_.periodText(i));
}

void ColorLegendController::endEditing() {
    for (auto& e : edts)
        if (e && e->isEditing()) e->resignFirstResponder();
}

// Ending editing sends the open field through textFieldDidEndEditing into logic_. It must come
// before the base call, or the owner would read names() without the last text typed.
void ColorLegendController::closeWithResult(std::int32_t result) {
    canAnimate_ = false;
    endEditing();
    KVMessageController::closeWithResult(result);
}

// The distance between the first two fields stands for the spacing of all rows, so the layout has
// to keep them evenly spaced. An offset that is already right is not set again.
bool ColorLegendController::textFieldShouldBeginEditing(ui::TextField& field) {
    if (scrl && edts[0] && edts[1]) {
        const double offset = ColorLegendLogic::scrollOffsetForField(
            static_cast<size_t>(field.tag()), edts[1]->frame().y - edts[0]->frame().y);
        if (scrl->contentOffset().y != offset) scrl->setContentOffset({0, offset}, canAnimate_);
    }
    return true;
}

bool ColorLegendController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

void ColorLegendController::textFieldDidEndEditing(ui::TextField& field) {
    const auto i = static_cast<size_t>(field.tag());
    // Stored first, because showColor reads both the field text and the period from logic_.
    logic_.setName(i, field.text());
    showColor(i);
}

// The length rule applies to the text as it would be after the edit. A range that does not fit the
// current text gives no result, and the edit is refused.
bool ColorLegendController::shouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                                   const std::string& replacement) {
    auto text = ui::replaceUtf16Range(field.text(), range, replacement);
    return text && ColorLegendLogic::acceptsText(*text, replacement.empty());
}
