#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"

class ELDay;
class Exercise;

// The calories of a session in the training day editor: its cardio moves bring their own, the
// rest of its length is valued by a MET activity corrected for the person, or by a number typed
// by hand. Writes the sums into the session. No views.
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
    // Recomputes the non-cardio calories and the session's cardio time, cardio and total calories.
    void calcWkCalories();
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
    void typed(std::int32_t value);
    // The exercise whose activities "more" offers.
    std::shared_ptr<Exercise> moreExercise() const;
    std::int32_t gender() const;
    Person person() const { return person_(); }

  private:
    void loadMetItemIfNeeded();

    KVScreenContext ctx_;
    std::shared_ptr<ELDay> day_;
    std::function<Person()> person_;
    double calWkOther_ = 0;
};
