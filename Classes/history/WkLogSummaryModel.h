#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Classes/context/KVScreenContext.h"

class CDay;
class ExerciseHdr;
class WMove;

// The rules of the summary of one month of the log, or of a whole year, without views: its
// title, the total and cardio workout time and calories, the exercises logged in it (cardio
// first, then the rest, each in name order, with their first and last day and number of
// sessions), the muscles shown with them, the menu and where a row leads.
class WkLogSummaryModel {
  public:
    using Rows = std::vector<std::shared_ptr<ExerciseHdr>>;
    enum class MenuItem { None, Muscles, BodyMap };

    // `month` 1 to 12, below 1 the whole year.
    WkLogSummaryModel(const KVScreenContext& context, std::int64_t year, std::int64_t month);

    // "June 2025", or "2025" for the whole year.
    std::string title() const;
    void loadTableData();
    // Reads the muscles of the weights exercises that have none yet, all in one call.
    void loadMusclesIfNeeded();

    double ttltmAll() const { return ttltmAll_; }
    double ttltmCar() const { return ttltmCar_; }
    double ttlcalAll() const { return ttlcalAll_; }
    double ttlcalCar() const { return ttlcalCar_; }
    const Rows& exsCar() const { return exsCar_; }
    const Rows& exsWgt() const { return exsWgt_; }

    // ---- Sections: 0 the totals (one row), then the cardio exercises when there are any, then
    // the others when there are any.
    int sectionCount() const;
    int rowCount(int section) const;
    const ExerciseHdr* exAt(int section, int row) const;
    std::string sectionTitle(int section) const;
    // The totals' names and their two rows of values: times as h:mm, calories whole.
    static std::array<std::string, 3> legendNames();
    std::array<std::string, 3> timeTexts() const;
    std::array<std::string, 3> calTexts() const;

    // ---- An exercise row: its move as the move cell shows it, the cell's flags (muscles only
    // when they are shown) and its two detail lines.
    std::shared_ptr<WMove> moveFor(const ExerciseHdr& hdr) const;
    int mvFlags() const;
    std::string dtlLine1(const ExerciseHdr& hdr) const;
    std::string dtlLine2(const ExerciseHdr& hdr) const;

    // ---- What a row opens: the workout time's history, or the exercise's.
    void openTotals();
    void openEx(int section, int row);

    // ---- The menu (without the phone's "Cancel", which comes last)
    std::vector<std::string> menuTitles() const;
    static MenuItem menuItemAt(long index);
    // Shows or hides the muscles of the weights exercises, and keeps the choice.
    void toggleMuscles();
    // A day of the weights exercises that have muscles, for the body map.
    std::shared_ptr<CDay> bodyMapDay() const;

  private:
    const Rows& exs1() const { return exsCar_.empty() ? exsWgt_ : exsCar_; }
    const Rows& exs2() const { return exsCar_.empty() ? exsCar_ : exsWgt_; }
    const Rows* section(int section) const;

    KVScreenContext ctx_;
    std::int64_t year_;
    std::int64_t month_;
    double ttltmAll_ = 0, ttltmCar_ = 0, ttlcalAll_ = 0, ttlcalCar_ = 0;
    Rows exsCar_, exsWgt_;
};
