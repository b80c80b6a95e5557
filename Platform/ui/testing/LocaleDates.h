#pragma once

#include <set>
#include <string>
#include <vector>

namespace ui::testing {

// The dates a locale writes with words, and whether a drawn text keeps to them: a month's or a
// weekday's name beside a day, a year or each other stands in the order and with the marks of
// one of the locale's own patterns ("2026年12月", not "12月 2026"; "2026/12/18(金)", not
// "金, 2026/12/18"), and such a date does not end in a space.
class LocaleDates {
  public:
    explicit LocaleDates(const std::string& localeId);

    // What of the text is not in the locale's forms of dates; empty when all is.
    std::string misplaced(const std::string& text) const;

    // A piece of a text: a year, a day or month in figures, a month's or weekday's name, a
    // word, another number or a time.
    struct Token {
        enum class Kind { Year, Figure, Month, Weekday, Word, Other } kind;
        size_t begin = 0, end = 0;
    };

  private:
    // A date of words in a text: its tokens, and the same with each field named ("<N>. <M>").
    struct Run {
        std::vector<Token> tokens;
        std::string shape;
    };
    std::vector<Token> tokens(const std::string& text) const;
    static std::string shapeOf(const std::string& text, const std::vector<Token>& tokens);
    std::vector<Run> runs(const std::string& text, bool allWords) const;

    std::string locale_;
    // Names of months and weekdays in every width, longest first.
    std::vector<std::pair<std::string, Token::Kind>> names_;
    // The shapes of the locale's dates of words, and the words its patterns quote ("г", "de").
    std::set<std::string> shapes_;
    std::set<std::string> literals_;
    std::string example_;
};

}  // namespace ui::testing
