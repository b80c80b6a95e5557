/*
 * Runs a pick for an asking screen from its start to the hand-over. The asking screen is recorded
 * first and anchors the rest: the picker's stack is found by looking at what that screen, or the
 * stack it lies in, presents, so the record has to last until the picker is dismissed. The
 * exercise list is saved before the picker opens and restored by Done or by a closing pick. The
 * replace sheet answers later, from the muscles and the exercise number left in state_. The body
 * map for days saves and restores the list too, but is tracked by bmap_.
 */
#include "Classes/context/KVAddsEx.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVOpenerHost.h"
#include "Classes/context/RoutinesOpeners.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/ExerciseHdr.h"
#include "Classes/entities/Muscle.h"
#include "Classes/exlib/BodyTableController.h"
#include "Classes/exlib/ExLibrary.h"
#include "Classes/exlib/ExPicking.h"
#include "Classes/exlib/ExercisesController.h"
#include "Classes/exlib/ExlibScreenOpeners.h"
#include "Classes/ui/QZAlertManage.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/NavigationController.h"

// Picking exercises for another screen: the picker presented over the asking screen with the
// library's search screens, the hand-over of picked exercises, the replace sheet and the
// muscles used by days. The library's list is kept while picking and put back after.

namespace {

// What presents for a screen: the screen, or the stack it lies in.
ui::ViewController* presenterFor(ui::ViewController* screen) {
    if (!screen) return nullptr;
    // A screen that already presents something is returned as it is, so that closing reaches the
    // real presenter; otherwise its stack does the presenting.
    if (!screen->presentedViewController() && screen->navigationController())
        return screen->navigationController();
    return screen;
}

// The share that keeps a screen of a stack, or a presented one, alive.
std::shared_ptr<ui::ViewController> ownersShare(ui::ViewController* screen) {
    // The raw pointer carries no ownership, so the matching shared pointer is looked up in the
    // stack first and at the presenter second. A screen found in neither place gives null and is
    // recorded as no asking screen.
    if (!screen) return nullptr;
    if (auto* stack = screen->navigationController())
        for (const auto& kept : stack->viewControllers())
            if (kept.get() == screen) return kept;
    if (auto* presenter = screen->presentingViewController())
        if (presenter->presentedViewController() == screen)
            return presenter->presentedViewControllerPtr();
    return nullptr;
}

}  // namespace

void ExlibScreenOpeners::setAddingExToController(ui::ViewController* controller) {
    addingExTo_ = ownersShare(controller);
}

ui::NavigationController* ExlibScreenOpeners::pickingStack() const {
    if (addingExToController() == nullptr) return nullptr;
    // A screen inside a stack presents through that stack.
    ui::ViewController* presenter = addingExToController();
    if (presenter->presentedViewController() == nullptr &&
        presenter->navigationController() != nullptr)
        presenter = presenter->navigationController();
    // The cast also gives null when nothing is presented or when it is not a stack, so the result
    // doubles as the test for an open picker.
    return dynamic_cast<ui::NavigationController*>(presenter->presentedViewController());
}

void ExlibScreenOpeners::addExToController(ui::ViewController* controller, int defSearchType,
                                           int exType) {
    ExPicking picking(state_, ctx_.data.kv());
    const int type = picking.searchTypeFor(defSearchType);
    // Recorded before the search opens, since showExSearchControllerForType presents over this
    // screen. selectBodyTableMs comes through here again with the same screen to change the
    // search.
    setAddingExToController(controller);
    picking.saveExHeaders();
    showExSearchControllerForType(type, exType);
}

void ExlibScreenOpeners::showExSearchControllerForType(int type, int exType) {
    state_.addingExSearchType = type;
    std::shared_ptr<ui::ViewController> screen;
    auto zeroMuscles = [this] {
        // The muscle is cleared in all four filters, because one left from an earlier search could
        // still narrow the list after a change of filter.
        for (KVExFilter* f :
             {&state_.exWgtFilter, &state_.exCarFilter, &state_.exStrFilter, &state_.exPlyoFilter})
            f->msIdn = 0;
    };
    switch (type) {
        case 0:
            zeroMuscles();
            screen = ctx_.open.routines.favGroupsForPicking(0);
            break;
        case 1: {
            auto table = std::make_shared<BodyTableController>(ctx_, true);
            table->setExType(exType);
            screen = table;
            break;
        }
        case 2:
            state_.exNameSearched = "";
            // The order counts: the filter is selected, the muscles are cleared and then the
            // filter is applied, so the list rests on the final settings before its screen is
            // made.
            exLibrary().exSelectWeightsFilter();
            zeroMuscles();
            exLibrary().applyExFilter();
            screen = std::make_shared<ExercisesController>(ctx_, true, 2, false, true);
            break;
        case 3:
            screen = ctx_.open.routines.favGroupsForPicking(3);
            break;
        default:
            return;
    }
    // In an open picker the new screen replaces whatever lies above the first one: favourites, map
    // and list become favourites and name search after a switch to type 2. Otherwise a new stack
    // is presented.
    if (auto* stack = pickingStack()) {
        // The first search screen stays under every later one.
        if (stack->viewControllers().size() > 1)
            stack->popToViewController(stack->viewControllers().front().get(), false);
        stack->pushViewController(std::move(screen), false);
        return;
    }
    if (auto* presenter = presenterFor(addingExToController()))
        presenter->presentViewController(host_.newPresentedStack(std::move(screen)), true);
}

