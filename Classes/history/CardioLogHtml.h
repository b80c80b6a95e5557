#pragma once

#include <string>

class CardioStats;
struct WkDayLogEnv;

// The cardio page: the totals over all cardio exercises of a period and a row per exercise
// with its sessions, time, calories and distance. On screen (`interactive`) it follows the
// colour scheme and links each name with "end:ex:<id>"; as a file it carries a title with the
// user file's name and the period.
class CardioLogHtml {
  public:
    CardioLogHtml() = delete;

    // Appends the page to `html`; nothing at all when no cardio exercise was logged. Pictures by
    // `withPics` (0 to 3) as on the training-day page.
    static void append(std::string& html, const WkDayLogEnv& env, bool interactive, int withPics,
                       const CardioStats& stats);
};
