/*
 * Produces the report by streaming: an outer query walks the year's moves in session order, and
 * each line is written as soon as it is built. A cardio move gives one line from its own row,
 * while for other moves a second prepared statement, reused from move to move, reads the sets.
 * Both kinds of line must fill the same 21 columns as the header text, so a change of columns has
 * to be made in the header and in both branches.
 */
#include <cstdio>
#include <map>
#include <ostream>

#include "Classes/data/DbTime.h"
#include "Classes/data/ExerciseStore.h"
#include "Classes/data/LogSql.h"
#include "Classes/data/LogStore.h"
#include "Classes/data/SqlStatement.h"
#include "Classes/data/UserDb.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/KVUtils.h"
#include "Classes/entities/WsUtils.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/foundation/NumberFormatter.h"

namespace {

// One pound in kilograms, exact by definition; dividing kilograms by it gives pounds.
constexpr double kKgPerLb = 0.45359237;

constexpr const char* kHeader =
    "Date\tSession\tExercise ID\tExercise Name\t1RM\tTotal Weight Lifted\tMax Weight Lifted\t"
    "Weight Units\tSet\tWeight\tReps\tTime From\tTime To\tTime Total\tDistance\tDistance Units\t"
    "Angle\tCalories\tAverage Heart Rate\tMax Heart Rate\tNotes\n";

// The order must match the SELECT list of the moves query, since each value is used as a
// zero-based column index: kDt reads column 0 and kDescr column 16.
enum MoveColumn {
    kDt,
    kMoveNum,
    kEx,
    kOrm,
    kTtlWgt,
    kMaxWgt,
    kTtlDst,
    kTtlTm,
    kTmStart,
    kTmEnd,
    kTtlCal,
    kHrAvg,
    kHrMax,
    kAngle,
    kDstUnit,
    kWgtUnit,
    kDescr,
};

// The forms of the report's fields in the current locale.
class ReportFormats {
  public:
    ReportFormats()
        : day_(fnd::DateFormatter::withPattern("yyyy-MM-dd")),
          shortDate_(fnd::DateFormatter::withStyles(fnd::DateFormatter::Style::Short,
                                                    fnd::DateFormatter::Style::None)),
          decimalSeparator_(fnd::NumberFormatter().decimalSeparator()) {}

    std::string day(fnd::AbsTime t) const { return day_.format(t); }
    std::string shortDate(fnd::AbsTime t) const { return shortDate_.format(t); }
    // "%.<decimals>f" with the locale's decimal separator.
    std::string number(double value, int decimals) const {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
        std::string text = buffer;
        // The format writes no grouping marks, so there is at most one point to replace. With a
        // comma as separator, 1234.5 at two decimals becomes 1234,50.
        size_t point = text.find('.');
        if (point != std::string::npos) text.replace(point, 1, decimalSeparator_);
        return text;
    }
    static std::string localized(const std::string& key) {
        return fnd::Bundle::main().localizedString(key);
    }

  private:
    fnd::DateFormatter day_;
    fnd::DateFormatter shortDate_;
    std::string decimalSeparator_;
};

void addField(std::string& line, const std::string& field) {
    line += field;
    line += '\t';
}

// An empty field is nothing but its closing tab, because addField ends each field with one.
void addEmpty(std::string& line, int count) {
    line.append(static_cast<size_t>(count), '\t');
}

// The last field of a line: the note, then the line feed in place of a tab.
void endLine(std::string& line, const std::string& lastField) {
    line += lastField;
    line += '\n';
}

}  // namespace