void ExlibScreenOpeners::showExercisesForPicking(int cmbInd, bool cmbBack) {
    if (auto* stack = pickingStack())
        stack->pushViewController(
            std::make_shared<ExercisesController>(ctx_, true, cmbInd, cmbBack, false), true);
}

// Restores the list first and hands over once the picker has been dismissed, or at once when
// nothing is presented.
void ExlibScreenOpeners::closePickerThen(std::function<void(KVAddsEx&)> handOver) {
    ExPicking(state_, ctx_.data.kv()).restoreExHeaders();
    auto* presenter = presenterFor(addingExToController());
    auto finish = [this, handOver = std::move(handOver)] {
        auto* asking = dynamic_cast<KVAddsEx*>(addingExToController());
        // Cleared before the hand-over, so that a hand-over which starts another pick does not
        // have its own asking screen wiped afterwards.
        setAddingExToController(nullptr);
        if (asking && handOver) handOver(*asking);
    };
    if (presenter && presenter->presentedViewController())
        presenter->dismissViewController(true, std::move(finish));
    else
        finish();
}

void ExlibScreenOpeners::addExToController(std::int32_t exIdn, bool close) {
    // Without close the picker stays open and can deliver more. An asking screen that is not a
    // KVAddsEx gets nothing.
    if (!close) {
        if (auto* asking = dynamic_cast<KVAddsEx*>(addingExToController())) asking->addExIdn(exIdn);
        return;
    }
    closePickerThen([exIdn](KVAddsEx& asking) { asking.addExIdn(exIdn); });
}

void ExlibScreenOpeners::addExsToController(const std::vector<std::int32_t>& exIdns, bool close) {
    auto* asking = dynamic_cast<KVAddsEx*>(addingExToController());
    // The asking screen must accept lists; otherwise the call ends here and the picker stays open,
    // even with close set.
    if (!asking || !asking->answersAddExIdns()) return;
    if (!close) {
        asking->addExIdns(exIdns);
        return;
    }
    closePickerThen([exIdns](KVAddsEx& a) { a.addExIdns(exIdns); });
}

// Leaves the picker without handing anything over. The presenter is found through the asking
// screen, so that record is cleared last.
void ExlibScreenOpeners::addExDoneAction() {
    ExPicking(state_, ctx_.data.kv()).restoreExHeaders();
    if (auto* presenter = presenterFor(addingExToController()))
        if (presenter->presentedViewController()) presenter->dismissViewController(true);
    setAddingExToController(nullptr);
}

void ExlibScreenOpeners::selectBodyTableMs(std::int32_t msIdn) {
    // With -1 there is no muscle to select, so the search starts from default type 0 instead of
    // the body table's 1.
    if (msIdn == -1) {
        addExToController(addingExToController(), 0, 2);
        return;
    }
    addExToController(addingExToController(), 1, ExPicking::exTypeForMuscle(msIdn));
    // searchTypeFor settles the type, so the top screen may be something other than the body
    // table; the muscle is selected when it is one.
    if (auto* stack = pickingStack())
        if (auto* table = dynamic_cast<BodyTableController*>(stack->topViewController()))
            table->selectMs(msIdn);
}

