#include "Classes/exlib/ExDetailsController.h"
#include "Classes/exlib/ExPopUps.h"
#include "MyApp/MyApp.h"
#include "Platform/ui/ViewController.h"

// The exercise details page: pushed for an entry of the current list, or popped up over the
// screen that made the exercise current.

void MyApp::showExerciseDetailsForListInd(std::int64_t ind) {
    exLoadListInd(ind, 0);
    addViewController(std::make_shared<ExDetailsController>(screenContext(), false));
}

void MyApp::showExDetailsPopedUpOver(ui::ViewController& screen) {
    if (!state_.exercise) return;
    screen.presentViewController(std::make_shared<ExDetailsController>(screenContext(), true),
                                 true);
}

std::shared_ptr<KVMessageController> MyApp::presentExDetails(ui::ViewController& from,
                                                             KVMessageDelegate* delegate) {
    return ExPopUps::presentDetails(screenContext(), from, delegate);
}

std::shared_ptr<KVMessageController> MyApp::presentExEditor(ui::ViewController& from,
                                                            KVMessageDelegate* delegate) {
    return ExPopUps::presentEditor(screenContext(), from, delegate);
}
