/*
 * Opens the exercise library's screens and passes data requests on to ExLibrary, which works on
 * the shared state_. The details page and the editor are given the context rather than an
 * exercise, so the exercise has to be in state_ before they are built. Navigation either adds a
 * screen on top or switches the current one, as the caller asks. When the data file changes, the
 * filters, the list and the loaded exercise are dropped, so that they are not carried into the
 * next file.
 */
#include "Classes/exlib/ExlibScreenOpeners.h"

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVOpenerHost.h"
#include "Classes/entities/AppShared.h"
#include "Classes/entities/Exercise.h"
#include "Classes/exlib/BodyTableController.h"
#include "Classes/exlib/ExDetailsController.h"
#include "Classes/exlib/ExEditController.h"
#include "Classes/exlib/ExLibrary.h"
#include "Classes/exlib/ExMovieDownload.h"
#include "Classes/exlib/ExPopUps.h"
#include "Classes/exlib/ExSmallPics.h"
#include "Classes/exlib/ExercisesController.h"
#include "Classes/ui/QZAlertManage.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/MoviePlayer.h"
#include "Platform/ui/NavigationController.h"

ExlibScreenOpeners::ExlibScreenOpeners(const KVScreenContext& context, KVOpenerHost& host,
                                       std::filesystem::path bundle)
    : ctx_(context), host_(host), bundle_(std::move(bundle)) {}

// Defined here because destroying introduction downloads held by unique_ptr needs the complete
// ExMovieDownload type, which its header provides in this place.
ExlibScreenOpeners::~ExlibScreenOpeners() = default;

// Makes a short-lived worker for each call. What it loads stays in state_, which is why exEdit can
// read state_.exercise after exLoadIdn returns.
ExLibrary ExlibScreenOpeners::exLibrary() {
    return ExLibrary(state_, ctx_.data.kv(), bundle_);
}

void ExlibScreenOpeners::fileChanged() {
    ExLibrary library = exLibrary();
    library.resetFilters();
    library.invalidateExHeaders();
    // The exercise and its logged sets were read from the file left: the next file's log and
    // details read their own.
    forgetExercise();
    state_.exHistDepth = 0;
    state_.exHistMore = false;
}

void ExlibScreenOpeners::invalidateExHeaders() {
    exLibrary().invalidateExHeaders();
}

const ExerciseHdrList* ExlibScreenOpeners::exHeaders() const {
    // Goes through the static function because this method is const and exLibrary() is not.
    return ExLibrary::exHeadersIn(state_, ctx_.data.kv());
}

void ExlibScreenOpeners::putExHeaders(ExerciseHdrList list) {
    exLibrary().putExHeaders(std::move(list));
}

bool ExlibScreenOpeners::reloadExHeadersIfNeeded() {
    return exLibrary().reloadExHeadersIfNeeded();
}

void ExlibScreenOpeners::exLoadIdn(std::int32_t exIdn, std::int64_t histDepth) {
    exLibrary().exLoadIdn(exIdn, histDepth);
}

void ExlibScreenOpeners::exLoadListInd(std::int64_t ind, std::int64_t histDepth) {
    exLibrary().exLoadListInd(ind, histDepth);
}

void ExlibScreenOpeners::exHistoryAddDepth(std::int64_t n) {
    exLibrary().exHistoryAddDepth(n);
}

void ExlibScreenOpeners::showExercisesAndFilter(bool filtered, bool inSameView) {
    // Applied whatever filtered says, and before the screen is made, so the list is ready when the
    // screen first asks for it.
    exLibrary().applyExFilter();
    auto screen = std::make_shared<ExercisesController>(ctx_, false, 0, false, filtered);
    if (inSameView)
        ctx_.nav.switchToViewController(std::move(screen));
    else
        ctx_.nav.addViewController(std::move(screen));
}

void ExlibScreenOpeners::showExNameSearchInSameView(bool sameView) {
    // The name, the selected filter and the muscles are reset together, as in the picker's name
    // search, so the search does not start with an earlier muscle or text.
    state_.exNameSearched = "";
    exLibrary().exSelectWeightsFilter();
    for (KVExFilter* f :
         {&state_.exWgtFilter, &state_.exCarFilter, &state_.exStrFilter, &state_.exPlyoFilter})
        f->msIdn = 0;
    showExercisesAndFilter(true, sameView);
}

void ExlibScreenOpeners::showBodyMapInSameView(bool sameView) {
    auto table = std::make_shared<BodyTableController>(ctx_, false);
    if (sameView)
        ctx_.nav.switchToViewController(std::move(table));
    else
        ctx_.nav.addViewController(std::move(table));
}

