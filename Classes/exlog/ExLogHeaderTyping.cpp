/*
 * Turns edits in the log screen's table header into session values and shows the results again. A
 * field about to be edited is either typed, with a button bar, or refused the keyboard and given a
 * shared picker. Changes go into the session's cardio or workout header values at once; ending the
 * edit stores them, and cancelling loads the old ones back. The updating flag is shared with the
 * screen, so that values filled in by code are not taken for user input.
 */
#include "Classes/exlog/ExLogHeaderTyping.h"

#include <cmath>

#include "Classes/context/KVUiServices.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/exlog/ExLogCardioValues.h"
#include "Classes/exlog/ExLogMoveDialogs.h"
#include "Classes/exlog/ExLogMovePane.h"
#include "Classes/exlog/ExLogPage.h"
#include "Classes/exlog/ExLogPickerBar.h"
#include "Classes/exlog/ExLogPickerSource.h"
#include "Classes/exlog/ExLogSession.h"
#include "Classes/exlog/ExLogSharedPicker.h"
#include "Classes/exlog/ExLogTableHeader.h"
#include "Classes/exlog/WkTimeEditController.h"
#include "Classes/ui/KVHtmlRes.h"
#include "Classes/ui/KVPickerSession.h"
#include "Classes/ui/KVPickers.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/QZAlertManage.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/DatePicker.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/TextRange.h"

namespace {

bool exLogIsOneOf(const std::string& name, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (name == n) return true;
    return false;
}

// The day's page waits this long before the workout time editor replaces it.
constexpr double kExLogWkTimeOpenDelay = 0.2;

}  // namespace

ExLogHeaderTyping::ExLogHeaderTyping(const KVScreenContext& context, ExLogSession& session,
                                     ExLogTableHeader& header, ExLogSharedPicker& picker,
                                     Screen screen, bool& updating)
    : ctx_(context),
      session_(session),
      header_(header),
      picker_(picker),
      screen_(std::move(screen)),
      updating_(updating) {
    // These callbacks capture this object, so the destructor has to take them back; the picker is
    // held by reference and may be called later.
    picker_.setHeaderEditor({.ok = [this] { pickerOK(); },
                             .cancel = [this] { pickerCancel(); },
                             .dim = [this] { dimHeaderFields(); }});
}

ExLogHeaderTyping::~ExLogHeaderTyping() {
    picker_.setHeaderEditor({});
}

// ---------------------------------------------------------------- typing

void ExLogHeaderTyping::cardioTyped(ui::TextField& field) {
    // Text set by the screen itself arrives with the flag up and must not count as typing.
    if (updating_ || !session_.wmove()) return;
    const double now = fnd::mainLoop().now();
    const auto* el = session_.elDay();
    // Recent means within 12 hours (43200 s) of the start or the end, or a dated day without a
    // start. A session that began 13 hours ago and ended 11 hours ago still counts through its
    // end.
    const bool recent = el && el->date != 0 &&
                        (el->tmStart == 0 || std::fabs(el->tmStart - now) < 43200 ||
                         std::fabs(el->tmEnd - now) < 43200);
    const auto redo = session_.cardio.typed(field.identifier(), header_.cardioTexts(),
                                            recent && session_.recording().loggedHere(),
                                            session_.person().msrSysDef());
    field.setPlaceholder("");
    // The earlier value is put back rather than false, so a caller that had already raised the
    // flag keeps it raised. While it is up, the refreshed fields cannot start another round of
    // calculation.
    const bool was = updating_;
    updating_ = true;
    if (redo.calories) {
        session_.moveCardio().calcCalories();
        header_.showCalories();
    }
    if (redo.heartRate) {
        session_.moveCardio().calcExHr();
        header_.showExHr();
    }
    if (redo.distance) {
        session_.moveCardio().calcDst();
        header_.showDst();
    }
    updating_ = was;
}

