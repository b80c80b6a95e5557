#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/ui/Control.h"

class KVEx;
class NavBarTitleView;
namespace gfx {
class Image;
}
namespace ui {
struct NavigationItem;
}

// The screens of the exercise library that other screens open.
class ExlibOpeners {
  public:
    virtual ~ExlibOpeners() = default;

    virtual void showFavoriteExercisesInSameView(bool sameView) = 0;
    virtual void showBodyMapInSameView(bool sameView) = 0;
    virtual void showExNameSearchInSameView(bool sameView) = 0;

    // ---- Navigation bars of the exercise lists: the source segments on the right (tag 1) with
    // an add or Done button (tag 2); each returns the bar's title view.
    // The exercise picker: four sources and Done.
    virtual std::shared_ptr<NavBarTitleView> exPickNavigationItem(ui::NavigationItem& item,
                                                                  int index, bool back) = 0;
    // The body map and muscle table: with `hasDays` all days (1), previous (2), day (4) and
    // next (3), else only the day (4); Done (5).
    virtual std::shared_ptr<NavBarTitleView> bmapNavigationItem(ui::NavigationItem& item,
                                                                bool hasDays, bool back) = 0;
    // The exercise list: three sources and, outside the friend's file, an add button with the
    // named picture (else a plus). Without an action the segments switch the list in place.
    virtual std::shared_ptr<NavBarTitleView> exSearchNavigationItem(
        ui::NavigationItem& item, int helpTopic, int index, const void* target,
        ui::Control::Action selectorSearch, const std::optional<std::string>& picNameAdd) = 0;

    // Makes the exercise at that index of the list current, with its log history to that depth.
    virtual void exLoadListInd(std::int64_t ind, std::int64_t histDepth) = 0;
    // The round pictures of up to `maxCount` of the exercises side by side; null when none.
    virtual std::shared_ptr<gfx::Image> exImgCircStripForExs(
        const std::vector<std::shared_ptr<KVEx>>& exs, int maxCount) = 0;
};
