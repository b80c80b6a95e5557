/*
 * Passes one callback to the bar first, then to the top screen of the stack, then along the chain
 * of presented screens from the lowest up. Without a top screen the walk ends after the bar.
 */
#include "Classes/context/KVSensorScreens.h"

#include "Classes/context/KVSensorScreen.h"
#include "Classes/context/KVTopMenu.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/ViewController.h"

void KVSensorScreens::each(KVTopMenu* bar, bool barShown, ui::ViewController* top,
                           const std::function<void(KVSensorScreen&)>& call) {
    // KVTopMenu does not derive from KVSensorScreen, so this cross-cast succeeds only for a bar
    // whose class inherits both; a null bar gives null.
    if (auto* screen = dynamic_cast<KVSensorScreen*>(bar); screen && barShown) call(*screen);
    if (!top) return;
    if (auto* screen = dynamic_cast<KVSensorScreen*>(top)) call(*screen);
    // A screen of the stack presents through the stack itself.
    ui::ViewController* host = top->navigationController();
    if (host == nullptr) host = top;
    for (auto* shown = host->presentedViewController(); shown != nullptr;
         shown = shown->presentedViewController())
        if (auto* screen = dynamic_cast<KVSensorScreen*>(shown)) call(*screen);
}
