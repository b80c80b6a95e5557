#pragma once

#include <string>

struct WkDayLogEnv;

// The fixed looks of a training-day page, which differ between the screen (following the
// colour scheme) and a file for a browser or printer.
struct WkDayLogStyle {
    bool onScreen = true;
    bool dark = false;  // the dark colour scheme, on screen only
    int bodyPx = 14;
    int smallPx = 12;
    std::string bodyFont;   // "14px"
    std::string smallFont;  // "12px"
    int bodyMargin = 2;
    // Red, green, blue and alpha of rules, for rgba(...).
    std::string lineClr;
    std::string grey;
    // The grey of labels on a light page: 4.5:1 and more on white and on the light schemes'
    // textures.
    static constexpr const char* kGreyOnLight = "#595959";
    // A narrow window takes the short value labels.
    bool shortLabels = false;
    // The heart-rate graph: the window's width on screen, a fixed size in a file.
    double hrGraphWidth = 800;
    double hrGraphHeight = 120;

    static WkDayLogStyle make(const WkDayLogEnv& env, bool onScreen);

    // The page's head up to its own style rules: the character set and, on screen, the
    // viewport, the transparent background and the scheme's text, link and rule colours.
    void openHead(std::string& html, const WkDayLogEnv& env) const;
    // Closes the style rules and the head and opens the body.
    void openBody(std::string& html) const;
    // The opening tag of a table's heading cell; `extra` adds style declarations.
    std::string headCell(const std::string& align, const char* width, int colspan,
                         const std::string& extra = {}) const;
};