void ExLogHeaderTyping::titleTyped(ui::TextField& field) {
    if (updating_) return;
    // Marks the title as changed; textFieldDidEndEditing stores it when the field is left.
    session_.wkHeader().dirty = true;
    if (field.identifier() == "edtTitle") session_.wkHeader().title = field.text();
    if (field.identifier() == "edtSubtitle") session_.wkHeader().subtitle = field.text();
}

bool ExLogHeaderTyping::shouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                               const std::string& replacement) {
    const std::string& name = field.identifier();
    // Titles take any text, while the other fields are checked against the edit before it is
    // applied.
    if (name == "edtTitle" || name == "edtSubtitle") return true;
    return ExLogPickerData::acceptsTyped(name, field.text(), range.location, range.length,
                                         replacement);
}

bool ExLogHeaderTyping::textFieldShouldBeginEditing(ui::TextField& field) {
    if (updating_) return false;
    const std::string& name = field.identifier();
    // Returning false keeps the keyboard away from these fields; pickField opens a picker for them
    // instead. The same names are listed in dimHeaderFields, and a field missing there would keep
    // its highlight colour.
    if (exLogIsOneOf(name, {"edtTimeFrom", "edtTimeTo", "edtTimeTtl", "edtDistUnit",
                            "edtWkTimeFrom", "edtWkTimeTo", "edtWkTimeTtl"})) {
        if (auto shared = header_.field(name)) pickField(shared);
        return false;
    }
    // The number fields and the title are typed, with the bar above the keyboard.
    auto shared = header_.field(name);
    // A field the header does not know is edited plainly, without the bar.
    if (!shared) return true;
    // The previous field has to be finished before picker_.field is replaced, because pickerOK and
    // pickerCancel act on whatever field is stored there.
    if (picker_.isActive() && picker_.field != shared) picker_.ok();
    picker_.field = shared;

    // Title of the bar's third button, which depends on how the value is currently filled in; it
    // stays empty for fields without such a choice.
    std::string third;
    const auto& c = session_.cardio;
    if (name == "edtCal") third = ExLogCardioValues::calBtnTitle(c.calType);
    if (name == "edtHRAvg" || name == "edtHRMax") third = ExLogCardioValues::hrBtnTitle(c.hrauto);
    if (name == "edtDist") third = ExLogCardioValues::dstBtnTitle(c.dstauto);
    KVPickerSession::Actions actions;
    actions.ok = [this] { picker_.ok(); };
    actions.cancel = [this] { picker_.cancel(); };
    actions.now = [this] { pickerThird(); };
    picker_.row.reset();
    picker_.session().beginTyping(
        nullptr, std::move(actions),
        ExLogPickerBar::make(ExLogScrolling::barFor(ExLogPickerBar::headerField(name), third)));
    return true;
}

void ExLogHeaderTyping::textFieldDidEndEditing(ui::TextField& field) {
    // Titles go into the workout header's store first, so that the saveOrCancel below comes after
    // it.
    if (field.identifier() == "edtTitle" || field.identifier() == "edtSubtitle") {
        session_.wkHeader().store();
    }
    session_.saveOrCancel();
}

bool ExLogHeaderTyping::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

// ---------------------------------------------------------------- picking

