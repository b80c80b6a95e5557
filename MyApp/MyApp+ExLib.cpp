/*
 * Connects the exercise library's rules with the screens that show them. Most operations go to an
 * ExLibrary made for the call, which leaves its results in state_, where the screens and the later
 * calls find them. The openers therefore prepare state_ first, by filtering, loading or creating
 * an exercise, and only then push or switch to a screen.
 */
#include "Classes/data/KVModel.h"
#include "Classes/entities/AppShared.h"
#include "Classes/entities/Exercise.h"
#include "Classes/exlib/ExEditController.h"
#include "Classes/exlib/ExLibrary.h"
#include "Classes/exlib/ExSmallPics.h"
#include "Classes/exlib/ExercisesController.h"
#include "Classes/shell/KVPlaceholderController.h"
#include "Classes/ui/QZAlertManage.h"
#include "MyApp/MyApp.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/NavigationController.h"

// The exercise library's operations of the application object: thin over ExLibrary, which keeps
// its rules on the shared state, and the openers of the list, the details page and the editor.

namespace {

// The editor and the details page come with later work; until then they stand in.
std::shared_ptr<ui::ViewController> exLibPlaceholder(KVPlaceholders& placeholders,
                                                     const std::string& opener,
                                                     std::vector<std::string> args,
                                                     const std::string& screen) {
    placeholders.record(opener, std::move(args));
    return std::make_shared<KVPlaceholderController>(screen, 0, "");
}

}  // namespace

// Made anew for each call, so it works with the model open at that moment. Nothing is lost with
// the temporary, as the results live in state_.
ExLibrary MyApp::exLibrary() {
    return ExLibrary(state_, kv_.get(), pathRes_);
}

void MyApp::resetFilters() {
    exLibrary().resetFilters();
}

void MyApp::applyExFilter() {
    exLibrary().applyExFilter();
}

void MyApp::invalidateExHeaders() {
    exLibrary().invalidateExHeaders();
}

bool MyApp::reloadExHeadersIfNeeded() {
    return exLibrary().reloadExHeadersIfNeeded();
}

void MyApp::exLoadIdn(std::int32_t exIdn, std::int64_t histDepth) {
    exLibrary().exLoadIdn(exIdn, histDepth);
}

void MyApp::exLoadListInd(std::int64_t ind, std::int64_t histDepth) {
    exLibrary().exLoadListInd(ind, histDepth);
}

void MyApp::exHistoryWithDepth(std::int64_t n) {
    exLibrary().exHistoryWithDepth(n);
}

void MyApp::exHistoryAddDepth(std::int64_t n) {
    exLibrary().exHistoryAddDepth(n);
}

void MyApp::showExercisesAndFilter(bool filtered, bool inSameView) {
    // The filter runs before the screen is made, so the list opens on the filtered exercises.
    applyExFilter();
    auto screen = std::make_shared<ExercisesController>(screenContext(), false, 0, false, filtered);
    if (inSameView)
        switchToViewController(std::move(screen));
    else
        addViewController(std::move(screen));
}

void MyApp::showExNameSearchInSameView(bool sameView) {
    // The old search text and the msIdn of all four filters are cleared before
    // showExercisesAndFilter, because that call applies them; left in place, they would narrow the
    // new search.
    state_.exNameSearched = "";
    exLibrary().exSelectWeightsFilter();
    for (KVExFilter* f :
         {&state_.exWgtFilter, &state_.exCarFilter, &state_.exStrFilter, &state_.exPlyoFilter})
        f->msIdn = 0;
    showExercisesAndFilter(true, sameView);
}

void MyApp::showExerciseDetailsForListInd(std::int64_t ind) {
    exLoadListInd(ind, 0);
    addViewController(exLibPlaceholder(placeholders_, "showExerciseDetailsForListInd",
                                       {std::to_string(ind)}, "ExDetailsController"));
}

void MyApp::exEdit(int exIdn) {
    // Emptied first, so that the check below can tell a failed load. Otherwise the exercise viewed
    // before would open in the editor in place of the one asked for.
    state_.exercise.reset();
    state_.exHistory.reset();
    // An idn of 0 asks for a new exercise; any other, such as 57, is loaded, with a history depth
    // of 0.
    if (exIdn == 0)
        state_.exercise = exLibrary().newExercise(fnd::localized("exNewName"));
    else
        exLoadIdn(exIdn, 0);
    if (!state_.exercise) return;
    // Inside the picker the editor joins the picker's stack, on the name search's source.
    const bool combined = addingExToController_ != nullptr;
    addViewController(
        std::make_shared<ExEditController>(screenContext(), combined, combined ? 2 : -1, false));
}

void MyApp::editViewedExercise() {
    if (auto* stack = activeStack()) stack->popViewController(false);
    // The idn is passed by value, which matters because exEdit resets state_.exercise at once.
    // With no exercise loaded the 0 opens a new one.
    exEdit(state_.exercise ? state_.exercise->idn : 0);
}

void MyApp::copyViewedExercise() {
    if (!state_.exercise) return;
    // Read before the copy is made, since the instructions and the recorded argument belong to the
    // source exercise.
    const std::int32_t srcIdn = state_.exercise->idn;
    // For idn 57 the text is looked up under "ex57_i", and a missing one becomes empty. Type 4 has
    // one fixed text for all its exercises.
    const std::string instructions =
        state_.exercise->exType == 4
            ? fnd::localized("exCarNoInstr")
            : AppShared::trStrFromTxtRes("ex" + std::to_string(srcIdn) + "_i").value_or("");
    exLibrary().makeCopyOfExercise(instructions);
    switchToViewController(exLibPlaceholder(placeholders_, "copyViewedExercise",
                                            {std::to_string(srcIdn)}, "ExEditController"));
}

void MyApp::deleteViwedExercise() {
    // A failed deletion shows the alert and stays on the screen; only success goes back.
    if (!exLibrary().deleteExercise()) {
        QZAlertManage::alert(fnd::localized("Error"), "", this, fnd::localized("OK"), {})->show();
        return;
    }
    if (auto* stack = activeStack()) stack->popViewController(true);
}

std::string MyApp::imgSmallPathForEx(const KVEx& ex) const {
    return ExSmallPics(kv_.get(), pathRes_).imgSmallPathForEx(ex);
}

std::shared_ptr<gfx::Image> MyApp::imgSmallForEx(const KVEx& ex) const {
    return ExSmallPics(kv_.get(), pathRes_).imgSmallForEx(ex);
}

std::shared_ptr<gfx::Image> MyApp::exImgCircStripForExs(
    const std::vector<std::shared_ptr<KVEx>>& exs, int maxCount) {
    // scale_ is passed along here because the strip is composed for this screen, unlike the single
    // pictures above.
    return ExSmallPics(kv_.get(), pathRes_).exImgCircStripForExs(exs, maxCount, scale_);
}