void LogStore::exlogReportForYear(std::int64_t year, std::ostream& out) {
    KVTimeBoundsRec bounds = WsUtils::boundariesOfYear(year);
    SqlStatement sets(db_.get(),
                      "SELECT weight,reps FROM exlogset WHERE dt=? AND movenum=? "
                      "ORDER BY setnum");
    SqlStatement moves(db_.get(),
                       "SELECT dt,movenum,ex,orm,ttlwgt,maxwgt,ttldst,ttltm,tmstart,tmend,ttlcal,"
                       "hravg,hrmax,angle,dstunit,wgtunit,descr FROM exlog WHERE dt>=? AND dt<? "
                       "ORDER BY dt,movenum");
    if (!sets.prepared() || !moves.prepared()) return;
    // The start is included and the end is not, so a session keyed exactly at the end is left out
    // of this report.
    moves.bindDouble(1, toDbTime(bounds.start));
    moves.bindDouble(2, toDbTime(bounds.end));

    ReportFormats formats;
    // These three bytes are the UTF-8 byte order mark, by which spreadsheet programs can recognise
    // the encoding; they must come before any other output.
    streamWriteStr("\xEF\xBB\xBF", out);
    streamWriteStr(kHeader, out);
    // The report only reads, so an exercise loaded once stays right for the whole year.
    std::map<int, std::shared_ptr<Exercise>> exercises;
    std::string line;
    double sessionKey = 0;
    // Empty only until the first move, which forces the lead to be built even if that move's key
    // equals the initial sessionKey of 0.
    std::string sessionLead;
    while (moves.step()) {
        // The moves of a session come together: its date and number are formatted once.
        if (moves.columnDouble(kDt) != sessionKey || sessionLead.empty()) {
            sessionKey = moves.columnDouble(kDt);
            fnd::AbsTime date = fromDbTime(sessionKey);
            sessionLead =
                formats.day(date) + '\t' + std::to_string(logsql::sessionNum(date)) + '\t';
        }
        int exIdn = moves.columnInt(kEx);
        auto known = exercises.find(exIdn);
        if (known == exercises.end()) {
            // A null result is stored as well, so an exercise that is not found is looked up once
            // and not again for each of its moves.
            known = exercises.emplace(exIdn, exercises_.exByIdn(exIdn, false)).first;
        }
        const Exercise* ex = known->second.get();

        // A move without a known exercise reports id 0 and an empty name, and goes through the
        // weights branch, since the cardio test needs the exercise.
        std::string lead = sessionLead + std::to_string(ex ? ex->uid : 0) + '\t';
        std::string name = ex ? KVUtils::strQuote(ex->name, true) : std::string();
        std::string note = KVUtils::strQuote(moves.columnText(kDescr), true);
        if (ex && ex->exType == Exercise::kTypeCardio) {
            line = lead;
            addField(line, name);
            // The fields from 1RM to Reps stay empty for cardio. Four fields precede them, so the
            // next one lands in column 12, Time From.
            addEmpty(line, 7);
            const fnd::AbsTime start = fromDbTime(moves.columnDouble(kTmStart));
            addField(line, formats.shortDate(start));
            addField(line, formats.shortDate(fromDbTimeSince(moves.columnDouble(kTmEnd), start)));
            addField(line,
                     WsUtils::strHMSOfSeconds(moves.columnDouble(kTtlTm), false, true, false));
            addField(line, formats.number(moves.columnDouble(kTtlDst), 2));
            addField(line,
                     ReportFormats::localized("lng" + std::to_string(moves.columnInt(kDstUnit))));
            addField(line, formats.number(moves.columnDouble(kAngle), 2));
            addField(line, formats.number(moves.columnDouble(kTtlCal), 2));
            addField(line, std::to_string(moves.columnInt(kHrAvg)));
            addField(line, std::to_string(moves.columnInt(kHrMax)));
            endLine(line, note);
            streamWriteStr(line, out);
            continue;
        }

        bool pounds = moves.columnInt(kWgtUnit) == 0;
        // Reads the current row of the moves query and takes the column as kilograms: 100 kg shown
        // in pounds is 100 / 0.45359237 = 220.46, written with one decimal as 220.5.
        auto weight = [&](MoveColumn column) {
            double kg = moves.columnDouble(column);
            return formats.number(pounds ? kg / kKgPerLb : kg, 1);
        };
        // These fields describe the whole move and go on the line of its first set only, so adding
        // up a column of the report counts each move once.
        std::string totals = name + '\t' + weight(kOrm) + '\t' + weight(kTtlWgt) + '\t' +
                             weight(kMaxWgt) + '\t' +
                             ReportFormats::localized(pounds ? "lb" : "kg") + '\t';
        sets.bindInt64(1, static_cast<std::int64_t>(moves.columnDouble(kDt)));
        sets.bindInt(2, moves.columnInt(kMoveNum));
        // A move with no stored sets never enters the loop, so neither its totals nor its note
        // appear in the report.
        for (int n = 1; sets.step(); ++n) {
            line = lead;
            if (n == 1) {
                line += totals;
            } else {
                // Stands in for the five fields of totals, from the name to the weight unit, which
                // keeps the set number in column 9 on later lines.
                addEmpty(line, 5);
            }
            addField(line, std::to_string(n));
            addField(line, formats.number(sets.columnDouble(0), 2));
            addField(line, WsUtils::doubleToStr(sets.columnDouble(1), 1));
            // Fills columns 12 to 20, Time From to Max Heart Rate, so that the note ends the line
            // as column 21.
            addEmpty(line, 9);
            endLine(line, n == 1 ? note : std::string());
            streamWriteStr(line, out);
        }
        // Makes the statement ready to be bound and run again for the next move, after the loop
        // has stepped it to its end.
        sets.reset();
    }
}