void ExLogHeaderTyping::pickField(const std::shared_ptr<ui::TextField>& field) {
    // An open edit is confirmed, not dropped, when another field is picked. This comes before the
    // new field is stored, since pickerOK clears picker_.field.
    if (picker_.isActive()) picker_.ok();
    endViewEditing();
    picker_.field = field;
    picker_.row.reset();

    // The colours are reset before this field turns blue; the other way round the highlight would
    // be lost at once.
    picker_.dim();
    field->setTextColor(ctx_.ui.theme().clrBlueText);
    const std::string& name = field->identifier();
    KVPickerSession::Actions actions;
    actions.ok = [this] { picker_.ok(); };
    actions.cancel = [this] { picker_.cancel(); };
    actions.changed = [this] { pickerChanged(); };
    const auto& c = session_.cardio;
    if (name == "edtTimeTtl" || name == "edtDistUnit") {
        auto& source = picker_.newSource();
        if (name == "edtTimeTtl") {
            const auto& m = session_.wmove();
            source.data.initTimeTtl(c.ttlTm, m && m->ex ? m->ex->getTmType() : 0, ctx_.ui.lang());
        } else {
            source.data.initDistUnit(c.ttlDstUnits);
        }
        // The name is captured as a copy, so the callback does not depend on the field's own
        // string. The move is looked up again at each selection rather than remembered from when
        // the picker opened.
        source.selected = [this, name](int row, int component) {
            auto& cardio = session_.cardio;
            if (name == "edtTimeTtl") {
                const auto& m = session_.wmove();
                cardio.chooseTimeRow(m && m->ex ? m->ex->getTmType() : 0, component, row,
                                     session_.dtPerformed());
            } else {
                cardio.chooseDistUnitRow(row, session_.person().msrSysDef());
            }
            // Calories are worked out again before the header is shown, so that it displays the
            // new figure.
            session_.moveCardio().calcCalories();
            header_.showCardio();
        };
        auto setup = source.pickerSetup();
        picker_.session().beginPicker(
            field, std::move(setup), std::move(actions),
            ExLogPickerBar::make(ExLogScrolling::barFor(ExLogScrolling::Field::Other, "")));
        return;
    }
    KVPickerSession::DateSetup setup;
    // A total is picked as a duration and the other fields as a time of day. The total therefore
    // gets no action for the present time.
    if (name == "edtWkTimeTtl") {
        setup.mode = ui::DatePicker::Mode::CountDownTimer;
        setup.value = session_.wkHeader().ttlTm;
    } else {
        setup.mode = ui::DatePicker::Mode::Time;
        setup.value = name == "edtTimeFrom"     ? c.ttlTmStart
                      : name == "edtTimeTo"     ? c.ttlTmEnd
                      : name == "edtWkTimeFrom" ? session_.wkHeader().tmStart
                                                : session_.wkHeader().tmEnd;
        // An unset time opens the picker at the present moment instead of at 0. The session's
        // value stays unset until something is chosen.
        if (setup.value == 0) setup.value = fnd::mainLoop().now();
        actions.now = [this] { pickerNow(); };
    }
    picker_.session().beginDate(
        field, std::move(setup), std::move(actions),
        ExLogPickerBar::make(ExLogScrolling::barFor(ExLogPickerBar::headerField(name), "")));
}

void ExLogHeaderTyping::pickerChanged() {
    // Also returns early while pickerNow sets the date itself.
    if (updating_ || !picker_.field) return;
    const std::string name = picker_.field->identifier();
    const auto& dtp = ctx_.ui.pickers().dtp();
    // Cuts the seconds off: 36125 becomes 36120.
    const double t = std::floor(dtp.date() / 60) * 60;
    if (name == "edtWkTimeFrom" || name == "edtWkTimeTo" || name == "edtWkTimeTtl") {
        auto& wk = session_.wkHeader();
        if (name == "edtWkTimeFrom") {
            wk.tmStart = t;
            // The other end is cut to the minute too, so the difference between them is whole
            // minutes: an end of 5525 becomes 5520, which against a start of 3720 gives 1800.
            wk.tmEnd = std::floor(wk.tmEnd / 60) * 60;
            wk.calcTtlTm();
        } else if (name == "edtWkTimeTo") {
            wk.tmEnd = t;
            wk.tmStart = std::floor(wk.tmStart / 60) * 60;
            wk.calcTtlTm();
        } else {
            // A chosen duration keeps the start and moves the end: a start of 3725 counts as 3720,
            // and 1800 s gives an end of 5520.
            wk.ttlTm = static_cast<int32_t>(dtp.countDownDuration());
            wk.tmEnd = std::floor(wk.tmStart / 60) * 60 + wk.ttlTm;
        }
        wk.dirty = true;
        header_.showWorkout();
    } else if (name == "edtTimeFrom" || name == "edtTimeTo") {
        // Hands over the picker's date as it is, not the value cut to the minute above.
        session_.cardio.pickTime(name, dtp.date());
        session_.moveCardio().calcCalories();
        header_.showCardio();
    }
}

