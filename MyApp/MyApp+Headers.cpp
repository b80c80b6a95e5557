/*
 * Passes header set-up on to the header factory, with the window's frame width read anew at each
 * call. Both headerFactory_ and window_ are dereferenced unchecked, so they must exist before
 * these calls.
 */
#include "Classes/ui/KVHeaderFactory.h"
#include "MyApp/MyApp.h"
#include "Platform/ui/Window.h"

// The header views that take the window's width.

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
