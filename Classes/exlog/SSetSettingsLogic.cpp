/*
 * Reads and writes a superset's rest option and note in its move's fields.
 */
#include "Classes/exlog/SSetSettingsLogic.h"

#include "Classes/entities/WMove.h"

bool SSetSettingsLogic::restOn() const {
    return sset_.supsetOpt == 1;
}

void SSetSettingsLogic::setRest(bool on) {
    sset_.supsetOpt = on ? 1 : 0;
    // Set on every call, so flipping the switch on and back off still counts as changed.
    changed_ = true;
}

void SSetSettingsLogic::setNote(const std::string& note) {
    sset_.descr = note;
}

const std::string& SSetSettingsLogic::note() const {
    return sset_.descr;
}
