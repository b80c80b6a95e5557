#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Classes/calc/CalcFormLogic.h"
#include "Platform/foundation/Time.h"

class Msr;

// The rules of a body-fat day record, whatever the method: the date it opens for and whether
// it saves, the day's inputs and result with their fall-backs, the result and its check against
// the stored one, saving into the profile and the day, moving or copying the day to another
// date, the result page and the chart menu. The screens only read and fill their controls.
class FatDayLogic {
  public:
    static constexpr int kTape = 18, kManual = 100, kSkinfoldFirst = 101, kSkinfoldLast = 104,
                         kAverage = 105;
    static constexpr int kNeck = 1, kWaist = 8, kAbdomen = 9, kHips = 10;
    static constexpr int kFirstSite = 200, kLastSite = 207;
    static constexpr int kLeanMass = 2010, kFatMass = 2011;
    // The units argument that asks for the file's own unit system, the gender for the profile's.
    static constexpr int kDefaultUnits = 4, kProfileGender = 2;
    // A stored result the inputs reproduce to within this is shown without a note.
    static constexpr double kSameResult = 0.05;

    struct Opening {
        int method = kTape;
        fnd::AbsTime dt = 0;  // 0: today, saving as the preferences say
        int units = kDefaultUnits;
        int gender = kProfileGender;
        bool editing = false;
    };

    FatDayLogic(const KVScreenContext& context, Opening opening);

    CalcFormLogic& form() { return form_; }
    const CalcFormLogic& form() const { return form_; }
    bool shouldLog() const { return form_.shouldLog(); }
    int method() const { return method_; }
    int units() const { return units_; }
    int gender() const { return gender_; }
    bool editing() const { return editing_; }
    fnd::AbsTime dtPerformed() const { return dtPerformed_; }
    fnd::AbsTime curDtPerformed() const { return curDtPerformed_; }
    double fatPcnt() const { return fatPcnt_; }
    double leanBM() const { return leanBM_; }
    double fatM() const { return fatM_; }
    bool fCalcOK() const { return fCalcOK_; }

    // The method segment: 0 by hand, 1 tape, 2 to 5 the skinfold methods.
    static int methodOfSegment(int index);
    static int segmentOfMethod(int method);
    // The localisation key of the method's name.
    std::string methodNameKey() const;
    // What the method makes of its inputs (cm, mm or %; `kManual` the typed percentage).
    // The skinfold methods also take the age.
    static double methodPcnt(int method, int gender, double age,
                             const std::map<int, double>& inputs);
    // The tape's neck is smaller than the abdomen (a woman's waist and hips together): a tape
    // result of no body fat then comes of girths too small for the height, not of the neck.
    bool neckIsSmaller(const std::map<int, double>& inputs) const;

    // The day's records for `curDtPerformed`, and the stored result when the inputs make it.
    void loadData();
    // A loaded value, 0 when absent.
    double value(int idn) const;
    // Whole years from the loaded birthday to the date shown; none without a birthday.
    std::optional<std::int64_t> age() const;
    // The loaded body weight in the unit shown.
    double weightShown() const;
    // The method's inputs for the gender, in row order (the result id left out).
    std::vector<int> inputIds() const;

