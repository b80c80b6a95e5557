/*
 * Keeps a session's stored calories until something they are made of changes, then reckons them
 * again. The constructor takes a list of those inputs and the stored calories of the session's
 * rest; calcWkCalories compares the list with a fresh one and either restores the stored rest or
 * runs the reckoning. The choice methods change only the activity code and its item, or the typed
 * value, so calcWkCalories must run after them before texts gives figures to show.
 */
#include "Classes/history/WkLogDayCalories.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVPrefsStruct.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/SessionReckoning.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVUserInfo.h"
#include "Classes/entities/MetItem.h"
#include "Classes/entities/PlausibleRange.h"
#include "Classes/entities/WMove.h"
#include "Classes/exlog/ExLogButtonRules.h"
#include "Classes/exlog/ExLogCardioValues.h"
#include "Classes/exlog/ExLogMoveActions.h"
#include "Platform/foundation/Bundle.h"

// basis() already runs in the initializer list and reads day_ and person_, so those two fields
// must stay declared before opened_.
WkLogDayCalories::WkLogDayCalories(const KVScreenContext& context, std::shared_ptr<ELDay> day,
                                   std::function<Person()> person)
    : ctx_(context), day_(std::move(day)), person_(std::move(person)), opened_(basis()) {
    // The share is summed on a scratch session that borrows only the moves, so the totals stored
    // in day_ are still the loaded ones when the rest is taken from them.
    ELDay opened;
    opened.moves = day_->moves;
    SessionReckoning::ownShare(opened, SessionReckoning::Counted::Every);
    // A stored total of 500 with 180 from the moves leaves a rest of 320; a share above the total
    // gives 0, not a negative rest.
    openedRest_ = std::max(0.0, day_->ttlcal - opened.carcal);
}

// Falls back to 2 when the file's index is out of range or its user entry is null.
std::int32_t WkLogDayCalories::gender() const {
    const int fileId = ctx_.data.prefsRef().fileId;
    const auto& users = ctx_.data.userInfosRef();
    return fileId >= 0 && fileId < static_cast<int>(users.size()) && users[fileId]
               ? users[fileId]->gender
               : 2;
}

// An item already present is kept, so whoever changes metCode must clear metItem first or the old
// activity stays.
void WkLogDayCalories::loadMetItemIfNeeded() {
    if (day_->metItem) return;
    if (KVModel* kv = ctx_.data.kv()) kv->exercises().exLoadMetItemForDay(*day_);
}

// The lists are compared value by value and by length, so adding or removing a cardio move counts
// as a change even when the other values agree. Weights moves are left out: adding one keeps the
// stored rest.
std::vector<double> WkLogDayCalories::basis() const {
    const ELDay& day = *day_;
    const Person p = person_();
    std::vector<double> out{static_cast<double>(day.ttltm), static_cast<double>(day.metCode),
                            p.weightKg, p.heightCm, static_cast<double>(p.age)};
    if (day.moves)
        for (const auto& m : *day.moves)
            if (m->ex && m->ex->getExType() == Exercise::kTypeCardio) {
                out.push_back(m->ttltm);
                out.push_back(m->ttlcal);
            }
    return out;
}

bool WkLogDayCalories::needsBodyWeight() const {
    if (unchanged() || person_().weightKg > 0 || !day_->moves) return false;
    // The reckoning values by MET a performed move whose calories are not typed, and with a
    // weights move the rest of the session unless its calories are typed.
    for (const auto& m : *day_->moves) {
        // Superset headers are entries without an exercise and burn nothing themselves.
        if (!m->ex) continue;
        if (m->ex->getExType() == Exercise::kTypeWeights ? day_->metCode >= 0 : m->caltype >= 0)
            return true;
    }
    return false;
}

