#pragma once

#include <optional>
#include <string>

#include "Classes/context/KVScreenContext.h"

// The home screen's tip of the day: a page of one fitness tip and one measurement tip, each
// kind moving on to its next tip once a day. The page is kept between showings.
class HomeTips {
  public:
    explicit HomeTips(const KVScreenContext& context);

    // The page to show: built anew when none is kept or a kind was last moved on another day
    // than today, which moves that kind on and notes today in the preferences.
    const std::string& page();
    // After a change of colours: the next showing builds the page again without moving on.
    void drop() { page_.reset(); }

    // Appends the block of the tip of `type` (0 fitness, 1 measurement), moving its cursor on
    // first when `increment`; nothing for an empty tip. Answers the cursor.
    int addTips(int type, std::string& html, bool increment);

  private:
    KVScreenContext ctx_;
    std::optional<std::string> page_;
};
