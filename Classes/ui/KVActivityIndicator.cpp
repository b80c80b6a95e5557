/*
 * Keeps a picture, a label and a spinner hidden in the window and, for each showing, places them,
 * brings them to the front and starts the spinner. The picture is either the shared box or a
 * window-sized one drawn for that showing, and the picture view's tag tells hiding which of the
 * two it has. Showings are not counted, so one hide ends the display however many shows came
 * before it.
 */
#include "Classes/ui/KVActivityIndicator.h"

#include <string>

#include "Classes/ui/KVActIndLayout.h"
#include "Platform/graphics/Canvas.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/ActivityIndicatorView.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/Snapshot.h"

KVActivityIndicator::KVActivityIndicator(ui::View& window, std::shared_ptr<gfx::Image> box,
                                         const std::string& waitText)
    : window_(window),
      box_(std::move(box)),
      actInd_(std::make_shared<ui::ActivityIndicatorView>(
          ui::ActivityIndicatorView::Style::WhiteLarge)),
      lblWait_(std::make_shared<ui::Label>()),
      imvBgndWait_(std::make_shared<ui::ImageView>()) {
    lblWait_->setText(waitText);
    lblWait_->setTextAlignment(gfx::TextAlignment::Center);
    lblWait_->setTextColor(gfx::Color::white());
    lblWait_->setBackgroundColor(gfx::Color::clear());
    for (const auto& view : {std::static_pointer_cast<ui::View>(imvBgndWait_),
                             std::static_pointer_cast<ui::View>(lblWait_),
                             std::static_pointer_cast<ui::View>(actInd_)}) {
        view->setHidden(true);
        window.addSubview(view);
    }
}

// The window holds these views as well, so they are taken out of it here. It is kept by reference
// and must outlive this object.
KVActivityIndicator::~KVActivityIndicator() {
    imvBgndWait_->removeFromSuperview();
    lblWait_->removeFromSuperview();
    actInd_->removeFromSuperview();
}

void KVActivityIndicator::showActIndWithOptions(std::uint64_t options) {
    const gfx::Rect window = window_.frame();
    // The window's size is passed with a zero origin because the views are its subviews and are
    // placed in its own coordinates.
    const auto f = KVActIndLayout::layout(options, {0, 0, window.width, window.height},
                                          actInd_->frame().size());
    if (!f.backdrop) {
        imvBgndWait_->setFrame(f.box);
        // The box stays in the view between plain showings and is set only when the view has no
        // picture.
        if (!imvBgndWait_->image()) imvBgndWait_->setImage(box_);
    } else {
        // Hidden while the window is drawn, so that the last backdrop is not part of the new one.
        imvBgndWait_->setHidden(true);
        lblWait_->setHidden(true);
        actInd_->setHidden(true);
        gfx::Canvas canvas({window.width, window.height});
        if (options & KVActIndLayout::FrozenBackdrop) {
            // The frozen contents go in first so that the box lies over them. When no snapshot can
            // be had, the box is drawn without them.
            if (auto frozen = ui::snapshot(window_)) canvas.drawImage(*frozen, f.boxView);
        }
        if (box_) canvas.drawImage(*box_, f.box);
        imvBgndWait_->setImage(canvas.makeImage());
        imvBgndWait_->setFrame(f.boxView);
        imvBgndWait_->setTag(1);
    }
    // Each call puts its view above the one before, so the order ends with the spinner over the
    // text and the text over the picture.
    window_.bringSubviewToFront(imvBgndWait_.get());
    window_.bringSubviewToFront(lblWait_.get());
    window_.bringSubviewToFront(actInd_.get());
    imvBgndWait_->setHidden(false);
    actInd_->setFrame(f.spinner);
    actInd_->setHidden(false);
    lblWait_->setFrame(f.waitText);
    lblWait_->setHidden(!f.showsText);
    actInd_->startAnimating();
}

void KVActivityIndicator::hideActIndMsg() {
    actInd_->stopAnimating();
    actInd_->setHidden(true);
    lblWait_->setHidden(true);
    imvBgndWait_->setHidden(true);
    // Drops the window-sized picture to free its memory. The empty view also makes the next plain
    // showing take the box again instead of keeping the old backdrop.
    if (imvBgndWait_->tag() == 1) {
        imvBgndWait_->setImage(nullptr);
        imvBgndWait_->setTag(0);
    }
}
