/*
 * Lets a person type a clip link, try it in an embedded player and hand the text back to the
 * owner. viewDidLoad fills the field from link_ and wires the buttons; testAction builds a page
 * from the field's current text and reveals it, and the next edit hides it again. The field and
 * link_ are separate: typing and testing leave link_ alone, and closeWithResult copies the text
 * over just for result 0. Cancelling therefore keeps the starting value.
 */
#include "Classes/exlib/MviLinkController.h"

#include <cmath>

#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/entities/ExMvi.h"
#include "Classes/exlib/ExEditPicsPage.h"
#include "Classes/exlib/ExVideoPlayer.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVHtmlRes.h"
#include "Classes/ui/KVScreenUtils.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/WebView.h"

MviLinkController::MviLinkController(const KVScreenContext& context)
    : KVMessageController("MviLink", context) {}

std::string MviLinkController::text(const std::string& key) const {
    return fnd::Bundle::main().localizedString(key);
}

// The link is first reduced to a clip id by ExMvi, then set into the player frame at the given
// size. With an empty player address that frame is thrown away and replaced by the message, which
// is escaped because it becomes part of the markup.
std::string MviLinkController::previewHtml(const std::string& link, int width, int height) {
    const std::string player = ExVideoPlayer::address();
    std::string body =
        ExVideoPlayer::frameHtml(player, 1, ExMvi::utubeClipIdFromURL(link), width, height);
    // Without the player the box says why, in place of the clip.
    if (player.empty())
        body = "<p style='font-family:sans-serif;font-size:13px;margin:4px'>" +
               ExEditPicsPage::escapeAttribute(ExVideoPlayer::notConfiguredMessage()) + "</p>";
    return "<html><head><meta charset='utf-8'></head><body style='margin:0'>" + body +
           "</body></html>";
}

// After layoutFailed() has returned false, the code uses members bound with ui::outlet without a
// null check, while optional ones are tested or passed on as pointers that may be null. Making a
// required outlet optional needs new checks where it is used.
std::vector<ui::Outlet> MviLinkController::layoutOutlets() {
    return {ui::optionalOutlet("vTtlBgnd", vTtlBgnd),
            ui::optionalOutlet("lblName", lblName),
            ui::outlet("btnCancel", btnCancel),
            ui::outlet("btnSave", btnSave),
            ui::optionalOutlet("scrl", scrl),
            ui::outlet("edtLink", edtLink),
            ui::outlet("btnTest", btnTest),
            ui::optionalOutlet("imvWebTestBgnd", imvWebTestBgnd),
            ui::outlet("webTest", webTest),
            ui::optionalOutlet("lblTestInfo", lblTestInfo),
            ui::optionalOutlet("webHelp", webHelp),
            ui::optionalOutlet("lblLine1", lblLine1)};
}

void MviLinkController::viewDidLoad() {
    if (layoutFailed()) return;
    // The title and the buttons sit in the title strip and move with it.
    KVScreenUtils::addStatusBarBgndToView(view(), scrl.get(), {vTtlBgnd.get()},
                                          ui::Device::profile().isNotched);
    if (lblName) lblName->setText("YouTube");
    btnCancel->setTitle(text("tbCancel"), ui::StateNormal);
    btnSave->setTitle(text("OK"), ui::StateNormal);
    btnTest->setTitle(text("mviTest"), ui::StateNormal);
    btnCancel->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { cancelAction(); });
    btnSave->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { saveAction(); });
    btnTest->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { testAction(); });
    if (lblTestInfo) lblTestInfo->setText(text("mviTestInfo"));
    if (webHelp) {
        webHelp->setBackgroundColor(gfx::Color::clear());
        std::string page = KVHtmlRes::hmtlInsertIFrameStyle("mviLink", context().ui.theme());
        // Changes the page text in place, so it has to run before the page is loaded.
        KVHtmlRes::htmlReplaceColors(page, context().ui.theme());
        webHelp->loadHTMLString(page, KVHtmlRes::localizedBaseURL());
    }
    edtLink->setDelegate(this);
    edtLink->setAutocorrects(false);
    edtLink->setAutocapitalizes(false);
    // A new link has no value and starts as an empty field.
    edtLink->setText(link_.value_or(""));
}

void MviLinkController::viewDidLayoutSubviews() {
    if (layoutFailed()) return;
    // Layout can run many times; the styling is repeated only when keepScrollFrame returns true.
    if (keepScrollFrame(scrl.get())) schemeDidChange();
    fixNavItemSize();
}

void MviLinkController::viewWillDisappear(bool /*animated*/) {
    hideKeyboard();
}

void MviLinkController::viewWillTransitionToSize(gfx::Size /*size*/) {
    // A size change can arrive before the view exists, hence the check.
    if (isViewLoaded()) view().setBackgroundColor(context().ui.clrBgnd());
}

void MviLinkController::schemeDidChange() {
    if (layoutFailed()) return;
    const auto& ui = context().ui;
    const auto& theme = ui.theme();
    styleDialogBar(vTtlBgnd.get(), btnCancel.get(), btnSave.get());
    if (lblTestInfo) ui.controlFactory().initHdrLbl(*lblTestInfo);
    ui.controlFactory().initBtnPgDef(*btnTest);
    if (imvWebTestBgnd)
        imvWebTestBgnd->setImage(theme.isDark() ? theme.imGrpTips : theme.imGrpBoxSemiWhite);
    restoreScrollFrame(scrl.get());
}

void MviLinkController::hideKeyboard() {
    if (edtLink) edtLink->resignFirstResponder();
}

// The preview, its background and its caption are shown and hidden together, so that no part of an
// old test stays behind.
void MviLinkController::setTestingHidden(bool hidden) {
    if (imvWebTestBgnd) imvWebTestBgnd->setHidden(hidden);
    if (webTest) webTest->setHidden(hidden);
    if (lblTestInfo) lblTestInfo->setHidden(hidden);
}

// The player gets the size of the preview box in whole units, cut rather than rounded: a box of
// 300.7 by 200.4 gives 300 by 200, so the clip does not stick out. The frame is read at the moment
// of the test, and the box is revealed after the new page has been handed over.
void MviLinkController::testAction() {
    hideKeyboard();
    const auto f = webTest->frame();
    webTest->loadHTMLString(previewHtml(edtLink->text(), static_cast<int>(std::trunc(f.width)),
                                        static_cast<int>(std::trunc(f.height))),
                            KVHtmlRes::localizedBaseURL());
    setTestingHidden(false);
}

// An edit makes the tested clip out of date, so the preview goes before the change is applied.
// Returning true lets the edit through.
bool MviLinkController::shouldChangeCharacters(ui::TextField& /*field*/, ui::TextRange /*range*/,
                                               const std::string& /*replacement*/) {
    setTestingHidden(true);
    return true;
}

bool MviLinkController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

// link_ must be set before the base class closes the dialog, because the owner reads it once the
// result arrives. After OK it holds a string even if the field was empty, so "no value" and "empty
// text" stay different. The field is missing when the layout failed, and link_ is then left as it
// was.
void MviLinkController::closeWithResult(std::int32_t result) {
    if (result == 0 && edtLink) link_ = edtLink->text();
    KVMessageController::closeWithResult(result);
}
