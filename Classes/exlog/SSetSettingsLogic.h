#pragma once

#include <cstdint>
#include <string>

class WMove;

// The rules of the superset settings dialog, without views: the rest switch writes the move's
// option at once; the note is the move's description. Done gives 0 when the switch changed.
class SSetSettingsLogic {
  public:
    SSetSettingsLogic(WMove& sset, bool isWk) : sset_(sset), isWk_(isWk) {}

    bool restOn() const;
    void setRest(bool on);
    void setNote(const std::string& note);
    const std::string& note() const;
    // The button shows the note, or "+" when there is none (a note of spaces counts).
    bool hasNote() const { return !note().empty(); }
    std::string noteButtonTitle() const { return hasNote() ? note() : "+"; }
    std::string noteCaptionKey() const { return isWk_ ? "wkReminder" : "wkNote"; }
    int32_t closeResult() const { return changed_ ? 0 : 1; }

  private:
    WMove& sset_;
    bool isWk_;
    bool changed_ = false;
};
