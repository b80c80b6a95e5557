// Typing and picking the values of the log screen's table header: the cardio header of a move
// logged in the header, the workout's title and times, the weight unit, and the picker bar.
#include <cmath>

#include "Classes/context/KVUiServices.h"
#include "Classes/entities/AppShared.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WsTexts.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/exlog/ExLogCardioValues.h"
#include "Classes/exlog/ExLogMoveController.h"
#include "Classes/exlog/ExLogPickerBar.h"
#include "Classes/exlog/ExLogPickerSource.h"
#include "Classes/exlog/ExLogWgtSetCell.h"
#include "Classes/ui/KVHtmlRes.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVPickerSession.h"
#include "Classes/ui/KVPickers.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/QZAlertManage.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/DatePicker.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/TextRange.h"

namespace {

// The mark of a value that fills itself in, left of the field while it is not edited; none for
// an empty name.
bool exLogIsOneOf(const std::string& name, std::initializer_list<const char*> names) {
    // The names are compared one after another by their text; a name that matches none of them, or
    // an empty list, gives false.
    for (const char* n : names)
        if (name == n) return true;
    return false;
}

}  // namespace

// ---------------------------------------------------------------- typing

void ExLogMoveController::editCarDidChange(ui::TextField& field) {
    // updatingGUI_ is on while the controller writes into fields itself, so such a write is not
    // taken for typing. Without a move there is nothing to store the value in.
    if (updatingGUI_ || !session_->wmove()) return;
    const double now = fnd::mainLoop().now();
    const auto* el = session_->elDay();
    // A day counts as recent when it has a date and either no start time yet, or a start or end
    // less than 43200 seconds, which is 12 hours, from now. A session begun 3 hours ago (10800) is
    // recent; one that ran from 20 to 19 hours ago (72000 and 68400) is not.
    const bool recent = el && el->date != 0 &&
                        (el->tmStart == 0 || std::fabs(el->tmStart - now) < 43200 ||
                         std::fabs(el->tmEnd - now) < 43200);
    // The cardio values take the typed text together with the header's other texts, and answer
    // which of calories, heart rate and distance must be worked out again.
    const auto redo =
        session_->cardio.typed(field.identifier(), header_->cardioTexts(),
                               recent && session_->loggedHere(), session_->msrSysDef());
    field.setPlaceholder("");
    // Showing the recalculated values writes into text fields, so the flag keeps those writes from
    // coming back here as new edits.
    const bool was = updatingGUI_;
    updatingGUI_ = true;
    if (redo.calories) {
        session_->calcCalories();
        header_->showCalories();
    }
    if (redo.heartRate) {
        session_->calcExHr();
        header_->showExHr();
    }
    if (redo.distance) {
        session_->calcDst();
        header_->showDst();
    }
    updatingGUI_ = was;
}

void ExLogMoveController::editStartDidChange(ui::TextField& field) {
    if (updatingGUI_) return;
    // The texts are only kept in the session while typing goes on; textFieldDidEndEditing has them
    // saved.
    session_->headerDirty = true;
    if (field.identifier() == "edtTitle") session_->sWkTitle = field.text();
    if (field.identifier() == "edtSubtitle") session_->sWkSubtitle = field.text();
}

bool ExLogMoveController::shouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                                 const std::string& replacement) {
    const std::string& name = field.identifier();
    // Titles are free text. The other fields are judged by acceptsTyped, which gets the present
    // text, the range being replaced and the new characters.
    if (name == "edtTitle" || name == "edtSubtitle") return true;
    return ExLogPickerData::acceptsTyped(name, field.text(), range.location, range.length,
                                         replacement);
}

