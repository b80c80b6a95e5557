/*
 * Shows one enlarged exercise picture in a scroll view under a title bar. viewDidLoad fills in the
 * title, the button and the picture; layout then notes where the scroll view lies, and
 * schemeDidChange places the scroll view and the bar by those numbers.
 */
#include "Classes/exlib/ExPicController.h"

#include <cstdio>
#include <filesystem>

#include "Classes/context/KVUiServices.h"
#include "Classes/ui/KVImages.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/ScrollView.h"

ExPicController::ExPicController(const KVScreenContext& context, std::int32_t exIdn,
                                 std::int32_t picNum, std::string name)
    : KVScreen("ExPic", context), exIdn_(exIdn), picNum_(picNum), name_(std::move(name)) {}

std::string ExPicController::pictureName(std::int32_t exIdn, std::int32_t picNum) {
    // Two 32-bit numbers take at most 11 characters each, so the longest name is 30 characters
    // plus the terminator.
    char name[48];
    std::snprintf(name, sizeof name, "ex%d_%dx.jpg", exIdn, picNum);
    return name;
}

std::vector<ui::Outlet> ExPicController::layoutOutlets() {
    return {ui::outlet("scrl", scrl), ui::outlet("tbrTop", tbrTop),
            ui::outlet("bbiClose", bbiClose), ui::outlet("bbiName", bbiName),
            ui::outlet("imv", imv)};
}

void ExPicController::viewDidLoad() {
    // The lines below use the outlets without a check, so a failed layout has to stop here.
    if (layoutFailed()) return;
    bbiClose->setTitle(fnd::Bundle::main().localizedString("Close"), ui::StateNormal);
    bbiClose->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { closeAction(); });
    bbiName->setText(name_);
    // Only a picture of the resources themselves; KVImages would also take a localised one.
    const auto path = fnd::Bundle::main().resourcePath() / pictureName(exIdn_, picNum_);
    if (auto picture = KVImages::named(pictureName(exIdn_, picNum_));
        picture && std::filesystem::exists(path)) {
        imv->setImage(picture);
        scrl->setContentSize(scrl->frame().size());
    }
}

void ExPicController::viewDidLayoutSubviews() {
    if (layoutFailed()) return;
    // A height of 0 means that nothing has been noted yet. Once a pass has found a real height,
    // later passes leave both numbers alone.
    if (origH_ == 0) {
        origY_ = scrl->frame().y;
        origH_ = scrl->frame().height;
        schemeDidChange();
    }
}

void ExPicController::schemeDidChange() {
    auto f = scrl->frame();
    if (f.y != origY_ || f.height != origH_) {
        f.y = origY_;
        f.height = origH_;
        scrl->setFrame(f);
    }
    auto bar = tbrTop->frame();
    // The bar's lower edge meets the top of the scroll view: with origY_ at 64 and a bar 44 high,
    // the bar starts at 20.
    bar.y = origY_ - bar.height;
    tbrTop->setFrame(bar);
}

void ExPicController::viewDidAppear(bool /*animated*/) {
    endRestore();
}

void ExPicController::closeAction() {
    ctx_.ui.dismissPresentedViewController(*this, true, nullptr);
}
