#include "Classes/history/WkDayLogStyle.h"

#include "Classes/history/WkDayLogEnv.h"

WkDayLogStyle WkDayLogStyle::make(const WkDayLogEnv& env, bool onScreen) {
    WkDayLogStyle s;
    s.onScreen = onScreen;
    s.dark = onScreen && env.scheme == 3;
    s.bodyPx = onScreen ? 14 : 12;
    s.smallPx = onScreen ? 12 : 11;
    s.bodyFont = std::to_string(s.bodyPx) + "px";
    s.smallFont = std::to_string(s.smallPx) + "px";
    s.bodyMargin = onScreen ? 2 : 10;
    s.lineClr = !onScreen ? "204,204,204,1" : s.dark ? "255,255,255,0.25" : "0,0,0,0.15";
    s.grey = s.dark ? "lightgray" : "gray";
    s.shortLabels = onScreen && env.windowWidth <= 500;
    return s;
}