bool ExLogMoveController::textFieldShouldBeginEditing(ui::TextField& field) {
    if (updatingGUI_) return false;
    const std::string& name = field.identifier();
    // These values are picked, not typed: answering false keeps the field from being edited, and
    // pickField opens the picker in its place.
    if (exLogIsOneOf(name, {"edtTimeFrom", "edtTimeTo", "edtTimeTtl", "edtDistUnit",
                            "edtWkTimeFrom", "edtWkTimeTo", "edtWkTimeTtl"})) {
        if (auto shared = header_->field(name)) pickField(shared);
        return false;
    }
    // The number fields and the title are typed, with the bar above the keyboard.
    auto shared = header_->field(name);
    // A field the header does not know is typed without the bar, and pickedField_ stays as it was.
    if (!shared) return true;
    // An open picker or bar of another field is confirmed first, while pickedField_ still names
    // that field. Coming back to the same field does not close its own bar.
    if (picker_ && picker_->isActive() && pickedField_ != shared) pickerOK();
    pickedField_ = shared;
    if (!picker_) picker_ = std::make_unique<KVPickerSession>(ctx_.ui.pickers());
    // The title of the bar's third button, taken from how the value is now determined; it stays
    // empty for fields that have no such choice.
    std::string third;
    const auto& c = session_->cardio;
    if (name == "edtCal") third = ExLogCardioValues::calBtnTitle(c.calType);
    if (name == "edtHRAvg" || name == "edtHRMax") third = ExLogCardioValues::hrBtnTitle(c.hrauto);
    if (name == "edtDist") third = ExLogCardioValues::dstBtnTitle(c.dstauto);
    KVPickerSession::Actions actions;
    actions.ok = [this] { pickerOK(); };
    actions.cancel = [this] { pickerCancel(); };
    // While typing, the session's now action serves the third button; for picked times the same
    // slot sets the current time.
    actions.now = [this] { pickerThird(); };
    // pickerOK and pickerCancel hand over to the set row's bar whenever pickedRow_ is set, so it
    // must be empty while a header field is active.
    pickedRow_.reset();
    picker_->beginTyping(
        nullptr, std::move(actions),
        ExLogPickerBar::make(ExLogScrolling::barFor(ExLogPickerBar::headerField(name), third)));
    return true;
}

void ExLogMoveController::textFieldDidEndEditing(ui::TextField& field) {
    // Only the two titles need the workout's working values saved here; the database check below
    // runs for the other fields too.
    if (field.identifier() == "edtTitle" || field.identifier() == "edtSubtitle") {
        session_->saveTmpWkData();
    }
    session_->updateDbIfDirty();
}

bool ExLogMoveController::textFieldShouldReturn(ui::TextField& field) {
    // Giving up the keyboard ends the editing, so Return stores the value by way of
    // textFieldDidEndEditing.
    field.resignFirstResponder();
    return true;
}

// ---------------------------------------------------------------- picking

