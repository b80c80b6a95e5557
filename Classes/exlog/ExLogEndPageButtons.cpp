/*
 * Connects the buttons on the end page of the log to their actions. Wiring happens once for each
 * header view, and it also works out which routine updates the logged day offers. That list is
 * shared state: it decides whether the update button is enabled, and it is handed to the update
 * page when the button is tapped. The other actions read the session at the moment of the tap.
 */
#include "Classes/exlog/ExLogEndPageButtons.h"

#include <cstdio>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/RoutinesOpeners.h"
#include "Classes/context/SensorsOpeners.h"
#include "Classes/context/ServerOpeners.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/MetItem.h"
#include "Classes/entities/Workout.h"
#include "Classes/exlog/ExLogButtonRules.h"
#include "Classes/exlog/ExLogExPicking.h"
#include "Classes/exlog/ExLogMoveDialogs.h"
#include "Classes/exlog/ExLogPage.h"
#include "Classes/exlog/ExLogRoutineUpdate.h"
#include "Classes/exlog/ExLogSession.h"
#include "Classes/exlog/ExLogTableHeader.h"
#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/QZAlertManage.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/ControlEvents.h"
#include "Platform/ui/ViewController.h"

ExLogEndPageButtons::ExLogEndPageButtons(const KVScreenContext& context, ExLogSession& session,
                                         const ExLogTableHeader& header, Screen screen)
    : ctx_(context), session_(session), header_(header), screen_(std::move(screen)) {}

void ExLogEndPageButtons::wire() {
    const auto& shown = header_.view();
    // The view last wired is remembered, so calling again for the same view adds no second set of
    // targets, while a newly built view is wired afresh.
    if (!shown || wired_.lock() == shown) return;
    wired_ = shown;
    const auto& factory = ctx_.ui.controlFactory();
    using Style = void (KVControlFactory::*)(ui::Button&) const;
    auto wire = [this, &factory](const char* name, const char* key, Style style,
                                 std::function<void()> action) {
        auto* b = header_.hdr<ui::Button>(name);
        // A header without this button is accepted; the remaining buttons are still wired.
        if (!b) return;
        (factory.*style)(*b);
        b->setTitle(fnd::localized(key), ui::StateNormal);
        b->addTarget(this, ui::TouchUpInside,
                     [action = std::move(action)](ui::Control&) { action(); });
    };
    wire("btnCal", "exCalWkTotal", &KVControlFactory::initBtnEdt, [this] { caloriesAction(); });
    wire("btnWkHR", "", &KVControlFactory::initBtnEdt, [this] { heartRateAction(); });
    wire("btnWkGps", "", &KVControlFactory::initBtnEdt, [this] { trackAction(); });
    wire("btnBackup", "srvBckupToServer", &KVControlFactory::initBtnPgDef,
         [this] { backupAction(); });
    wire("btnInsert", "exIns", &KVControlFactory::initBtnPgSml,
         [this] { screen_.page->picking().insert(); });
    wire("btnWkUpdate", "wkUpdate", &KVControlFactory::initBtnPg, [this] { updateAction(); });
    refreshUpdate();
}

void ExLogEndPageButtons::refreshUpdate() {
    auto* update = header_.hdr<ui::Button>("btnWkUpdate");
    if (!update) return;
    // Old items are cleared first, so without a logged day or a routine day the list is empty and
    // the button is disabled.
    updates_.clear();
    if (const auto* el = session_.elDay(); el && session_.position().cdRoutine())
        updates_ = ExLogRoutineUpdate::wkUpdItemsForDay(*el, *session_.position().cdRoutine(),
                                                        session_.followed().routine.get());
    update->setEnabled(!updates_.empty());
}

void ExLogEndPageButtons::backupAction() {
    ctx_.open.server.switchToBackupToServer();
}

void ExLogEndPageButtons::caloriesAction() {
    CDay* day = session_.cday();
    if (!day) return;
    // The MET item is loaded only when it is needed: a code of 0 or more is set but its item is
    // not there yet.
    if (day->metCode >= 0 && !day->metItem)
        if (KVModel* kv = ctx_.data.kv()) kv->exercises().exLoadMetItemForDay(*day);
    std::optional<std::string> itemCode;
    if (day->metItem) {
        char code[16];
        // The code is padded to five digits, so 2050 becomes "02050". Sixteen characters are
        // enough for any 32-bit number with its sign and terminator.
        std::snprintf(code, sizeof code, "%05d", day->metItem->code);
        itemCode = code;
    }
    // The sheet's answer arrives later at `screen_.answers`, and the tag set below tells it apart
    // from other sheets. On a pad there is no Cancel button.
    auto sheet = QZAlertManage::actionSheet(
        fnd::localized("exCalWkNonCar"), screen_.answers,
        ctx_.ui.devPad() ? std::nullopt : std::optional<std::string>(fnd::localized("Cancel")),
        std::nullopt,
        ExLogButtonRules::calorieSheetTitles(
            day->metCode, itemCode, [](const std::string& key) { return fnd::localized(key); }));
    sheet->setTag(kTagWkCalories);
    sheet->setActionSheetStyle(1);
    // Asking a controller for its view can make it load, so the view is passed only when it is
    // already loaded.
    sheet->showInView(screen_.owner->isViewLoaded() ? &screen_.owner->view() : nullptr);
}

// The logged session's heart rate as a full graph over the screen.
void ExLogEndPageButtons::heartRateAction() {
    const auto* el = session_.elDay();
    // The graph needs the logged day's heart rates and its start and end, so any other day shows
    // nothing.
    if (!el) return;
    ctx_.open.sensors.showHRGraphModal(*screen_.owner, el->hrVals, el->tmStart, el->tmEnd);
}

// The logged session's stored map.
void ExLogEndPageButtons::trackAction() {
    if (const auto* el = session_.elDay()) ctx_.open.sensors.showWkMapForWk(*el, -1);
}

void ExLogEndPageButtons::updateAction() {
    // A shared pointer is taken because it is moved into the update page, which can then hold the
    // day for as long as it needs it.
    auto el = session_.position().elDayShared();
    // The conditions are checked again at the tap, since the session may have changed after the
    // button was last refreshed.
    if (!ExLogButtonRules::canUpdateRoutine(session_.followed().routine.get(), updates_.size(),
                                            el != nullptr) ||
        !session_.position().cdRoutine())
        return;
    // The callback holds the page pointer rather than this object, so the log page has to outlive
    // the update page that calls it.
    ctx_.open.routines.presentWkUpdate(
        *screen_.owner, session_.position().cdRoutine(), std::move(el), updates_,
        [page = screen_.page](std::int32_t result) { page->moveDialogs().updateClosed(result); });
}
