#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/history/WkDayLogEnv.h"
#include "Classes/history/WkDayLogOptions.h"

class ELDay;
struct WkDayLogPage;

// The page of one or more training sessions: the frame, each session's header, moves table,
// colour legend, time and calories, heart rate and totals, and the notes. The same page serves
// the screen (with link commands the showing screen handles), e-mailed files and printed
// routine plans.
class WkDayLogHtml {
  public:
    // Appends the page to `html`; nothing at all for no sessions. A session without its moves
    // is read again from the user file.
    static void append(std::string& html, const WkDayLogEnv& env, const WkDayLogOptions& opt,
                       const std::vector<std::shared_ptr<ELDay>>& logDays);

    // The second cell of a session header's last row: the field for the performance date of
    // a plan, the body weight, or the link to the other detail level.
    static void col2(std::string& html, bool plan, int dtlLvl, const std::string& bdyWgtStr);

  private:
    static void appendPage(std::string& html, const WkDayLogEnv& env, const WkDayLogOptions& opt,
                           const std::vector<std::shared_ptr<ELDay>>& logDays);
    static void prepare(WkDayLogPage& page, const std::vector<std::shared_ptr<ELDay>>& days);
    static void prepareActOrms(WkDayLogPage& page, const std::vector<std::shared_ptr<ELDay>>& days);
    static void frame(std::string& html, WkDayLogPage& page, double d1, double d2);
    static void session(std::string& html, WkDayLogPage& page,
                        const std::vector<std::shared_ptr<ELDay>>& days, size_t i,
                        std::vector<double>& keyChanges);
};
