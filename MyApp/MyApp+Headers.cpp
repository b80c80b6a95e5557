#include <cmath>

#include "Classes/context/ExlibState.h"
#include "Classes/data/KVModel.h"
#include "Classes/exlib/ExlibScreenOpeners.h"
#include "Classes/routines/RoutinesScreenOpeners.h"
#include "Classes/ui/KVHeaderFactory.h"
#include "MyApp/MyApp.h"
#include "Platform/ui/Window.h"

// The header views of the list, history and comparison screens, filled by the header factory
// from the subsystems' selections: the exercise filter in use and the current exercise (the
// library's state), the routine filter (the routines' state).

namespace {

const KVExFilter& headersFilterInUse(const ExlibState& state) {
    static const KVExFilter none;
    return state.exCurFilter ? *state.exCurFilter : none;
}

}  // namespace

void MyApp::initExFilterHdrView(ui::View& view, bool grp, bool nameSearch) {
    headerFactory_->initExFilterHdrView(view, grp, nameSearch);
}

void MyApp::showExFilterInHdrView(ui::View& view) {
    static const Muscles noMuscles;
    headerFactory_->showExFilterInHdrView(view, headersFilterInUse(exlibOpeners_->state()),
                                          kv_ ? kv_->muscles() : noMuscles,
                                          exlibOpeners_->state().exNameSearched.value_or(""));
}

void MyApp::initWkFilterHdrView(ui::View& view) {
    headerFactory_->initWkFilterHdrView(view);
}

void MyApp::showWkFilterInHdrView(ui::View& view) {
    headerFactory_->showWkFilterInHdrView(view, routinesOpeners_->state().wkFilter);
}

void MyApp::initExDatesHdrView(ui::View& view) {
    headerFactory_->initExDatesHdrView(view, exlibOpeners_->state().exercise.get());
}

void MyApp::initExCmpHdrView(ui::View& view) {
    headerFactory_->initExCmpHdrView(view, exlibOpeners_->state().exercise.get());
}

void MyApp::initMsrDatesHdrView(ui::View& view, bool showSides, bool showUnits, bool showGoal) {
    headerFactory_->initMsrDatesHdrView(view, window_->frame().width, showSides, showUnits,
                                        showGoal);
}

void MyApp::initMsrCmpHdrView(ui::View& view, bool showSides, bool showUnits) {
    headerFactory_->initMsrCmpHdrView(view, window_->frame().width, showSides, showUnits);
}

void MyApp::initWkTimeDatesHdrView(ui::View& view) {
    headerFactory_->initWkTimeDatesHdrView(view, window_->frame().width);
}

void MyApp::initSgmYear(ui::SegmentedControl& control, std::int64_t year) {
    headerFactory_->initSgmYear(control, year);
}

void MyApp::initSgmPeriods(ui::SegmentedControl& control, int index, bool limit3Y) {
    headerFactory_->initSgmPeriods(control, index, limit3Y);
}

void MyApp::initSgmUnits(ui::SegmentedControl& control, int msrtype) {
    headerFactory_->initSgmUnits(control, msrtype);
}

void MyApp::initSgmGender(ui::SegmentedControl& control) {
    headerFactory_->initSgmGender(control);
}

void MyApp::initSgmFat(ui::SegmentedControl& control) {
    headerFactory_->initSgmFat(control);
}

void MyApp::initSegmentTableChart(ui::SegmentedControl& control, int index, const void* target,
                                  ui::Control::Action action, bool canTeamCmp) {
    headerFactory_->initSegmentTableChart(control, index, target, std::move(action), canTeamCmp);
}
