#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <nlohmann/json_fwd.hpp>

#include "Classes/context/KVScreenContext.h"
#include "Platform/foundation/Lifetime.h"

class ExLogPage;
class ExLogSession;
class ExLogTableHeader;
class ExLogWgtSetCell;
class WMove;
namespace ui {
class TableView;
class ViewController;
}  // namespace ui

// What the watch drives on the log screen: moving to a move or set, performing a move, and its
// requests to store a set, run the exercise and rest timers, add a set and finish the workout.
// Every request is checked before it changes anything; a refused one stores nothing.
class ExLogWatchBridge {
  public:
    // What the bridge asks of its screen.
    struct Screen {
        // The log screen.
        ui::ViewController* owner = nullptr;
        // The screen's views and its other parts.
        ExLogPage* page = nullptr;
    };

    ExLogWatchBridge(const KVScreenContext& context, ExLogSession& session,
                     ExLogTableHeader& header, Screen screen);
    ExLogWatchBridge(const ExLogWatchBridge&) = delete;
    ExLogWatchBridge& operator=(const ExLogWatchBridge&) = delete;

    void doGotoMove(std::int64_t moveInd);
    void gotoSet(std::int64_t setInd);
    void setPerformed(bool performed, const std::shared_ptr<WMove>& copyFrom);

    void awSaveSet(const nlohmann::json& message);
    void awStartExSecs(const nlohmann::json& message);
    void awStopEx(const nlohmann::json& message);
    void awStartRestSecs(const nlohmann::json& message);
    void awStopRest(const nlohmann::json& message);
    void awPauseEx(const nlohmann::json& message);
    void awResumeEx(const nlohmann::json& message);
    void awAddSet(const nlohmann::json& message);
    void awFinishWk(const nlohmann::json& message);

  private:
    // Moves to "im" unless shown; false for a move outside the day.
    bool awGotoMove(std::optional<std::int64_t> im);
    // A planned shown move is performed with the values it would take first.
    void awPerformShownMove();
    ExLogWgtSetCell* awRowAt(std::int64_t moveInd, std::int64_t setInd);
    // Slot 0 or 1 runs for this log.
    bool awSlotRunsForThisLog(int slot) const;
    void awStopSlot(int slot, double t);
    void awPauseOrResume(const nlohmann::json& message, bool pause);

    KVScreenContext ctx_;
    ExLogSession& session_;
    ExLogTableHeader& header_;
    Screen screen_;
    fnd::Lifetime life_;
};
