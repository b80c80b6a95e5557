#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Classes/entities/KVPeriods.h"
#include "Platform/foundation/Time.h"

struct KVExportRequest;

// What the two period reports share without views: the period (the current week at first),
// its name, the range of session keys it covers, the page's links and scroll offset, and the
// e-mailed file. The reports read and render their own sessions.
class WkLogReportModel {
  public:
    // The names of the e-mailed file: the attachment's, with "%@" for the dates, the mail's
    // subject, with "%@" too, and the file written in the user file's temporary folder.
    struct FileNames {
        const char* attachment;
        const char* description;
        const char* temporary;
    };

    WkLogReportModel(const KVScreenContext& context, FileNames files);
    virtual ~WkLogReportModel() = default;

    // The first and the last day of the period, local midnights.
    fnd::AbsTime tmFrom() const { return tmFrom_; }
    fnd::AbsTime tmTo() const { return tmTo_; }
    const KVPeriods& periods() const { return periods_; }
    // The period of a dialog's OK: whole calendar days from the day of `from` to the day of
    // `to`, at most `maxdays` of them (below 1 no limit); a to-date before the from-date
    // gives the from-day alone.
    void setPeriod(fnd::AbsTime from, fnd::AbsTime to, int maxdays);
    // The session keys the period covers: from its first midnight up to the midnight that
    // ends its last day, that one excluded.
    std::pair<fnd::AbsTime, fnd::AbsTime> keyRange() const;

    // The preset's name when the period is one ending today, else both dates.
    std::string periodTitle() const;
    // Reads the period's sessions.
    virtual void load() = 0;
    // The page for the screen (with links) or for the e-mailed file.
    virtual std::string html(bool onScreen) const = 0;

    // ---- The page's links
    // Whether the web view may load the address; "end:" and "reload:" links are the page's
    // own. `pageScrollY`: how far the page was scrolled when the link was tapped.
    bool link(const std::string& url, double pageScrollY);
    // The scroll offset to restore once a page has loaded; 0 for none.
    double yScrl() const { return yScrl_; }
    // The page is read again when the screen comes back: after a link opened another screen.
    bool needsRefresh() const { return needsRefresh_; }
    void setNeedsRefresh(bool on) { needsRefresh_ = on; }

    // ---- E-mail
    // Both days as "yyyyMMdd", joined by "-".
    std::string fileDates() const;
    // Writes the page for a mail into the user file's temporary folder and names it; false when
    // it cannot be written.
    bool exportFile(KVExportRequest& request) const;

  protected:
    // The page of a period without sessions: one line, by default the one that says how to log
    // one.
    std::string noSessionsPage(bool onScreen, const char* key = "wkLogNoSessions") const;
    // A page link "end:..." or "reload:..." split at every ":"; true when it opened a screen.
    virtual bool followLink(const std::vector<std::string>& parts) = 0;
    // Makes the exercise current and opens its history (table or chart, the last one used) at
    // the period's first day; false for an id that is not a number.
    bool openExHistory(const std::string& exIdn);

    KVScreenContext ctx_;

  private:
    FileNames files_;
    KVPeriods periods_;
    fnd::AbsTime tmFrom_ = 0;
    fnd::AbsTime tmTo_ = 0;
    double yScrl_ = 0;
    bool needsRefresh_ = false;
};
