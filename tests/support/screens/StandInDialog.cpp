/*
 * Builds a view whose close callback goes back when the dialog sits in a navigation stack and
 * dismisses the dialog otherwise.
 */
#include "tests/support/screens/StandInDialog.h"

#include "Classes/shell/KVStandInView.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/NavigationController.h"

void StandInDialog::loadView() {
    auto view = std::make_shared<KVStandInView>(name_, [this] {
        if (auto* nav = navigationController()) {
            nav->backAction();
        } else {
            btnDismissAction();
        }
    });
    view->setFrame(ui::Device::screenBounds());
    setView(std::move(view));
}
