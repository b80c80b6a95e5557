#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Classes/history/WkLogDayRoutine.h"
#include "Platform/foundation/Lifetime.h"
#include "Platform/foundation/Time.h"

class ELDay;
struct KVEmailSetup;
struct KVExportRequest;

// The rules of the training day view: the session of one key read from the user file (with
// this device's heart-rate samples), its page and detail level, what the page's links do, the
// action menu and its routine, e-mail and RunKeeper actions. No views.
class WkLogDayLogic {
  public:
    // What a link of the page asks of the screen.
    struct LinkAnswer {
        // The web view may load the address.
        bool load = false;
        // The page is rendered again.
        bool render = false;
    };
    enum class MenuItem { None, Email, SaveAsWk, AddToWk, Update, RunKeeper };

    WkLogDayLogic(const KVScreenContext& context, fnd::AbsTime date);

    fnd::AbsTime date() const { return date_; }
    // The friend's shared file, whose day can only be e-mailed.
    bool readOnly() const { return readOnly_; }
    int dtlLvl() const { return dtlLvl_; }
    const std::shared_ptr<ELDay>& eldLog() const { return eldLog_; }
    WkLogDayRoutine& routine() { return routine_; }
    // The date with its weekday, in the locale's medium format.
    std::string title() const;
    // The page as the screen shows it.
    std::string html() const;

    // ---- The page's links
    // `pageScrollY`: how far the page was scrolled when the link was tapped.
    LinkAnswer link(const std::string& url, double pageScrollY);
    // The scroll offset to restore once a rendered page has loaded; 0 for none.
    double yScrl() const { return yScrl_; }
    // Reads the session again when a screen opened by a link may have changed it; true when it
    // did.
    bool refreshIfNeeded();

    // ---- The action menu (its entries without the phone's "Cancel", which comes last)
    // Links the session to its routine day first.
    std::vector<std::string> menuTitles();
    MenuItem menuItemAt(long index) const;
    int indMnuBtnUpdate() const { return indMnuBtnUpdate_; }
    int indMnuBtnRK() const { return indMnuBtnRK_; }

    // ---- RunKeeper
    bool runKeeperConnected() const;
    // The session's calendar day, from its midnight to the last second before the next one.
    std::pair<fnd::AbsTime, fnd::AbsTime> runKeeperPeriod() const;
    // Shows the activity indicator and sends the day 0.1 s later.
    void startRunKeeperExport();

    // ---- E-mail
    KVEmailSetup emailSetup() const;
    // Writes the page for a mail into the user file's temporary folder and names it; false when
    // it cannot be written.
    bool exportFile(KVExportRequest& request) const;

  private:
    void load();
    void openHistory(const std::vector<std::string>& parts);
    void openTotals(int dataType);

    KVScreenContext ctx_;
    fnd::AbsTime date_;
    bool readOnly_ = false;
    int dtlLvl_ = 1;
    std::shared_ptr<ELDay> eldLog_;
    bool needsRefresh_ = false;
    double yScrl_ = 0;
    int indMnuBtnUpdate_ = 0;
    int indMnuBtnRK_ = 0;
    WkLogDayRoutine routine_;
    fnd::Lifetime lifetime_;
};
