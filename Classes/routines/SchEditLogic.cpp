/*
 * Holds the rules of schedule editing on a copy of the schedule, which reaches the store only
 * through save(). Rows are indexes into orderedDays from 0, while sessions count from 1 and sit in
 * a day's slots at sesNum - 1, where 0 marks an empty slot. A typed length waits in
 * tmpCycleLength_ until applyLength() resizes the schedule. Switching a session sets its day's uid
 * to 0, and save() then tries to give such days a uid from the schedule as it was opened, so that
 * unchanged sessions keep their history.
 */
#include "Classes/routines/SchEditLogic.h"

#include <algorithm>
#include <utility>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/RoutinesOpeners.h"
#include "Classes/context/RoutinesState.h"
#include "Classes/context/ShellOpeners.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/RoutineStore.h"
#include "Classes/entities/AppShared.h"
#include "Classes/entities/CDay.h"
#include "Classes/entities/TextFormat.h"
#include "Classes/entities/Utf16Text.h"
#include "Classes/entities/Workout.h"
#include "Classes/routines/RoutinesSelection.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/foundation/Locale.h"
#include "Platform/foundation/TimeZone.h"

namespace {

constexpr int kSlots = 4;
constexpr int kManyRoutinesHint = 10;

// The locale's full stand-alone name of a weekday (1 Sunday .. 7 Saturday).
std::string fullWeekDayName(int weekday) {
    // 7 January 2001 was a Sunday.
    const fnd::AbsTime sunday = 6 * 86400.0 + 43200;
    // Times count from 1 January 2001, so six days on is the 7th, and the added 43200 seconds make
    // it noon. Weekday 2 gives the 8th, a Monday. Formatting in GMT keeps the device's zone from
    // shifting the day.
    return fnd::DateFormatter::withPattern("cccc", fnd::Locale::current(), fnd::TimeZone::gmt())
        .format(sunday + (weekday - 1) * 86400.0);
}

}  // namespace

// Joins the slots in order, as in "12,0,7,0", so the same sessions in another order or in other
// slots make a different key.
std::string SchEditLogic::hashForSchDay(const SchDay& day) {
    std::string key;
    for (int slot = 0; slot < kSlots; ++slot)
        key += (slot ? "," : "") + std::to_string(day.wdUids()[slot]);
    return key;
}

SchEditLogic::SchEditLogic(const KVScreenContext& context, const Schedule& schedule)
    : ctx_(context),
      schedule_(schedule.copy()),
      weekDays_(fnd::DateFormatter::withStyles(fnd::DateFormatter::Style::Short,
                                               fnd::DateFormatter::Style::None)
                    .shortWeekdaySymbols()) {
    for (const auto& day : schedule_->orderedDays) {
        const std::string key = hashForSchDay(*day);
        // Remembers by the day's address what it was opened with. Dragging keeps that address
        // valid as a key, since moveDay moves the pointer and not the day.
        opened_[day.get()] = {day->uid, key};
        // When several days have the same sessions, emplace keeps the uid of the first.
        if (!day->isEmpty()) uids_.emplace(key, day->uid);
    }
    tmpCycleLength_ = dayCount();
}

// ---- Type and length

void SchEditLogic::setType(int stype) {
    // Weekly schedules hold whole weeks, so the length is rounded up and no day is lost: 10 days
    // become 14, while 7 stay 7.
    if (stype == 0) schedule_->setLength((dayCount() + 6) / 7 * 7);
    schedule_->stype = stype;
    tmpCycleLength_ = dayCount();
}

std::string SchEditLogic::lengthCaptionKey() const {
    return schedule_->stype == 0 ? "schLengthW" : "schLength";
}

std::string SchEditLogic::lengthText() const {
    const int n = schedule_->stype == 0 ? dayCount() / 7 : dayCount();
    return n == 0 ? "" : std::to_string(n);
}

