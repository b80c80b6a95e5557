#include "Classes/exlog/ExLogMoveController.h"

#include "Classes/entities/ELDay.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/WMove.h"
#include "Classes/exlog/ExLogDbWriter.h"
#include "Classes/exlog/ExLogWgtSetCell.h"
#include "Classes/shell/KVAppData.h"
#include "Classes/shell/KVNavigation.h"
#include "Classes/shell/KVUiServices.h"
#include "Classes/ui/QZAlertManage.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/Switch.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/Window.h"

ExLogMoveController::ExLogMoveController(const KVScreenContext& context, double logDate,
                                         int64_t moveNum, bool isRoutineMoveNum, int32_t sdUid,
                                         const std::string& savedExs)
    : ui::ViewController("TableView"), ctx_(context) {
    std::unique_ptr<ExLogWriter> writer;
    if (KVModel* kv = ctx_.data.kv()) writer = std::make_unique<ExLogDbWriter>(*kv);
    session_ = std::make_unique<ExLogSession>(ctx_, std::move(writer));
    session_->openLogDate(logDate, moveNum, isRoutineMoveNum, sdUid, savedExs);
    session_->rowsToCheck = [this] { return visibleRows(); };
    setTitle(session_->title());
}

ExLogMoveController::~ExLogMoveController() {
    session_->rowsToCheck = nullptr;
    if (tbl) {
        tbl->setDataSource(nullptr);
        tbl->setDelegate(nullptr);
    }
}

std::vector<ui::Outlet> ExLogMoveController::layoutOutlets() {
    return {ui::outlet("tbl", tbl),
            ui::optionalOutlet("vExNameBgnd", vExNameBgnd),
            ui::optionalOutlet("lblExName", lblExName),
            ui::optionalOutlet("lblPerformed", lblPerformed),
            ui::optionalOutlet("btnPrevEx", btnPrevEx),
            ui::optionalOutlet("btnNextEx", btnNextEx),
            ui::optionalOutlet("swPerformed", swPerformed),
            ui::optionalOutlet("vSetsBar", vSetsBar),
            ui::optionalOutlet("lblSetsCaption", lblSetsCaption),
            ui::optionalOutlet("sgmSets", sgmSets)};
}

void ExLogMoveController::viewDidLoad() {
    if (!tbl) return;
    tbl->setDataSource(this);
    tbl->setDelegate(this);
    if (btnPrevEx)
        btnPrevEx->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { btnPrevAction(); });
    if (btnNextEx)
        btnNextEx->addTarget(this, ui::TouchUpInside, [this](ui::Control&) { btnNextAction(); });
    if (swPerformed)
        swPerformed->addTarget(this, ui::ValueChanged, [this](ui::Control&) { performedAction(); });
    if (sgmSets)
        sgmSets->addTarget(this, ui::ValueChanged, [this](ui::Control&) { switchSetsAction(); });
    if (lblSetsCaption) lblSetsCaption->setText(fnd::localized("exSets"));
    if (lblPerformed) lblPerformed->setText("✓");
    showMove();
    if (auto text = session_->takeOverLogMessage())
        QZAlertManage::alert(fnd::localized("exOverLogMsgHdr"), *text, this,
                             fnd::localized("Dismiss"), {})
            ->show();
}

void ExLogMoveController::viewWillAppear(bool /*animated*/) {
    showMove();
}

void ExLogMoveController::viewDidAppear(bool /*animated*/) {
    ctx_.ui.hideActIndMsg();
    ctx_.nav.showFileNum();
    ctx_.nav.setRestoringGUI(false);
    session_->setLastWkNavData();
    session_->silent = false;
}

void ExLogMoveController::viewWillDisappear(bool /*animated*/) {
    ctx_.nav.hideFileNum();
    saveOrCancelAndUnscroll();
}

unsigned ExLogMoveController::supportedInterfaceOrientations() const {
    return ctx_.ui.supportedInterfaceOrientations();
}

std::string ExLogMoveController::navData() const {
    return session_->navData().value_or("");
}

