#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// Text pieces of the training-day page.
class WkDayLogText {
  public:
    WkDayLogText() = delete;

    // printf into a text ("%.0f", "%d" ...); the formats are the page's own, never user text.
    [[gnu::format(printf, 1, 2)]] static std::string f(const char* format, ...);
    // Appends the parts in turn: a long page's cells go straight into it, with no text built
    // on the way.
    static void add(std::string& html, std::initializer_list<std::string_view> parts);
    // What "%.Nf" prints, without printf's cost: a year's page prints thousands of them.
    static std::string fixed(double v, int decimals);
    // The localised text of a key, escaped for the page.
    static std::string loc(const std::string& key);
    // A key's text used as a format of numbers or texts ("%d", "%@"), escaped for the page.
    static std::string locFormat(const std::string& key, const std::vector<std::string>& args);
    // The text with its line feeds as "<br>".
    static std::string brLines(std::string text);
    // A weight of a statistics line: "b+v-b" with a body-weight share, else v (halved, "×2")
    // for a two-sided exercise; 1 decimal.
    static std::string wgtValue(double v, double share, bool x2);
    // Kilograms in a move's unit (0 pounds).
    static double inUnit(double kg, int wgtunit);
    // "%.0f " or "%.1f " of a move's number in its group.
    static std::string comboNum(double n);
};