// Writes the result into both calWkOther_ and the session, so it can be called again at any time.
void WkLogDayCalories::calcWkCalories() {
    if (unchanged()) {
        // The stored rest stands, whoever made it, with the share its moves bring: the stored
        // total, unless a move came or went.
        SessionReckoning::ownShare(*day_, SessionReckoning::Counted::Every);
        // With a stored rest of 320, a moves' share that is now 140 gives a total of 460.
        calWkOther_ = openedRest_;
        day_->ttlcal = calWkOther_ + day_->carcal;
        return;
    }
    // The person is read once, and the lambda ignores its argument, so the whole reckoning uses
    // the editor's body data.
    const Person p = person_();
    const SessionReckoning::Person reckoned{p.weightKg, p.heightCm, gender(), p.age};
    KVModel* kv = ctx_.data.kv();
    // Save stores every move of the editor as performed, those added since it opened too.
    calWkOther_ = SessionReckoning::reckon(
        *day_, kv ? &kv->exercises() : nullptr, [&reckoned](double) { return reckoned; },
        SessionReckoning::Counted::Every);
}

WkLogDayCalories::Texts WkLogDayCalories::texts() const {
    const ELDay& day = *day_;
    const auto minutes = [](double seconds) {
        return seconds < 1 ? std::string("-") : ExLogCardioValues::strWholeHMWithUnit(seconds);
    };
    const std::string cal = " " + fnd::localized("Cal");
    Texts t;
    t.cardioTime = minutes(day.cartm);
    t.otherTime = minutes(day.ttltm - day.cartm);
    // The total is rounded from the unrounded sum, not added up from the two rounded parts.
    t.total = std::to_string(std::lround(calWkOther_ + day.carcal)) + cal;
    t.cardio = std::to_string(day.carcal) + cal;
    t.other = std::to_string(std::lround(calWkOther_)) + cal;
    return t;
}

// ---------------------------------------------------------------- the choice

std::vector<std::string> WkLogDayCalories::sheetTitles() {
    loadMetItemIfNeeded();
    std::optional<std::string> itemCode;
    if (day_->metItem) {
        char code[16];
        // Pads the code to five digits, so 2050 becomes "02050".
        std::snprintf(code, sizeof code, "%05d", day_->metItem->code);
        itemCode = code;
    }
    return ExLogButtonRules::calorieSheetTitles(
        day_->metCode, itemCode, [](const std::string& key) { return fnd::localized(key); });
}

WkLogDayCalories::Choice WkLogDayCalories::choiceAt(std::int64_t button) {
    if (button == 0) return Choice::Manual;
    if (button == ExLogButtonRules::kMoreButton) return Choice::More;
    return ExLogButtonRules::metCodeForButton(button) ? Choice::Activity : Choice::None;
}

void WkLogDayCalories::chooseActivity(std::int64_t button) {
    if (auto code = ExLogButtonRules::metCodeForButton(button)) chooseMetCode(*code);
}

void WkLogDayCalories::chooseMetCode(std::int32_t code) {
    day_->metCode = code;
    // Without this the loader below would return early and keep the previous activity's item.
    day_->metItem = nullptr;
    // Another activity than the one the health store was told.
    day_->hkWkType = 0;
    day_->hkLocType = 0;
    loadMetItemIfNeeded();
}

// Relies on calWkOther_ being up to date, as that figure becomes the typed one.
void WkLogDayCalories::startTyped() {
    day_->metCode = ExLogButtonRules::typedMetCode(calWkOther_);
    day_->metItem = nullptr;
}

std::int32_t WkLogDayCalories::maxTyped() const {
    const ELDay& day = *day_;
    return static_cast<std::int32_t>(PlausibleRange::maxCalories(day.ttltm - day.cartm));
}

bool WkLogDayCalories::typed(std::int32_t value) {
    if (value < 0 || value > maxTyped()) return false;
    calWkOther_ = value;
    // Typed calories are stored negated, which tells them from activity codes: 320 becomes -320.
    // Zero has no negative, so it is stored as -1.
    day_->metCode = value > 0 ? -value : -1;
    day_->metItem = nullptr;
    return true;
}

std::shared_ptr<Exercise> WkLogDayCalories::moreExercise() const {
    return ExLogMoveActions::workoutMetExercise(ctx_.data.kv());
}