    // What the form holds: the typed age (0 none), the weight in the unit shown and the
    // method's inputs by id, in cm, mm or %.
    struct Entry {
        double age = 0;
        double weight = 0;
        std::map<int, double> inputs;
        // Height parts that do not fit (inches past a foot), refused before any value.
        std::optional<CalcFormLogic::OutOfRange> heightParts;
        // The person agreed to store the typed age as the birth date (`birthdayQuestion`);
        // without it a typed age is used for this result only.
        bool storesBirthday = false;
    };
    // Why the last calculation gave no result: a value outside its range (its measurement, the
    // birthday's for the age) or inputs the method has no value for (-1), with the text the page
    // shows.
    struct Problem {
        int idn = -1;
        std::string text;
    };
    const std::optional<Problem>& problem() const { return problem_; }
    // The result of the entry; stored with the entry while saving is on. An input is stored
    // for the day when it was typed since the last calculation or differs from the value the
    // form opened with (read back at the precision the form shows it, so that a unit's
    // round trip does not make a new value). A value outside its range or inputs without a
    // result store nothing and set the problem.
    void calculate(const Entry& entry);
    // The checks of a calculation without it, for a form that holds no result yet (a site not
    // filled): a typed value outside its range sets the problem at once and stores nothing.
    // True when one did.
    bool refuseValues(const Entry& entry);
    // The question to ask before a calculation that would store the typed age as another birth
    // date: the age holds every screen's ranges, so it changes only when the person agrees.
    // None while results are not saved, for an age that is no whole number from 1 to 140, and
    // for the stored one.
    std::optional<std::string> birthdayQuestion(double typedAge) const;
    void clearResult();
    void setUnits(int units);
    void setGender(int gender);

    // The result page of the screen's page template, for the age typed.
    std::string resultPage(const std::string& pageName, double typedAge) const;

    std::string dateText() const;
    // The picker's date as the date shown (its local midnight).
    void pickDate(fnd::AbsTime picked);
    // The record's own date shown again.
    void restoreDate();
    // The date field offers moving and copying the record rather than loading another day.
    bool offersCopyAndMove() const { return editing_ && dtPerformed_ != 0; }

    struct DateChange {
        std::vector<std::shared_ptr<Msr>> copy, move;
    };
    // The records a copy or move takes to the date shown: this method's records or all of the
    // day's; a move copies the inputs another method of that day still needs.
    DateChange dateChangeLists(bool move, bool allOfDay);
    // The date shown already holds values of ids the change would write.
    bool overwrites(const DateChange& change);
    // Writes the change in one go; the "Finished" message, or none when nothing could be
    // written (the records then stay where they were). After a move the screen's record is the
    // one at the date shown.
    std::optional<std::string> applyDateChange(const DateChange& change);

    // The chart menu: the method, the average of the methods, lean mass, fat mass.
    std::vector<std::string> chartTitles() const;
    int chartMsrIdn(int button) const;

  private:
    // The method's records of the date shown for `gender_`, in place of those loaded before.
    void loadRecords();
    // The method's result stored on the date shown; null when there is none.
    std::shared_ptr<Msr> storedResult() const;
    double recomputedPcnt() const;
    // The loaded inputs give the stored result (or there is none to give).
    bool reproducesResult() const;
    // The weight (kg) and the method's inputs of the entry, by id.
    std::vector<std::pair<int, double>> valuesOf(const Entry& entry) const;
    // The inputs typed since the last calculation (their captions marked).
    std::set<int> typedInputs() const;
    // The first typed value outside its range, the height's parts that do not fit, or an age
    // outside its range; a stored value the form shows as it opened with it is not held.
    std::optional<Problem> rangeProblem(const Entry& entry,
                                        const std::vector<std::pair<int, double>>& values,
                                        const std::set<int>& typed) const;
    void saveDefAndDatedMsr(int idn, double value);
    // The value is what the form showed of the loaded one.
    bool sameAsLoaded(int idn, double value) const;
    void saveInput(int idn, double value, bool typed);
    void saveProfile(double typedAge, bool storesBirthday);
    void computeMasses(double weight);
    std::shared_ptr<Msr> loaded(int idn) const;

    KVScreenContext ctx_;
    CalcFormLogic form_;
    int method_;
    fnd::AbsTime dtPerformed_;
    fnd::AbsTime curDtPerformed_;
    int units_;
    int gender_;
    bool editing_;
    double fatPcnt_ = 0, leanBM_ = 0, fatM_ = 0;
    bool fCalcOK_ = false;
    std::optional<Problem> problem_;
    std::map<int, std::shared_ptr<Msr>> origMsrs_;
};
