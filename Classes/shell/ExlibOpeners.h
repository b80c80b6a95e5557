#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Platform/ui/Control.h"

class KVEx;
class NavBarTitleView;
namespace gfx {
class Image;
}
namespace ui {
struct NavigationItem;
class ViewController;
}  // namespace ui

// The screens of the exercise library that other screens open.
class ExlibOpeners {
  public:
    virtual ~ExlibOpeners() = default;

    virtual void showFavoriteExercisesInSameView(bool sameView) = 0;
    virtual void showBodyMapInSameView(bool sameView) = 0;
    virtual void showExNameSearchInSameView(bool sameView) = 0;

    // ---- The exercise list and the current exercise, as the favourites use them.
    // The details page of that entry of the shared exercise list.
    virtual void showExerciseDetailsForListInd(std::int64_t ind) = 0;
    // Makes the exercise current, with that much of its history.
    virtual void exLoadIdn(int exIdn, std::int64_t histDepth) = 0;
    virtual void invalidateExHeaders() = 0;
    // Loads the shared exercise list when it was dropped; true when it did.
    virtual bool reloadExHeadersIfNeeded() = 0;
    // The current exercise's details page, popped up over that screen.
    virtual void showExDetailsPopedUpOver(ui::ViewController& screen) = 0;
    // The shared exercise list on the picker's stack, with its source segment and back button.
    virtual void showExercisesForPicking(int cmbInd, bool cmbBack) = 0;
    // The exercise's small picture for list rows; null when it has none.
    virtual std::shared_ptr<gfx::Image> imgSmallForEx(const KVEx& ex) = 0;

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
};
