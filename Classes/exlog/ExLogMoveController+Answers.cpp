// The answers of the log screen's alerts and action sheets, by tag.
#include "Classes/entities/TextFormat.h"
#include "Classes/entities/WMove.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/shell/KVNavigation.h"
#include "Classes/ui/QZAlertManage.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/Switch.h"
#include "Platform/ui/TableView.h"

void ExLogMoveController::alertView(QZAlertManage& alert, std::int64_t b) {
    if (isViewLoaded()) view().endEditing();
    if (alert.tag() == kTagUnits) {
        answerUnits(b != 0);
        return;
    }
    if (alert.tag() == kTagDelete) {
        if (b == 0) {
            // Kept: a workout's move stays performed.
            if (session_->inWorkout() && swPerformed) {
                const bool was = updatingGUI_;
                updatingGUI_ = true;
                swPerformed->setOn(true);
                updatingGUI_ = was;
            }
            return;
        }
        session_->doDeleteIfNotSaving([this] {
            if (!session_->inWorkout()) {
                leaving_ = true;
                ctx_.nav.viewBackAction();
                return;
            }
            showMove();
        });
    }
}

void ExLogMoveController::answerUnits(bool yes) {
    auto* units = hdr<ui::SegmentedControl>("sgmWgtUnits");
    const auto& m = session_->wmove();
    if (!units || !m) return;
    if (!yes) {
        const bool was = updatingGUI_;
        updatingGUI_ = true;
        units->setSelectedSegmentIndex(m->wgtunit == 0 ? 0 : 1);
        updatingGUI_ = was;
        return;
    }
    session_->setWeightUnit(units->selectedSegmentIndex() == 0 ? 0 : 1);
    if (!session_->isSets()) session_->cardio.ttlWgtUnits = m->wgtunit;
}

void ExLogMoveController::offerWeightRun(const ExLogSession::WeightRun& run,
                                         const std::string& typed) {
    weightRun_ = run;
    const auto first = run.setInd + 1, last = run.setInd + run.count;
    const std::string title =
        typed + " " + fnd::localized(run.move && run.move->wgtunit == 0 ? "lb" : "kg");
    const std::vector<std::string> buttons = {
        formatText(fnd::localized("exInpSetN"), {std::to_string(first)}),
        formatText("%@ %d-%d",
                   {fnd::localized("exInpSets"), std::to_string(first), std::to_string(last)})};
    fnd::mainLoop().performAfter(
        0.1,
        [this, title, buttons] {
            auto sheet =
                QZAlertManage::actionSheet(title, this, std::nullopt, std::nullopt, buttons);
            sheet->setTag(kTagWeightRun);
            sheet->showInView(isViewLoaded() ? &view() : nullptr);
        },
        life_.token());
}

void ExLogMoveController::actionSheet(QZAlertManage& sheet, std::int64_t b) {
    if (navBarAnswer(sheet, b)) return;
    if (sheet.tag() == kTagPerfSource) {
        perfSourceAnswer(b);
        return;
    }
    if (sheet.tag() == kTagWeightRun) {
        if (b == 1) {
            session_->applyWeightRun(weightRun_);
            if (tbl) tbl->reloadData();
        }
        weightRun_ = {};
        return;
    }
    if (sheet.tag() != kTagBack) return;
    if (b == 0) {
        stopTimersAndSave();
        leaving_ = true;
        ctx_.nav.viewBackAction();
    } else if (b == 1) {
        btnPrevAction();
    }
}
