#pragma once

#include "Classes/context/KVScreenContext.h"
#include "Classes/context/KVSubsystem.h"
#include "Classes/context/SensorsOpeners.h"

class KVOpenerHost;

// Opens the heart-rate graphs, the GPS maps and the GPS settings for the other screens.
class SensorsScreenOpeners final : public SensorsOpeners, public KVSubsystem {
  public:
    // The context is the application's, kept by reference: it hands out this object too.
    SensorsScreenOpeners(const KVScreenContext& context, KVOpenerHost& host);

    void showWkLogHRGraphForELDay(const ELDay& day) override;
    void showHRGraphModal(ui::ViewController& from, std::vector<HrValue> data, fnd::AbsTime tmFrom,
                          fnd::AbsTime tmTo) override;
    // The session's track, or a move's part of it, over the main stack (not over another
    // presented screen).
    void showWkMapForWk(const ELDay& day, int moveInd) override;
    // The live map over the screen that asks, which may itself be presented.
    void showActiveMapWithTitle(const std::string& title, int units, fnd::AbsTime tmFrom) override;
    std::shared_ptr<KVMessageController> newGpsSettingsController() override;

  private:
    const KVScreenContext& ctx_;
    KVOpenerHost& host_;
};
