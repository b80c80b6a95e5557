#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Classes/ui/KVTheme.h"
#include "Platform/graphics/Rect.h"
#include "Platform/ui/Control.h"

class Exercise;
class KVControlFactory;
class KVExFilter;
class KVWkFilter;
class Muscles;
namespace ui {
class SegmentedControl;
class View;
}  // namespace ui

// Fills the plain header views of the list and history screens with their controls, each with
// a fixed tag by which the screen finds it and attaches its actions, and fills the filter
// headers from a filter. Sets up the shared segmented controls (year, periods, units, gender,
// body-fat methods, table or chart). Keeps no view.
//
// Tags. Exercise filter: 1 muscle group, 2 name field, 3 kind, 4 kind caption, 5 filter
// caption, 6 clear, 7 expand, 8/9 equipment, 10/11 isolation, 12/13 difficulty. Routine filter:
// 1 help, 2 filter caption, 3 clear, 4 expand, 5 kind, 6 kind caption, 7 split, 8 equipment,
// 9 difficulty. Exercise history: 1 year, 2 units, 7/9 statistic and its caption, 8 days or
// muscles, 14 fewer or more muscles, 10 to 13 goal, 15/16 month switch and caption. Exercise
// comparison: 21/22 compared group, 2, 7, 9 and 10 to 13 as in the history. Measurements:
// 21 name, 1 year, 2 units, 3 sides, 4 to 7 goal; the comparison 22/23 in place of the year.
// Workout totals: 17 data kind, 1 year, 18 legend.
class KVHeaderFactory {
  public:
    // `screenWidth`: the main screen's width, which decides wide and narrow layouts; `lang`
    // the interface language (3 Japanese takes smaller captions).
    KVHeaderFactory(const KVTheme& theme, const KVControlFactory& controls,
                    KVTheme::ImageLoader pictures, int lang, double screenWidth);

    void initExFilterHdrView(ui::View& view, bool grp, bool nameSearch) const;
    // `nameSearched`: shown in the name field when not empty.
    void showExFilterInHdrView(ui::View& view, const KVExFilter& filter, const Muscles& muscles,
                               const std::string& nameSearched) const;
    void initWkFilterHdrView(ui::View& view) const;
    void showWkFilterInHdrView(ui::View& view, const KVWkFilter& filter) const;

    // `exercise`: the exercise whose history or comparison is shown; null for the whole log.
    void initExDatesHdrView(ui::View& view, const Exercise* exercise) const;
    void initExCmpHdrView(ui::View& view, const Exercise* exercise) const;
    // `windowWidth`: the width these headers take.
    void initMsrDatesHdrView(ui::View& view, double windowWidth, bool showSides, bool showUnits,
                             bool showGoal) const;
    void initMsrCmpHdrView(ui::View& view, double windowWidth, bool showSides,
                           bool showUnits) const;
    void initWkTimeDatesHdrView(ui::View& view, double windowWidth) const;

    void initSgmYear(ui::SegmentedControl& control, std::int64_t year) const;
    void initSgmPeriods(ui::SegmentedControl& control, int index, bool limit3Y) const;
    // Pounds and kilograms for body weight (type 0), imperial and metric for any other.
    void initSgmUnits(ui::SegmentedControl& control, int msrtype) const;
    void initSgmGender(ui::SegmentedControl& control) const;
    void initSgmFat(ui::SegmentedControl& control) const;
    // Table and chart, and with `canTeamCmp` the comparison with other users; the target's
    // earlier value actions are replaced by `action`.
    void initSegmentTableChart(ui::SegmentedControl& control, int index, const void* target,
                               ui::Control::Action action, bool canTeamCmp) const;
    // Exactly n segments: when the count differs, all are replaced by n empty ones.
    static void ensureSegments(ui::SegmentedControl& control, int n);

  private:
    // The goal button at `origin` (100 x 56) with its caption, value and date labels.
    void addGoalBlock(ui::View& view, gfx::Point origin, int firstTag, unsigned autoresizing) const;
    // The title label of the history and measurement headers.
    void addTitleLabel(ui::View& view, const gfx::Rect& frame, int tag, unsigned autoresizing,
                       const std::string& text) const;
    void addFieldAndCaption(ui::View& view, const gfx::Rect& field, int fieldTag,
                            const gfx::Rect& caption, int captionTag, unsigned autoresizing) const;
    void addYearSwitch(ui::View& view, const gfx::Rect& frame, unsigned autoresizing) const;
    void addUnits(ui::View& view, const gfx::Rect& frame, int tag, bool hidden) const;
    std::shared_ptr<ui::SegmentedControl> titledSegments(const gfx::Rect& frame, int tag,
                                                         std::initializer_list<const char*> keys,
                                                         const gfx::Color& tint,
                                                         unsigned autoresizing) const;
    // White bold caption with a dark grey shadow: "Filter" or "Filtered".
    gfx::Font captionFont() const;
    bool wide() const { return screenWidth_ >= 414; }

    const KVTheme& theme_;
    const KVControlFactory& controls_;
    KVTheme::ImageLoader pictures_;
    int lang_;
    double screenWidth_;
};
