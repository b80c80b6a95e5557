/*
 * Shows a superset's rest switch and note and passes changes to SSetSettingsLogic as they happen.
 * The switch is written on each flip, whereas the note takes a round trip: noteAction opens the
 * text editor with the current note, and kvMessageDidClose stores the text it comes back with.
 * Setting up the controls runs with updatingGUI_ set, so the initial switch position isn't
 * recorded as a change. Colors, images and the help page are applied separately in
 * schemeDidChange, once the layout is ready.
 */
#include "Classes/exlog/SSetSettingsController.h"

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/entities/KVUserInfo.h"
#include "Classes/entities/WMove.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVHtmlRes.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/TextEditController.h"
#include "Classes/ui/TextEditRequest.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/Switch.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/WebView.h"

namespace {

constexpr std::int64_t kSSetNoteTag = 1;

}  // namespace

SSetSettingsController::SSetSettingsController(const KVScreenContext& context, WMove& sset,
                                               bool isWk)
    : KVMessageController("SSets", context), logic_(sset, isWk) {}

std::vector<ui::Outlet> SSetSettingsController::layoutOutlets() {
    // The close button, note button and rest switch are used without null checks after
    // layoutFailed() is ruled out; the optional views are checked at each use.
    return {ui::optionalOutlet("vTtlBgnd", vTtlBgnd),
            ui::optionalOutlet("lblName", lblName),
            ui::optionalOutlet("lblRestCap", lblRestCap),
            ui::optionalOutlet("lblNote", lblNote),
            ui::outlet("btnClose", btnClose),
            ui::outlet("btnNote", btnNote),
            ui::optionalOutlet("scrl", scrl),
            ui::outlet("swcRest", swcRest),
            ui::optionalOutlet("imvHelpBgnd", imvHelpBgnd),
            ui::optionalOutlet("webHelp", webHelp)};
}

void SSetSettingsController::viewDidLoad() {
    if (layoutFailed()) return;
    btnClose->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { closeAction(); });
    btnNote->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { noteAction(); });
    swcRest->addTarget(this, ui::ValueChanged, [this](ui::Control&) { restAction(); });
    if (lblName) lblName->setText(fnd::localized("Supersets"));
    btnClose->setTitle(fnd::localized("Done"), ui::StateNormal);
    if (lblRestCap) lblRestCap->setText(fnd::localized("wkSsetCanRest"));
    if (lblNote) lblNote->setText(fnd::localized(logic_.noteCaptionKey()));
    if (webHelp) webHelp->setBackgroundColor(gfx::Color::clear());
    // Without this guard, a change event from setOn would reach setRest and mark the rest option
    // as changed before the user touched it.
    updatingGUI_ = true;
    swcRest->setOn(logic_.restOn());
    showNote();
    updatingGUI_ = false;
}

void SSetSettingsController::viewDidLayoutSubviews() {
    if (layoutFailed()) return;
    // Styling also loads the help page, so it runs only when keepScrollFrame returns true and not
    // on every layout pass.
    if (keepScrollFrame(scrl.get())) schemeDidChange();
    fixNavItemSize();
}

void SSetSettingsController::schemeDidChange() {
    const auto& ui = context().ui;
    const auto& factory = ui.controlFactory();
    styleDialogBar(vTtlBgnd.get(), btnClose.get(), nullptr);
    if (lblRestCap) factory.initHdrLbl(*lblRestCap);
    if (lblNote) factory.initTxtLbl(*lblNote);
    const auto& slots = context().data.userInfosRef();
    // The user's file number serves as an index into the slots. As an unsigned value a negative
    // number becomes huge, so the single size check below covers both ends; an empty slot counts
    // as not dark.
    const auto fileId = static_cast<size_t>(context().data.prefsRef().fileId);
    const bool dark =
        fileId < slots.size() && slots[fileId] && slots[fileId]->scheme == KVTheme::kDarkScheme;
    if (imvHelpBgnd)
        imvHelpBgnd->setImage(dark ? ui.theme().imGrpTips : ui.theme().imGrpBoxSemiWhite);
    factory.initBtnEdt(*btnNote);
    if (webHelp) {
        std::string html = KVHtmlRes::hmtlInsertIFrameStyleOnPale("supset");
        KVHtmlRes::htmlReplaceDevWidth(html, 0);
        // The base address points into the app's resource folder, so relative references in the
        // page resolve to files there.
        webHelp->loadHTMLString(
            html, "file://" + (fnd::Bundle::main().resourcePath() / "dummy.html").string());
    }
    restoreScrollFrame(scrl.get());
}

void SSetSettingsController::restAction() {
    if (updatingGUI_) return;
    logic_.setRest(swcRest->isOn());
}

void SSetSettingsController::noteAction() {
    if (updatingGUI_) return;
    TextEditRequest request;
    // The editor starts from the stored note, and the button's caption doubles as the hint for an
    // empty one.
    request.text = logic_.note();
    request.placeholder = fnd::localized(logic_.noteCaptionKey());
    request.tag = kSSetNoteTag;
    context().ui.showTextEditor(*this, this, request);
}

// Called when a dialog opened from here closes. The note stays as it was if the dialog isn't a
// text editor, closed with a code other than 0 or has no text to give. A text that is present but
// empty is still stored.
void SSetSettingsController::kvMessageDidClose(KVMessageController& dialog) {
    auto* editor = dynamic_cast<TextEditController*>(&dialog);
    if (!editor || dialog.messageResult() != 0 || !editor->text()) return;
    logic_.setNote(*editor->text());
    showNote();
}

// Brings the caption and button in line with the stored note; needed after each setNote, which
// doesn't touch the views.
void SSetSettingsController::showNote() {
    if (lblNote) lblNote->setHidden(logic_.hasNote());
    btnNote->setTitle(logic_.noteButtonTitle(), ui::StateNormal);
    // Without a note the caption reads at the left and the "+" beside it at the right.
    btnNote->setContentHorizontalAlignment(logic_.hasNote() ? ui::HorizontalAlignment::Center
                                                            : ui::HorizontalAlignment::Right);
}
