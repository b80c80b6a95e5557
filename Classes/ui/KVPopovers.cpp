/*
 * Guarantees that the caller's popover slot holds a controller for the given content on return;
 * ownership stays with the caller, and showing a newly built popover is left to it.
 */
#include "Classes/ui/KVPopovers.h"

#include <utility>

#include "Platform/ui/PopoverController.h"
#include "Platform/ui/ViewController.h"

void KVPopovers::createIfNeeded(std::unique_ptr<ui::PopoverController>& popover,
                                std::shared_ptr<ui::ViewController> content) {
    if (popover && popover->isPopoverVisible()) {
        popover->setContentViewController(std::move(content));
        return;
    }
    if (popover) {
        popover->dismissPopoverAnimated(false);
        popover.reset();
    }
    popover = std::make_unique<ui::PopoverController>(std::move(content));
}
