#pragma once

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace gfx {
class Canvas;
}

namespace ui {

class Window;

namespace testing {

// A fault a person would see in a drawn window, found by LayoutCheck.
struct LayoutFinding {
    enum class Rule {
        Overlap,     // two texts drawn over each other
        Crowded,     // two texts side by side on a line with less than kTextGap between them
        Cut,         // a text that does not fit its label, or clipped by an ancestor or the window
        Outside,     // a control outside the window (or outside its scroll view's content)
        ZeroParent,  // a control inside a view of zero width or height (no finger reaches it)
        Unreadable,  // a text drawn in the colour of what lies behind it
        StringKey,   // a text that is a key of the string tables, not a text of the language
        NoClose,     // a presented screen with nothing a finger can close it with
        Glyph,       // a text with a character the font has no glyph for (drawn as a box)
        BrokenWord,  // a word of a text wrapped onto two lines, broken inside itself
        Edge,        // a button's title touching the edge the button draws around it
        Small,       // a control's title, a title, a caption or a message drawn below the floor
        Foreign,     // a text of the English table, or a raw placeholder, in another language
        Unlisted,    // a word of no string table, of none of the person's data
        Form,        // a date or a number not in the locale's form
        Contrast,    // a text too faint on what lies under it, or a page with no text colour
    };
    Rule rule;
    // The class of the screen the view belongs to (the top screen of a navigation stack).
    std::string screen;
    // The views and texts concerned, with their frames in window points.
    std::string detail;
};

const char* ruleName(LayoutFinding::Rule rule);
// "Screen: rule: detail".
std::string describe(const LayoutFinding& finding);
std::string describe(const std::vector<LayoutFinding>& findings);

// Looks at a window as it is drawn: draws it with a watch on every line of text (where it
// lands, what clips it, what is painted behind it), then walks its controls and presented
// screens. Texts are what the canvas draws, so labels, buttons, fields, segments, bars and
// views that paint their own texts are all seen; a text that an opaque view drawn later
// covers, or that no clip lets through, is not visible and not checked. Content a scroll view
// can scroll to is neither cut nor outside. Main thread only.
class LayoutCheck {
  public:
    LayoutCheck();
    ~LayoutCheck();
    LayoutCheck(const LayoutCheck&) = delete;
    LayoutCheck& operator=(const LayoutCheck&) = delete;

    // Texts that must not be seen: the keys of the string tables in `stringsFolder`
    // ("<lang>.json") that are not also a text of `language`'s table.
    void forbidStringKeys(const std::filesystem::path& stringsFolder, const std::string& language);

    // Reads the window as a person of `language` does, with the string tables in
    // `stringsFolder`: a control's title, a screen title, a caption or a message (a text of a
    // label, button, segment, bar or alert, or any text of the language's table) drawn below
    // kReadableSize is small; an English text of the tables that `language`'s table does not
    // have, or a placeholder left raw ("%@", "{0}"), is foreign. A list row's name (a text of
    // a table cell that is not one of the language's own texts: an exercise or routine name)
    // may end in an ellipsis when it is longer than its row; any other shortened text is cut.
    void readAs(const std::filesystem::path& stringsFolder, const std::string& language);

    // Every word drawn (outside web pages and the fields a person types in) must be one of
    // `language`'s table in `stringsFolder`, of `dataTexts` (the person's data: names of
    // exercises, routines, measurements) or of the locale's calendar: any other is set in code
    // and read alike in every language.
    void requireListedWords(const std::filesystem::path& stringsFolder, const std::string& language,
                            const std::vector<std::string>& dataTexts, const std::string& localeId);
    // The dates and numbers drawn, and those of the pages shown, in the forms of the locale.
    void requireLocaleForms(const std::string& localeId);
    // Each text stands out from the pixels under it by `ratio` at least (`largeRatio` for a
    // large text: 18 points, or 14 bold), and each page shown declares its text's colour.
    // Disabled controls are not read.
    void requireContrast(double ratio, double largeRatio);
    // The floors the program's screens are read against: WCAG's, 4.5:1 for body text and 3:1
    // for large text, with no lower floor for any design of its own.
    static constexpr double kTextContrast = 4.5;
    static constexpr double kLargeTextContrast = 3;

    std::vector<LayoutFinding> run(Window& window) const;

    // Below this size (points) a person no longer reads a text at a glance.
    static constexpr double kReadableSize = 9;
    // Texts closer than this (points) side by side read as one ("1920" for 19 and 20).
    static constexpr double kTextGap = 2;

    // What readAs learnt of the language.
    struct Reading {
        bool foreignChecked = false;
        // The language's own texts, and the English ones it does not have.
        std::set<std::string> own, english;
        // Lower-case words of four letters or more of the English texts that no text of the
        // language has: a text mostly of them is English composed in code.
        std::set<std::string> englishWords;
    };

    struct Demands;

  private:
    std::set<std::string> forbidden_;
    std::unique_ptr<Reading> reading_;
    std::unique_ptr<Demands> demands_;
    // Kept for the next run's drawing (see run).
    mutable std::unique_ptr<gfx::Canvas> canvas_;
};

}  // namespace testing
}  // namespace ui
