/*
 * Shows how one statistic of an exercise compares with other users' values. The choices made here
 * go into the model, and pageHtml hands the model's value maps and the user's own values to the
 * history opener, which returns the page. A pick runs in two steps: pickFieldRow changes the
 * statistic and its names, then didPick brings the decimals and the unit switch into line. The
 * comparison store that the model opens is closed again when the controller is destroyed.
 */
#include "Classes/history/ExLogCompareController.h"

#include <utility>

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/HistoryOpeners.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVHeaderFactory.h"
#include "Classes/ui/KVUpdatingGUI.h"
#include "Classes/ui/NavBarTitleView.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TextField.h"

// model_ is built from exercise_.get(), so exercise_ must stay declared before model_. The
// navigation bar comes last because its title view asks the model for the exercise's id.
ExLogCompareController::ExLogCompareController(const KVScreenContext& context,
                                               std::shared_ptr<Exercise> exercise)
    : KVCompareScreen(context, {kTagGndrAge, kTagGndrAgeDescr, kTagMyData, kTagMyDataCaption,
                                kTagMyGender, kTagMyAge}),
      exercise_(std::move(exercise)),
      model_(context, exercise_.get()) {
    buildNavigationBar();
}

ExLogCompareController::~ExLogCompareController() {
    // Runs in this destructor, while model_ and the overrides of this class still exist; the store
    // is closed after it.
    tearDown();
    model_.closeFile();
}

void ExLogCompareController::buildNavigationBar() {
    sgmView_ = std::make_shared<ui::SegmentedControl>(gfx::Rect{0, 0, 150, 30});
    sgmView_->setIdentifier("sgmView");
    ctx_.ui.headerFactory().initSegmentTableChart(
        *sgmView_, 2, this,
        [this](ui::Control& c) {
            sgmViewAction(static_cast<ui::SegmentedControl&>(c).selectedSegmentIndex());
        },
        true);
    auto title = ctx_.nav.navigationItem(navigationItem(), fnd::localized("History"),
                                         model_.exId() != 0 ? 30 : 15, 2, sgmView_);
    if (ui::Button* back = title ? title->backButton() : nullptr) {
        ctx_.ui.controlFactory().initBtnBarBack(*back);
        KVControlFactory::button(*back, fnd::localized("tbBack"));
    }
}

void ExLogCompareController::setSelectedUnits(int units) {
    model_.setSelectedUnits(units);
    // Before the view loads the units are just kept in the model; buildHeaderControls shows them
    // later through showUnits.
    if (isViewLoaded()) showUnits();
}

void ExLogCompareController::buildHeaderControls() {
    ctx_.ui.headerFactory().initExCmpHdrView(*headerView_, exercise_.get());
    for (auto [tag, name] : {std::pair{kTagGndrAge, "edtGndrAge"}, std::pair{kTagUnits, "sgmUnits"},
                             std::pair{kTagStats, "edtStats"}, std::pair{kTagMyData, "btnMyData"}})
        if (ui::View* v = control(tag)) v->setIdentifier(name);
    // Only exercises of type 2 get a working unit switch. The index is set before the handler is
    // added, so this first selection can't reach switchUnitAction.
    if (auto* units = dynamic_cast<ui::SegmentedControl*>(control(kTagUnits));
        units && model_.exType() == 2) {
        units->setSelectedSegmentIndex(model_.selectedUnits());
        units->addTarget(this, ui::ValueChanged, [this](ui::Control& c) {
            switchUnitAction(static_cast<ui::SegmentedControl&>(c).selectedSegmentIndex());
        });
    }
    showStatsType();
    showUnits();
}

bool ExLogCompareController::needDownload() {
    return ctx_.open.history.cmpNeedDownloadEx(model_.exId());
}

void ExLogCompareController::download() {
    ctx_.open.history.cmpDownloadEx(model_.exId());
}

std::string ExLogCompareController::pageHtml() {
    const auto mine = model_.ownValues();
    // The value maps and the user's own values are both made for the model's current units, so the
    // two can be charted together. For statistic 20 valueSet is empty and is passed on as such.
    return ctx_.open.history.cmpHtmlForVals(
        model_.valueSet(), model_.statLongName(), model_.msrType(), model_.selectedUnits(),
        model_.cmpGender(), model_.cmpAge(), mine, model_.defAgr());
}

void ExLogCompareController::showStatsType() {
    if (auto* f = field(kTagStats)) f->setText(model_.statShortName());
    setLabel(kTagStatsDescr, model_.statLongName());
}

void ExLogCompareController::showUnits() {
    auto* units = dynamic_cast<ui::SegmentedControl*>(control(kTagUnits));
    if (!units) return;
    // The flag stays raised until the method returns, so a handler that checks it, as
    // sgmViewAction does, ignores changes made by code. The index is set last, so the model's
    // units decide the selection whatever the factory set up.
    const KVUpdatingGUI updating(updatingGUI_);
    units->setHidden(!model_.showsUnits());
    ctx_.ui.headerFactory().initSgmUnits(*units, 0);
    units->setSelectedSegmentIndex(model_.selectedUnits());
}

void ExLogCompareController::enableControls(bool enabled) {
    for (int tag : {kTagGndrAge, kTagUnits, kTagStats, kTagMyData})
        if (auto* c = dynamic_cast<ui::Control*>(control(tag))) c->setEnabled(enabled);
}

void ExLogCompareController::sgmViewAction(int segment) {
    if (updatingGUI_) return;
    // Segments 0 and 1 leave for the table and the chart and take the chosen units along; another
    // index does nothing.
    if (segment == 0) ctx_.open.history.switchToExLogTableWithUnits(model_.selectedUnits());
    if (segment == 1) ctx_.open.history.switchToExLogChartWithUnits(model_.selectedUnits());
}

// ---------------------------------------------------------------- the statistic's picker

std::vector<std::string> ExLogCompareController::fieldRows(int tag) {
    return tag == kTagStats ? model_.statRows() : std::vector<std::string>{};
}

int ExLogCompareController::fieldRow(int /*tag*/) {
    return model_.statRow();
}

// Changes the statistic and the two name texts at once. The decimals and the unit switch still
// belong to the former statistic until didPick runs.
void ExLogCompareController::pickFieldRow(int /*tag*/, int row) {
    model_.pickStat(row);
    showStatsType();
}

void ExLogCompareController::didPick() {
    // Needs the new statistic to be set already. Picking row 3 of a weights exercise gives
    // statistic 12: its decimals become 0 and showUnits hides the switch.
    model_.adjustValFormat();
    showUnits();
}
