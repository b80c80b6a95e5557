// Picking an exercise in the library for the log screen: replacing the exercise of a move
// (in a superset, the member chosen on a sheet) or inserting a new move.
#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVAppState.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/WMove.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/exlog/ExLogWgtSetCell.h"
#include "Classes/ui/QZAlertManage.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Switch.h"
#include "Platform/ui/TableView.h"

// Runs the choice of an exercise in two halves. replaceEx and insertEx end the pending edit, note
// in the picking object what is wanted and open the library with this controller as receiver. The
// chosen exercise then arrives in addExIdn, so the start call has to come before the library
// opens. In a superset a tagged sheet comes first, to choose the move.
ExLogExPicking& ExLogMoveController::picking() {
    if (!picking_) picking_ = std::make_unique<ExLogExPicking>(ctx_, *session_);
    return *picking_;
}

void ExLogMoveController::replaceEx() {
    if (!session_->wmove()) return;
    if (!session_->isSupset()) {
        replaseExInMoveInd(session_->moveInd());
        return;
    }
    std::vector<std::string> names;
    const auto& st = session_->supsetStats();
    // The members of a superset follow each other: with firstMoveInd 3 and movesCount 2 they are
    // moves 3 and 4. Stopping at the first index out of range and adding empty names keeps entry k
    // equal to move firstMoveInd + k.
    for (int32_t k = 0; k < st.movesCount; ++k) {
        const int64_t i = st.firstMoveInd + k;
        if (i < 0 || i >= session_->moveCount()) break;
        const auto& m = (*session_->cday()->moves)[static_cast<size_t>(i)];
        names.push_back(m->ex ? m->ex->getName() : std::string());
    }
    auto sheet = QZAlertManage::actionSheet(
        fnd::localized("exReplace"), this,
        ctx_.ui.devPad() ? std::nullopt : std::optional<std::string>(fnd::localized("Cancel")),
        std::nullopt, names);
    sheet->setTag(kTagReplace);
    sheet->setActionSheetStyle(1);
    sheet->showInView(isViewLoaded() ? &view() : nullptr);
}

void ExLogMoveController::replaseExInMoveInd(int64_t moveInd) {
    if (moveInd < 0 || moveInd >= session_->moveCount()) return;
    const auto& m = (*session_->cday()->moves)[static_cast<size_t>(moveInd)];
    if (!m->ex) return;
    saveOrCancelAndUnscroll();
    picking().startReplace(moveInd);
    // The move's own exercise is made current before the library opens for the replacement.
    const auto& current = ctx_.data.state().exercise;
    if (!current || current->getIdn() != m->ex->getIdn())
        ctx_.open.exlib.exLoadIdn(m->ex->getIdn(), 6);
    ctx_.open.exlib.replaceEx(*m->ex, this, false);
}

void ExLogMoveController::insertEx() {
    saveOrCancelAndUnscroll();
    picking().startInsert();
    ctx_.open.exlib.addExToController(this, 0, 2);
}

bool ExLogMoveController::isExIdnDuplicate(std::int32_t exIdn) {
    return picking().isExIdnDuplicate(exIdn);
}

void ExLogMoveController::addExIdn(std::int32_t exIdn) {
    // Values count as logged when the screen has a header bar or its performed switch is on.
    const bool logsValues = hasHeaderBar() || (swPerformed && swPerformed->isOn());
    // If the exercise is not taken, the screen stays as it is and nothing is sent.
    if (!picking().addExIdn(exIdn, logsValues)) return;
    showMove();
    session_->awSendContextIfNotSaving();
}
