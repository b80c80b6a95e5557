#include "Classes/shell/RootMenuController.h"

#include "Platform/ui/Control.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/View.h"

void RootMenuController::viewDidLoad() {
    for (int tag = Exercises; tag <= Tools; ++tag) {
        auto* control = dynamic_cast<ui::Control*>(view().viewWithTag(tag));
        if (control == nullptr) continue;
        control->addTarget(this, ui::TouchUpInside, [this, tag](ui::Control&) {
            if (onButton_) onButton_(tag);
        });
    }
}
