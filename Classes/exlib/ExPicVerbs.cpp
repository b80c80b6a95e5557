/*
 * Carries out picture and video actions for a screen that it holds by reference, so the screen
 * must outlive it. A pick runs from pickPicture through the image picker to addPicture, which
 * stores the result and then tells the owner. The exercise id is asked for through a callback at
 * the moment of storing or deleting, not kept from the start.
 */
#include "Classes/exlib/ExPicVerbs.h"

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/exlib/ExCustomPictures.h"
#include "Classes/exlib/MviLinkController.h"
#include "Classes/ui/KVChildDialog.h"
#include "Classes/ui/KVImagePick.h"
#include "Classes/ui/QZAlertManage.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/net/NetworkStatus.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/ViewController.h"

ExPicVerbs::ExPicVerbs(const KVScreenContext& context, ui::ViewController& screen,
                       bool scaledThumbnail, std::function<std::int32_t()> exIdn,
                       std::function<void()> pictureAdded)
    : ctx_(context),
      screen_(screen),
      scaledThumbnail_(scaledThumbnail),
      exIdn_(std::move(exIdn)),
      pictureAdded_(std::move(pictureAdded)) {}

// Defined here because the header only declares KVImagePick, and the unique_ptr needs the complete
// type to delete it.
ExPicVerbs::~ExPicVerbs() = default;

void ExPicVerbs::pickPicture(bool camera) {
    if (!pick_) {
        // Made at the first pick and kept for later ones; its callback captures this object.
        pick_ = std::make_unique<KVImagePick>(
            ctx_, [this](const std::shared_ptr<gfx::Image>& still, const std::string& gifPath) {
                addPicture(still, gifPath);
            });
    }
    pick_->present(screen_, camera, true);
}

void ExPicVerbs::addPicture(const std::shared_ptr<gfx::Image>& still,
                            const std::string& gifPath) const {
    if (KVModel* kv = ctx_.data.kv()) {
        ExCustomPictures pictures(*kv, ui::Device::screenScale(), scaledThumbnail_);
        // A GIF path wins over a still that comes with it; with neither, nothing is stored.
        if (!gifPath.empty())
            pictures.addGif(exIdn_(), gifPath);
        else if (still)
            pictures.addStill(exIdn_(), *still);
    }
    // Runs even when nothing was stored, so the call is no proof of a new picture.
    if (pictureAdded_) pictureAdded_();
}

void ExPicVerbs::askDeletePicture(QZAlertManageDelegate* delegate, std::int64_t tag) const {
    auto alert = QZAlertManage::alert(fnd::localized("PicDel"), fnd::localized("exDelPicMsgTxt"),
                                      delegate, fnd::localized("No"), {fnd::localized("Yes")});
    alert->setTag(tag);
    alert->show();
}

// Deletes at once; asking first through askDeletePicture is up to the caller. Without a model
// nothing happens, and pictureAdded_ is not run.
void ExPicVerbs::deletePicture(std::int32_t pic) const {
    if (KVModel* kv = ctx_.data.kv())
        ExCustomPictures(*kv, ui::Device::screenScale(), scaledThumbnail_).remove(exIdn_(), pic);
}

std::shared_ptr<MviLinkController> ExPicVerbs::openVideoLink(KVMessageDelegate* delegate,
                                                             std::optional<std::string> link,
                                                             bool popoverOnPad) const {
    if (!link && !net::NetworkStatus::isReachable()) {
        ctx_.ui.showConnectionError();
        return nullptr;
    }
    auto dialog = std::make_shared<MviLinkController>(ctx_);
    dialog->setMessageDelegate(delegate);
    dialog->setLink(std::move(link));
    KVChildDialog::present(screen_, dialog, popoverOnPad && ctx_.ui.devPad(), false, true);
    return dialog;
}
