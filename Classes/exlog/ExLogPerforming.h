#pragma once

#include <cstdint>
#include <memory>

#include "Classes/context/KVScreenContext.h"
#include "Classes/exlog/ExLogHistory.h"
#include "Classes/ui/QZAlertManageDelegate.h"
#include "Platform/foundation/Lifetime.h"

class ExLogPage;
class ExLogSession;
class WMove;
namespace ui {
class ViewController;
}

// Turning the log's planned move performed: which earlier values it copies (a sheet asks
// between the last log and the same week's when both fit), and the copy of an earlier log
// chosen on the pane's history.
class ExLogPerforming : public QZAlertManageDelegate {
  public:
    // What performing asks of the log screen.
    struct Screen {
        // The log screen: the sheet shows over its view, whose width the rows are laid for.
        ui::ViewController* owner = nullptr;
        // The screen's views and its other parts.
        ExLogPage* page = nullptr;
    };
    static constexpr std::int64_t kTagSource = 12;

    ExLogPerforming(const KVScreenContext& context, ExLogSession& session, Screen screen);
    ~ExLogPerforming() override;
    ExLogPerforming(const ExLogPerforming&) = delete;
    ExLogPerforming& operator=(const ExLogPerforming&) = delete;

    // The switch was turned on: the shown move is performed with the values it takes, after
    // asking between two sources.
    void switchOn();
    // The shown move performed with the values of `source` (none: its own defaults).
    void performWith(const std::shared_ptr<WMove>& source);
    // The earlier log at `index` of the pane's history is copied into the shown move, 0.1 s
    // later.
    void copyFromHistory(std::int64_t index);

    void actionSheet(QZAlertManage& sheet, std::int64_t button) override;

  private:
    KVScreenContext ctx_;
    ExLogSession& session_;
    Screen screen_;
    // The two sources the sheet asks between.
    std::shared_ptr<WMove> last_, sameWeek_;
    fnd::Lifetime life_;
};
