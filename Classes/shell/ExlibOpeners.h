#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/ui/Control.h"

class NavBarTitleView;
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

    // ---- The shared exercise list and the picker, as the exercise editor uses them.
    // Drops the cached exercise list; the next list screen reads it again.
    virtual void invalidateExHeaders() = 0;
    // Deletes the current exercise with its log and routine moves, and leaves its screen.
    virtual void deleteViwedExercise() = 0;
    // The screen that is picking exercises; null when none.
    virtual ui::ViewController* addingExToController() const = 0;
    // Hands the exercise to the picking screen; with `close` the picker closes first.
    virtual void addExToController(int exIdn, bool close) = 0;
};