bool SchEditLogic::acceptsLengthText(const std::string& text) {
    // A number pad types digits only; a pasted or hardware-typed letter must not reach the length.
    return utf16Length(text) <= 6 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The limit in weeks comes from the one in days. If kMaxDays were 100, it would be 14.28, so 14
// weeks, or 98 days, would be the most accepted.
NumberField SchEditLogic::lengthField() const {
    const bool weeks = schedule_->stype == 0;
    return {.name = fnd::localized(lengthCaptionKey()),
            .entry = {.whole = true},
            .min = 1,
            .max = weeks ? kMaxDays / 7.0 : kMaxDays};
}

void SchEditLogic::lengthTextChanged(const std::string& text) {
    // An emptied field is no length: taking it as one day would cut the schedule's days away.
    const auto typed = lengthField().read(text);
    if (!typed.value) {
        // Goes back to the present length, so that a number typed earlier in the same edit is not
        // applied later.
        tmpCycleLength_ = dayCount();
        return;
    }
    const int n = static_cast<int>(*typed.value);
    // Only noted here. If the schedule were resized on each key, typing 12 would pass through 1
    // and cut the days off on the way.
    tmpCycleLength_ = schedule_->stype == 0 ? n * 7 : n;
}

void SchEditLogic::applyLength() {
    schedule_->setLength(tmpCycleLength_);
    tmpCycleLength_ = dayCount();
}

// ---- Rows

int SchEditLogic::visibleSessions(const SchDay& day) {
    // The sessions in use plus one free switch to add another, up to the four slots.
    return std::min(1 + day.countActiveSessions(), kSlots);
}

double SchEditLogic::rowHeight(int row) const {
    // Each session line takes 42 points, the step cellForRow uses, and 20 are left over: two
    // sessions in use give 3 * 42 + 20 = 146.
    return 42.0 * visibleSessions(*schedule_->orderedDays.at(row)) + 20;
}

std::shared_ptr<CDay> SchEditLogic::dayOfUid(std::int32_t uid) const {
    const KVModel* kv = ctx_.data.kv();
    // Null for an empty slot, and also when no user file is open.
    return uid != 0 && kv != nullptr ? kv->routines().wkDayByUidCached(uid) : nullptr;
}

std::vector<SchEditLogic::Session> SchEditLogic::sessions(int row) const {
    const SchDay& day = *schedule_->orderedDays.at(row);
    std::vector<int> shown;
    int last = 0;
    for (int n = 1; n <= kSlots; ++n) {
        if (day.wdUids()[n - 1] == 0) continue;
        shown.push_back(n);
        last = n;
    }
    // Offers the slot after the last one in use. Slots "12,0,7,0" show sessions 1, 3 and 4, an
    // empty day shows only session 1, and a day whose fourth slot is taken gets no free switch.
    if (last < kSlots) shown.push_back(last + 1);
    std::vector<Session> out;
    for (int n : shown) {
        Session s;
        s.num = n;
        // A slot whose uid finds no day is still listed, but as off and without a name.
        if (const auto cd = dayOfUid(day.wdUids()[n - 1])) {
            const Workout* wk = cd->parent;
            // In a routine of one day the routine's name says more than the day's, so it is shown
            // instead.
            std::string name =
                wk != nullptr && wk->days.size() == 1 ? wk->name : AppShared::getCDayNameOrDef(*cd);
            s.on = true;
            s.label = name.empty() ? "(" + fnd::localized("noname") + ")" : name;
            s.info = true;
        }
        out.push_back(std::move(s));
    }
    return out;
}

std::string SchEditLogic::weekDayName(int row) const {
    // Weekdays count from 1 and the symbols from 0. An index out of range gives an empty name.
    const auto i = static_cast<std::size_t>(schedule_->schRowToWeekDay(row) - 1);
    return i < weekDays_.size() ? weekDays_[i] : "";
}

std::string SchEditLogic::dayName(int row, bool oneLine) const {
    if (schedule_->stype != 0) return std::to_string(row + 1);
    if (dayCount() < 8) return weekDayName(row);
    // Row 8 is the second day of week 2, as 8 / 7 + 1 = 2.
    return std::to_string(row / 7 + 1) + (oneLine ? " " : "\n") + weekDayName(row);
}

// ---- Sessions on and off

SchEditLogic::Switched SchEditLogic::switchOn(int row, int sesNum) {
    SchDay& day = *schedule_->orderedDays.at(row);
    // Marks the day as changed, so that settleUids looks for its uid again when saving.
    day.uid = 0;
    const KVModel* kv = ctx_.data.kv();
    // With a single routine of a single day there is nothing to choose, so the slot is filled at
    // once without the picker.
    if (schedule_->wkIds.size() == 1 && kv != nullptr) {
        const auto wk = kv->routines().wkHdrByIdn(schedule_->wkIds[0]);
        if (wk && wk->days.size() == 1) {
            day.wdUids()[sesNum - 1] = wk->days[0]->uid;
            return Switched::Done;
        }
    }
    return Switched::OpenPicker;
}

std::string SchEditLogic::pickerTitle(int row, int sesNum) const {
    const SchDay& day = *schedule_->orderedDays.at(row);
    if (day.countActiveSessions() == 0) return fnd::localized("schSelectWk");
    std::string title;
    if (schedule_->stype != 0) {
        // Row 2 of a cycle is titled as day 3, and the session number is added below.
        title = formatText("%@ %d", {fnd::localized("Day"), std::to_string(row + 1)});
    } else {
        title = fullWeekDayName(schedule_->schRowToWeekDay(row));
        if (dayCount() >= 8) title = formatText("%d %@", {std::to_string(row / 7 + 1), title});
    }
    // The key's text ends in a space where the number follows it directly.
    std::string session = fnd::localized("wkSesNum");
    while (!session.empty() && session.back() == ' ') session.pop_back();
    return formatText("%@, %@", {title, formatText("%@ %d", {session, std::to_string(sesNum)})});
}

SchEditLogic::Switched SchEditLogic::switchOff(int row, int sesNum) {
    SchDay& day = *schedule_->orderedDays.at(row);
    const int count = day.countActiveSessions();
    // Cleared even though the sheet may yet be cancelled: if the day ends up with the sessions it
    // was opened with, settleUids can give it its old uid back.
    day.uid = 0;
    if (count == 1) {
        day.deleteSessionInd(sesNum - 1);
        return Switched::Done;
    }
    return Switched::OffSheet;
}

SchEditLogic::OffSheet SchEditLogic::offSheet(int row, int sesNum) const {
    const int count = schedule_->orderedDays.at(row)->countActiveSessions();
    OffSheet sheet;
    sheet.title = fnd::localized("wkSesNum") + std::to_string(sesNum);
    sheet.moveUp = sesNum >= 2;
    sheet.moveDown = sesNum < count;
    // Move up has to come before move down, because offSheetAnswer works out their button numbers
    // from this order.
    if (sheet.moveUp) sheet.others.push_back("\u25B2 " + fnd::localized("MoveUp"));
    if (sheet.moveDown) sheet.others.push_back("\u25BC " + fnd::localized("MoveDown"));
    return sheet;
}

bool SchEditLogic::offSheetAnswer(int row, int sesNum, std::int64_t index,
                                  std::int64_t destructiveIndex, std::int64_t cancelIndex) {
    SchDay& day = *schedule_->orderedDays.at(row);
    if (index < 0 || index == cancelIndex) return false;
    if (index == destructiveIndex) {
        day.deleteSessionInd(sesNum - 1);
        return true;
    }
    // The move buttons count from 1 when Delete is button 0, and from 0 otherwise. With Delete at
    // 0, session 2 of 3 has up at 1 and down at 2, while session 1 has no up, so its down is 1.
    // The value -100 stands for a button that is not there and cannot match, as negative indexes
    // have returned above.
    const std::int64_t shift = destructiveIndex == 0 ? 0 : 1;
    const int count = day.countActiveSessions();
    const std::int64_t up = sesNum >= 2 ? 1 - shift : -100;
    const std::int64_t down = sesNum == 1 ? 1 - shift : (sesNum < count ? 2 - shift : -100);
    auto* uids = day.wdUids();
    if (index == up)
        std::swap(uids[sesNum - 2], uids[sesNum - 1]);
    else if (index == down && sesNum < kSlots)
        std::swap(uids[sesNum - 1], uids[sesNum]);
    // A move is not a deletion, so the caller turns the session's switch back on.
    return false;
}

void SchEditLogic::pickerResult(int row, int sesNum, int result, std::int32_t wdUid) {
    if (row < 0 || row >= dayCount() || sesNum < 1 || sesNum > kSlots) return;
    // A result of 0 means that a day was chosen; any other empties the slot.
    schedule_->orderedDays[row]->wdUids()[sesNum - 1] = result == 0 ? wdUid : 0;
}

std::optional<SchEditLogic::DayRef> SchEditLogic::sessionDay(int row, int sesNum) const {
    if (row < 0 || row >= dayCount() || sesNum < 1 || sesNum > kSlots) return std::nullopt;
    const auto cd = dayOfUid(schedule_->orderedDays[row]->wdUids()[sesNum - 1]);
    if (!cd || cd->parent == nullptr) return std::nullopt;
    const auto& days = cd->parent->days;
    // The day number is the day's place in its routine, counted from 1. A day that its own parent
    // does not list gives nullopt.
    const auto at = std::find(days.begin(), days.end(), cd);
    if (at == days.end()) return std::nullopt;
    return DayRef{cd->parent->idn, static_cast<int>(at - days.begin()) + 1};
}

void SchEditLogic::moveDay(int from, int to) {
    auto& days = schedule_->orderedDays;
    if (from < 0 || to < 0 || from >= dayCount() || to >= dayCount()) return;
    auto day = days[from];
    days.erase(days.begin() + from);
    // Since the day is taken out first, to is its final row: moving 0 to 2 turns A B C D into B C
    // A D.
    days.insert(days.begin() + to, std::move(day));
}

// ---- Saving

void SchEditLogic::settleUids() {
    auto& days = schedule_->orderedDays;
    auto heldByOther = [&](std::size_t i, std::int32_t uid) {
        for (std::size_t j = 0; j < days.size(); ++j)
            if (j != i && days[j]->uid == uid) return true;
        return false;
    };
    for (std::size_t i = 0; i < days.size(); ++i) {
        SchDay& day = *days[i];
        // Days that still have their uid were not switched and keep it, and empty days need none.
        if (day.uid != 0 || day.isEmpty()) continue;
        const std::string key = hashForSchDay(day);
        // Its own sessions again: its own history, even when another day had the same.
        if (const auto own = opened_.find(&day); own != opened_.end() && own->second.first != 0 &&
                                                 own->second.second == key &&
                                                 !heldByOther(i, own->second.first)) {
            day.uid = own->second.first;
            continue;
        }
        // Otherwise the day may take over the uid of an opened day with the same sessions, as when
        // they were cleared on one day and set on another. No uid is given to two days, and
        // without a match it stays 0.
        const auto found = uids_.find(key);
        if (found != uids_.end() && !heldByOther(i, found->second)) day.uid = found->second;
    }
}

void SchEditLogic::save() {
    // Must come before the store call, so that the days are written with their settled uids.
    settleUids();
    if (KVModel* kv = ctx_.data.kv()) {
        if (schedule_->empty())
            kv->routines().schDelete();
        else
            kv->routines().schSave(*schedule_);
    }
    RoutinesState& routines = routinesSelection(ctx_.open.routines);
    // This and the steps below run even when no file is open and nothing was stored.
    routines.lastWkNavData.clear();
    routines.lastWkExitTime = 0;
    ctx_.open.shell.showTipsFromFirstKind();
    ctx_.data.prefsSave();
}

bool SchEditLogic::manyRoutinesTipDue() const {
    KVModel* kv = ctx_.data.kv();
    return schedule_->wkIds.size() >= 2 && kv != nullptr && kv->shouldShowMsg(kManyRoutinesHint);
}

void SchEditLogic::manyRoutinesTipOff() {
    ctx_.data.setMsg(kManyRoutinesHint, false);
}
