#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"

class ELDay;
class Exercise;

// The calories of a session in the training day editor, as the session's reckoning gives them,
// and the choice of what values the rest of its length: a MET activity corrected for the person,
// or a number typed by hand. No views.
class WkLogDayCalories {
  public:
    struct Person {
        double weightKg = 0;
        double heightCm = 0;
        std::int64_t age = 0;
    };
    // The three rows of the block: time and calories of cardio and of the rest, and the total.
    struct Texts {
        std::string cardioTime, otherTime, total, cardio, other;
    };
    enum class Choice { None, Manual, Activity, More };

    WkLogDayCalories(const KVScreenContext& context, std::shared_ptr<ELDay> day,
                     std::function<Person()> person);

    double calWkOther() const { return calWkOther_; }
    // The session's reckoning (SessionReckoning) with the editor's body data: the moves'
    // automatic calories, the cardio share, the rest and the total, written into the session;
    // once something they are made of differs from what the session was opened with (its
    // length, a cardio move's time or calories, the activity or typed calories, the person's
    // body data). Until then the stored rest stands, whoever made it, with the share its moves
    // bring.
    void calcWkCalories();
    // A computation is due that needs a body weight the editor does not have.
    bool needsBodyWeight() const;
    // After calcWkCalories.
    Texts texts() const;

    // ---- The choice sheet: typed calories, the five activities, "more"
    std::vector<std::string> sheetTitles();
    static Choice choiceAt(std::int64_t button);
    // An activity row (1 to 5), or the activity "more"'s chooser picked: MET mode again.
    void chooseActivity(std::int64_t button);
    void chooseMetCode(std::int32_t code);
    // The typed mode starts at once with the current value; the dialog's OK sets the typed one.
    void startTyped();
    // False, changing nothing, for more calories than an hour of the session's other part (at
    // least one hour) can burn.
    bool typed(std::int32_t value);
    // The most calories `typed` takes.
    std::int32_t maxTyped() const;
    // The exercise whose activities "more" offers.
    std::shared_ptr<Exercise> moreExercise() const;
    std::int32_t gender() const;
    Person person() const { return person_(); }

  private:
    void loadMetItemIfNeeded();
    // What the calories are computed from.
    std::vector<double> basis() const;
    bool unchanged() const { return basis() == opened_; }

    KVScreenContext ctx_;
    std::shared_ptr<ELDay> day_;
    std::function<Person()> person_;
    double calWkOther_ = 0;
    // The basis of the figures stored with the session, as it was opened.
    std::vector<double> opened_;
    // The stored calories of the session's rest (its total less its moves' own), as opened.
    double openedRest_ = 0;
};