void ExlibScreenOpeners::showBodyTableForMuscles(const std::vector<std::shared_ptr<ExMs>>& links) {
    auto table = std::make_shared<BodyTableController>(ctx_, false);
    table->setUsedMuscles(links);
    ctx_.nav.addViewController(std::move(table));
}

// ---- The details page and the editor

void ExlibScreenOpeners::showExerciseDetailsForListInd(std::int64_t ind) {
    // The page is not told the index, so the exercise has to be loaded first.
    exLoadListInd(ind, 0);
    ctx_.nav.addViewController(std::make_shared<ExDetailsController>(ctx_, false));
}

void ExlibScreenOpeners::showExDetailsPopedUpOver(ui::ViewController& screen) {
    // A load that found nothing leaves no exercise, and then no page is presented.
    if (!state_.exercise) return;
    screen.presentViewController(std::make_shared<ExDetailsController>(ctx_, true), true);
}

void ExlibScreenOpeners::presentExDetails(ui::ViewController& from, KVDialogClosed closed) {
    ExPopUps::presentDetails(ctx_, from, std::move(closed));
}

void ExlibScreenOpeners::presentExEditor(ui::ViewController& from, KVDialogClosed closed) {
    ExPopUps::presentEditor(ctx_, from, std::move(closed));
}

void ExlibScreenOpeners::exEdit(int exIdn) {
    // The old exercise and its history go first: if the load below fails, the null check ends the
    // method instead of opening the editor on the previous exercise.
    state_.exercise.reset();
    state_.exHistory.reset();
    if (exIdn == 0)
        state_.exercise = exLibrary().newExercise(fnd::localized("exNewName"));
    else
        exLoadIdn(exIdn, 0);
    if (!state_.exercise) return;
    // Inside the picker the editor joins the picker's stack, on the name search's source.
    const bool combined = addingExToController() != nullptr;
    ctx_.nav.addViewController(
        std::make_shared<ExEditController>(ctx_, combined, combined ? 2 : -1, false));
}

void ExlibScreenOpeners::editViewedExercise() {
    // The details page is popped without animation, so that the editor takes its place in the
    // stack rather than lying above it.
    if (auto* stack = host_.activeStack()) stack->popViewController(false);
    const auto& ex = state_.exercise;
    // ex refers to state_.exercise itself, which exEdit resets at once; the number is passed by
    // value and so survives the reset.
    exEdit(ex ? ex->idn : 0);
}

void ExlibScreenOpeners::copyViewedExercise() {
    const auto& ex = state_.exercise;
    if (!ex) return;
    // Taken before the copy is made, because ex is a reference to state_.exercise and not a share
    // of its own. The editor needs the source's number later.
    const std::int32_t srcIdn = ex->idn;
    // The source's instructions are looked up by number: exercise 57 uses the key "ex57_i", and a
    // missing text becomes an empty string. Type 4 takes a fixed text instead.
    const std::string instructions =
        ex->exType == 4
            ? fnd::localized("exCarNoInstr")
            : AppShared::trStrFromTxtRes("ex" + std::to_string(srcIdn) + "_i").value_or("");
    exLibrary().makeCopyOfExercise(instructions);
    auto editor = std::make_shared<ExEditController>(ctx_, false, -1, false);
    editor->setSrcExId(srcIdn);
    ctx_.nav.switchToViewController(std::move(editor));
}

void ExlibScreenOpeners::deleteViwedExercise() {
    // After a failed deletion the page stays open under the alert; it is popped only once the
    // deletion has succeeded.
    if (!exLibrary().deleteExercise()) {
        QZAlertManage::alert(fnd::localized("Error"), "", nullptr, fnd::localized("OK"), {})
            ->show();
        return;
    }
    if (auto* stack = host_.activeStack()) stack->popViewController(true);
}

// ---- Pictures

std::shared_ptr<gfx::Image> ExlibScreenOpeners::imgSmallForEx(const KVEx& ex) const {
    // Both picture methods give the same smallPics_ to a short-lived ExSmallPics, so whatever it
    // keeps there outlasts the call.
    return ExSmallPics(ctx_.data.kv(), bundle_, &smallPics_).imgSmallForEx(ex);
}

std::shared_ptr<gfx::Image> ExlibScreenOpeners::exImgCircStripForExs(
    const std::vector<std::shared_ptr<KVEx>>& exs, int maxCount) {
    // The device's scale is passed along because the strip's size in pixels depends on the
    // screen's density.
    return ExSmallPics(ctx_.data.kv(), bundle_, &smallPics_)
        .exImgCircStripForExs(exs, maxCount, ui::Device::profile().scale);
}
