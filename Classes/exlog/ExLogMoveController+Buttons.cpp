// The log screen's other buttons: the note editor's help, the end page's workout calories,
// heart-rate graph, routine update and backup, and Done.
#include <cstdio>

#include "Classes/context/ExlibOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVAppState.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/RoutinesOpeners.h"
#include "Classes/context/SensorsOpeners.h"
#include "Classes/context/ServerOpeners.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/AppShared.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/MetItem.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/Workout.h"
#include "Classes/exlog/ExLogButtonRules.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/exlog/ExLogRoutineUpdate.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/QZAlertManage.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/foundation/Timer.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"

// Purely informative: it has no delegate and no tag, so no answer comes back.
void ExLogMoveController::ftrNoteHlpAction() {
    QZAlertManage::alert(fnd::localized("wkNoteTypesMsgTtl"),
                         AppShared::trStrFromTxtRes("msgWkNotes").value_or(""), nullptr,
                         fnd::localized("OK"), {})
        ->show();
}

// The answer arrives in alertView under this tag. "No" is button 0 and keeps the reminder; "Yes"
// stores an empty one.
void ExLogMoveController::alertDeleteRem() {
    auto alert =
        QZAlertManage::alert(fnd::localized("wkRemDelMsgTtl"), fnd::localized("wkRemDelMsgTxt"),
                             this, fnd::localized("No"), {fnd::localized("Yes")});
    alert->setTag(kTagDeleteRem);
    alert->show();
}

void ExLogMoveController::btnBackupAction() {
    ctx_.open.server.switchToBackupToServer();
}

void ExLogMoveController::btnWkCalMetAction() {
    CDay* day = session_->cday();
    if (!day) return;
    // A code of 0 or more names an activity, whose item is loaded on first need. Negative codes
    // stand for typed calories or none and have no item to load.
    if (day->metCode >= 0 && !day->metItem)
        if (KVModel* kv = ctx_.data.kv()) kv->routines().wkLoadMetItemForCDay(*day);
    std::optional<std::string> itemCode;
    if (day->metItem) {
        // The code is padded with zeros to five digits, so 2050 becomes "02050". Without an item,
        // itemCode stays empty.
        char code[16];
        std::snprintf(code, sizeof code, "%05d", day->metItem->code);
        itemCode = code;
    }
    auto sheet = QZAlertManage::actionSheet(
        fnd::localized("exCalWkNonCar"), this,
        ctx_.ui.devPad() ? std::nullopt : std::optional<std::string>(fnd::localized("Cancel")),
        std::nullopt,
        ExLogButtonRules::calorieSheetTitles(
            day->metCode, itemCode, [](const std::string& key) { return fnd::localized(key); }));
    // actionSheet recognises the sheet by this tag and passes the button on to wkCaloriesAnswer,
    // which expects the button order that calorieSheetTitles lays out.
    sheet->setTag(kTagWkCalories);
    sheet->setActionSheetStyle(1);
    sheet->showInView(isViewLoaded() ? &view() : nullptr);
}

// The logged session's heart rate as a full graph over this screen.
void ExLogMoveController::btnWkHRAction() {
    // Without a logged day there are no samples or times to draw, so nothing opens.
    const auto* el = session_->elDay();
    if (!el) return;
    ctx_.open.sensors.showHRGraphModal(*this, el->hrVals, el->tmStart, el->tmEnd);
}

// The logged session's stored map.
void ExLogMoveController::btnWkGpsAction() {
    if (const auto* el = session_->elDay()) ctx_.open.sensors.showWkMapForWk(*el, -1);
}

void ExLogMoveController::btnWkUpdateAction() {
    // The day is taken as a shared pointer so that the update screen can hold it as well. It is
    // moved away in the last call, after the checks that still need it.
    auto el = session_->elDayShared();
    // Opening needs all of the workout, the proposals gathered by refreshWkUpdate, the logged day
    // and the routine day; if one is missing the tap does nothing.
    if (!ExLogButtonRules::canUpdateRoutine(ctx_.data.state().workout.get(), wkupdItems_.size(),
                                            el != nullptr) ||
        !session_->cdRoutine())
        return;
    ctx_.open.routines.presentWkUpdate(*this, session_->cdRoutine(), std::move(el), wkupdItems_,
                                       this);
}

