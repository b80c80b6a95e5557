#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"

class CDay;
class ExMs;
class KVEx;
class Muscle;

// The muscle table's rules without views: the muscle groups listed for each exercise type, the
// levels by which a group is drawn when the table shows the muscles an exercise or some days
// use, the day controls of a used-muscles display, and what choosing a group opens.
class BodyTableLogic {
  public:
    // How a group's name looks by level: bold, plain, italic or small; faded and not
    // selectable from level 1 on.
    struct Look {
        bool bold = false;
        bool italic = false;
        double fontSize = 16;
        double alpha = 1;
        bool selectable = true;
    };
    // The day controls of a used-muscles display of several days.
    struct DayControls {
        bool prevHidden = true;
        bool nextHidden = true;
        bool allDaysSelected = false;
        std::string dayTitle;
    };

    BodyTableLogic(const KVScreenContext& context, bool combined);

    bool combined() const { return combined_; }
    int exType() const { return exType_; }
    void setExType(int type) { exType_ = type; }
    // The type segment: 0 weights, 1 cardio, 2 stretching, 3 plyometrics.
    int typeSegment() const;
    void setTypeSegment(int segment);

    int numberOfRows() const { return static_cast<int>(list().size()); }
    // Null beyond the list.
    Muscle* muscleForRow(int row) const;
    // The body-map thumbnail of a weights row.
    static std::string picNameForRow(int row);

    // ---- Muscles of an exercise or of days: per group only the links of the lowest level
    void setUsedMuscles(std::optional<std::vector<std::shared_ptr<ExMs>>> links);
    const std::optional<std::vector<std::shared_ptr<ExMs>>>& usedMuscles() const {
        return usedMuscles_;
    }
    // -1 target, 0 primary, 1 secondary, 99 not used; every group, and the row of all weights
    // exercises, is used in the plain table.
    int exMsLvlForMs(std::int32_t msIdn) const;
    // The lowest level of the group among the day's moves; 999 when the day has none.
    int exMsLvlForMs(std::int32_t msIdn, std::int64_t dayInd) const;
    static Look lookForLevel(int level);
    static Look dayLookForLevel(int level);

    // Makes the table a display of the muscles the days use, whose rows open nothing.
    void setUsedDays(std::vector<std::shared_ptr<CDay>> days, std::int64_t dayInd);
    bool showsUsedDays() const { return showsUsedDays_; }
    const std::vector<std::shared_ptr<CDay>>& usedDays() const { return usedDays_; }
    bool usedAllDays() const { return usedAllDays_; }
    std::int64_t usedDayInd() const { return usedDayInd_; }
    // Gathers the muscles of the day shown (or of all days) and answers the controls' state.
    DayControls showUsedDay();
    void prevUsedDay();
    void nextUsedDay();
    void setUsedAllDays(bool all) { usedAllDays_ = all; }
    // The title of a display of fewer than two days: the first day's routine, else "exExMs".
    std::string singleDayTitle() const;

    // Makes the type's filter current, narrowed to the group; answers true when the list is to
    // be pushed into the picker, false when the ordinary list was opened.
    bool selectMs(std::int32_t msIdn);
    // A row tap: false when it does nothing (a used-muscles display, a row beyond the list).
    bool rowIsTappable(int row) const;

  private:
    const std::vector<std::shared_ptr<Muscle>>& list() const;
    static const std::vector<std::shared_ptr<ExMs>>* musclesOf(const KVEx* ex);

    KVScreenContext ctx_;
    bool combined_;
    int exType_ = 2;
    std::vector<std::shared_ptr<Muscle>> wgtMuscles_, strMuscles_, carMuscles_, plyoMuscles_;
    std::optional<std::vector<std::shared_ptr<ExMs>>> usedMuscles_;
    std::vector<std::shared_ptr<CDay>> usedDays_;
    std::int64_t usedDayInd_ = 0;
    bool usedAllDays_ = false;
    bool showsUsedDays_ = false;
};