void ExlibScreenOpeners::replaceEx(const KVEx& ex, ui::ViewController* controller, bool info) {
    setAddingExToController(controller);
    // An exercise that is not an ExerciseHdr brings no muscle links and gets this empty list.
    static const std::vector<std::shared_ptr<ExMs>> none;
    const auto* links = &none;
    if (const auto* hdr = dynamic_cast<const ExerciseHdr*>(&ex)) links = &hdr->muscles;
    const int first = ExPicking(state_, ctx_.data.kv()).fillReplaceMuscles(*links, ex.getExType());
    // With fewer than two muscles and no info button there is nothing to choose, so the sheet is
    // skipped and the picker opens for the first muscle.
    if (!info && state_.mssExReplace.size() < 2) {
        selectBodyTableMs(first);
        return;
    }
    // The button order is a contract with actionSheetDidDismiss, which turns positions back into
    // entries of mssExReplace. With info and muscles A and B the buttons are info, A, B, so each
    // muscle sits one place later.
    std::vector<std::string> buttons;
    if (info) buttons.push_back(fnd::localized("exInfo"));
    for (const auto& ms : state_.mssExReplace) {
        const std::string title = ms->idn < 0 ? fnd::localized("Replace") : ms->nicOrName();
        buttons.push_back(info ? "\u21C4 " + title : title);
    }
    // The sheet is answered after this method has returned, so the exercise number waits in
    // state_.
    state_.infoExIdn = info ? ex.getIdn() : 0;
    const auto cancel =
        ctx_.ui.devPad() ? std::nullopt : std::optional<std::string>(fnd::localized("Cancel"));
    auto sheet =
        QZAlertManage::actionSheet(fnd::localized(info ? "exInfo_Replace" : "exReplaceMsg"), this,
                                   cancel, std::nullopt, buttons);
    sheet->setTag(info ? kTagReplaceWithInfo : kTagReplace);
    sheet->setActionSheetStyle(1);
    sheet->showInView(controller && controller->isViewLoaded() ? &controller->view() : nullptr);
}

void ExlibScreenOpeners::actionSheetDidDismiss(QZAlertManage& sheet, std::int64_t buttonIndex) {
    // If a destructive button takes place 0, the choices start at 1.
    const std::int64_t first = sheet.destructiveButtonIndex() == 0 ? 1 : 0;
    const bool cancel = buttonIndex < 0 || buttonIndex == sheet.cancelButtonIndex();
    const auto& muscles = state_.mssExReplace;
    auto selectMuscle = [&](std::int64_t entry) {
        // An index without a matching muscle is dropped here instead of reading past the list.
        if (entry >= 0 && static_cast<size_t>(entry) < muscles.size())
            selectBodyTableMs(muscles[static_cast<size_t>(entry)]->idn);
    };
    switch (sheet.tag()) {
        case kTagReplace:
            if (cancel)
                setAddingExToController(nullptr);
            else
                selectMuscle(buttonIndex - first);
            break;
        case kTagReplaceWithInfo:
            if (cancel) {
                setAddingExToController(nullptr);
            } else if (buttonIndex - first == 0) {
                exLoadIdn(state_.infoExIdn, 0);
                // The details are presented over the asking screen, so its record is cleared after
                // this call.
                if (auto* adding = addingExToController()) showExDetailsPopedUpOver(*adding);
                setAddingExToController(nullptr);
            } else {
                // The extra 1 skips the info button: with first at 0, button 2 gives entry 1, the
                // second muscle.
                selectMuscle(buttonIndex - first - 1);
            }
            break;
        case kTagIntroMovie:
            if (buttonIndex == 0)
                getIntroMovie(11);
            else if (buttonIndex == 1)
                getIntroMovie(12);
            break;
        default:
            break;
    }
}

void ExlibScreenOpeners::bodyMapForController(ui::ViewController* controller,
                                              const std::vector<std::shared_ptr<CDay>>& days,
                                              std::int64_t dayInd) {
    auto* presenter = presenterFor(controller);
    // Leaving before the save keeps save and restore paired: with no map presented, there is no
    // Done to restore the list.
    if (!presenter) return;
    ExPicking(state_, ctx_.data.kv()).saveExHeaders();
    auto table = std::make_shared<BodyTableController>(ctx_, true);
    table->setUsedDays(days, dayInd);
    auto map = host_.newPresentedStack(std::move(table));
    // Noted before the move below empties map. bmap_ is a weak reference, so it does not keep a
    // closed map alive.
    bmap_ = map;
    presenter->presentViewController(std::move(map), true);
}

void ExlibScreenOpeners::bmapDoneAction() {
    ExPicking(state_, ctx_.data.kv()).restoreExHeaders();
    // The map closes from its presenter, whether or not the screen it was opened for is left.
    if (auto map = bmap_.lock())
        if (auto* presenter = map->presentingViewController())
            presenter->dismissViewController(true);
    bmap_.reset();
}