bool ExLogMoveController::navBeforeBack() {
    if (!leaving_ && session_->inWorkout() && session_->moveInd() >= 0 &&
        session_->moveInd() < session_->moveCount()) {
        const std::string home =
            fnd::localized(ctx_.nav.navPathCount() < 3 ? "hmHome" : "PrevPage");
        auto sheet = QZAlertManage::actionSheet(
            fnd::localized("tbBack"), this,
            ctx_.ui.devPad() ? std::nullopt
                             : std::optional<std::string>(fnd::localized("tbCancel")),
            "◁ " + home, {"◁ " + fnd::localized("PrevExercise")});
        sheet->setTag(kTagBack);
        sheet->showInView(isViewLoaded() ? &view() : nullptr);
        return false;
    }
    stopTimersAndSave();
    return true;
}

bool ExLogMoveController::navBeforeHome() {
    stopTimersAndSave();
    return true;
}

void ExLogMoveController::stopTimersAndSave() {
    saveOrCancelAndUnscroll();
    session_->stopTimersOfThisDay();
}

void ExLogMoveController::actionSheet(QZAlertManage& sheet, std::int64_t b) {
    if (sheet.tag() != kTagBack) return;
    if (b == 0) {
        stopTimersAndSave();
        leaving_ = true;
        ctx_.nav.viewBackAction();
    } else if (b == 1) {
        btnPrevAction();
    }
}

void ExLogMoveController::saveOrCancelAndUnscroll() {
    if (isViewLoaded()) view().endEditing();
    session_->saveOrCancel();
}

std::vector<ExLogSetRow*> ExLogMoveController::visibleRows() {
    std::vector<ExLogSetRow*> rows;
    if (!tbl) return rows;
    for (const auto& path : tbl->indexPathsForVisibleRows())
        if (auto* cell = dynamic_cast<ExLogWgtSetCell*>(tbl->cellForRow(path)))
            rows.push_back(&cell->row());
    return rows;
}

// ---------------------------------------------------------------- moving

void ExLogMoveController::btnPrevAction() {
    if (updatingGUI_) return;
    const int64_t i = session_->prevInd();
    if (i < 0) return;
    saveOrCancelAndUnscroll();
    session_->doGotoMove(i);
    showMove();
}

void ExLogMoveController::btnNextAction() {
    if (updatingGUI_) return;
    const int64_t i = session_->nextInd();
    const int64_t last = session_->inWorkout() ? session_->moveCount() : session_->moveCount() - 1;
    if (i > last) return;
    saveOrCancelAndUnscroll();
    session_->doGotoMove(i);
    showMove();
}

void ExLogMoveController::performedAction() {
    if (updatingGUI_ || !swPerformed) return;
    session_->viewWidth = view().bounds().width;
    if (swPerformed->isOn()) {
        session_->setPerformed(true);
    } else {
        // Taking a logged move out asks first; until then the switch stays on.
        swPerformed->setOn(session_->wmove() && session_->wmove()->num != 0);
    }
    showMove();
}

void ExLogMoveController::switchSetsAction() {
    if (updatingGUI_ || !sgmSets || !session_->wmove()) return;
    const int segment = sgmSets->selectedSegmentIndex();
    sgmSets->setEnabled(false);
    const auto n = static_cast<int64_t>(session_->wmove()->setCount());
    saveOrCancelAndUnscroll();
    if (segment == 0 && n >= 2) {
        session_->removeSetInd(n - 1);
        session_->onSetsListChange();
    } else if (segment == 2 && n < ExLogSession::kMaxSets && session_->addSetInd(n)) {
        session_->onSetsListChange();
    }
    sgmSets->setEnabled(true);
    showMove();
}

void ExLogMoveController::showMove() {
    if (!isViewLoaded()) return;
    updatingGUI_ = true;
    getExValLayouts();
    const auto& m = session_->wmove();
    if (lblExName) {
        if (m && m->ex)
            lblExName->setText(m->ex->getName());
        else if (session_->atEndPosition())
            lblExName->setText(fnd::localized("wkFinished"));
        else
            lblExName->setText("");
    }
    if (swPerformed) {
        swPerformed->setHidden(!m || !session_->inWorkout());
        swPerformed->setOn(m && m->num != 0);
    }
    if (lblPerformed) lblPerformed->setHidden(!m || !session_->inWorkout());
    // The set count and its control, for a move logged by sets once it is performed.
    const bool setsShown = m && session_->isSets() && m->num != 0;
    if (vSetsBar) vSetsBar->setHidden(!setsShown);
    if (sgmSets && m) sgmSets->setTitle(std::to_string(m->setCount()), 1);
    if (btnPrevEx) btnPrevEx->setEnabled(session_->prevInd() >= 0);
    if (btnNextEx) {
        const int64_t last =
            session_->inWorkout() ? session_->moveCount() : session_->moveCount() - 1;
        btnNextEx->setEnabled(session_->nextInd() <= last);
    }
    if (tbl) tbl->reloadData();
    updatingGUI_ = false;
}

