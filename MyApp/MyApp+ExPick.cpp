/*
 * Lets a screen ask for exercises: a stack of search screens is presented over it, and the picks
 * go back through KVAddsEx. addExToController with a search type starts this, keeping the asking
 * screen in addingExToController_ and saving the exercise list; closePickerThen and
 * addExDoneAction put the list back and clear the asking screen. The body map for days follows the
 * same path of save, present and restore, with its asking screen in state_. Replacing an exercise
 * enters the same picker, after a sheet if there is something to choose.
 */
#include "Classes/context/KVAddsEx.h"
#include "Classes/context/RoutinesOpeners.h"
#include "Classes/data/KVModel.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/ExerciseHdr.h"
#include "Classes/entities/Muscle.h"
#include "Classes/exlib/BodyTableController.h"
#include "Classes/exlib/ExPicking.h"
#include "Classes/exlib/ExercisesController.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/shell/MyNavigationTransitioningDelegate.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/QZAlertManage.h"
#include "MyApp/MyApp.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/NavigationBar.h"

// Picking exercises for another screen: the picker presented over the asking screen with the
// library's search screens, the hand-over of picked exercises, the replace sheet and the
// muscles used by days. The library's list is kept while picking and put back after.

namespace {

// What presents for a screen: the screen, or the stack it lies in.
ui::ViewController* presenterFor(ui::ViewController* screen) {
    // Used both to present the picker and to find it again for closing. A screen that already
    // presents something is returned itself, so that the dismissal goes to it; otherwise its stack
    // stands in for it. Null gives null, and the callers then present or dismiss nothing.
    if (!screen) return nullptr;
    if (!screen->presentedViewController() && screen->navigationController())
        return screen->navigationController();
    return screen;
}

// The tag tells the two sheets apart when one is answered. With information the first button is
// not a muscle, so the same button number means something else in each.
enum PickSheetTag { kTagReplace = 1, kTagReplaceWithInfo = 2 };

}  // namespace

std::shared_ptr<ui::NavigationController> MyApp::newPickerStack(
    std::shared_ptr<ui::ViewController> root) {
    auto stack = std::make_shared<MyNavigationController>(
        std::move(root), [this] { return supportedInterfaceOrientations(); },
        [this] { viewBackAction(); });
    // Made once and shared by the picker stacks. The stack is given a plain pointer, so the
    // application keeps the owner.
    if (!navTransitioningDelegate_)
        navTransitioningDelegate_ = std::make_unique<MyNavigationTransitioningDelegate>();
    stack->setDelegate(navTransitioningDelegate_.get());
    auto& bar = stack->navigationBar();
    bar.setTranslucent(false);
    bar.setTintColor(theme_ ? theme_->clrNavBar : std::nullopt);
    if (!theme_ || !theme_->clrNavBar) bar.setBarStyle(ui::NavigationBar::Style::Black);
    // Presented over another screen, the stack hides it: the lists on it have clear backgrounds.
    stack->view().setBackgroundColor(clrBgnd());
    return stack;
}

// The list is saved before any search screen is made, because the search by name applies a filter
// of its own to the library. searchTypeFor may turn the default type into another one.
void MyApp::addExToController(ui::ViewController* controller, int defSearchType, int exType) {
    ExPicking picking(state_, kv_.get());
    const int type = picking.searchTypeFor(defSearchType);
    addingExToController_ = controller;
    picking.saveExHeaders();
    showExSearchControllerForType(type, exType);
}

