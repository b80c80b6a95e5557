/*
 * Presents a dialog over its owner, setting up the popover's style, anchor and size before the
 * presentation starts when `pad` is set.
 */
#include "Classes/ui/KVChildDialog.h"

#include <cmath>

#include "Platform/ui/View.h"
#include "Platform/ui/ViewController.h"

void KVChildDialog::present(ui::ViewController& owner,
                            const std::shared_ptr<ui::ViewController>& dialog, bool pad,
                            bool fromTop, bool animated) {
    if (pad) {
        const auto b = owner.view().bounds();
        dialog->setModalPresentationStyle(ui::ModalPresentationStyle::Popover);
        dialog->popoverPresentation().sourceView = &owner.view();
        // In a view 768 x 1024 the one-point anchor lies at (384, 0), or at (384, 1023) for the
        // bottom.
        dialog->popoverPresentation().sourceRect = {std::floor(b.width / 2),
                                                    fromTop ? 0 : b.height - 1, 1, 1};
        dialog->setPreferredContentSize({320, 640});
    }
    owner.presentViewController(dialog, animated);
}
