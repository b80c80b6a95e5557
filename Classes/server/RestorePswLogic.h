#pragma once

#include <string>

// The rules of the share passwords dialog: one block per part of a friend's data (0 the workout
// log, 1 the measurements) that is shared behind a password, each with a switch (the user knows
// the password) and, while it is on, the password field. No views.
class RestorePswLogic {
  public:
    struct Part {
        bool needPsw = false;
        bool knowPsw = false;
        std::string psw;
    };
    // What a block shows.
    struct Block {
        bool shown = false;
        bool fieldShown = false;
        bool switchOn = false;
        // The part's name key and the field's text, set only when the block is shown.
        std::string nameKey;
        std::string field;
    };
    static constexpr int kWk = 0;
    static constexpr int kMs = 1;

    // In: from the owner; out: what the dialog was closed with (OK only).
    Part wk, ms;
    // 0 OK, 1 Cancel.
    int messageResult = 1;

    Block block(int part) const;
    // The switch of that part turned: the field shows the password the dialog was given again.
    Block toggle(int part);
    // OK takes the switches and the fields whatever they show; Cancel changes nothing.
    void close(int result, bool wkOn, bool msOn, const std::string& wkField,
               const std::string& msField);
    // The show/hide button's title once the field's text is hidden (or shown).
    static const char* hideTitle(bool hidden) { return hidden ? "abc" : "***"; }

  private:
    const Part& part(int which) const { return which == kWk ? wk : ms; }
};
