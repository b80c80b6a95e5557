#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Classes/shell/SchRow.h"
#include "Platform/foundation/Time.h"
#include "Platform/graphics/Rect.h"

class Schedule;

// The rules of the home screen's panel area without views: which panels show, the rows of the
// schedule list with today's and the last done day's marks, their texts, heights and label
// places, the row that resumes the session being logged, and what a tap on a row or a footer
// button does.
class SchPanel {
  public:
    // Bits of panelsStatus.
    enum Status {
        HasSchedule = 1,  // a schedule exists or a session can be resumed
        ShowsSchedule = 2,
        NoSchedule = 4,
        ShowsIntro = 8,
        ShowsNotes = 32,
        ShowsTip = 128,
    };
    // What panelForTable answers.
    enum Panel { PanelSchedule = 0, PanelIntro = 1, PanelNotes = 2 };
    enum class Mark { None, Today, Done };

    // How dates and weekdays are written; the locale's unless a test injects others.
    struct Formats {
        // Short stand-alone weekday names, Sunday first.
        std::vector<std::string> weekDaySymbols;
        // A day as "EEE, " and the short date.
        std::function<std::string(fnd::AbsTime)> date;
    };
    static Formats localeFormats();

    // The session being logged, from the saved log navigation text.
    struct Resume {
        fnd::AbsTime date = 0;
        int move = 0;
        int wkIdn = 0;
        int dayInd = 0;
        std::string savedExs;
    };
    // Null for a text of fewer than six fields: there is nothing to resume.
    static std::optional<Resume> parseResume(const std::string& navData);

    // Where a row's name and done labels go.
    struct LabelPlacement {
        gfx::Rect name, done;
        int nameLines = 1, doneLines = 1;
    };

    explicit SchPanel(const KVScreenContext& context);
    void setFormats(Formats formats) { formats_ = std::move(formats); }

    // ---- Panels
    static int panelsStatus(bool hasSwitch, int segment, bool hasSchedule);
    // A switch of panels exists on phones; `segment` is its selection.
    int panelsStatus(bool hasSwitch, int segment) const;
    // `bothTables`: the tablet's schedule and notes tables exist.
    static int panelForTable(bool bothTables, bool isScheduleTable, int status);
    static int introRowCount() { return 4; }

    // ---- Today's position
    const std::shared_ptr<Schedule>& schedule() const;
    void refreshSchPos();
    std::int64_t sdDoneInd() const { return sdDoneInd_; }
    std::int64_t sdTodayInd() const { return sdTodayInd_; }

    // ---- Rows. Table rows count the resume row first when there is one; schedule rows do not.
    // Takes whether a session can be resumed: it was left less than an hour ago and its saved
    // text is whole.
    void takeResumeLogging();
    bool resumeLogging() const { return resume_.has_value(); }
    int maxPics() const;
    // Built on first use after dropRows.
    const std::vector<SchRow>& rows();
    void dropRows() { rows_.reset(); }
    int tableRowCount();
    // The schedule row of a table row; -1 for the resume row.
    int schRowOf(int tableRow) const { return resume_ ? tableRow - 1 : tableRow; }
    // The table row that shows today's day, or the resume row; nullopt when none.
    std::optional<int> rowToShow();

    // The date a schedule row stands for: today's midnight moved by whole calendar days.
    fnd::AbsTime dateForSchRow(int r);
    bool isFirstRowOfDay(int r);
    bool multiWeek() const;
    Mark markOf(int r);
    std::string weekText(int r);
    std::string dayText(int r);
    std::string nameText(int r);
    std::string doneText(int r);
    bool showsPictures(int r);

    // A row grows for a name that takes more lines than it holds (one without pictures, two
    // beside them) at its label's width in a table that wide.
    double rowHeight(int tableRow, double tableWidth);
    // The reuse kind of a table row's cell: "sr" resume, "sdp" with pictures, "sdt" a session
    // with moves without pictures, "sde" any other; a row grown for its name adds its lines.
    std::string cellKind(int tableRow, double tableWidth);
    // The width of a row's name in a table that wide, beside a picture strip that wide (0: none,
    // the row's disclosure mark takes its place).
    static double nameWidth(double tableWidth, double stripWidth);
    // `x` the labels' left, `height` the row's, `width` the text width. A name takes as many lines
    // as it needs.
    static LabelPlacement placeLabels(const std::string& name, const std::string& done, double x,
                                      double height, double width);

    std::string resumeName();
    std::string resumeDone();
    // How many lines the resume row's name takes in a table that wide.
    int resumeNameLines(double tableWidth);

    // ---- Actions
    bool friendFile() const;
    // A tap on a table row. `showNavigationBar` runs before the log is opened to resume.
    void select(int tableRow, const std::function<void()>& showNavigationBar);
    // The routines the schedule names, in order of their first session.
    std::vector<std::shared_ptr<Workout>> collectSchRoutines();
    const std::vector<std::shared_ptr<Workout>>& schRoutines() const { return schRoutines_; }
    // Loads the routine of that index of schRoutines for editing; false when there is none.
    bool editSchRoutineInd(int i);
    // Starts editing the current routine on its temporary copy and opens it.
    void editWk();
    // The day of a table row alone, over the home screen.
    void dayInfo(int tableRow);
    // With the replace hint still due the footer has four buttons.
    bool longFooter() const;
    void replaceHintShown();

  private:
    std::string dateText(fnd::AbsTime t) const { return formats_.date(t); }
    // The routine owning the cached day, as the cached header.
    std::shared_ptr<Workout> headerOf(const CDay& day) const;
    std::optional<int> dayIndexOf(const SchRow& row) const;
    std::shared_ptr<CDay> resumeDay();
    // How many lines the name of a schedule row takes in a table that wide.
    int nameLines(int r, double tableWidth);

    KVScreenContext ctx_;
    Formats formats_;
    std::optional<std::vector<SchRow>> rows_;
    std::vector<std::shared_ptr<Workout>> schRoutines_;
    std::optional<Resume> resume_;
    std::int64_t sdDoneInd_ = -1;
    std::int64_t sdTodayInd_ = -1;
};
