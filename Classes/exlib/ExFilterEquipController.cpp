/*
 * Shows the equipment flags of an exercise filter as four switches and writes the switches back.
 * showFilter reads the flags through switchesForFilter, and writeFilter passes the switch states
 * to writeSwitches. Both sides share one array order, so that each flag returns from the switch
 * that showed it.
 */
#include "Classes/exlib/ExFilterEquipController.h"

#include "Classes/context/KVUiServices.h"
#include "Classes/entities/WsTexts.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/Switch.h"

ExFilterEquipController::ExFilterEquipController(const KVExFilter& filter,
                                                 const KVScreenContext& context)
    : ExFilterDialog("ExFilterEquip", "Equipment", "wkHlpEquip", filter, context) {}

std::array<bool, 4> ExFilterEquipController::switchesForFilter(const KVExFilter& filter) {
    return {filter.eqZ, filter.eqM, filter.eqW, filter.eqP};
}

// The indexes must stay in step with switchesForFilter: with {true, false, true, false} only eqZ
// and eqW are on.
void ExFilterEquipController::writeSwitches(const std::array<bool, 4>& on, KVExFilter& filter) {
    filter.eqZ = on[0];
    filter.eqM = on[1];
    filter.eqW = on[2];
    filter.eqP = on[3];
}

std::vector<ui::Outlet> ExFilterEquipController::controlOutlets() {
    return {ui::outlet("lblZ", lblZ), ui::outlet("lblM", lblM), ui::outlet("lblW", lblW),
            ui::outlet("lblP", lblP), ui::outlet("swZ", swZ_),  ui::outlet("swM", swM_),
            ui::outlet("swW", swW_),  ui::outlet("swP", swP_)};
}

void ExFilterEquipController::showFilter() {
    // The type numbers 1, 4, 2, 6 follow the switch order, not numeric order.
    lblZ->setText(WsTexts::getKVExEquipTypeName(1, false));
    lblM->setText(WsTexts::getKVExEquipTypeName(4, false));
    lblW->setText(WsTexts::getKVExEquipTypeName(2, false));
    lblP->setText(WsTexts::getKVExEquipTypeName(6, false));
    for (auto* l : {lblZ.get(), lblM.get(), lblW.get(), lblP.get()})
        l->setTextColor(context().ui.theme().clrText);
    const auto on = switchesForFilter(filter_);
    swZ_->setOn(on[0]);
    swM_->setOn(on[1]);
    swW_->setOn(on[2]);
    swP_->setOn(on[3]);
}

void ExFilterEquipController::writeFilter(KVExFilter& filter) {
    // While swZ_ is null there are no switch states to read, and the filter keeps its flags.
    if (swZ_) writeSwitches({swZ_->isOn(), swM_->isOn(), swW_->isOn(), swP_->isOn()}, filter);
}
