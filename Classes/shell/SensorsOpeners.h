#pragma once

#include <memory>
#include <string>

#include "Platform/foundation/Time.h"

class ELDay;
class KVMessageController;

// The screens of the heart-rate monitor, GPS maps and the watch that other screens open.
class SensorsOpeners {
  public:
    virtual ~SensorsOpeners() = default;
    virtual void showWkLogHRGraphForELDay(const ELDay& day) = 0;
    virtual void showWkMapForWk(const ELDay& day, int moveInd) = 0;
    virtual void showActiveMapWithTitle(const std::string& title, int units,
                                        fnd::AbsTime tmFrom) = 0;
    // The GPS settings dialog, made for the settings screen to show.
    virtual std::shared_ptr<KVMessageController> newGpsSettingsController() = 0;
};