void ExLogHeaderTyping::pickerNow() {
    if (!picker_.field) return;
    const double now = fnd::mainLoop().now();
    // For a day with a performed date the time is derived from that date and the clock; if that
    // yields nothing, the plain present time is used.
    const double t = session_.dtPerformed() != 0
                         ? WsUtils::dateCopyTime(session_.dtPerformed(), now, true).value_or(now)
                         : now;
    const std::string name = picker_.field->identifier();
    if (name == "edtTimeFrom" || name == "edtTimeTo") {
        auto& c = session_.cardio;
        (name == "edtTimeFrom" ? c.ttlTmStart : c.ttlTmEnd) = std::round(t);
        // The old total is cleared before calcTtlTm runs on the new times.
        c.ttlTm = 0;
        c.calcTtlTm();
        c.cardioDirty = true;
        session_.moveCardio().calcCalories();
    }
    // The flag keeps a change reported by setDate from being handled here as a user's choice. It
    // is restored before the explicit pickerChanged call below, which would otherwise return
    // without doing anything.
    const bool was = updating_;
    updating_ = true;
    ctx_.ui.pickers().dtp().setDate(t);
    updating_ = was;
    if (name == "edtWkTimeFrom" || name == "edtWkTimeTo") {
        // Workout times take the route of a picked date, which reads the picker, so setDate has to
        // come first. They end up cut to the minute, while the cardio times above are rounded to
        // the second.
        pickerChanged();
    } else {
        header_.showCardio();
    }
}

