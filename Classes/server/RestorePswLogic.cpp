/*
 * Works out what each password block shows and takes over the dialog's answers.
 */
#include "Classes/server/RestorePswLogic.h"

RestorePswLogic::Block RestorePswLogic::block(int which) const {
    const Part& p = part(which);
    Block b;
    b.shown = p.needPsw;
    b.fieldShown = p.needPsw && p.knowPsw;
    if (!p.needPsw) return b;
    b.switchOn = p.knowPsw;
    b.nameKey = which == kWk ? "srvShareWk" : "srvShareMs";
    b.field = p.psw;
    return b;
}

// Flips only knowPsw; the stored password survives, so switching off and on brings it back.
RestorePswLogic::Block RestorePswLogic::toggle(int which) {
    Part& p = which == kWk ? wk : ms;
    p.knowPsw = !p.knowPsw;
    return block(which);
}

void RestorePswLogic::close(int result, bool wkOn, bool msOn, const std::string& wkField,
                            const std::string& msField) {
    // Recorded for Cancel too, before the early return that leaves both parts unchanged.
    messageResult = result;
    if (result != 0) return;
    wk.knowPsw = wkOn;
    ms.knowPsw = msOn;
    wk.psw = wkField;
    ms.psw = msField;
}
