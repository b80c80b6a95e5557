#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "Classes/entities/ExMs.h"

class ELDay;
class Exercise;
class Muscle;
struct WkDayLogStyle;

// The totals that close the sessions of a training-day page and a period report: lifted weight
// by muscle, the intensity table of the sets' share of the maximum, workout durations and the
// cardio summary, and the notes on the maximum's figures.
class WkDayTotals {
  public:
    static constexpr int kBands = 11;
    using Bands = std::array<double, kBands>;

    // The sums of a session or of the whole page. Weights are kilograms.
    struct Scope {
        Bands bands{};
        int sets = 0;
        int reps = 0;
        double wgt = 0;
        double wgtTm = 0;
        std::vector<ExMs> muscles;
        std::vector<double> muscleWgts;
        int lbMoves = 0;
        int kgMoves = 0;
        // Kilograms unless the pounds moves outnumber the kilogram moves.
        int unit() const { return lbMoves > kgMoves ? 0 : 1; }
    };

    // The band of a share of the maximum, in whole percent.
    static int band(int percent);
    // "<50", "50-59" ... "95-100", ">100".
    static std::string bandLabel(int band);

    // A counted set: `volume` its effective weight times repetitions in kilograms.
    void addSetVolume(int band, double volumeKg, int reps);
    // After a table move's rows: its lifted weight counts whether or not its sets did.
    void addMoveWeight(double ttlwgtKg);
    // A performed weights move credits its weight to its target muscles.
    void addMoveMuscles(const Exercise& ex, double ttlwgtKg,
                        const std::function<Muscle*(Muscle*)>& mapped);
    void countMoveUnit(int wgtunit);
    void addWeightTime(double seconds);
    // Merges the session's muscles into the page's and starts a new session.
    void endSession();

    Scope session;
    Scope page;

    // The table of totals and intensity bands. `wgtUnit` 0 shows pounds.
    static void totalsTable(std::string& html, const WkDayLogStyle& st, int topMargin,
                            int bottomMargin, int wgtUnit, double bdyWgt, double wgtTtl,
                            int setsTtl, int repsTtl, double wgtTm, const Bands& bands);
    // Lifted weight by muscle, then the other muscles worked; nothing without muscles.
    static void muscleTotals(std::string& html, const std::vector<ExMs>& muscles,
                             const std::vector<double>& weights, double wgtTtl, int wgtUnit,
                             bool onScreen, bool dark, bool interactive);
    // The session's block at detail level 2 or more.
    void sessionBlock(std::string& html, const WkDayLogStyle& st, const ELDay& day,
                      const std::string& dateShort, bool interactive, int dtlLvl, bool hasCardio,
                      bool hasOther, int cardioGroups, double bdyWgt);
    // The period's block after the last session of a period report.
    void periodBlock(std::string& html, const WkDayLogStyle& st, const std::string& range,
                     bool interactive, double bdyWgt);
    // The numbered notes on the maximum's figures.
    static void notes(std::string& html, const WkDayLogStyle& st, int ormMaxReps);

  private:
    static void mergeMuscle(Scope& scope, const ExMs& entry, double weight);
};
