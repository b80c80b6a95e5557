#pragma once

#include <string>
#include <vector>

// Text pieces of the training-day page.
class WkDayLogText {
  public:
    WkDayLogText() = delete;

    // printf into a text ("%.0f", "%d" ...); the formats are the page's own, never user text.
    [[gnu::format(printf, 1, 2)]] static std::string f(const char* format, ...);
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
