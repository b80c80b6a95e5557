#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/context/KVDialogClosed.h"
#include "Classes/data/RecordLists.h"
#include "Platform/graphics/Color.h"
#include "Platform/graphics/Rect.h"
#include "Platform/graphics/Size.h"
#include "Platform/ui/Control.h"

class CDay;
class ExMs;
class Exercise;
class KVExFilter;
struct ExlibState;
class KVEx;
class KVMessageController;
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

    // The library's selections: filters, searched name, current exercise, picking choices.
    // Other subsystems read them here and change them only through the named calls below; the
    // library's own screens write them through `exlibSelection` (Classes/exlib/ExlibSelection.h).
    virtual const ExlibState& state() const = 0;

    // ---- What other subsystems change of the selections.
    // No exercise is current and no history is loaded.
    void forgetExercise();
    // The loaded history is stale (the date changed): it is read again when next shown.
    void forgetExHistory();
    // The place in the list the log's move holds, so that the details page steps from it.
    void keepListInd(std::int64_t ind);
    // The day of the current routine the log walks.
    void selectRoutineDay(std::int64_t dayInd);
    // Puts back the weights' and the cardio filter and which of them is in use as a screen kept
    // them; true when they differed, the list then being stale.
    bool putBackFilters(const KVExFilter& weights, const KVExFilter& cardio, bool weightsInUse);

    // The exercise list the details page walks; null when absent (dropped, or stale after
    // exercises changed) or without a user file.
    virtual const ExerciseHdrList* exHeaders() const = 0;
    // Puts another screen's list (a favourites group, a routine day's exercises) in place of the
    // library's, for the details page to walk.
    virtual void putExHeaders(ExerciseHdrList list) = 0;

    virtual void showBodyMapInSameView(bool sameView) = 0;
    virtual void showExNameSearchInSameView(bool sameView) = 0;

    // ---- The exercise list and the current exercise
    virtual void showExercisesAndFilter(bool filtered, bool inSameView) = 0;
    // Makes the list's exercise at that index current and pushes its details page.
    virtual void showExerciseDetailsForListInd(std::int64_t ind) = 0;
    // The editor on that exercise, or on a new one shaped by the filter in use (id 0).
    virtual void exEdit(int exIdn) = 0;

    // ---- Picking exercises for another screen, which adopts KVAddsEx
    // The screen exercises are being picked for; null when nobody picks.
    virtual ui::ViewController* addingExToController() const = 0;
    // Presents the picker over the asking screen: search type 1 muscle table, 2 name search,
    // 3 routine favourites; below 1 the exercise favourites, or the muscle table when the file
    // has neither custom nor favourite exercises.
    virtual void addExToController(ui::ViewController* controller, int defSearchType,
                                   int exType) = 0;
    // Hands an exercise to the asking screen; with `close` the picker goes first.
    virtual void addExToController(std::int32_t exIdn, bool close) = 0;
    // Hands several at once, when the asking screen takes them.
    virtual void addExsToController(const std::vector<std::int32_t>& exIdns, bool close) = 0;
    // Picks a replacement for `ex` among the muscle groups of its target muscles; with `info`
    // the sheet also offers its details page.
    virtual void replaceEx(const KVEx& ex, ui::ViewController* controller, bool info) = 0;
    // The muscles the days' moves use (all days, or day `dayInd`), over the asking screen.
    virtual void bodyMapForController(ui::ViewController* controller,
                                      const std::vector<std::shared_ptr<CDay>>& days,
                                      std::int64_t dayInd) = 0;

    // ---- The exercise list and the current exercise, as the favourites use them.
    // Makes the exercise current, with that much of its history.
    virtual void exLoadIdn(std::int32_t exIdn, std::int64_t histDepth) = 0;
    // Reads n more (older) logs into the current exercise's history.
    virtual void exHistoryAddDepth(std::int64_t n) = 0;
    // Builds the library's exercise list when it is absent (dropped, or stale after exercises
    // changed); true when it did.
    virtual bool reloadExHeadersIfNeeded() = 0;
    // The current exercise's details page, popped up over that screen.
    virtual void showExDetailsPopedUpOver(ui::ViewController& screen) = 0;
    // The same page over `from`, `closed` told when it closes (an edit chosen there closes it
    // with 3), and the editor on the current exercise over `from`.
    virtual void presentExDetails(ui::ViewController& from, KVDialogClosed closed) = 0;
    virtual void presentExEditor(ui::ViewController& from, KVDialogClosed closed) = 0;
    // The shared exercise list on the picker's stack, with its source segment and back button.
    virtual void showExercisesForPicking(int cmbInd, bool cmbBack) = 0;
    // The exercise's small picture for list rows; null when it has none.
    virtual std::shared_ptr<gfx::Image> imgSmallForEx(const KVEx& ex) const = 0;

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

    // Drops the exercise list for a filter changed behind it (no write the store hears); the
    // next list screen builds it again.
    virtual void invalidateExHeaders() = 0;
    // Deletes the current exercise with its log and routine moves, and leaves its screen.
    virtual void deleteViwedExercise() = 0;

    // ---- What the details page asks of the library.
    // Leaves the details page for the editor of the current (custom) exercise.
    virtual void editViewedExercise() = 0;
    // Turns the current exercise into an unsaved custom copy and opens it in the editor.
    virtual void copyViewedExercise() = 0;
    // The muscle table drawing the muscles of an exercise's links.
    virtual void showBodyTableForMuscles(const std::vector<std::shared_ptr<ExMs>>& links) = 0;
    // Plays a movie once or in a loop, a moment later: on a tablet in the application's popover
    // (anchored at `rect` of the presenter's view, with the popover's arrow directions), else
    // presented full screen by the presenter. Ignored while a movie that plays once is shown.
    virtual void playMovie(const std::string& url, bool repeat, const gfx::Rect& rect,
                           unsigned arrows, const gfx::Size& size, const gfx::Color& background,
                           std::weak_ptr<ui::ViewController> presenter) = 0;
    // The introduction movie of that number (10: the choice of movies), from the help pages.
    virtual void playIntroMovie(int movie) = 0;
    // Opens the user manual.
    virtual void getManual() = 0;

  private:
    virtual ExlibState& writableState() = 0;
    friend ExlibState& exlibSelection(ExlibOpeners& openers);
};
