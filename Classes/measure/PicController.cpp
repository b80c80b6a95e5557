/*
 * Shows one picture with its date and note, and fades the top bar and the note together.
 * viewDidLoad wires the outlets and calls showData, which runs again after a saved edit.
 * viewDidAppear queues the first fade, and from its end on canAnimateTbr_ lets a tap on btnBgnd
 * toggle both. Closing hands messageResult_ to the caller through the dismissal's callback.
 */
#include "Classes/measure/PicController.h"

#include <cmath>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVDateFormats.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/entities/MsrPic.h"
#include "Classes/measure/MsrPicEditController.h"
#include "Classes/measure/MsrPicViewerRules.h"
#include "Classes/ui/KVControlFactory.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/TextView.h"
#include "Platform/ui/Toolbar.h"

PicController::PicController(const KVScreenContext& context, std::shared_ptr<MsrPic> pic,
                             Closed closed)
    : KVScreen("Pic", context), pic_(std::move(pic)), closed_(std::move(closed)) {}

std::vector<ui::Outlet> PicController::layoutOutlets() {
    // The strings are the layout's own names and differ from the members for the three bar
    // buttons, as bbiOneClose fills bbiClose. Renaming a member must leave its string alone.
    return {ui::outlet("tbrTop", tbrTop),      ui::outlet("bbiOneClose", bbiClose),
            ui::outlet("bbiOneName", bbiName), ui::outlet("bbiOneEdit", bbiEdit),
            ui::outlet("imvPic", imvPic),      ui::outlet("btnBgnd", btnBgnd),
            ui::outlet("txtNote", txtNote)};
}

void PicController::viewDidLoad() {
    if (layoutFailed()) return;
    const auto& factory = ctx_.ui.controlFactory();
    bbiClose->setTitle(fnd::localized("Close"), ui::StateNormal);
    bbiEdit->setTitle(fnd::localized("Edit"), ui::StateNormal);
    for (auto* button : {bbiClose.get(), bbiName.get(), bbiEdit.get()})
        factory.initBtnBarReg(*button);
    // This button only displays the date, so it takes no touches.
    bbiName->setUserInteractionEnabled(false);
    bbiClose->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { closeAction(); });
    bbiEdit->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { editAction(); });
    btnBgnd->setIdentifier("btnBgnd");
    btnBgnd->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { showTbrAction(); });
    imvPic->setContentMode(ui::ContentMode::ScaleAspectFit);
    txtNote->setEditable(false);
    txtNote->setTextColor(gfx::Color::white());
    txtNote->setBackgroundColor(gfx::Color::grey(0, 0.6));
    showData();
}

void PicController::viewDidLayoutSubviews() {
    if (layoutFailed()) return;
    fixNavItemSize();
}

void PicController::viewDidAppear(bool) {
    // The bar goes by itself once the picture has been seen; until then taps do not toggle it.
    fnd::mainLoop().performAfter(
        kFirstHideAfter, [this] { fadeBar(false, kFirstHideFor); }, lifetimeToken());
    screenDidAppear(false);
}

void PicController::viewWillDisappear(bool) {
    // Taps stop toggling the bar here; the flag comes back at the end of a fade, such as the one
    // viewDidAppear queues on the next appearance.
    canAnimateTbr_ = false;
}

bool PicController::barShown() const {
    // fadeBar sets the alpha to 0 or 1, so 0.99 is just a tolerance for 1. A missing toolbar
    // counts as hidden.
    return tbrTop && tbrTop->alpha() > 0.99;
}

void PicController::showData() {
    KVModel* kv = ctx_.data.kv();
    imvPic->setImage(kv ? gfx::Image::fromFile(kv->measurements().msrPicFile(pic_->idn)) : nullptr);
    bbiName->setTitle(
        fnd::DateFormatter::withPattern(ctx_.data.dateFormats().fmtDtShort).format(pic_->dt),
        ui::StateNormal);
    txtNote->setText(pic_->note);
    txtNote->setHidden(pic_->note.empty());
    // An empty note is hidden, so its frame needs no new size.
    if (pic_->note.empty()) return;
    const gfx::Rect frame = txtNote->frame();
    const double height =
        MsrPicViewerRules::noteHeightFor(pic_->note, txtNote->font(), frame.width);
    // The note stands at the bottom edge, its top cut to a whole number: in a view 568 high a note
    // of 100.5 gives 467.5, so y becomes 467.
    txtNote->setFrame({frame.x, std::trunc(view().bounds().height - height), frame.width, height});
    // The comparison is exact: a note is centred only if noteHeightFor returns 44 itself, and a
    // height of 44.5 is left aligned.
    txtNote->setTextAlignment(height == 44 ? gfx::TextAlignment::Center : gfx::TextAlignment::Left);
}

void PicController::fadeBar(bool show, double seconds) {
    // No tap turns the bar while it fades.
    canAnimateTbr_ = false;
    ui::View::animate(seconds, [this, show] {
        tbrTop->setAlpha(show ? 1 : 0);
        txtNote->setAlpha(show ? 1 : 0);
    });
    // The wait is as long as the animation, so taps count again when the fade ends. The callback
    // uses this screen and is therefore queued with its lifetime token.
    fnd::mainLoop().performAfter(
        seconds, [this] { canAnimateTbr_ = true; }, lifetimeToken());
}

void PicController::showTbrAction() {
    if (!canAnimateTbr_) return;
    fadeBar(!barShown(), kToggleFor);
}

void PicController::editAction() {
    presentViewController(std::make_shared<MsrPicEditController>(ctx_, pic_,
                                                                 [this](int result) {
                                                                     if (result != 0) return;
                                                                     // Nothing sets this back to 2, so a saved edit
                                                                     // followed by a cancelled one still closes with 0.
                                                                     messageResult_ = 0;
                                                                     showData();
                                                                 }),
                          true);
}

void PicController::closeAction() {
    // The callback and the result are copied to locals because the lambda may run when this screen
    // is already gone; it must not capture this.
    auto closed = closed_;
    const int result = messageResult_;
    ctx_.ui.dismissPresentedViewController(*this, true, [closed, result] {
        if (closed) closed(result);
    });
}
