#include "Classes/history/WkLogDayEditLogic.h"

#include <algorithm>
#include <cmath>

#include "Classes/context/HistoryOpeners.h"
#include "Classes/context/KVAppData.h"
#include "Classes/context/KVDateFormats.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/context/KVSensorServices.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/context/KVWebServices.h"
#include "Classes/context/RoutinesOpeners.h"
#include "Classes/context/RoutinesState.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/data/MsrProfile.h"
#include "Classes/data/SessionReckoning.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/GpsCombo.h"
#include "Classes/entities/KVUserInfo.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WsUtils.h"
#include "Classes/exlog/ExLogGpsHr.h"
#include "Classes/exlog/ExLogTimers.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/Clock.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/foundation/RunLoop.h"

namespace {

constexpr double kDaySeconds = 86400;

std::string wkEditTrimmed(const std::string& text) {
    const char* blanks = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The day of `day` at the hour and minute of `time`; its seconds too when `withSeconds`.
fnd::AbsTime wkEditOnDay(fnd::AbsTime day, fnd::AbsTime time, bool withSeconds = false) {
    const fnd::Calendar cal = fnd::Calendar::current();
    auto c = cal.components(day);
    const auto t = cal.components(time);
    c.hour = t.hour;
    c.minute = t.minute;
    c.second = withSeconds ? t.second : 0;
    c.nanosecond = withSeconds ? t.nanosecond : 0;
    return cal.date(c);
}

}  // namespace

WkLogDayEditLogic::WkLogDayEditLogic(const KVScreenContext& context, fnd::AbsTime date)
    : ctx_(context), storedKey_(date) {
    KVModel* kv = ctx_.data.kv();
    eldCopy_ = kv ? kv->log().exlogELDay(date, nullptr) : nullptr;
    if (!eldCopy_) eldCopy_ = std::make_shared<ELDay>();
    if (eldCopy_->date != date) eldCopy_->setDate(date);
    if (!eldCopy_->moves) eldCopy_->moves.emplace();
    if (eldCopy_->devuid == 0) eldCopy_->devuid = ctx_.data.prefsRef().deviceUid;
    if (!eldCopy_->gpsData) eldCopy_->gpsData = std::make_shared<GpsCombo>();
    const bool today = WsUtils::tmIsToday(date);
    // A new session of another day starts on that day at the clock's hour, not at the clock's
    // zero.
    if (moveCount() == 0 && (today || eldCopy_->tmStart == 0)) {
        eldCopy_->tmStart = today ? std::round(fnd::clock().now()) : nowOnSessionDay();
        eldCopy_->ttltm = 3600;
        eldCopy_->tmEnd = eldCopy_->tmStart + eldCopy_->ttltm;
    }
    // A session without moves has none timed: a stopwatch another session left going is not its.
    if (moveCount() == 0) ExLogTimers::releaseUndated(ctx_.data, ctx_.timers);
    eldCopy_->createSupsetHeaders();
    loadBasicStatsForDate(date);
}

int WkLogDayEditLogic::moveCount() const {
    int n = 0;
    for (const auto& m : *eldCopy_->moves)
        if (m->ex) ++n;
    return n;
}

void WkLogDayEditLogic::loadBasicStatsForDate(fnd::AbsTime key) {
    KVModel* kv = ctx_.data.kv();
    if (!kv) return;
    // A measurement record holds its value second.
    const auto first = [&](int idn) {
        const auto vals = kv->measurements().msrForExs(idn, key, key);
        return vals.empty() ? 0.0 : vals.front().getVals()[1];
    };
    bodyWeightKg_ = first(0);
    heightCm_ = first(15);
    const auto birthday = MsrProfile::defMsr(kv->measurements(), 1000, ctx_.ui.lang());
    const fnd::AbsTime born = std::trunc(birthday->val);
    if (born != 0) {
        age_ = WsUtils::ageFromBirthday(born, key);
        return;
    }
    const int fileId = ctx_.data.prefsRef().fileId;
    const auto& users = ctx_.data.userInfosRef();
    age_ = fileId >= 0 && fileId < static_cast<int>(users.size()) && users[fileId]
               ? users[fileId]->age
               : 0;
}

// ---------------------------------------------------------------- texts

std::string WkLogDayEditLogic::dateText(fnd::AbsTime date, int sessionNum) const {
    const auto& formats = ctx_.data.dateFormats();
    return fnd::DateFormatter::withPattern(formats.fmtDtWdMed)
               .format(WsUtils::dateRemoveTime(date)) +
           ", " + fnd::localized("wkSesNum") + std::to_string(sessionNum);
}

std::string WkLogDayEditLogic::timeText(fnd::AbsTime time) const {
    return fnd::DateFormatter::withPattern(ctx_.data.dateFormats().fmtTmShort).format(time);
}

std::string WkLogDayEditLogic::durationText() const {
    return WsUtils::strHMOfSeconds(eldCopy_->ttltm, false, false);
}

void WkLogDayEditLogic::setTitle(const std::string& text) {
    eldCopy_->title = wkEditTrimmed(text);
}

void WkLogDayEditLogic::setSubtitle(const std::string& text) {
    eldCopy_->subtitle = wkEditTrimmed(text);
}

void WkLogDayEditLogic::setNote(const std::string& text) {
    eldCopy_->descr = text;
}

// ---------------------------------------------------------------- times

WkLogDayEditLogic::Changed WkLogDayEditLogic::setStart(fnd::AbsTime time) {
    eldCopy_->tmStart = time;
    calcWkTtlTm();
    return Changed::Duration;
}

WkLogDayEditLogic::Changed WkLogDayEditLogic::setEnd(fnd::AbsTime time) {
    eldCopy_->tmEnd = time;
    calcWkTtlTm();
    return Changed::Duration;
}

WkLogDayEditLogic::Changed WkLogDayEditLogic::setDuration(double seconds) {
    eldCopy_->ttltm = static_cast<int32_t>(std::trunc(seconds));
    eldCopy_->tmEnd = eldCopy_->tmStart + eldCopy_->ttltm;
    return Changed::End;
}

void WkLogDayEditLogic::calcWkTtlTm() {
    // Whatever days lie between the two times, a session lasts at most a day: an end before the
    // start is past midnight, and a whole day stays a day.
    const double d = std::trunc(eldCopy_->tmEnd - eldCopy_->tmStart);
    double folded = std::fmod(d, kDaySeconds);
    if (folded < 0) folded += kDaySeconds;
    if (folded == 0 && d == kDaySeconds) folded = kDaySeconds;
    eldCopy_->ttltm = static_cast<int32_t>(folded);
}

void WkLogDayEditLogic::moveWkTimesToDtPerformed() {
    eldCopy_->tmStart = wkEditOnDay(eldCopy_->date, eldCopy_->tmStart);
    eldCopy_->tmEnd = eldCopy_->tmStart + eldCopy_->ttltm;
}

void WkLogDayEditLogic::coverMoves() {
    ELDay& day = *eldCopy_;
    moveWkTimesToDtPerformed();
    const double start = day.tmStart, end = day.tmEnd;
    SessionReckoning::coverMoves(day);
    if (day.tmStart != start || day.tmEnd != end) calcWkTtlTm();
}

fnd::AbsTime WkLogDayEditLogic::nowOnSessionDay() const {
    return wkEditOnDay(eldCopy_->date, fnd::clock().now());
}

// ---------------------------------------------------------------- date and session

WkLogDayEditLogic::DateChange WkLogDayEditLogic::changeDate(fnd::AbsTime date, int sessionNum,
                                                            bool copy) {
    const fnd::AbsTime key = ELDay::dateTimeForDate(WsUtils::dateRemoveTime(date), sessionNum);
    if (key == eldCopy_->date) return DateChange::Unchanged;
    pendingKey_ = key;
    pendingCopy_ = copy;
    KVModel* kv = ctx_.data.kv();
    if (kv && kv->log().exlogExistsForDate(key, 0)) return DateChange::AskReplaceOrCombine;
    replaceOrCombine(false);
    return DateChange::Changed;
}

void WkLogDayEditLogic::replaceOrCombine(bool combine) {
    if (pendingKey_ == 0) return;
    const fnd::AbsTime key = pendingKey_;
    pendingKey_ = 0;
    loadBasicStatsForDate(key);
    shiftTimesToKey(key);
    KVModel* kv = ctx_.data.kv();
    if (combine && kv) {
        if (auto there = kv->log().exlogELDay(key, nullptr); there && there->moves) {
            there->createSupsetHeaders();
            const auto joining = *eldCopy_->moves;
            eldCopy_->moves->insert(eldCopy_->moves->begin(), there->moves->begin(),
                                    there->moves->end());
            takeHeaderOf(*there);
            fitJoiningMoves(*there, joining);
        }
    }
    // A move leaves the old key to be removed when the session is written at the new one.
    if (!pendingCopy_) moved_ = true;
    eldCopy_->setDate(key);
    eldCopy_->devuid = ctx_.data.prefsRef().deviceUid;
    // Another session than the one a fitness service received.
    for (const auto& m : *eldCopy_->moves) m->links.reset();
}

void WkLogDayEditLogic::shiftTimesToKey(fnd::AbsTime key) {
    ELDay& day = *eldCopy_;
    // The session's moves keep their clock times on the new day, so its recorded data and the
    // health store's workouts are read for the day it now stands on.
    const fnd::AbsTime from = day.tmStart != 0 ? day.tmStart : day.date;
    const fnd::AbsTime offset = wkEditOnDay(key, from, true) - from;
    if (offset == 0) return;
    if (day.tmStart != 0) day.tmStart += offset;
    if (day.tmEnd != 0) day.tmEnd += offset;
    for (const auto& m : *day.moves) {
        if (m->tmStart != 0) m->tmStart += offset;
        if (m->tmEnd != 0) m->tmEnd += offset;
    }
}

void WkLogDayEditLogic::takeHeaderOf(const ELDay& there) {
    ELDay& day = *eldCopy_;
    // The session already at the key keeps what it says of itself; only what it leaves empty is
    // filled from the session joining it.
    if (!there.title.empty()) day.title = there.title;
    if (!there.subtitle.empty()) day.subtitle = there.subtitle;
    if (!there.descr.empty()) day.descr = there.descr;
    // Its activity, or the calories typed for its training other than the moves', stay its own.
    if (there.metCode != 0) {
        day.metCode = there.metCode;
        day.metItem = there.metItem;
    }
    if (there.tmStart != 0 || there.ttltm != 0) {
        day.tmStart = there.tmStart;
        day.tmEnd = there.tmEnd;
        day.ttltm = there.ttltm;
    }
}

void WkLogDayEditLogic::fitJoiningMoves(const ELDay& there,
                                        const std::vector<std::shared_ptr<WMove>>& joining) {
    ELDay& day = *eldCopy_;
    if (there.tmStart == 0) return;
    // The joining moves keep their order, lengths and gaps, and follow the stored session's last
    // timed move (or its start): moves before the session's start or over its own moves would
    // tell of a training that did not happen so. A stored move timed past the session's end
    // (another session's clock time) does not carry them on: they start by the session's end at
    // the latest, so that no hours nobody trained come between. The session lasts until its last
    // move ends.
    double first = 0;
    for (const auto& m : joining)
        if (m->tmStart != 0 && (first == 0 || m->tmStart < first)) first = m->tmStart;
    if (first == 0) return;
    double anchor = there.tmStart;
    for (const auto& m : *there.moves) anchor = std::max(anchor, std::max(m->tmStart, m->tmEnd));
    if (there.tmEnd > there.tmStart) anchor = std::min(anchor, there.tmEnd);
    const double offset = anchor - first;
    double last = day.tmEnd;
    for (const auto& m : joining) {
        if (m->tmStart == 0) continue;
        m->tmStart += offset;
        if (m->tmEnd != 0) m->tmEnd += offset;
        last = std::max(last, std::max(m->tmStart, m->tmEnd));
    }
    if (last > day.tmEnd) {
        day.tmEnd = last;
        calcWkTtlTm();
    }
}

// ---------------------------------------------------------------- saving

void WkLogDayEditLogic::gpsHrReloadIfNeeded() {
    ExLogGpsHr::reloadIfNeeded(*eldCopy_, ctx_.data.prefsRef().deviceUid, ctx_.sensors,
                               fnd::clock().now());
}

bool WkLogDayEditLogic::prepareSave() {
    if (moveCount() == 0) return false;
    // What was recorded so far is stored before the session is read back for its span.
    ctx_.sensors.gpsDisconnect();
    return true;
}

WkLogDayEditLogic::SaveResult WkLogDayEditLogic::save() {
    KVModel* kv = ctx_.data.kv();
    if (!kv) return SaveResult::Failed;
    if (moveCount() == 0) return SaveResult::AskEmpty;
    moveWkTimesToDtPerformed();
    ELDay& day = *eldCopy_;
    gpsHrReloadIfNeeded();
    day.applySupsetHeaders();
    day.removeSupsetHeaders();
    day.alignSupsetSet(-1, true, true, true);
    const bool stored = moved_ && storedKey_ != day.date
                            ? kv->log().exlogELDayReplaceMovedFrom(day, storedKey_)
                            : kv->log().exlogELDayReplace(day);
    if (!stored) {
        // The edits stay for another try.
        day.createSupsetHeaders();
        return SaveResult::Failed;
    }
    storedKey_ = day.date;
    moved_ = false;
    // Stored as shown: a stopwatch still going would time a move nothing shows any more.
    ExLogTimers::releaseUndated(ctx_.data, ctx_.timers);
    ctx_.web.hkSyncWorkouts();
    ctx_.open.routines.forgetResumeEntry();
    KVUiServices& ui = ctx_.ui;
    ctx_.open.history.switchToWkLog(day.date);
    // The editor is gone by then; the review prompt is the application's.
    fnd::mainLoop().performAfter(0.2, [&ui] { ui.showMsgReview(); });
    return SaveResult::Saved;
}

void WkLogDayEditLogic::keepLive() {
    KVModel* kv = ctx_.data.kv();
    if (!kv || moveCount() == 0 || (moved_ && storedKey_ != eldCopy_->date)) return;
    // The log goes on editing the copy: a copy of it is shaped for the file.
    auto day = eldCopy_->copy();
    day->descr = eldCopy_->descr;
    day->metCode = eldCopy_->metCode;
    day->metItem = eldCopy_->metItem;
    day->ttlcal = eldCopy_->ttlcal;
    day->metWgt = eldCopy_->metWgt;
    day->hkWkType = eldCopy_->hkWkType;
    day->hkLocType = eldCopy_->hkLocType;
    day->gpsData = eldCopy_->gpsData;
    day->applySupsetHeaders();
    day->removeSupsetHeaders();
    day->alignSupsetSet(-1, true, true, true);
    if (!kv->log().exlogELDayReplace(*day)) return;
    if (keptLive_) return;
    keptLive_ = true;
    ctx_.nav.saveNavState();
    ctx_.data.prefsSave();
}

bool WkLogDayEditLogic::deleteEmpty() {
    KVModel* kv = ctx_.data.kv();
    if (!kv) return false;
    bool ok = kv->log().exlogELDayDelete(eldCopy_->date);
    if (moved_ && storedKey_ != eldCopy_->date) ok = kv->log().exlogELDayDelete(storedKey_) && ok;
    ctx_.web.hkSyncWorkouts();
    return ok;
}
