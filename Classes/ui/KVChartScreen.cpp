/*
 * Applies the scheme on the first layout pass only, while every pass takes the grid from the
 * orientation, places the header and graph, and draws the chart again through the derived screen's
 * initChart.
 */
#include "Classes/ui/KVChartScreen.h"

#include "Classes/context/KVUiServices.h"
#include "Classes/ui/GraphView.h"
#include "Classes/ui/HistoryChartFrames.h"
#include "Classes/ui/TblGrpHdrView.h"

KVChartScreen::KVChartScreen(std::string layoutName, const KVScreenContext& context, bool looseGrid)
    : KVScreen(std::move(layoutName), context), isLooseGrid_(looseGrid) {}

KVChartScreen::~KVChartScreen() = default;

void KVChartScreen::viewWillLayoutSubviews() {
    if (!laidOut_) {
        laidOut_ = true;
        schemeDidChange();
    }
    // Comes before the placing and drawing, so that initChart and the badge find the grid of the
    // new orientation.
    isLooseGrid_ = HistoryChartFrames::followOrientation(ctx_, *this);
    adjustLayout();
    initChart();
    showFileBadge(isLooseGrid_);
    fixNavItemSize();
}

void KVChartScreen::adjustLayout() {
    if (graphView_ && headerView_)
        HistoryChartFrames::place(ctx_, view(), *headerView_, *graphView_);
}

void KVChartScreen::viewDidAppear(bool /*animated*/) {
    screenDidAppear();
}

void KVChartScreen::viewWillDisappear(bool /*animated*/) {
    screenWillDisappear();
}

unsigned KVChartScreen::supportedInterfaceOrientations() const {
    return ctx_.ui.supportedInterfaceOrientationsForGraph();
}
