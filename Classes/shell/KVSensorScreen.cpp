#include "Classes/shell/KVSensorScreen.h"

#include "Platform/ui/NavigationController.h"

KVSensorScreen* kvSensorScreenPresentedOver(ui::ViewController& top) {
    ui::ViewController* presented = top.presentedViewController();
    // A screen in a navigation stack presents through the stack.
    if (presented == nullptr && top.navigationController() != nullptr)
        presented = top.navigationController()->presentedViewController();
    return dynamic_cast<KVSensorScreen*>(presented);
}
