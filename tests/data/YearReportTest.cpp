/*
 * Checks the yearly training report, a tab-separated text written by exlogReportForYear. The
 * fixture logs one set of moves around 2024, and each test asks for a year's report and compares
 * it with the header, a field count or a stored golden file. Language comes from the locale given
 * to the fixture, and unit names from a small bundle that exists just while a report is being
 * written.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Classes/data/LogStore.h"
#include "Platform/foundation/Bundle.h"
#include "tests/data/LogTestDb.h"

namespace {

using kvtest::LogTestDb;

// The text opens with the UTF-8 byte order mark. It needs a literal of its own, because a hex
// escape takes in all hex digits that follow and would swallow the "Da" of "Date". The names make
// 21 columns, thus 20 tabs.
const char* const kHeader =
    "\xEF\xBB\xBF"
    "Date\tSession\tExercise ID\tExercise Name\t1RM\tTotal Weight Lifted\tMax Weight Lifted\t"
    "Weight Units\tSet\tWeight\tReps\tTime From\tTime To\tTime Total\tDistance\tDistance Units\t"
    "Angle\tCalories\tAverage Heart Rate\tMax Heart Rate\tNotes\n";

// String tables of the unit keys, in a bundle of the test's own.
class UnitStrings {
  public:
    explicit UnitStrings(const std::filesystem::path& folder)
        : old_(fnd::Bundle::main().resourcePath()), oldLanguage_(fnd::Bundle::main().language()) {
        std::filesystem::create_directories(folder / "strings");
        std::ofstream(folder / "strings" / "en.json")
            << R"({"lb":"lb","kg":"kg","lng0":"mi","lng1":"km","lng5":"m","lng7":"yd"})";
        std::ofstream(folder / "strings" / "de.json")
            << R"({"lb":"Pfd.","kg":"kg","lng0":"Mei.","lng1":"km","lng5":"m","lng7":"Yd."})";
        fnd::Bundle::main().setResourcePath(folder);
    }
    ~UnitStrings() {
        fnd::Bundle::main().setResourcePath(old_);
        fnd::Bundle::main().setLanguage(oldLanguage_);
    }

  private:
    std::filesystem::path old_;
    std::string oldLanguage_;
};

class YearReport : public LogTestDb {
  protected:
    // The locale has to reach LogTestDb at construction, so a fixture for another language passes
    // it up from its own constructor.
    explicit YearReport(const std::string& locale = "en_US") : LogTestDb(locale) {}

    void SetUp() override {
        LogTestDb::SetUp();
        bench = addExercise(5, 2, "Bench \"flat\"");
        run = addExercise(9, 4, "Run");
        // Exercise 999 is built by hand instead of through addExercise, so the log holds a move
        // whose exercise was not added.
        auto gone = std::make_shared<Exercise>();
        gone->idn = 999;

        fnd::AbsTime s1 = local(2024, 3, 5), s2 = local(2024, 3, 5, 1);
        auto pounds = makeMove(s1, 1, bench, 0);
        pounds->wgtunit = 0;
        pounds->orm = 100;
        pounds->ttlwgt = 1000;
        pounds->maxwgt = 45.359237;
        // Quotes and a line break in the notes test the escaping: a raw line break would split the
        // row.
        pounds->descr = "felt \"good\"\nmore next time";
        pounds->sets.emplace();
        for (auto [weight, reps] : {std::pair{100.0, 8.0}, {100.0, 7.5}, {95.25, 6.0}}) {
            auto set = std::make_shared<WSet>();
            set->weight = weight;
            set->reps = reps;
            pounds->sets->push_back(set);
        }
        auto cardio = makeMove(s1, 2, run, 0);
        cardio->ttldst = 5.5;
        cardio->dstunit = 1;
        cardio->ttltm = 1800;
        cardio->tmStart = local(2024, 3, 5, 18);
        cardio->tmEnd = local(2024, 3, 5, 18, 30);
        cardio->ttlcal = 350.25;
        cardio->hrAvg = 140;
        cardio->hrMax = 165;
        cardio->angle = 1.5;
        auto noSets = makeMove(s1, 3, bench, 0);
        auto kilos = makeMove(s2, 1, bench, 1);
        kilos->orm = 100;
        auto unknown = makeMove(s2, 2, gone, 1);
        // The first moment of the next year, to show that the year's end is exclusive.
        auto outside = makeMove(local(2025, 1, 1), 1, bench, 1);
        ASSERT_TRUE(
            kv->log().exlogELMovesInsert({pounds, cardio, noSets, kilos, unknown, outside}));
    }

    std::string report(std::int64_t year) {
        // The strings object must exist before the language is set, since it saves the old
        // language when built. Its destructor restores both after the text has been taken from the
        // stream.
        UnitStrings strings(dir / "bundle");
        fnd::Bundle::main().setLanguage(fnd::Locale::languageOf(fnd::Locale::current()));
        std::ostringstream out;
        kv->log().exlogReportForYear(year, out);
        return out.str();
    }

    // Compares with the golden file; KV_UPDATE_GOLDEN=1 rewrites it instead.
    void expectGolden(const std::string& text, const std::string& name) {
        std::filesystem::path path =
            std::filesystem::path(KV_SOURCE_DIR) / "tests/data/golden" / name;
        // Any value of the variable counts, even "0". The temporary stream closes at the end of
        // this statement, so the read below sees the new content and the comparison passes. Binary
        // mode on both sides keeps line ends unchanged.
        if (std::getenv("KV_UPDATE_GOLDEN")) std::ofstream(path, std::ios::binary) << text;
        std::ifstream in(path, std::ios::binary);
        std::stringstream golden;
        // An absent golden file leaves this text empty, so the comparison fails instead of being
        // skipped.
        golden << in.rdbuf();
        EXPECT_EQ(text, golden.str()) << name;
    }

    std::shared_ptr<Exercise> bench, run;
};

TEST_F(YearReport, MatchesTheEnglishGoldenFile) {
    std::string text = report(2024);
    // Searching backwards from position 0 tests the start of the text alone. Being an ASSERT, it
    // also stops a report with a wrong header before it could overwrite the golden file.
    ASSERT_EQ(text.rfind(kHeader, 0), 0u);
    expectGolden(text, "YearReport.en.tsv");
}

TEST_F(YearReport, EmptyYearHasOnlyTheHeader) {
    EXPECT_EQ(report(2023), kHeader);
}

TEST_F(YearReport, EveryLineHasTwentyOneFields) {
    std::istringstream lines(report(2024));
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 20) << line;
    }
    // Seven lines: the header, one for each of the three sets of the first move, and three from
    // the moves without sets.
    EXPECT_EQ(count, 1 + 3 + 1 + 1 + 1);
}

class YearReportDe : public YearReport {
  protected:
    YearReportDe() : YearReport("de_DE") {}
};

TEST_F(YearReportDe, MatchesTheGermanGoldenFile) {
    expectGolden(report(2024), "YearReport.de.tsv");
}

}  // namespace