void ExLogMoveController::pickField(const std::shared_ptr<ui::TextField>& field) {
    // The previous field is finished before the new one is noted: pickerOK empties pickedField_,
    // and would clear the new field if it ran later.
    if (picker_ && picker_->isActive()) pickerOK();
    if (isViewLoaded()) view().endEditing();
    pickedField_ = field;
    pickedRow_.reset();
    if (!picker_) picker_ = std::make_unique<KVPickerSession>(ctx_.ui.pickers());
    // All pickable fields go back to the plain colour first, so that just this one is highlighted.
    dimPickedFields();
    field->setTextColor(ctx_.ui.theme().clrBlueText);
    const std::string& name = field->identifier();
    KVPickerSession::Actions actions;
    actions.ok = [this] { pickerOK(); };
    actions.cancel = [this] { pickerCancel(); };
    actions.changed = [this] { pickerChanged(); };
    const auto& c = session_->cardio;
    // The exercise's total time and the distance unit are chosen from rows of a source; the
    // remaining fields use the date picker further down.
    if (name == "edtTimeTtl" || name == "edtDistUnit") {
        pickerSource_ = std::make_unique<ExLogPickerSource>();
        if (name == "edtTimeTtl") {
            const auto& m = session_->wmove();
            // A move without an exercise is treated as time type 0, here and in the selection
            // callback.
            pickerSource_->data.initTimeTtl(c.ttlTm, m && m->ex ? m->ex->getTmType() : 0,
                                            ctx_.ui.lang());
        } else {
            pickerSource_->data.initDistUnit(c.ttlDstUnits);
        }
        // Runs for each row chosen, after pickField has returned, so the name is captured by
        // value. The choice goes straight into the cardio values and the header; calories are
        // recalculated each time because time and distance may enter them.
        pickerSource_->selected = [this, name](int row, int component) {
            auto& cardio = session_->cardio;
            if (name == "edtTimeTtl") {
                const auto& m = session_->wmove();
                cardio.chooseTimeRow(m && m->ex ? m->ex->getTmType() : 0, component, row,
                                     session_->dtPerformed());
            } else {
                cardio.chooseDistUnitRow(row, session_->msrSysDef());
            }
            session_->calcCalories();
            header_->showCardio();
        };
        auto setup = pickerSource_->pickerSetup();
        picker_->beginPicker(
            field, std::move(setup), std::move(actions),
            ExLogPickerBar::make(ExLogScrolling::barFor(ExLogScrolling::Field::Other, "")));
        return;
    }
    KVPickerSession::DateSetup setup;
    // The workout's total is a duration, so it gets the countdown mode and no button for the
    // current time.
    if (name == "edtWkTimeTtl") {
        setup.mode = ui::DatePicker::Mode::CountDownTimer;
        setup.value = session_->tmWkTtl;
    } else {
        setup.mode = ui::DatePicker::Mode::Time;
        setup.value = name == "edtTimeFrom"     ? c.ttlTmStart
                      : name == "edtTimeTo"     ? c.ttlTmEnd
                      : name == "edtWkTimeFrom" ? session_->tmWkStart
                                                : session_->tmWkEnd;
        // Zero means that no time is set yet. The picker then opens at the current time, but
        // nothing is stored until the user turns it or presses the now button.
        if (setup.value == 0) setup.value = fnd::mainLoop().now();
        actions.now = [this] { pickerNow(); };
    }
    picker_->beginDate(
        field, std::move(setup), std::move(actions),
        ExLogPickerBar::make(ExLogScrolling::barFor(ExLogPickerBar::headerField(name), "")));
}

void ExLogMoveController::pickerChanged() {
    if (updatingGUI_ || !pickedField_) return;
    const std::string name = pickedField_->identifier();
    const auto& dtp = ctx_.ui.pickers().dtp();
    // The picked time is cut down to the whole minute: 10:15:42 becomes 10:15:00.
    const double t = std::floor(dtp.date() / 60) * 60;
    if (name == "edtWkTimeFrom" || name == "edtWkTimeTo" || name == "edtWkTimeTtl") {
        auto& s = *session_;
        if (name == "edtWkTimeFrom") {
            s.tmWkStart = t;
            // The other end is cut to the minute too, so that the total is worked out from whole
            // minutes. With a start of 10:15:00, an end of 11:02:37 becomes 11:02:00, and the span
            // is 47 minutes without stray seconds.
            s.tmWkEnd = std::floor(s.tmWkEnd / 60) * 60;
            s.calcWkTtlTm();
        } else if (name == "edtWkTimeTo") {
            s.tmWkEnd = t;
            s.tmWkStart = std::floor(s.tmWkStart / 60) * 60;
            s.calcWkTtlTm();
        } else {
            s.tmWkTtl = static_cast<int32_t>(dtp.countDownDuration());
            // A new duration moves the end and leaves the start alone. A start of 10:15:40 and a
            // duration of 5400 seconds give 10:15:00 plus 1:30:00, an end of 11:45:00.
            s.tmWkEnd = std::floor(s.tmWkStart / 60) * 60 + s.tmWkTtl;
        }
        s.headerDirty = true;
        header_->showWorkout();
    } else if (name == "edtTimeFrom" || name == "edtTimeTo") {
        // The move's own times are passed on as the picker gives them, without the cut to the
        // minute made above.
        session_->cardio.pickTime(name, dtp.date());
        session_->calcCalories();
        header_->showCardio();
    }
}