// Type 0 opens the favourite exercise groups, 1 the body table, 2 the search by name and 3 the
// favourite routine groups. Another value opens nothing, though it is still recorded in state_.
void MyApp::showExSearchControllerForType(int type, int exType) {
    state_.addingExSearchType = type;
    std::shared_ptr<ui::ViewController> screen;
    // The muscle is cleared in all four filters, so that one chosen in an earlier search does not
    // narrow the new one.
    auto zeroMuscles = [this] {
        for (KVExFilter* f :
             {&state_.exWgtFilter, &state_.exCarFilter, &state_.exStrFilter, &state_.exPlyoFilter})
            f->msIdn = 0;
    };
    switch (type) {
        case 0:
            zeroMuscles();
            screen = context_.open.routines.favGroupsForPicking(0);
            break;
        case 1: {
            auto table = std::make_shared<BodyTableController>(screenContext(), true);
            table->setExType(exType);
            screen = table;
            break;
        }
        case 2:
            state_.exNameSearched = "";
            exLibrary().exSelectWeightsFilter();
            zeroMuscles();
            // Applied last, once the name, the weights filter and the muscles are set; applied
            // earlier, the list would still follow the old values.
            applyExFilter();
            screen = std::make_shared<ExercisesController>(screenContext(), true, 2, false, true);
            break;
        case 3:
            screen = context_.open.routines.favGroupsForPicking(3);
            break;
        default:
            return;
    }
    // An open picker is reused. With screens A, B and C on it, a new search leaves A and the new
    // screen; with A alone nothing is popped.
    if (auto* stack = pickingStack()) {
        // The first search screen stays under every later one.
        if (stack->viewControllers().size() > 1)
            stack->popToViewController(stack->viewControllers().front().get(), false);
        stack->pushViewController(std::move(screen), false);
        return;
    }
    if (auto* presenter = presenterFor(addingExToController_))
        presenter->presentViewController(newPickerStack(std::move(screen)), true);
}

void MyApp::showExercisesForPicking(int cmbInd, bool cmbBack) {
    if (auto* stack = pickingStack())
        stack->pushViewController(
            std::make_shared<ExercisesController>(screenContext(), true, cmbInd, cmbBack, false),
            true);
}

void MyApp::restoreExHeaders() {
    ExPicking(state_, kv_.get()).restoreExHeaders();
}

// Ends the picking and then gives the asking screen its exercises. The library's list is put back
// first, so the asking screen finds its own list and not the picker's.
void MyApp::closePickerThen(std::function<void(KVAddsEx&)> handOver) {
    restoreExHeaders();
    auto* presenter = presenterFor(addingExToController_);
    auto finish = [this, handOver = std::move(handOver)] {
        auto* asking = dynamic_cast<KVAddsEx*>(addingExToController_);
        // Cleared before the hand-over, so that an asking screen which starts another pick from
        // inside it does not lose its new registration.
        addingExToController_ = nullptr;
        if (asking && handOver) handOver(*asking);
    };
    // As the completion of the dismissal, the hand-over waits until the picker is gone. With
    // nothing presented it runs at once.
    if (presenter && presenter->presentedViewController())
        presenter->dismissViewController(true, std::move(finish));
    else
        finish();
}

// Without close, the picker and the asking screen's registration both stay, so several exercises
// can be added one after another.
void MyApp::addExToController(std::int32_t exIdn, bool close) {
    if (!close) {
        if (auto* asking = dynamic_cast<KVAddsEx*>(addingExToController_)) asking->addExIdn(exIdn);
        return;
    }
    closePickerThen([exIdn](KVAddsEx& asking) { asking.addExIdn(exIdn); });
}

void MyApp::addExsToController(const std::vector<std::int32_t>& exIdns, bool close) {
    auto* asking = dynamic_cast<KVAddsEx*>(addingExToController_);
    // Asked before anything is closed: for a screen that does not take lists nothing happens, and
    // the picker stays open even when close is set.
    if (!asking || !asking->answersAddExIdns()) return;
    if (!close) {
        asking->addExIdns(exIdns);
        return;
    }
    closePickerThen([exIdns](KVAddsEx& a) { a.addExIdns(exIdns); });
}

// Leaves the picker without handing anything over. The asking screen is cleared last because the
// presenter is found through it.
void MyApp::addExDoneAction() {
    restoreExHeaders();
    if (auto* presenter = presenterFor(addingExToController_))
        if (presenter->presentedViewController()) presenter->dismissViewController(true);
    addingExToController_ = nullptr;
}

