/*
 * Runs a dialog in which one whole number is typed. The number starts as the value handed in, cut
 * to a whole one, and is shown in the field. Each edit is checked for length by the logic class as
 * it happens, while the check that the text is a number waits for OK. Only an accepted OK replaces
 * the stored value, and it does so before the base class closes.
 */
#include "Classes/exlog/WkCaloriesController.h"

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/entities/KVUserInfo.h"
#include "Classes/exlog/WkCaloriesLogic.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVHtmlRes.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/QZAlertManage.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Keyboard.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/TextRange.h"
#include "Platform/ui/WebView.h"

WkCaloriesController::WkCaloriesController(const KVScreenContext& context, double value)
    : KVMessageController("WkCalories", context), value_(WkCaloriesLogic::initialValue(value)) {}

std::vector<ui::Outlet> WkCaloriesController::layoutOutlets() {
    return {ui::optionalOutlet("vTtlBgnd", vTtlBgnd), ui::optionalOutlet("vTipBgnd", vTipBgnd),
            ui::optionalOutlet("lblName", lblName),   ui::optionalOutlet("lblCal", lblCal),
            ui::outlet("btnCancel", btnCancel),       ui::outlet("btnSave", btnSave),
            ui::optionalOutlet("scrl", scrl),         ui::outlet("edtCal", edtCal),
            ui::optionalOutlet("webInfo", webInfo)};
}

void WkCaloriesController::viewDidLoad() {
    // The buttons and the number field are used below without null checks; the optional views are
    // each tested.
    if (layoutFailed()) return;
    btnCancel->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { cancelAction(); });
    btnSave->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { saveAction(); });
    btnCancel->setTitle(fnd::localized("tbCancel"), ui::StateNormal);
    btnSave->setTitle(fnd::localized("OK"), ui::StateNormal);
    if (lblName) lblName->setText(fnd::localized("exCalWkTotal"));
    if (lblCal) lblCal->setText(fnd::localized("exCalWkNonCarMan"));
    edtCal->setDelegate(this);
    edtCal->setKeyboardType(ui::KeyboardType::NumberPad);
    edtCal->setText(std::to_string(value_));
    // The second argument is the base address of the page, a path in the resource folder, so
    // relative references in the HTML resolve there.
    if (webInfo)
        webInfo->loadHTMLString(
            KVHtmlRes::hmtlInsertIFrameStyleOnPale("wkCalManualInfo"),
            "file://" + (fnd::Bundle::main().resourcePath() / "dummy.html").string());
}

void WkCaloriesController::viewDidLayoutSubviews() {
    if (layoutFailed()) return;
    // Styling is done from the layout pass, when keepScrollFrame returns true. schemeDidChange
    // ends with restoreScrollFrame on the same scroll view, so the two calls belong together.
    if (keepScrollFrame(scrl.get())) schemeDidChange();
    fixNavItemSize();
}

void WkCaloriesController::viewWillDisappear(bool /*animated*/) {
    // Gives up the keyboard with the screen. The field is tested because this can also run after a
    // failed layout.
    if (edtCal) edtCal->resignFirstResponder();
}

void WkCaloriesController::schemeDidChange() {
    const auto& ui = context().ui;
    const auto& factory = ui.controlFactory();
    styleDialogBar(vTtlBgnd.get(), btnCancel.get(), btnSave.get());
    if (webInfo) webInfo->setBackgroundColor(gfx::Color::clear());
    if (lblCal) factory.initHdrLbl(*lblCal);
    const auto& slots = context().data.userInfosRef();
    const auto fileId = static_cast<size_t>(context().data.prefsRef().fileId);
    // A file id outside the slots, or an empty slot, counts as not dark. A negative id turns into
    // a huge number in the cast to size_t and so fails the same bounds test.
    const bool dark =
        fileId < slots.size() && slots[fileId] && slots[fileId]->scheme == KVTheme::kDarkScheme;
    // The cast gives null both for an absent view and for one of another type, and the tip then
    // keeps the look it has.
    if (auto* tip = dynamic_cast<TblGrpHdrView*>(vTipBgnd.get())) {
        tip->setHdrtype(1);
        tip->setBgndImage(dark ? ui.theme().imGrpTips : ui.theme().imGrpBoxSemiWhite);
    }
    restoreScrollFrame(scrl.get());
}

void WkCaloriesController::closeWithResult(std::int32_t result) {
    if (result == 0) {
        // The text is read only for OK, so Cancel closes even over a text that could not be
        // accepted.
        const auto reading = WkCaloriesLogic::read(edtCal ? edtCal->text() : "");
        // A text that is no whole number is said and the dialog stays: nothing of it is kept.
        if (reading.refusal) {
            QZAlertManage::alert("", *reading.refusal, nullptr, fnd::localized("OK"), {})->show();
            return;
        }
        // Reached only without a refusal, which is when the reading carries a value to
        // dereference.
        value_ = static_cast<int32_t>(*reading.value);
    }
    KVMessageController::closeWithResult(result);
}

bool WkCaloriesController::shouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                                  const std::string& replacement) {
    // The check needs the text as it would be after the edit: pasting "67" at the end of "12345"
    // gives seven characters and is refused. An edit for which no resulting text can be formed is
    // refused too, and an empty replacement counts as a deletion.
    auto text = ui::replaceUtf16Range(field.text(), range, replacement);
    return text && WkCaloriesLogic::acceptsEdit(*text, replacement.empty());
}

bool WkCaloriesController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}
