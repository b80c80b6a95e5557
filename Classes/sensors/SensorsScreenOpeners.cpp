/*
 * Builds the heart-rate, map and GPS settings screens from the data other screens hand over.
 * Graphs are pushed on the navigation, shown in a popover or presented, while maps go on top of
 * whatever the main stack already presents. The settings controller is only created here, and the
 * caller shows it.
 */
#include "Classes/sensors/SensorsScreenOpeners.h"

#include "Classes/context/KVAppData.h"
#include "Classes/context/KVNavigation.h"
#include "Classes/context/KVOpenerHost.h"
#include "Classes/context/KVUiServices.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/MsrProfile.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/GpsCombo.h"
#include "Classes/entities/MovePauses.h"
#include "Classes/sensors/GpsSettingsController.h"
#include "Classes/sensors/HRGraphController.h"
#include "Classes/sensors/WkMapController.h"
#include "Platform/ui/NavigationController.h"

SensorsScreenOpeners::SensorsScreenOpeners(const KVScreenContext& context, KVOpenerHost& host)
    : ctx_(context), host_(host) {}

void SensorsScreenOpeners::showWkLogHRGraphForELDay(const ELDay& day) {
    ctx_.nav.addViewController(
        std::make_shared<HRGraphController>(ctx_, day.hrVals, day.tmStart, day.tmEnd, false));
}

void SensorsScreenOpeners::showHRGraphModal(ui::ViewController& from, std::vector<HrValue> data,
                                            fnd::AbsTime tmFrom, fnd::AbsTime tmTo) {
    auto graph = std::make_shared<HRGraphController>(ctx_, std::move(data), tmFrom, tmTo, true);
    if (ctx_.ui.devPad())
        host_.presentInPopover(graph);
    else
        from.presentViewController(graph, true);
}

void SensorsScreenOpeners::showWkMapForWk(const ELDay& day, int moveInd) {
    ui::ViewController* stack = host_.mainStack();
    if (stack == nullptr) return;
    // Over the screen that asks: a log opened from the history is itself presented.
    while (stack->presentedViewController() != nullptr) stack = stack->presentedViewController();
    // The first cardio move's distance units, else the last move's.
    int units = 1;
    // The conditional makes a temporary list that the reference keeps alive, so a day without
    // moves simply runs the loop zero times and keeps units at 1.
    const auto& moves = day.moves ? *day.moves : CDay::MoveList{};
    for (const auto& move : moves) {
        units = move->dstunit;
        if (move->ex && move->ex->getExType() == Exercise::kTypeCardio) break;
    }
    // Only 0 and 1 are used as they stand; with any other value the profile's default decides, and
    // a null model is passed on as null measurements.
    if (units != 0 && units != 1) {
        KVModel* kv = ctx_.data.kv();
        units = MsrProfile::defUnits(kv ? &kv->measurements() : nullptr, ctx_.ui.lang());
    }

    std::shared_ptr<GpsCombo> track = day.gpsData;
    std::string title = day.title.empty() ? day.subtitle : day.title;
    if (moveInd >= 0 && static_cast<size_t>(moveInd) < moves.size() && day.gpsData) {
        const auto& move = moves[static_cast<size_t>(moveInd)];
        const auto points = MovePauses::outside(
            day.gpsData->locationsFromTime(move->tmStart, move->tmEnd + 1), MovePauses::of(*move));
        // A line needs two points. With fewer, the map keeps the whole session's track and title.
        // The move's points go into a new GpsCombo, so the day's own track is left as it was.
        if (points.size() >= 2) {
            track = std::make_shared<GpsCombo>();
            track->addLocations(points);
            title = move->ex ? move->ex->getName() : std::string();
        }
    }
    // The track may be null for a day without GPS data; the controller then starts from an empty
    // one.
    auto map = std::make_shared<WkMapController>(ctx_, track);
    map->setTitle(title);
    map->setUnits(units);
    map->setHrVals(day.hrVals);
    stack->presentViewController(map, true);
}

void SensorsScreenOpeners::showActiveMapWithTitle(const std::string& title, int units,
                                                  fnd::AbsTime tmFrom) {
    ui::ViewController* host = host_.mainStack();
    if (host == nullptr) return;
    // Over the screen that asks: the timer screen is itself presented.
    while (host->presentedViewController() != nullptr) host = host->presentedViewController();
    // Title and units are set before presenting, because the map's viewDidLoad reads the units for
    // its captions and split length.
    auto map = std::make_shared<WkMapController>(ctx_, tmFrom);
    map->setTitle(title);
    map->setUnits(units);
    host->presentViewController(map, true);
}

std::shared_ptr<KVMessageController> SensorsScreenOpeners::newGpsSettingsController() {
    return std::make_shared<GpsSettingsController>(ctx_);
}