// Muscle -1 stands for no particular muscle and asks for search type 0. For another muscle the
// picker is opened first and the muscle selected afterwards, and only if the screen on top really
// is a body table, as searchTypeFor may have led elsewhere.
void MyApp::selectBodyTableMs(std::int32_t msIdn) {
    if (msIdn == -1) {
        addExToController(addingExToController_, 0, 2);
        return;
    }
    addExToController(addingExToController_, 1, ExPicking::exTypeForMuscle(msIdn));
    if (auto* stack = pickingStack())
        if (auto* table = dynamic_cast<BodyTableController*>(stack->topViewController()))
            table->selectMs(msIdn);
}

void MyApp::replaceEx(const KVEx& ex, ui::ViewController* controller, bool info) {
    addingExToController_ = controller;
    // Static, so that the pointer to it stays valid for an exercise of neither kind, which counts
    // as having no muscles.
    static const std::vector<std::shared_ptr<ExMs>> none;
    const auto* links = &none;
    if (const auto* full = dynamic_cast<const Exercise*>(&ex))
        links = &full->muscles;
    else if (const auto* hdr = dynamic_cast<const ExerciseHdr*>(&ex))
        links = &hdr->muscles;
    const int first = ExPicking(state_, kv_.get()).fillReplaceMuscles(*links, ex.getExType());
    // With fewer than two entries there is nothing to choose, and the picker opens at once on the
    // muscle that fillReplaceMuscles returned. The information button needs the sheet in any case.
    if (!info && state_.mssExReplace.size() < 2) {
        selectBodyTableMs(first);
        return;
    }
    std::vector<std::string> buttons;
    // This button comes first and shifts the others: with two muscles there are three buttons, and
    // button 1 is entry 0 of mssExReplace.
    if (info) buttons.push_back(fnd::localized("exInfo"));
    for (const auto& ms : state_.mssExReplace) {
        const std::string title = ms->idn < 0 ? fnd::localized("Replace") : ms->nicOrName();
        buttons.push_back(info ? "\u21C4 " + title : title);
    }
    state_.infoExIdn = info ? ex.getIdn() : 0;
    const auto cancel =
        devPad_ ? std::nullopt : std::optional<std::string>(fnd::localized("Cancel"));
    auto sheet =
        QZAlertManage::actionSheet(fnd::localized(info ? "exInfo_Replace" : "exReplaceMsg"), this,
                                   cancel, std::nullopt, buttons);
    sheet->setTag(info ? kTagReplaceWithInfo : kTagReplace);
    sheet->setActionSheetStyle(1);
    sheet->showInView(controller && controller->isViewLoaded() ? &controller->view() : nullptr);
}

// Shows the muscles used by the given days. The list is saved here and put back by bmapDoneAction,
// so the two belong together.
void MyApp::bodyMapForController(ui::ViewController* controller,
                                 const std::vector<std::shared_ptr<CDay>>& days,
                                 std::int64_t dayInd) {
    state_.showingBMapForController = controller;
    ExPicking(state_, kv_.get()).saveExHeaders();
    auto table = std::make_shared<BodyTableController>(screenContext(), true);
    table->setUsedDays(days, dayInd);
    if (auto* presenter = presenterFor(controller))
        presenter->presentViewController(newPickerStack(std::move(table)), true);
}

void MyApp::bmapDoneAction() {
    restoreExHeaders();
    if (auto* presenter = presenterFor(state_.showingBMapForController))
        if (presenter->presentedViewController()) presenter->dismissViewController(true);
    state_.showingBMapForController = nullptr;
}

void MyApp::showBodyMapInSameView(bool sameView) {
    auto table = std::make_shared<BodyTableController>(screenContext(), false);
    if (sameView)
        switchToViewController(std::move(table));
    else
        addViewController(std::move(table));
}

void MyApp::showBodyTableForMuscles(const std::vector<std::shared_ptr<ExMs>>& links) {
    auto table = std::make_shared<BodyTableController>(screenContext(), false);
    table->setUsedMuscles(links);
    addViewController(std::move(table));
}

// Gives 0 and copies nothing until a data layer exists and setFileDst has named the destination
// file.
std::int32_t MyApp::copyExToDst(Exercise& ex,
                                const std::vector<std::shared_ptr<ExerciseHdr>>& dstExHeaders) {
    if (!kv_ || !fileInfoDst_) return 0;
    return kv_->copyEx(ex, fileInfoDst_, dstExHeaders);
}
