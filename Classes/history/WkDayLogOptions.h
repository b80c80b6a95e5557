#pragma once

// How a training-day page is written: for the screen or a file, with links, which pictures
// (0 none, 1 file paths, 2 the vendor server's addresses, 3 embedded), what performance (0 the
// exercises only, 1 as logged, 2 a plan to print), the detail level (below 2 short, 2 to 9
// detailed, 10 the period report), the sessions' titles and the workout time even when 0.
struct WkDayLogOptions {
    bool onScreen = true;
    bool interactive = true;
    int withPics = 1;
    int perf = 1;
    int dtlLvl = 1;
    bool withTitle = false;
    bool forceWkTm = false;
};
