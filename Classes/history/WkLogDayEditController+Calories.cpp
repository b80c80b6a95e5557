/*
 * Connects the calorie reckoning with the editor's header labels and with three dialogs: typed
 * calories, the activity chooser and the missing body data. Each dialog is remembered in its own
 * field when opened, and caloriesDialogDidClose recognises it by address, applies its result and
 * refreshes the figures. The body data dialog also interrupts saving, which is started again once
 * it is filled in.
 */
#include "Classes/context/ExlogOpeners.h"
#include "Classes/context/HistoryOpeners.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/PlausibleRange.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/history/WkLogDayEditController.h"
#include "Classes/history/WkLogDayEditHeader.h"
#include "Classes/ui/KVMessageController.h"
#include "Classes/ui/QZAlertManage.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Label.h"

// The reckoning runs even before the header exists, because it also writes the totals into the
// session.
void WkLogDayEditController::showWkCalories() {
    calories_.calcWkCalories();
    if (!header_) return;
    const auto t = calories_.texts();
    header_->lblCalTime2->setText(t.cardioTime);
    header_->lblCalTime3->setText(t.otherTime);
    header_->lblCalVal1->setText(t.total);
    header_->lblCalVal2->setText(t.cardio);
    header_->lblCalVal3->setText(t.other);
}

// True means that a dialog is now up and the caller must not save yet; its closing calls
// saveDayAction again. In every other case, also when no dialog could be made, it is false and
// saving goes on.
bool WkLogDayEditController::askBasicStatsBeforeSave() {
    calories_.calcWkCalories();
    if (!calories_.needsBodyWeight()) return false;
    // The body data belongs to a calendar day, so the session's time of day is cut off.
    const fnd::AbsTime day = WsUtils::dateRemoveTime(logic_.eldCopy()->date);
    if (!ctx_.open.history.basicStatsIncomplete(day)) return false;
    basicStatsDialog_ = ctx_.open.history.makeBasicStatsDialog(day, true);
    if (!basicStatsDialog_) return false;
    basicStatsDialog_->setMessageDelegate(this);
    presentViewController(basicStatsDialog_, true);
    return true;
}

void WkLogDayEditController::btnWkCalMetAction() {
    auto sheet = QZAlertManage::actionSheet(
        fnd::localized("exCalWkNonCar"), this,
        ctx_.ui.devPad() ? std::nullopt : std::optional<std::string>(fnd::localized("Cancel")),
        std::nullopt, calories_.sheetTitles());
    sheet->setTag(kTagCalories);
    sheet->setActionSheetStyle(1);
    sheet->showInView(&view());
}

// Takes the row of the sheet that btnWkCalMetAction showed; a row that means nothing changes
// nothing.
void WkLogDayEditController::calorieChoice(std::int64_t button) {
    switch (WkLogDayCalories::choiceAt(button)) {
        case WkLogDayCalories::Choice::Manual: {
            // Typed mode begins before the dialog opens, so cancelling leaves the present value as
            // the typed one.
            calories_.startTyped();
            auto dialog = ctx_.open.exlog.presentWkCalories(*this, calories_.calWkOther(), this);
            // The raw pointer serves to recognise the dialog when it closes and is cleared then.
            typedDialog_ = dialog.get();
            break;
        }
        case WkLogDayCalories::Choice::Activity:
            calories_.chooseActivity(button);
            showWkCalories();
            break;
        case WkLogDayCalories::Choice::More: {
            const auto p = calories_.person();
            auto dialog = ctx_.open.exlog.presentExCalories(
                *this, calories_.moreExercise(), logic_.eldCopy()->metCode, p.weightKg, p.heightCm,
                p.age, calories_.gender(), 0, this);
            metDialog_ = dialog.get();
            break;
        }
        case WkLogDayCalories::Choice::None:
            break;
    }
}

// Returns false for a dialog that is none of the three, so the caller can handle it. A
// messageResult of 0 is the confirmed one.
bool WkLogDayEditController::caloriesDialogDidClose(KVMessageController& dialog) {
    if (&dialog == typedDialog_) {
        typedDialog_ = nullptr;
        if (dialog.messageResult() == 0)
            if (auto value = ctx_.open.exlog.typedWkCalories(dialog);
                value && !calories_.typed(*value)) {
                // The typed value was refused and the calories are unchanged; the message names
                // the range from 0 to the most this session's non-cardio time allows.
                const PlausibleRange range{0, static_cast<double>(calories_.maxTyped()),
                                           PlausibleRange::Kind::CaloriesPerHour};
                QZAlertManage::alert("", range.message(fnd::localized("exCalWkTotal"), false),
                                     nullptr, fnd::localized("OK"), {})
                    ->show();
            }
        // Needed after a cancel too, since opening the dialog already switched the session to
        // typed mode.
        showWkCalories();
        return true;
    }
    if (&dialog == basicStatsDialog_.get()) {
        basicStatsDialog_.reset();
        if (dialog.messageResult() != 0) return true;
        // The entered body data must be loaded before the figures are reckoned, and these must be
        // ready before saving is tried again.
        logic_.loadBasicStatsForDate(logic_.eldCopy()->date);
        showWkCalories();
        saveDayAction();
        return true;
    }
    if (&dialog == metDialog_) {
        metDialog_ = nullptr;
        if (dialog.messageResult() == 0)
            if (auto code = ctx_.open.exlog.chosenMetCode(dialog)) {
                calories_.chooseMetCode(*code);
                showWkCalories();
            }
        return true;
    }
    return false;
}