void ExLogHeaderTyping::pickerThird() {
    if (!picker_.field) return;
    // A copy, because confirming the picker clears picker_.field while the name is still needed.
    const std::string name = picker_.field->identifier();
    const auto& c = session_.cardio;
    // A calorie type of 0 or more leads to the dialog; a negative one gets the manual message
    // below.
    if (name == "edtCal" && c.calType >= 0) {
        // Computed calories come from an activity, which the MET dialog chooses.
        picker_.ok();
        screen_.page->moveDialogs().openMoveMet();
        return;
    }
    std::string title, message, info;
    if (name == "edtCal") {
        title = "exCalBurnt";
        message = "exCalMsgManual";
    } else if (name == "edtHRAvg" || name == "edtHRMax") {
        title = "H_R";
        message = c.hrauto ? "exHrMsgAuto" : "exHrMsgManual";
        // The longer explanation needs both values to be 0; an average of 0 with a maximum of 150
        // still gets the short message.
        if (c.ttlHrAvg == 0 && c.ttlHrMax == 0) info = "infoExHr";
    } else if (name == "edtDist") {
        title = "exInpDist";
        message = c.dstauto ? "exDstMsgAuto" : "exDstMsgManual";
        if (c.ttlDst == 0) info = "infoExDst";
    } else {
        return;
    }
    // Title and message are already chosen, so confirming the edit cannot change which text is
    // shown.
    picker_.ok();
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

void ExLogHeaderTyping::pickerOK() {
    // The field is taken out before anything else, so calls set off by closing the picker or
    // giving up the keyboard no longer find one being edited.
    auto field = std::move(picker_.field);
    picker_.field.reset();
    picker_.dim();
    picker_.endIfActive();
    if (field && field->isEditing()) field->resignFirstResponder();
    // New times change the session's span, so its samples are read again before the save and
    // before the header is shown.
    if (field && exLogIsOneOf(field->identifier(), {"edtTimeFrom", "edtTimeTo", "edtTimeTtl"}))
        session_.recording().gpsHrReloadIfNeeded();
    session_.wkHeader().store();
    session_.saveOrCancel();
    // An index outside the moves belongs to a page with the workout header: with 5 moves, -1 and 5
    // show the workout, 0 to 4 the cardio values.
    if (session_.moveInd() < 0 || session_.moveInd() >= session_.moveCount())
        header_.showWorkout();
    else
        header_.showCardio();
    screen_.page->pane().showOrmLater();
}

void ExLogHeaderTyping::pickerCancel() {
    // Same order as in pickerOK, but nothing is reloaded from the sensors and the workout header
    // is not stored.
    auto field = std::move(picker_.field);
    picker_.field.reset();
    picker_.dim();
    picker_.endIfActive();
    if (field && field->isEditing()) {
        // Typing is dropped: the header shows what the move holds.
        updating_ = true;
        field->resignFirstResponder();
        updating_ = false;
    }
    // Picker changes have already reached the session, so the values are loaded again before being
    // shown. A page of sets has no header values to bring back.
    const int64_t i = session_.moveInd();
    if (i < 0 || i >= session_.moveCount()) {
        session_.wkHeader().load();
        header_.showWorkout();
    } else if (!session_.isSets()) {
        session_.moveCardio().initTmpMoveData();
        header_.showCardio();
    }
}

void ExLogHeaderTyping::endViewEditing() {
    if (screen_.owner && screen_.owner->isViewLoaded()) screen_.owner->view().endEditing();
}

void ExLogHeaderTyping::dimHeaderFields() {
    const auto& clr = ctx_.ui.theme().clrText;
    for (const char* name : {"edtTimeFrom", "edtTimeTo", "edtTimeTtl", "edtDistUnit",
                             "edtWkTimeFrom", "edtWkTimeTo", "edtWkTimeTtl"})
        if (auto* f = header_.hdr<ui::TextField>(name)) f->setTextColor(clr);
}

// ---------------------------------------------------------------- weight unit

void ExLogHeaderTyping::askUnitsSwitch() {
    auto* units = header_.hdr<ui::SegmentedControl>("sgmWgtUnits");
    if (updating_ || !units || !session_.wmove()) return;
    // The segment already stands on the newly chosen unit, so the question names the unit to
    // change to.
    const std::string unit = units->title(units->selectedSegmentIndex()).value_or("");
    auto alert =
        QZAlertManage::alert(fnd::localized("lb") + "/" + fnd::localized("kg"),
                             formatText(fnd::localized("msrWgtUnitChangeMsgTxt"), {unit}),
                             screen_.answers, fnd::localized("No"), {fnd::localized("Yes")});
    // The tag lets the shared delegate tell this question from its others.
    alert->setTag(kTagUnits);
    alert->show();
}

// ---------------------------------------------------------------- the workout time editor

void ExLogHeaderTyping::editWkTime() {
    auto dialog = std::make_shared<WkTimeEditController>(
        ctx_, session_.dtPerformed(), session_.wkHeader().tmStart, session_.wkHeader().tmEnd);
    screen_.page->moveDialogs().present(dialog);
}

void ExLogHeaderTyping::editWkTimeAfterPage() {
    auto& owner = *screen_.owner;
    // The page may be presented by the screen itself or by its navigation controller, so both are
    // asked. With nothing presented, the editor is not opened.
    ui::ViewController* page = owner.presentedViewController();
    if (!page && owner.navigationController())
        page = owner.navigationController()->presentedViewController();
    if (!page) return;
    // The editor opens from the completion, once the page is gone. The token guards the captured
    // pointer, as this object may be destroyed before the dismissal ends.
    ctx_.ui.dismissPresentedViewController(*page, !session_.silent, [this, alive = life_.token()] {
        if (!alive.expired()) editWkTime();
    });
}

void ExLogHeaderTyping::editWkTimeLater() {
    // The token ties the delayed call to this object's life, since the callback uses a bare
    // pointer to it.
    fnd::mainLoop().performAfter(
        kExLogWkTimeOpenDelay, [this] { editWkTimeAfterPage(); }, life_.token());
}

bool ExLogHeaderTyping::wkTimeDidClose(KVMessageController& dialog) {
    auto* editor = dynamic_cast<WkTimeEditController*>(&dialog);
    if (!editor) return false;
    // The popover is dropped just when the editor is no longer open, but the times are taken over
    // either way.
    if (!editor->isOpen()) screen_.page->moveDialogs().dropPopoverOf(dialog);
    session_.takeWkTimes(editor->wkStart(), editor->wkEnd());
    // Also after the clock was started in the editor: the header shows it running.
    header_.showWorkout();
    return true;
}
