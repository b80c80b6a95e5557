#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Classes/context/KVDialogClosed.h"
#include "Classes/context/KVScreenContext.h"
#include "Classes/entities/WkUpdateItem.h"

class ExLogPage;
class ExLogSession;
class ExLogTableHeader;
class QZAlertManageDelegate;
namespace ui {
class View;
class ViewController;
}  // namespace ui

// The buttons of the workout's end page: the workout's calories, its heart-rate graph and
// track, the routine's update from what was logged, the backup, and inserting an exercise.
class ExLogEndPageButtons {
  public:
    // What the buttons ask of their screen.
    struct Screen {
        // The log screen: it presents the graph and the routine update, and answers the
        // calories' sheet.
        ui::ViewController* owner = nullptr;
        QZAlertManageDelegate* answers = nullptr;
        // The screen's views and its other parts.
        ExLogPage* page = nullptr;
    };
    // The calories' sheet, answered by the screen.
    static constexpr std::int64_t kTagWkCalories = 16;

    ExLogEndPageButtons(const KVScreenContext& context, ExLogSession& session,
                        const ExLogTableHeader& header, Screen screen);

    // Wires the buttons of the header in place, once per header build.
    void wire();
    // The routine update's proposals for the logged day; the button only when there are any.
    void refreshUpdate();

    void caloriesAction();
    void heartRateAction();
    void trackAction();
    void updateAction();
    void backupAction();

  private:
    KVScreenContext ctx_;
    ExLogSession& session_;
    const ExLogTableHeader& header_;
    Screen screen_;
    // The end page's header whose buttons are wired: a header loaded later may take a freed one's
    // address, so it is known by ownership, not by address.
    std::weak_ptr<ui::View> wired_;
    std::vector<WkUpdateItem> updates_;
};
