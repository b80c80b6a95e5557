#include "Classes/history/WkDayLogStyle.h"

#include "Classes/history/WkDayLogEnv.h"
#include "Classes/history/WkDayLogText.h"
#include "Classes/ui/KVTheme.h"

WkDayLogStyle WkDayLogStyle::make(const WkDayLogEnv& env, bool onScreen) {
    WkDayLogStyle s;
    s.onScreen = onScreen;
    s.dark = onScreen && env.scheme == KVTheme::kDarkScheme;
    s.bodyPx = onScreen ? 14 : 12;
    s.smallPx = onScreen ? 12 : 11;
    s.bodyFont = std::to_string(s.bodyPx) + "px";
    s.smallFont = std::to_string(s.smallPx) + "px";
    s.bodyMargin = onScreen ? 2 : 10;
    s.lineClr = !onScreen ? "204,204,204,1" : s.dark ? "255,255,255,0.25" : "0,0,0,0.15";
    s.grey = s.dark ? "lightgray" : kGreyOnLight;
    s.shortLabels = onScreen && env.windowWidth <= 500;
    s.hrGraphWidth = onScreen ? env.windowWidth : 800;
    s.hrGraphHeight = onScreen ? 100 : 120;
    return s;
}

void WkDayLogStyle::openHead(std::string& html, const WkDayLogEnv& env) const {
    html += "<html><head>\n<meta http-equiv='content-type' content='text/html; charset=utf-8'>\n";
    if (onScreen)
        html += WkDayLogText::f(
            "<meta name='viewport' content='width=%d, minimum-scale=1.0, "
            "maximum-scale=1.6'>\n",
            env.windowWidth);
    html +=
        "<style type='text/css'>\nbody,td,p {font-family: Verdana, Arial, Helvetica; "
        "font-size:" +
        bodyFont + ";}\n.p5 {margin:5px 0px 0px 0px;}\n";
    if (!onScreen) return;
    html += "body {background:rgba(0,0,0,0);}\n";
    html += std::string("body,td,th,p {color: ") + (dark ? "white" : "black") + ";}\n";
    // A word longer than the window (a title of a received file) breaks rather than widen the
    // page past the window.
    html += "body,td,th,p {overflow-wrap: anywhere;}\n";
    html += "a {color: " + (dark ? WkDayLogText::f("#%06x", env.blueTextRgb) : "blue") + ";}\n";
    html += "hr {height: 1px; border: 0; border-top: 1px solid rgba(" + lineClr +
            "); margin: 1em 0; padding: 0;}\n";
}

void WkDayLogStyle::openBody(std::string& html) const {
    html += "</style>\n</head>" + WkDayLogText::f("<body style='margin:%dpx;'>", bodyMargin);
}

std::string WkDayLogStyle::headCell(const std::string& align, const char* width, int colspan,
                                    const std::string& extra) const {
    // A narrow window's headings keep 4 px between them, so that a row of them fits its width.
    const int side = shortLabels ? 2 : 5;
    // The shade darkens what the page lies over enough for white letters on white and on the
    // light schemes' textures (4.5:1 and more).
    const std::string open = onScreen
                                 ? WkDayLogText::f(
                                       "<td style='padding:3px %dpx 3px %dpx; "
                                       "background-color:rgba(0,0,0,%.2f); color:white; ",
                                       side, side, dark ? 0.5 : 0.55)
                                 : "<td style='padding:3px 5px 3px 5px; background-color:#ccccff; "
                                   "color:#333366; border-bottom: 1px solid #333366; ";
    return open + extra + "font-size:" + smallFont + (onScreen ? "; " : "; font-weight:bold; ") +
           "white-space:nowrap; text-align:" + align + ";' width=" + width +
           " colspan=" + std::to_string(colspan) + ">";
}
