#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Classes/context/KVScreenContext.h"
#include "Platform/foundation/Lifetime.h"
#include "Platform/foundation/Time.h"

struct KVEmailSetup;

// The rules of the workout log list's action sheet: which entries it offers by the services
// connected, what each choice leads to, the period sheets and the transfer of the chosen days
// to or from a fitness service. No views.
class WkLogActions {
  public:
    enum class Choice { None, Email, RKSend, RKGet, UASend, UAGet };
    // Tags of the sheets: the action sheet, then one period sheet per service and direction.
    static constexpr int kTagMenu = 1, kTagRKGet = 2, kTagRKSend = 3, kTagUAGet = 4, kTagUASend = 5;
    // Tags of the alerts that confirm an export.
    static constexpr int kAlertRKSend = 1, kAlertUASend = 2;
    // An entry the sheet does not hold.
    static constexpr std::int64_t kNoIndex = -99;

    explicit WkLogActions(const KVScreenContext& context);

    // The sheet's entries without the phone's "Cancel"; sets the entries' indexes anew.
    std::vector<std::string> menuTitles();
    Choice choiceAt(std::int64_t index) const;
    std::int64_t rkExpIndex() const { return rkExpIndex_; }
    std::int64_t rkImpIndex() const { return rkImpIndex_; }
    std::int64_t uaExpIndex() const { return uaExpIndex_; }
    std::int64_t uaImpIndex() const { return uaImpIndex_; }

    // Before an export is confirmed: false (and the connection alert shown) without a network.
    bool canSend() const;
    // The alert text of an export's confirmation, by the alert's tag.
    static std::string confirmText(int alertTag);
    // The period sheet that follows a confirmed export, by the alert's tag; 0 for none.
    static int sheetAfterConfirm(int alertTag);
    // The title key of a period sheet.
    static std::string periodSheetTitle(int sheetTag);
    // The period sheet's entries without the phone's "Cancel"; the last opens the dialog.
    static std::vector<std::string> periodTitles();
    static constexpr std::int64_t kOtherPeriod = 3;

    // Today, yesterday or the last seven days (button 0 to 2) for the period sheet `sheetTag`.
    void startFixed(int sheetTag, std::int64_t button);
    // The range the dialog opens with: the seven days ending today.
    std::pair<fnd::AbsTime, fnd::AbsTime> dialogRange() const;
    // The dialog's days, widened to whole days and cut to `maxDays`, for the sheet `sheetTag`.
    void startFromDialog(int sheetTag, fnd::AbsTime from, fnd::AbsTime to, int maxDays);

    KVEmailSetup emailSetup() const;

  private:
    // Shows the indicator and calls the service 0.1 s later, so that the indicator is drawn.
    void start(int sheetTag, std::pair<fnd::AbsTime, fnd::AbsTime> range);

    KVScreenContext ctx_;
    std::int64_t rkExpIndex_ = kNoIndex, rkImpIndex_ = kNoIndex;
    std::int64_t uaExpIndex_ = kNoIndex, uaImpIndex_ = kNoIndex;
    fnd::Lifetime lifetime_;
};
