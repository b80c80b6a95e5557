#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/entities/HrValue.h"
#include "Platform/foundation/Time.h"

class ELDay;
namespace ui {
class ViewController;
}
class KVMessageController;

// The screens of the heart-rate monitor, GPS maps and the watch that other screens open.
class SensorsOpeners {
  public:
    virtual ~SensorsOpeners() = default;
    // The heart-rate graph of the session, pushed.
    virtual void showWkLogHRGraphForELDay(const ELDay& day) = 0;
    // The heart-rate graph of the samples presented over `from` (in a popover on tablets).
    virtual void showHRGraphModal(ui::ViewController& from, std::vector<HrValue> data,
                                  fnd::AbsTime tmFrom, fnd::AbsTime tmTo) = 0;
    virtual void showWkMapForWk(const ELDay& day, int moveInd) = 0;
    virtual void showActiveMapWithTitle(const std::string& title, int units,
                                        fnd::AbsTime tmFrom) = 0;
    // The GPS settings dialog, made for the settings screen to show.
    virtual std::shared_ptr<KVMessageController> newGpsSettingsController() = 0;
};
