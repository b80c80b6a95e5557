#include "Classes/history/UserBasicStatsController.h"
#include "MyApp/MyApp.h"

bool MyApp::profileComplete() const {
    const auto slot = currentSlot();
    return slot && slot->age != 0 && slot->gender != 2;
}

void MyApp::showUserBasicStats(ui::ViewController* from) {
    auto dialog = std::make_shared<UserBasicStatsController>(screenContext());
    dialog->setMessageDelegate(dynamic_cast<KVMessageDelegate*>(from));
    if (devPad_)
        presentInPopover(dialog);
    else if (from != nullptr)
        from->presentViewController(dialog, true);
}
