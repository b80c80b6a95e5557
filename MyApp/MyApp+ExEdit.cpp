#include <string>

#include "Classes/data/KVModel.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/MetItem.h"
#include "Classes/entities/Muscle.h"
#include "Classes/exlib/ExEditController.h"
#include "MyApp/MyApp.h"
#include "Platform/foundation/Bundle.h"

namespace {

// A new exercise as the exercise list's filter suggests it: its type, equipment, isolation kind
// and muscle.
std::shared_ptr<Exercise> newExerciseForFilter(const KVExFilter* filter, KVModel& kv) {
    const KVExFilter f = filter ? *filter : KVExFilter{};
    auto ex = std::make_shared<Exercise>();
    ex->name = fnd::Bundle::main().localizedString("exNewName");
    ex->exType = f.exWgt ? 2 : f.exCar ? 4 : f.exStr ? 3 : f.exPlyo ? 5 : 2;
    if (!ex->defMET().empty())
        if (auto items = kv.exMetItemsForCodes(ex->defMET(), true)) ex->metItems = *items;
    ex->equipType = f.exCar ? 1 : f.eqW ? 2 : f.eqP ? 6 : f.eqM ? 4 : 1;
    ex->isoType = f.isoCmp ? 1 : 0;
    ex->dif = 0;
    if (f.msIdn >= 1)
        if (Muscle* ms = kv.muscles().muscleByIdn(f.msIdn))
            ex->muscles.push_back(std::make_shared<ExMs>(ms, 0, 1));
    ex->resetLogType();
    return ex;
}

}  // namespace

void MyApp::exEdit(int exIdn) {
    if (!kv_) return;
    state_.exHistory.reset();
    state_.exercise =
        exIdn == 0 ? newExerciseForFilter(state_.exCurFilter, *kv_) : kv_->exByIdn(exIdn, true);
    if (!state_.exercise) return;
    // Inside the picker the editor joins the picker's stack, on the name search's source.
    const bool combined = addingExToController_ != nullptr;
    addViewController(
        std::make_shared<ExEditController>(screenContext(), combined, combined ? 2 : -1, false));
}

// Operations of the exercise list, the routines and the favourites that the exercise editor
// calls: recorded until those screens are built.

void MyApp::invalidateExHeaders() {
    placeholders_.record("invalidateExHeaders");
}

void MyApp::deleteViwedExercise() {
    placeholders_.record("deleteViwedExercise");
}

void MyApp::addExToController(int exIdn, bool close) {
    placeholders_.record("addExToController", {std::to_string(exIdn), close ? "1" : "0"});
}

void MyApp::wkClearDays() {
    placeholders_.record("wkClearDays");
}

void MyApp::invalidateFavExHeaders() {
    placeholders_.record("invalidateFavExHeaders");
}

void MyApp::addExerciseToFavGrp(int groupIdn) {
    placeholders_.record("addExerciseToFavGrp", {std::to_string(groupIdn)});
}

void MyApp::showExerciseFavs() {
    placeholders_.record("showExerciseFavs");
}
