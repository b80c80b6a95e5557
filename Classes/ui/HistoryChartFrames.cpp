/*
 * Arranges a history chart screen in two independent steps, one for the navigation and status bars
 * and one for the header and chart frames. Both ask the same test for a phone in landscape, so
 * bars and frames agree as long as both are run after a turn.
 */
#include "Classes/ui/HistoryChartFrames.h"

#include "Classes/context/KVUiServices.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/InterfaceOrientation.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/View.h"
#include "Platform/ui/ViewController.h"

bool HistoryChartFrames::phoneLandscape(const KVScreenContext& context) {
    return !context.ui.devPad() &&
           ui::isLandscape(ui::Application::shared().interfaceOrientation());
}

bool HistoryChartFrames::followOrientation(const KVScreenContext& context,
                                           ui::ViewController& screen) {
    ui::Application& app = ui::Application::shared();
    ui::NavigationController* nav = screen.navigationController();
    if (phoneLandscape(context)) {
        if (nav) nav->setNavigationBarHidden(true);
        app.setStatusBarHidden(true);
        return false;
    }
    // The bars come back only in Portrait. In other orientations that get here, such as landscape
    // on a pad, they keep their present state.
    if (app.interfaceOrientation() == ui::InterfaceOrientation::Portrait) {
        if (nav) nav->setNavigationBarHidden(false);
        app.setStatusBarHidden(false);
    }
    return !context.ui.devPad();
}

void HistoryChartFrames::place(const KVScreenContext& context, ui::View& view, ui::View& header,
                               ui::View& chart) {
    const gfx::Rect b = view.bounds();
    if (phoneLandscape(context)) {
        header.setHidden(true);
        chart.setFrame({0, 0, b.width, b.height});
        return;
    }
    header.setHidden(false);
    // The header keeps its own height and the chart gets the rest, less 2 at the sides and bottom:
    // in a 320 x 480 view with a header of 44 it is 316 x 434.
    const double h = header.frame().height;
    header.setFrame({0, 0, b.width, h});
    chart.setFrame({2, h, b.width - 4, b.height - h - 2});
}