void ExLogMoveController::pickerNow() {
    if (!pickedField_) return;
    const double now = fnd::mainLoop().now();
    // A log with a performed date gets that date combined with the current time, so the value
    // belongs to the log's day; without a date, or if the combination fails, plain now is used.
    const double t = session_->dtPerformed() != 0
                         ? WsUtils::dateCopyTime(session_->dtPerformed(), now, true).value_or(now)
                         : now;
    const std::string name = pickedField_->identifier();
    if (name == "edtTimeFrom" || name == "edtTimeTo") {
        auto& c = session_->cardio;
        (name == "edtTimeFrom" ? c.ttlTmStart : c.ttlTmEnd) = std::round(t);
        // The old total no longer fits once an end has moved, so it is cleared before calcTtlTm
        // runs.
        c.ttlTm = 0;
        c.calcTtlTm();
        c.cardioDirty = true;
        session_->calcCalories();
    }
    // With the flag on, a change reported by setDate is ignored by pickerChanged. The earlier
    // value is put back instead of false, so a caller that had the flag on keeps it.
    const bool was = updatingGUI_;
    updatingGUI_ = true;
    ctx_.ui.pickers().dtp().setDate(t);
    updatingGUI_ = was;
    // Workout times are read back from the picker just set, through the same path as a turn of the
    // wheel. This must come after the flag is restored, or pickerChanged would return at once.
    if (name == "edtWkTimeFrom" || name == "edtWkTimeTo") {
        pickerChanged();
    } else {
        header_->showCardio();
    }
}

void ExLogMoveController::pickerThird() {
    if (!pickedField_) return;
    // The name is copied because pickerOK lets go of pickedField_ before the later steps.
    const std::string name = pickedField_->identifier();
    const auto& c = session_->cardio;
    if (name == "edtCal" && c.calType >= 0) {
        // Computed calories come from an activity, which the MET dialog chooses.
        pickerOK();
        openMoveMet();
        return;
    }
    std::string title, message, info;
    // Calories get here only with a negative calType, hence the single message for values entered
    // by hand.
    if (name == "edtCal") {
        title = "exCalBurnt";
        message = "exCalMsgManual";
    } else if (name == "edtHRAvg" || name == "edtHRMax") {
        title = "H_R";
        message = c.hrauto ? "exHrMsgAuto" : "exHrMsgManual";
        // The longer explanation replaces the message only if both heart rates are zero; an
        // average of 0 with a maximum of 150 still gets the short one.
        if (c.ttlHrAvg == 0 && c.ttlHrMax == 0) info = "infoExHr";
    } else if (name == "edtDist") {
        title = "exInpDist";
        message = c.dstauto ? "exDstMsgAuto" : "exDstMsgManual";
        if (c.ttlDst == 0) info = "infoExDst";
    } else {
        return;
    }
    // The texts are chosen from the values as they stand before closing; then the field is
    // confirmed so that the alert does not appear over an active keyboard.
    pickerOK();
    if (!info.empty()) {
        // Nothing measured yet: how the value fills itself in.
        std::string text;
        KVHtmlRes::addTextRes(info, "txt", text);
        QZAlertManage::alert(fnd::localized(title), text, nullptr, std::nullopt,
                             {fnd::localized("Close")})
            ->show();
        return;
    }
    QZAlertManage::alert(fnd::localized(title), fnd::localized(message), nullptr,
                         fnd::localized("OK"), {})
        ->show();
}

