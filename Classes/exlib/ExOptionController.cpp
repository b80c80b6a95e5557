/*
 * Runs the common course of an option dialog and leaves the control itself to the pure virtual
 * methods. The shared and the subclass outlets are bound together; loading then hands the current
 * exercise to loadValue and helpResource and shows the help page. Closing with 0 calls writeValue
 * on the exercise that is current then, so in between the edited value lives only in the
 * subclass's control. Without a current exercise, neither reading nor writing takes place.
 */
#include "Classes/exlib/ExOptionController.h"

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/ExlibState.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVUserInfo.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVHtmlRes.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/WebView.h"

ExOptionController::ExOptionController(std::string layoutName, const KVScreenContext& context,
                                       std::string titleKey)
    : KVMessageController(std::move(layoutName), context), titleKey_(std::move(titleKey)) {}

std::string ExOptionController::text(const std::string& key) const {
    return fnd::Bundle::main().localizedString(key);
}

int ExOptionController::scheme() const {
    const auto& slots = context().data.userInfosRef();
    // The cast would turn a negative fileId into a huge index, so the bounds test below catches
    // that too; an out-of-range or empty slot gives scheme 0.
    const auto fileId = static_cast<size_t>(context().data.prefsRef().fileId);
    return fileId < slots.size() && slots[fileId] ? slots[fileId]->scheme : 0;
}

Exercise* ExOptionController::exercise() const {
    return context().open.exlib.state().exercise.get();
}

std::vector<ui::Outlet> ExOptionController::layoutOutlets() {
    std::vector<ui::Outlet> outlets{
        ui::optionalOutlet("vTtlBgnd", vTtlBgnd), ui::optionalOutlet("vTipBgnd", vTipBgnd),
        ui::optionalOutlet("lblName", lblName),   ui::outlet("btnCancel", btnCancel),
        ui::outlet("btnSave", btnSave),           ui::optionalOutlet("scrl", scrl),
        ui::optionalOutlet("webInfo", webInfo)};
    for (auto& outlet : controlOutlets()) outlets.push_back(std::move(outlet));
    return outlets;
}

void ExOptionController::viewDidLoad() {
    if (layoutFailed()) return;
    btnCancel->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { cancelAction(); });
    btnSave->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { saveAction(); });
    btnCancel->setTitle(text("tbCancel"), ui::StateNormal);
    btnSave->setTitle(text("OK"), ui::StateNormal);
    if (lblName) lblName->setText(text(titleKey_));
    if (Exercise* ex = exercise()) {
        loadValue(*ex);
        helpName_ = helpResource(*ex);
    }
    if (webInfo) {
        // The second argument is the page's base address: relative links drop its last part,
        // dummy.html, and so resolve inside the resource folder.
        webInfo->loadHTMLString(
            KVHtmlRes::hmtlInsertIFrameStyleOnPale(helpName_),
            "file://" + (fnd::Bundle::main().resourcePath() / "dummy.html").string());
    }
}

void ExOptionController::viewDidLayoutSubviews() {
    if (layoutFailed()) return;
    if (keepScrollFrame(scrl.get())) schemeDidChange();
    fixNavItemSize();
}

void ExOptionController::schemeDidChange() {
    const auto& ui = context().ui;
    const auto& theme = ui.theme();
    styleDialogBar(vTtlBgnd.get(), btnCancel.get(), btnSave.get());
    if (webInfo) webInfo->setBackgroundColor(gfx::Color::clear());
    // The cast gives null for a missing outlet or another kind of view, and the tip box is then
    // left unstyled.
    if (auto* tip = dynamic_cast<TblGrpHdrView*>(vTipBgnd.get())) {
        tip->setHdrtype(1);
        tip->setBgndImage(scheme() == KVTheme::kDarkScheme ? theme.imGrpTips
                                                           : theme.imGrpBoxSemiWhite);
    }
    restoreScrollFrame(scrl.get());
}

// The value is written before the base handles the result; 1, from Cancel, skips the write.
void ExOptionController::closeWithResult(std::int32_t result) {
    if (result == 0)
        if (Exercise* ex = exercise()) writeValue(*ex);
    KVMessageController::closeWithResult(result);
}