// ---------------------------------------------------------------- layouts and rows

std::string ExLogMoveController::exLayoutKeyForVals(int32_t mask) const {
    return ExValLayout::keyForVals(mask, session_->isSupset());
}

void ExLogMoveController::getExValLayouts() {
    std::vector<std::shared_ptr<WMove>> moves;
    if (session_->isSupset()) {
        const auto& st = session_->supsetStats();
        for (int32_t k = 0; k < st.movesCount; ++k) {
            const int64_t i = st.firstMoveInd + k;
            if (i >= 0 && i < session_->moveCount())
                moves.push_back((*session_->cday()->moves)[static_cast<size_t>(i)]);
        }
    } else if (session_->wmove()) {
        moves.push_back(session_->wmove());
    }
    const int32_t width = view().window() ? static_cast<int32_t>(view().window()->bounds().width)
                                          : static_cast<int32_t>(view().bounds().width);
    const bool logged = session_->elDay() != nullptr;
    for (const auto& m : moves) {
        if (m->actLogVals == 0) m->collectActLogVals();
        const std::string key = exLayoutKeyForVals(m->actLogVals);
        if (exValLayouts_.count(key)) continue;
        exValLayouts_[key].layoutVals(ExValLayout::maskToLayOut(m->actLogVals, logged), width,
                                      session_->isSupset());
    }
}

const ExValLayout* ExLogMoveController::layoutForMove(const WMove& move) const {
    auto it = exValLayouts_.find(exLayoutKeyForVals(move.actLogVals));
    return it == exValLayouts_.end() ? nullptr : &it->second;
}

int ExLogMoveController::numberOfSections(ui::TableView& /*table*/) {
    return static_cast<int>(session_->numberOfSections());
}

int ExLogMoveController::numberOfRows(ui::TableView& /*table*/, int section) {
    if (exValLayouts_.empty()) return 0;
    return static_cast<int>(session_->numberOfRows(section));
}

std::optional<double> ExLogMoveController::heightForRow(ui::TableView& /*table*/,
                                                        const ui::IndexPath& path) {
    auto d = session_->tableRowDataForIndexPath(path);
    const ExValLayout* layout = d.move ? layoutForMove(*d.move) : nullptr;
    if (!layout) return 59.0;
    return double(layout->height) + (session_->isSupset() ? 19 : 0);
}

std::shared_ptr<ui::TableViewCell> ExLogMoveController::cellForRow(ui::TableView& table,
                                                                   const ui::IndexPath& path) {
    auto d = session_->tableRowDataForIndexPath(path);
    const int32_t vals = d.move ? d.move->actLogVals : 0;
    // The identifier carries the layout key, so that a reused row has the right columns.
    const std::string identifier = "s" + exLayoutKeyForVals(vals);
    std::shared_ptr<ExLogWgtSetCell> cell =
        std::dynamic_pointer_cast<ExLogWgtSetCell>(table.dequeueReusableCell(identifier));
    if (!cell) {
        cell = std::make_shared<ExLogWgtSetCell>(identifier);
        const double h = heightForRow(table, path).value_or(59);
        cell->setFrame({0, 0, table.bounds().width, h});
        cell->contentView().setFrame({0, 0, table.bounds().width, h});
        if (const ExValLayout* layout = d.move ? layoutForMove(*d.move) : nullptr)
            cell->createControls(*layout);
        cell->onEndEditing = [this](ExLogWgtSetCell&) { session_->updateDbIfDirty(); };
    }
    cell->setRow(d.move, d.elset, d.setInd);
    return cell;
}