void ExLogMoveController::pickerOK() {
    // A picked set row has its own bar handling, and none of the header steps below apply to it.
    if (pickedRow_) {
        rowBarOK();
        return;
    }
    // The field is taken out before the picker and keyboard close, so a pickerChanged set off by
    // the closing finds no field and returns. The local pointer keeps the field alive until the
    // end.
    auto field = std::move(pickedField_);
    pickedField_.reset();
    dimPickedFields();
    if (picker_ && picker_->isActive()) picker_->end();
    if (field && field->isEditing()) field->resignFirstResponder();
    // Changed times of the move may cover another stretch of the recorded heart rate and track.
    if (field && exLogIsOneOf(field->identifier(), {"edtTimeFrom", "edtTimeTo", "edtTimeTtl"}))
        session_->gpsHrReloadIfNeeded();
    // The working values are saved before the database check, in the same order as when typing
    // ends.
    session_->saveTmpWkData();
    session_->updateDbIfDirty();
    // An index outside the moves stands for the workout as a whole. With 5 moves, 0 to 4 show the
    // cardio header and 5 shows the workout's.
    if (session_->moveInd() < 0 || session_->moveInd() >= session_->moveCount())
        header_->showWorkout();
    else
        header_->showCardio();
    pane().showOrmLater();
}

void ExLogMoveController::pickerCancel() {
    if (pickedRow_) {
        rowBarCancel();
        return;
    }
    auto field = std::move(pickedField_);
    pickedField_.reset();
    dimPickedFields();
    if (picker_ && picker_->isActive()) picker_->end();
    if (field && field->isEditing()) {
        // Typing is dropped: the header shows what the move holds.
        updatingGUI_ = true;
        // With the flag on, an edit reported while the keyboard closes is not taken into the
        // cardio values.
        field->resignFirstResponder();
        updatingGUI_ = false;
    }
    const int64_t i = session_->moveInd();
    if (i < 0 || i >= session_->moveCount()) {
        // The picker has already written its choices into the session's working values, so
        // cancelling means filling those again and redrawing.
        session_->initTmpWkData();
        header_->showWorkout();
    } else if (!session_->isSets()) {
        // Only moves that are not logged in sets are edited in the header, so only for them are
        // the working values filled again.
        session_->initTmpMoveData();
        header_->showCardio();
    }
}

void ExLogMoveController::dimPickedFields() {
    // Every pickable field is reset, whichever was active, so no caller has to say which one was
    // highlighted. Fields the header does not have at the moment are skipped.
    const auto& clr = ctx_.ui.theme().clrText;
    for (const char* name : {"edtTimeFrom", "edtTimeTo", "edtTimeTtl", "edtDistUnit",
                             "edtWkTimeFrom", "edtWkTimeTo", "edtWkTimeTtl"})
        if (auto* f = header_->hdr<ui::TextField>(name)) f->setTextColor(clr);
    // The set rows' picked times.
    if (tbl)
        for (const auto& path : tbl->indexPathsForVisibleRows())
            if (auto* cell = dynamic_cast<ExLogWgtSetCell*>(tbl->cellForRow(path)))
                if (auto* f = cell->field(32)) f->setTextColor(clr);
}

// ---------------------------------------------------------------- weight unit

void ExLogMoveController::switchUnitsAction() {
    auto* units = header_->hdr<ui::SegmentedControl>("sgmWgtUnits");
    if (updatingGUI_ || !units || !session_->wmove()) return;
    // The control already stands on the newly chosen unit, so this is the unit the question names.
    const std::string unit = units->title(units->selectedSegmentIndex()).value_or("");
    auto alert = QZAlertManage::alert(fnd::localized("lb") + "/" + fnd::localized("kg"),
                                      formatText(fnd::localized("msrWgtUnitChangeMsgTxt"), {unit}),
                                      this, fnd::localized("No"), {fnd::localized("Yes")});
    // Nothing is converted here. The answer comes back to this controller as the alert's delegate,
    // and the tag tells this question from the others.
    alert->setTag(kTagUnits);
    alert->show();
}
