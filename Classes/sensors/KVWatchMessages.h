#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// What the phone does with a message from the watch, decided from the message and the screen on
// top: one of the watch's commands, a call of the exercise log screen, or sending the whole
// context again so that the watch can catch up (a message the phone cannot apply now, one whose
// values are of the wrong kind, "resend" and unknown messages).
class KVWatchMessages {
  public:
    // The screen on top as the messages need it.
    struct Top {
        // An exercise log screen is on top, and it shows a logged day.
        bool exLogScreen = false;
        bool loggedDay = false;
        int moveInd = 0;
        // Each move's sets, and whether it was performed.
        std::vector<int> sets;
        std::vector<bool> performed;

        bool logScreen() const { return exLogScreen && loggedDay; }
        int moves() const { return static_cast<int>(sets.size()); }
    };

    enum class Action {
        Nothing,
        Resend,
        StartSession,   // "sesnum" and "sduid"
        SelectMove,     // index
        PerformMove,    // index
        SelectSet,      // index
        ScreenCall,     // the log screen's operation named in `call`, given the message
        SyncAndResend,  // the workouts go to the health store, then the context again
        GetHr,          // text
        FetchHr,        // the watch's samples from the health store
        StopHr,
        ExThumbs,  // text
    };
    struct Decision {
        Action action = Action::Nothing;
        int index = 0;
        std::string text;
        std::string call;
        int sessionNumber = 0, scheduleDayUid = 0;

        friend bool operator==(const Decision&, const Decision&) = default;
    };

    static Decision decide(const nlohmann::json& message, const Top& top);
};
