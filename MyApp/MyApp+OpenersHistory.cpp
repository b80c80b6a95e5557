#include "Classes/entities/SchDay.h"
#include "Classes/exlog/ExLogOptionsController.h"
#include "Classes/history/UserBasicStatsController.h"
#include "Classes/shell/MyNavigationController.h"
#include "MyApp/MyApp.h"

void MyApp::showExLogOptionsForSchDay(const std::shared_ptr<SchDay>& schDay, fnd::AbsTime schDate,
                                      std::int32_t sessionNum) {
    const auto uid = static_cast<std::uint32_t>(schDay ? schDay->uid : 0);
    state_.sdUid = uid + (sessionNum >= 1 && sessionNum <= 4 ? sessionNum - 1 : 0);
    if (restoringGUI_) return;
    refreshCurrentDateIfNeeded();
    refreshLocaleIfNeeded();
    auto dialog =
        std::make_shared<ExLogOptionsController>(screenContext(), schDay, schDate, sessionNum);
    dialog->setMessageDelegate(this);
    if (devPad_)
        presentInPopover(dialog);
    else if (navController_)
        navController_->presentViewController(dialog, true);
}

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
