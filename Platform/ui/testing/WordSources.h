#pragma once

#include <string>
#include <unordered_set>
#include <vector>

namespace ui::testing {

// The words a screen may draw: those of the language's string table, of the person's data
// (names of exercises, routines, measurements), and the locale's names of months and weekdays.
// A word is a run of letters; case is not told apart. A run of kana and ideographs, which write
// no spaces, passes when it is made of pieces of those texts.
class WordSources {
  public:
    // Adds the words of each text.
    void add(const std::vector<std::string>& texts);
    // Adds the names of months and weekdays, and the day periods, of the locale.
    void addCalendarNames(const std::string& localeId);

    // The words of the text that none of the sources has, space-separated; empty when all are
    // known.
    std::string unlisted(const std::string& text) const;

  private:
    bool knownRun(const std::string& folded) const;

    std::unordered_set<std::string> words_;
    // The sources' runs of kana and ideographs, folded, one after the other.
    std::string cjk_;
};

}  // namespace ui::testing
