#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Classes/context/KVScreenContext.h"
#include "Classes/ui/QZAlertManageDelegate.h"
#include "Platform/foundation/Lifetime.h"
#include "Platform/graphics/Size.h"
#include "Platform/ui/IndexPath.h"

class ExLogHistory;
class ExLogPage;
class ExLogSession;
class ExLogSetActions;
class ExLogSetsTable;
class KVMessageController;

// The dialogs about one set of the exercise log: the set's details (type, colour, note, copy,
// add or delete with the questions they ask) and the percent calculator for its weight, with
// what their answers change and the hints at the set they leave.
class ExLogSetDialogs : public QZAlertManageDelegate {
  public:
    // The questions about a set's list, by tag: deleting and adding a set.
    static constexpr std::int64_t kTagDeleteSet = 13;
    static constexpr std::int64_t kTagAddSet = 14;

    ExLogSetDialogs(const KVScreenContext& context, ExLogSession& session, ExLogHistory& history,
                    ExLogSetsTable& sets, ExLogPage& page);
    ~ExLogSetDialogs() override;

    // The set number of a row: the set's details, with at most two earlier logs of the set.
    void openSetDetails(const ui::IndexPath& path);
    // The percent calculator for the row's weight: of the move's weights or of its
    // one-repetition maximums (`ofOrms`). False when there is nothing to take a percentage of.
    bool openPcnt(const ui::IndexPath& path, bool ofOrms);
    // A dialog closed: its result applied when it was one of these; false for another dialog.
    bool didClose(KVMessageController& dialog);
    void alertView(QZAlertManage& alert, std::int64_t button) override;

  private:
    ExLogSetActions& setActions();
    // The hint beside the set number of a row, 0.5 s later; none for a row that is not there.
    void hintAtSetLater(const std::string& text, int64_t moveInd, int64_t setInd);

    KVScreenContext ctx_;
    ExLogSession& session_;
    ExLogHistory& history_;
    ExLogSetsTable& sets_;
    ExLogPage& page_;
    std::unique_ptr<ExLogSetActions> setActions_;
    // The row the open dialog was opened for.
    ui::IndexPath path_;
    fnd::Lifetime life_;
};