void ExLogMoveController::doneAction() {
    // A value still being picked is written first, ahead of the general save or cancel and before
    // the screen closes.
    if (pickedField_) session_->updateDbIfDirty();
    saveOrCancelAndUnscroll();
    // A screen presented over another has to be dismissed; one on the navigation path goes back
    // instead.
    if (presentingViewController()) {
        ctx_.ui.dismissPresentedViewController(*this, true, nullptr);
        return;
    }
    ctx_.nav.viewBackAction();
}

// The end page's buttons, wired once per header build.
void ExLogMoveController::wireEndPageButtons() {
    // The header last wired is remembered through a weak pointer, which doesn't keep an old one
    // alive. The same header is skipped, as a second pass would add a second target to each
    // button; a rebuilt header is wired afresh.
    if (!viewHdr || wiredHdr_.lock() == viewHdr) return;
    wiredHdr_ = viewHdr;
    const auto& factory = ctx_.ui.controlFactory();
    using Style = void (KVControlFactory::*)(ui::Button&) const;
    // Finds a button by name, then styles, titles and connects it. A header without that button is
    // no error: the helper returns null and the others are still wired.
    auto wire = [this, &factory](const char* name, const char* key, Style style,
                                 void (ExLogMoveController::*action)()) {
        auto* b = hdr<ui::Button>(name);
        if (!b) return static_cast<ui::Button*>(nullptr);
        (factory.*style)(*b);
        b->setTitle(fnd::localized(key), ui::StateNormal);
        // The method pointer is captured by value, because the wiring helper's arguments are gone
        // when the button is tapped.
        b->addTarget(this, ui::TouchUpInside, [this, action](ui::Control&) { (this->*action)(); });
        return b;
    };
    wire("btnCal", "exCalWkTotal", &KVControlFactory::initBtnEdt,
         &ExLogMoveController::btnWkCalMetAction);
    wire("btnWkHR", "", &KVControlFactory::initBtnEdt, &ExLogMoveController::btnWkHRAction);
    wire("btnWkGps", "", &KVControlFactory::initBtnEdt, &ExLogMoveController::btnWkGpsAction);
    wire("btnBackup", "srvBckupToServer", &KVControlFactory::initBtnPgDef,
         &ExLogMoveController::btnBackupAction);
    wire("btnInsert", "exIns", &KVControlFactory::initBtnPgSml, &ExLogMoveController::insertEx);
    wire("btnWkUpdate", "wkUpdate", &KVControlFactory::initBtnPg,
         &ExLogMoveController::btnWkUpdateAction);
    // A fresh button doesn't yet reflect the proposals, so its enabled state is set as part of the
    // wiring.
    refreshWkUpdate();
}

void ExLogMoveController::showOrmLater() {
    // Each call cancels the wait before it, so a quick series ends in a single showOrm half a
    // second after the last call. Calls at 0, 0.2 and 0.4 s show it once, at about 0.9 s.
    if (ormTimer_) ormTimer_->invalidate();
    ormTimer_ = fnd::mainLoop().scheduleTimer(
        0.5, false, [this](fnd::Timer&) { showOrm(); }, life_.token());
}

// The routine update's proposals for the logged day; the button only when there are any.
void ExLogMoveController::refreshWkUpdate() {
    auto* update = hdr<ui::Button>("btnWkUpdate");
    if (!update) return;
    // Cleared before the check, so that without a logged day or a routine day no old proposals
    // remain and the button ends up disabled.
    wkupdItems_.clear();
    if (const auto* el = session_->elDay(); el && session_->cdRoutine())
        wkupdItems_ = ExLogRoutineUpdate::wkUpdItemsForDay(*el, *session_->cdRoutine(),
                                                           ctx_.data.state().workout.get());
    update->setEnabled(!wkupdItems_.empty());
}
