#include "Classes/routines/WkFavSelectGrpController.h"

#include "Classes/context/KVAppData.h"
#include "Classes/context/RoutinesOpeners.h"
#include "Classes/entities/TextFormat.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/NavigationController.h"

std::string WkFavSelectGrpController::sectionTitle() const {
    return formatText("%@ (%@)", {fnd::localized("groups"), fnd::localized("wkFavWks")});
}

std::shared_ptr<ui::View> WkFavSelectGrpController::makeHeader() {
    auto header = std::make_shared<ui::View>(gfx::Rect{0, 0, 320, 60});
    btnRemove_ = makeHeaderButton({10, 10, 170, 40}, "remFromFavs");
    btnRemove_->setIdentifier("btnRemove");
    btnRemove_->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { btnRemoveAction(); });
    header->addSubview(btnRemove_);
    btnEdit_ = makeHeaderButton({190, 10, 120, 40}, "editFavs");
    btnEdit_->setIdentifier("btnEdit");
    btnEdit_->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { btnEditAction(); });
    header->addSubview(btnEdit_);
    return header;
}

void WkFavSelectGrpController::leaveAfterSave() {
    // The routine's screen underneath shows the routine's favourites state: it is made again.
    // This screen, popped while its Save button acts, goes on the next turn of the run loop.
    std::shared_ptr<ui::ViewController> popped;
    if (auto* nav = navigationController()) popped = nav->popViewController(false);
    ctx_.open.routines.reopenWorkoutDetails();
    fnd::mainLoop().post([popped = std::move(popped)] {});
}
