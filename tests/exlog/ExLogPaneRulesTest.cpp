/*
 * Tests the rules behind the log screen's pane with hand-built moves, days and routines, without a
 * screen or a database: which earlier log a performed move copies, the HTML of the information,
 * reminder and history parts, the line with the one-repetition maximum, the parsing of links, and
 * the targets of notes and buttons. Small builders make exercises and moves, and tables of cases
 * run through one checking loop. Texts and date formats are passed in, so the expected strings are
 * fixed. Only the picture test needs real files, in a temporary folder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Classes/entities/CDay.h"
#include "Classes/entities/Exercise.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/entities/Workout.h"
#include "Classes/exlog/ExLogButtonRules.h"
#include "Classes/exlog/ExLogLinks.h"
#include "Classes/exlog/ExLogNotes.h"
#include "Classes/exlog/ExLogOrm.h"
#include "Classes/exlog/ExLogPane.h"
#include "Classes/exlog/ExLogPerfSource.h"
#include "Classes/exlog/ExLogShortInfo.h"
#include "tests/support/TempDir.h"

namespace {

constexpr double kPaneDay = 86400;

std::shared_ptr<Exercise> paneExercise(int idn, int type = 2) {
    auto ex = std::make_shared<Exercise>();
    ex->idn = idn;
    ex->exType = type;
    ex->name = "Ex " + std::to_string(idn);
    return ex;
}

// With sets at 0 the optional list stays absent, which differs from an empty list. The maximum of
// repetitions is set on the move directly and does not come from the sets, which are blank.
std::shared_ptr<WMove> paneMove(std::shared_ptr<Exercise> ex, double date, double orm = 0,
                                int sets = 0, int maxrep = 0) {
    auto m = std::make_shared<WMove>(date, 1, ex);
    m->orm = orm;
    m->maxrep = maxrep;
    if (sets > 0) {
        m->sets.emplace();
        for (int i = 0; i < sets; ++i) m->sets->push_back(std::make_shared<WSet>());
    }
    return m;
}

int paneCount(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// ---- Which earlier values a performed move copies

TEST(ExLogPerfSource, SimilarSourcesByMaximumSetsAndRepetitions) {
    // Close but unequal logs still count as similar: 100 against 106 passes and 110 fails, 4 sets
    // against 5 pass and 3 against 5 fail, 10 repetitions against 8 pass and 6 fail. A zero
    // maximum matches another zero, even with 0 against 12 repetitions, but does not match 100.
    struct Case {
        double orm0, orm1;
        int sets0, sets1, rep0, rep1;
        bool similar;
    } cases[] = {
        {100, 106, 4, 5, 10, 8, true},  {100, 110, 4, 5, 10, 8, false},
        {100, 106, 4, 5, 10, 6, false}, {0, 0, 4, 4, 0, 12, true},
        {0, 100, 4, 4, 10, 10, false},  {100, 100, 3, 5, 10, 10, false},
    };
    const auto ex = paneExercise(7);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.orm1) + " " + std::to_string(c.rep1));
        EXPECT_EQ(ExLogPerfSource::similar(*paneMove(ex, 0, c.orm0, c.sets0, c.rep0),
                                           *paneMove(ex, 0, c.orm1, c.sets1, c.rep1)),
                  c.similar);
    }
}

TEST(ExLogPerfSource, TheQuestionOnlyForAnOldDifferentLogOfThisRoutineDay) {
    using Kind = ExLogPerfSource::Decision::Kind;
    const auto ex = paneExercise(7);
    const double today = 800 * kPaneDay;
    // Against the second source's 5 sets and 8 repetitions these values leave the maximum to
    // decide: 106 is similar and 110 is not, as in the similarity table above.
    const auto other = paneMove(ex, today - 10 * kPaneDay, 100, 4, 10);
    struct Case {
        const char* name;
        // Age in days of the second source. It matters besides similarity: 150 against 100 is far
        // apart, yet at 30 days the log is copied without a question.
        double ageOfSecond;
        double orm1;
        bool superset, silent, isSets;
        Kind kind;
    } cases[] = {
        {"30 days old", 30, 150, false, false, true, Kind::Copy},
        {"old and similar", 120, 106, false, false, true, Kind::Copy},
        {"old and different", 120, 110, false, false, true, Kind::Ask},
        {"not by sets", 120, 110, false, false, false, Kind::Copy},
        {"superset", 120, 110, true, false, true, Kind::OwnDefaults},
        {"silent", 120, 110, false, true, true, Kind::OwnDefaults},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto sameDay = paneMove(ex, today - c.ageOfSecond * kPaneDay, c.orm1, 5, 8);
        // The order of the two sources matters. Where the decision is to copy, the second is
        // taken; where it is to ask, the first comes back as the source and the second beside it,
        // so both are at hand.
        const auto d =
            ExLogPerfSource::decide(c.superset, c.silent, {other, sameDay}, today, c.isSets);
        EXPECT_EQ(d.kind, c.kind);
        if (c.kind == Kind::Copy) {
            EXPECT_EQ(d.source, sameDay);
        }
        if (c.kind == Kind::Ask) {
            EXPECT_EQ(d.source, other);
            EXPECT_EQ(d.second, sameDay);
        }
    }
    // One source is copied as it is.
    EXPECT_EQ(ExLogPerfSource::decide(false, false, {other}, today, true).source, other);
}

TEST(ExLogPerfSource, PlannedMoveOnlyOfAPlanningRoutineAndTheSameExercise) {
    const auto ex = paneExercise(7);
    auto m = paneMove(ex, 0);
    // The plan is for the move's own exercise at first, so the three calls differ only by the
    // routine: one that plans performance yields it, one with the default setting or a null
    // pointer yields nothing. Swapping in a plan for exercise 8 then shows that another exercise's
    // plan is refused.
    m->mvPlan = paneMove(ex, 0);
    Workout plans, plain;
    plans.perfSchedType = 1;
    EXPECT_EQ(ExLogPerfSource::plannedSource(*m, &plans), m->mvPlan);
    EXPECT_EQ(ExLogPerfSource::plannedSource(*m, &plain), nullptr);
    EXPECT_EQ(ExLogPerfSource::plannedSource(*m, nullptr), nullptr);
    m->mvPlan = paneMove(paneExercise(8), 0);
    EXPECT_EQ(ExLogPerfSource::plannedSource(*m, &plans), nullptr);
}

TEST(ExLogPerfSource, LabelDatesWithoutTheYearOnlyWhenAllYearsAgree) {
    // The first three arguments are years. When they agree the short pattern is used, with 1
    // turning MMM d into d MMM and 0 keeping it; one differing year, 2025, brings back the full
    // pattern, because the short one could not tell the years apart.
    EXPECT_EQ(ExLogPerfSource::labelDatePattern(2026, 2026, 2026, 1, "MMM d", "dd.MM.yy"), "d MMM");
    EXPECT_EQ(ExLogPerfSource::labelDatePattern(2026, 2026, 2026, 0, "MMM d", "M/d/yy"), "MMM d");
    EXPECT_EQ(ExLogPerfSource::labelDatePattern(2026, 2025, 2026, 1, "MMM d", "dd.MM.yy"),
              "dd.MM.yy");
}

// ---- The short information block

TEST(ExLogShortInfo, PicturesClipsAndMusclesAsCells) {
    // The files contain three letters rather than a picture, yet they get cells, while a listed
    // path with nothing on disk gets none.
    kvtest::TempDir dir;
    auto touch = [&](const std::string& name) {
        std::ofstream(dir / name) << "jpg";
        return (dir / name).string();
    };
    touch("ex5_1.jpg");
    touch("ex5_2.jpg");
    touch("ex6_1.jpg");
    const std::vector<std::string> custom = {touch("c 1.jpg"), touch("c2.jpg"), touch("c3.jpg")};
    const std::vector<ExLogShortInfo::Video> clips = {{1, "a1"}, {2, "b2"}, {3, "c3"}};
    struct Case {
        const char* name;
        int idn;
        std::vector<std::string> pics;
        std::vector<ExLogShortInfo::Video> videos;
        // Expected cells. Exercise 5 shows its own two files and takes no custom picture; exercise
        // 6 has one file and adds two of the three custom ones, making 3. Clips stop at two here:
        // one picture with three clips gives 1 + 2.
        int picCells, videoCells;
    } cases[] = {
        {"two resource pictures", 5, custom, clips, 2, 0},
        {"one resource, three custom", 6, custom, clips, 3, 0},
        {"one resource, three clips", 6, {}, clips, 1, 2},
        {"custom exercise, three clips", -3, {}, clips, 0, 2},
        {"a listed picture missing on disk", -3, {(dir / "gone.jpg").string()}, {}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExLogShortInfo::Input in;
        in.idn = c.idn;
        in.pathRes = dir.path().string();
        in.custPicFiles = c.pics;
        in.videos = c.videos;
        in.videoPlayer = "https://video.example/embed";
        const std::string h = ExLogShortInfo::html(in);
        EXPECT_EQ(paneCount(h, "<img "), c.picCells);
        EXPECT_EQ(paneCount(h, "<iframe "), c.videoCells);
        EXPECT_NE(h.find("<a href='exinfo:" + std::to_string(c.idn) + "'>"), std::string::npos);
    }
    ExLogShortInfo::Input in;
    in.idn = 6;
    in.pathRes = dir.path().string();
    in.custPicFiles = custom;
    // The time is put into the custom picture's address as ?ignore=12345, so a changed time makes
    // a different address and a cached copy is not reused. The resource picture carries no such
    // part.
    in.now = 12345;
    const std::string h = ExLogShortInfo::html(in);
    EXPECT_NE(h.find("<img src='ex6_1.jpg' class=expic>"), std::string::npos);
    // A path with a blank is an address in the attribute.
    EXPECT_NE(h.find("c%201.jpg?ignore=12345' class=expic>"), std::string::npos) << h;
}

TEST(ExLogShortInfo, MusclesOrNameEscaped) {
    ExLogShortInfo::Input in;
    in.idn = -1;
    in.otherMuscles = {"Biceps", "Forearm"};
    EXPECT_NE(ExLogShortInfo::html(in).find("<b></b>Biceps, Forearm</td>"), std::string::npos);
    in.targetMuscles = {"Chest"};
    EXPECT_NE(ExLogShortInfo::html(in).find("<b>Chest</b>, Biceps, Forearm</td>"),
              std::string::npos);
    // The name takes the place of the muscles, so Biceps must be gone. Angle brackets, quote and
    // ampersand have to be replaced, since the name goes into the HTML as text.
    in.showName = true;
    in.name = "Curl <1'&2>";
    const std::string h = ExLogShortInfo::html(in);
    EXPECT_NE(h.find("<b>Curl &lt;1&#39;&amp;2&gt;</b>"), std::string::npos) << h;
    EXPECT_EQ(h.find("Biceps"), std::string::npos);
}

// ---- The pane

TEST(ExLogPane, FooterKinds) {
    // Kind 1 is the reminder page and kind 2 the notes. With all three flags set the answer is 0,
    // so the first flag goes before the others; without it, either of the other two is enough for
    // the notes.
    EXPECT_EQ(ExLogPane::footerKind(true, true, true), 0);
    EXPECT_EQ(ExLogPane::footerKind(false, true, false), 2);
    EXPECT_EQ(ExLogPane::footerKind(false, false, true), 2);
    EXPECT_EQ(ExLogPane::footerKind(false, false, false), 1);
}

TEST(ExLogPane, ReminderPageByPlannedMove) {
    const auto ex = paneExercise(7);
    ExLogPane::ReminderTexts texts{"Reminder", "Edit", "Delete", "New reminder", "No routine"};
    struct Case {
        const char* name;
        std::shared_ptr<Exercise> planEx;
        std::string reminder;
        std::vector<std::string> present;
        // Cells holding text: one for each line of the reminder, or the single No routine cell. An
        // empty reminder has just the link for a new one, hence 0.
        int remRows;
    } cases[] = {
        {"no planned move", nullptr, "", {"<td class=tdrem>No routine</td>", "tdremlbl0"}, 1},
        {"another exercise planned", paneExercise(8), "x", {"No routine"}, 1},
        {"empty reminder", ex, "", {"<a href='remnew:'>New reminder</a>"}, 0},
        {"three lines",
         ex,
         "Grip <wide>\nSlow\nBreathe",
         {"remedit:", "remdel:", "tdremlbl>", "Grip &lt;wide&gt;"},
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = paneMove(ex, 0);
        if (c.planEx) {
            m->mvPlan = paneMove(c.planEx, 0);
            m->mvPlan->descr = c.reminder;
        }
        const std::string h = ExLogPane::reminderPage("<html>", 375, *m, "INFO", texts);
        for (const auto& p : c.present) EXPECT_NE(h.find(p), std::string::npos) << p << h;
        EXPECT_EQ(paneCount(h, "class=tdrem>") + paneCount(h, "class=tdrem colspan=3>"), c.remRows);
        // The table is 30 narrower than the 375 passed in, and the information block goes in
        // unchanged before the closing tags.
        EXPECT_NE(h.find("width=345px"), std::string::npos);
        EXPECT_NE(h.find("<hr>INFO</body></html>"), std::string::npos);
    }
}

TEST(ExLogPane, NoteButtonMarksAndTheLatestEarlierNote) {
    const auto ex = paneExercise(7);
    auto m = paneMove(ex, 0);
    m->mvPlan = paneMove(ex, 0);
    m->mvPlan->descr = "Plan note";
    std::vector<DatedVals> old(1);
    old[0].date = 5 * kPaneDay;
    old[0].name = "Felt easy";
    // Counts how often the earlier notes are fetched. They come through a callback, and the count
    // must stay at 1 once the move has a note of its own, as the earlier ones are then not shown.
    int reads = 0;
    auto oldNotes = [&]() -> const std::vector<DatedVals>& {
        ++reads;
        return old;
    };
    auto date = [](double) { return std::string("Jan 6"); };

    // The second argument is the chosen segment, here 1 for the note. The move has no note of its
    // own, so the button shows dots and the earlier one stands beneath with its date; the mark
    // goes to the reminder segment, which has text.
    auto n = ExLogPane::notes(*m, 1, false, "Reminder", "Note", "No routine", oldNotes, date);
    EXPECT_EQ(n.segment0, "\u2630 Reminder");
    EXPECT_EQ(n.segment1, "Note");
    EXPECT_TRUE(n.hasSubject);
    EXPECT_EQ(n.buttonTitle, "...");
    EXPECT_TRUE(n.underIsOldNote);
    EXPECT_EQ(n.underText, "Jan 6: Felt easy");

    m->descr = "Mine";
    n = ExLogPane::notes(*m, 1, false, "Reminder", "Note", "No routine", oldNotes, date);
    EXPECT_EQ(n.segment1, "\u2630 Note");
    EXPECT_EQ(n.buttonTitle, "Mine");
    EXPECT_FALSE(n.underIsOldNote);
    EXPECT_EQ(reads, 1);

    n = ExLogPane::notes(*m, 0, false, "Reminder", "Note", "No routine", oldNotes, date);
    EXPECT_EQ(n.buttonTitle, "Plan note");
    // Without a planned move the reminder has no subject to edit, so its mark goes and the line
    // below says why.
    m->mvPlan = nullptr;
    n = ExLogPane::notes(*m, 0, false, "Reminder", "Note", "No routine", oldNotes, date);
    EXPECT_FALSE(n.hasSubject);
    EXPECT_EQ(n.underText, "No routine");
    EXPECT_EQ(n.segment0, "Reminder");
    // Without the note type the move's own note is the subject.
    n = ExLogPane::notes(*m, 0, true, "Reminder", "Note", "No routine", oldNotes, date);
    EXPECT_EQ(n.buttonTitle, "Mine");

    // logged has no note and routine has one: segment 0 reads the routine's day, segment 1 the
    // logged day, where it falls back to dots.
    CDay logged, routine;
    routine.descr = "Warm up";
    EXPECT_EQ(ExLogPane::dayNoteTitle(&logged, &routine, 0), "Warm up");
    EXPECT_EQ(ExLogPane::dayNoteTitle(&logged, &routine, 1), "...");
}

TEST(ExLogPane, HistoryTitleHasTheMoreLinkOnlyWhileMoreExists) {
    EXPECT_EQ(ExLogPane::historyTitle("Last %d", 6, true, "more"),
              "<p class=pTitle>Last 6&nbsp;&nbsp;<a href='exhistmore:'>more</a></p>");
    EXPECT_EQ(ExLogPane::historyTitle("Last %d", 12, false, "more"),
              "<p class=pTitle>Last 12&nbsp;&nbsp;</p>");
    EXPECT_EQ(ExLogPane::historyExName("A&B"), "<p class=pExName>A&amp;B</p>");
}

// ---- The one-repetition maximum

TEST(ExLogOrm, BestEstimateSkipsLogsOfTheSameDateAndKeepsTheEarlierOfEqualOnes) {
    const auto ex = paneExercise(7);
    const double d = 100 * kPaneDay;
    auto m = paneMove(ex, d, 90);
    // The first entry has the move's own date and must not count, or its 200 would win. Of the two
    // logs at 95 the one first in the list is kept; the list runs from new to old, so that is the
    // later date, d - kPaneDay.
    std::vector<std::shared_ptr<WMove>> history = {
        paneMove(ex, d, 200), paneMove(ex, d - kPaneDay, 95), paneMove(ex, d - 2 * kPaneDay, 95),
        paneMove(ex, d - 3 * kPaneDay, 80)};
    auto best = ExLogOrm::estimOrm(*m, &history, 0);
    EXPECT_EQ(best.value, 95);
    EXPECT_EQ(best.date, d - kPaneDay);
    // The move's own value now ties with the history and wins, so the date is its own. With a null
    // history it is the sole candidate.
    m->orm = 95;
    EXPECT_EQ(ExLogOrm::estimOrm(*m, &history, 0).date, d);
    EXPECT_EQ(ExLogOrm::estimOrm(*m, nullptr, 0).value, 95);
}

TEST(ExLogOrm, BodyWeightOnADateAndItsShare) {
    std::vector<DatedVals> log(2);
    log[0].date = 10 * kPaneDay;
    log[0].getVals()[1] = 80;
    log[1].date = 20 * kPaneDay;
    log[1].getVals()[1] = 82;
    // A date before the first entry takes that entry's 80, and one between two entries takes the
    // earlier value, not something between 80 and 82. When the second argument is 0 the third
    // supplies the date, so day 25 gives 82. A null log gives 0.
    EXPECT_EQ(ExLogOrm::valueOnDate(&log, 5 * kPaneDay, 0), 80);
    EXPECT_EQ(ExLogOrm::valueOnDate(&log, 15 * kPaneDay, 0), 80);
    EXPECT_EQ(ExLogOrm::valueOnDate(&log, 0, 25 * kPaneDay), 82);
    EXPECT_EQ(ExLogOrm::valueOnDate(nullptr, 5, 0), 0);

    auto ex = paneExercise(7);
    // Half of 80 is 40 with unit 1, kilograms. Unit 0 is pounds, so the same share is divided by
    // kKgPerLb and compared with a tolerance.
    ex->bdyPcnt = 50;
    auto m = paneMove(ex, 0);
    m->wgtunit = 1;
    EXPECT_EQ(ExLogOrm::bdyWgtUsed(*m, 80), 40);
    m->wgtunit = 0;
    EXPECT_NEAR(ExLogOrm::bdyWgtUsed(*m, 80), 40 / ExLogOrm::kKgPerLb, 1e-9);
    EXPECT_EQ(ExLogOrm::bdyWgtUsed(*m, 0), 0);
}

TEST(ExLogOrm, LineTextsAndTheRecordHint) {
    const ExLogOrm::Texts texts{"Performed", "1RM", "Est. 1RM", "kg", "lb", "%@% of body"};
    const double d = 100 * kPaneDay;
    struct Case {
        const char* name;
        // Tells which values the move logs, and so shapes the line: with 2048 an actual 30 reads
        // -30, with 4096 it reads +30, and with 8 there is no weight, so the plain caption stays
        // although an estimate exists.
        int32_t logVals;
        bool wgtx2;
        // The share is taken out of the estimate: 100 with a share of 80 reads 80+20. A weight
        // counted twice is halved to 50, and an estimate from another day than the move's gets its
        // date in front.
        double estimate, estimateDate, share, actual;
        std::string text, actualText;
    } cases[] = {
        {"estimate", 1, false, 100, d, 0, 0, "Est. 1RM  100 kg", ""},
        {"counted twice", 1, true, 100, d, 0, 0, "Est. 1RM  50\u00D72 kg", ""},
        {"body-weight share", 4096, false, 100, d, 80, 0, "Est. 1RM  80+20 kg", ""},
        {"earlier estimate", 1, false, 100, d - kPaneDay, 0, 0, "Est. 1RM  D: 100 kg", ""},
        {"assisted actual", 2048, false, 0, d, 0, 30, "1RM  -30 kg", "-30 kg"},
        {"weighted actual", 4096, false, 0, d, 0, 30, "1RM  +30 kg", "+30 kg"},
        {"both", 1, false, 100, d, 0, 90, "1RM (kg)  100 \u2022 90", "90"},
        {"nothing", 1, false, 0, d, 0, 0, "", ""},
        {"no weight logged", 8, false, 100, d, 0, 0, "Performed", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto ex = paneExercise(7);
        ex->wgtx2 = c.wgtx2;
        auto m = paneMove(ex, d);
        m->wgtunit = 1;
        m->actLogVals = c.logVals;
        ExLogOrm::Input in;
        in.performed = true;
        in.move = m.get();
        in.estimate = {c.estimate, c.estimateDate};
        in.bdyShare = c.share;
        in.actual.getVals()[0] = c.actual;
        in.actual.date = d;
        in.shortDate = [](double) { return std::string("D"); };
        // Starts at 0 for every case: a first estimate is not a raise, so no hint may show.
        double ormMax = 0;
        const auto line = ExLogOrm::line(in, ormMax, texts);
        EXPECT_EQ(line.text, c.text);
        EXPECT_EQ(line.actualText, c.actualText);
        EXPECT_FALSE(line.hint);
    }

    // The hint follows a raise of an estimate already shown, with a second line for a share.
    auto ex = paneExercise(7);
    ex->bdyPcnt = 80;
    auto m = paneMove(ex, d);
    m->wgtunit = 1;
    m->actLogVals = 4096;
    ExLogOrm::Input in;
    in.performed = true;
    in.move = m.get();
    in.estimate = {100, d};
    // Keeps its value across the calls below: line raises it to the estimate shown and hints when
    // a later one exceeds it. The first call moves it from 0 to 100 without a hint, and 105 then
    // gives one.
    double ormMax = 0;
    EXPECT_FALSE(ExLogOrm::line(in, ormMax, texts).hint);
    EXPECT_EQ(ormMax, 100);
    in.estimate = {105, d};
    auto raised = ExLogOrm::line(in, ormMax, texts);
    EXPECT_TRUE(raised.hint);
    EXPECT_FALSE(raised.hintTwoLines);
    EXPECT_EQ(raised.hintText, "Est. 1RM 105 kg");
    // 110 less the share of 60 leaves 50, shown as 60+50. The second line names the exercise's
    // percentage, 80; the share itself is handed in and not worked out from it here.
    in.bdyShare = 60;
    in.estimate = {110, d};
    raised = ExLogOrm::line(in, ormMax, texts);
    EXPECT_TRUE(raised.hintTwoLines);
    EXPECT_EQ(raised.hintText, "Est. 1RM 60+50 kg\n(80% of body)");
    // A superset shows the plain caption.
    in.superset = true;
    EXPECT_EQ(ExLogOrm::line(in, ormMax, texts).text, "Performed");
}

// ---- Links

TEST(ExLogLinks, PaneLinksAndTheirNumbers) {
    using Kind = ExLogLinks::Pane::Kind;
    struct Case {
        const char* url;
        Kind kind;
        // A link of a known kind whose number is missing keeps its kind and reads as 0, so this
        // flag is what tells it from a real 0.
        bool incomplete;
        int64_t number;
    } cases[] = {
        {"remnew:", Kind::EditReminder, false, 0},
        {"remedit:", Kind::EditReminder, false, 0},
        {"remdel:", Kind::DeleteReminder, false, 0},
        {"exinfo:42", Kind::ExInfo, false, 42},
        {"exinfo:", Kind::ExInfo, true, 0},
        {"exhistmore:", Kind::HistoryMore, false, 0},
        {"exhistcopy:-1", Kind::HistoryCopy, false, -1},
        {"exhistnote:800000:3", Kind::HistoryNote, false, 3},
        {"exhistnote:800000", Kind::HistoryNote, true, 0},
        {"https://example.org/", Kind::None, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const auto link = ExLogLinks::pane(c.url);
        EXPECT_EQ(link.kind, c.kind);
        EXPECT_EQ(link.incomplete, c.incomplete);
        EXPECT_EQ(link.number, c.number);
    }
    EXPECT_EQ(ExLogLinks::pane("exhistnote:800000:3").date, 800000);
}

TEST(ExLogLinks, ACopyTakesTheShownExercisesMoveOfTheDrawnListOnly) {
    const auto ex = paneExercise(7);
    auto shown = paneMove(ex, 0);
    shown->mvPlan = paneMove(ex, 0);
    // The second entry belongs to exercise 9, so index 1 gives nothing although it is in the list.
    // Index -1 means the planned move, which is not part of the history, and index 2 is one past
    // the end.
    const std::vector<std::shared_ptr<WMove>> history = {paneMove(ex, 1),
                                                         paneMove(paneExercise(9), 2)};
    EXPECT_EQ(ExLogLinks::copySource(-1, shown.get(), &history), shown->mvPlan);
    EXPECT_EQ(ExLogLinks::copySource(0, shown.get(), &history), history[0]);
    EXPECT_EQ(ExLogLinks::copySource(1, shown.get(), &history), nullptr);
    EXPECT_EQ(ExLogLinks::copySource(2, shown.get(), &history), nullptr);
    EXPECT_EQ(ExLogLinks::copySource(0, shown.get(), nullptr), nullptr);
    shown->mvPlan = nullptr;
    EXPECT_EQ(ExLogLinks::copySource(-1, shown.get(), &history), nullptr);
}

TEST(ExLogLinks, DayTableLinks) {
    using Kind = ExLogLinks::Day::Kind;
    // The first number after mv is taken, so 3:4 gives 3. A link of another sort, or one cut
    // short, gives None instead of failing.
    EXPECT_EQ(ExLogLinks::dayEnd("end:mv:3:4").kind, Kind::GotoMove);
    EXPECT_EQ(ExLogLinks::dayEnd("end:mv:3:4").number, 3);
    EXPECT_EQ(ExLogLinks::dayEnd("end:ex:12").kind, Kind::None);
    EXPECT_EQ(ExLogLinks::dayEnd("end:mv").kind, Kind::None);
    EXPECT_EQ(ExLogLinks::dayEnd("end").kind, Kind::None);
    EXPECT_EQ(ExLogLinks::dayReload("reload:dtllvl:2").number, 2);
    EXPECT_EQ(ExLogLinks::dayReload("reload:dtllvl:1").kind, Kind::DetailLevel);
    EXPECT_EQ(ExLogLinks::dayReload("reload:dtllvl").kind, Kind::None);
    EXPECT_EQ(ExLogLinks::dayReload("reload:wktm:").kind, Kind::WorkoutTime);
    EXPECT_EQ(ExLogLinks::dayReload("reload:wkwgt:").kind, Kind::None);
    EXPECT_EQ(ExLogLinks::dayReload("reload").kind, Kind::None);
}

// ---- Notes and buttons

TEST(ExLogNotes, WhereTheEditedNoteGoes) {
    using Target = ExLogNotes::Target;
    struct Case {
        const char* name;
        // The order of the conditions matters: a day not logged yet sends the note to the reminder
        // even on its start page, then the selected segment decides, and the start or end page
        // counts only within a workout.
        bool logged, reminderSelected, inWorkout, startOrEnd;
        Target target;
    } cases[] = {
        {"routine day", false, false, true, true, Target::Reminder},
        {"reminder segment", true, true, true, false, Target::Reminder},
        {"start or end page", true, false, true, true, Target::DayNote},
        {"single move", true, false, true, false, Target::MoveNote},
        {"outside a workout", true, false, false, true, Target::MoveNote},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExLogNotes::target(c.logged, c.reminderSelected, c.inWorkout, c.startOrEnd),
                  c.target);
    }
    CDay day;
    day.moves.emplace();
    auto single = paneMove(paneExercise(1), 0);
    auto header = std::make_shared<WMove>();
    // The header stands just before the two moves of the superset, so firstMoveInd 2 points past
    // it to a.
    header->supset = -2;
    auto a = paneMove(paneExercise(2), 0), b = paneMove(paneExercise(3), 0);
    *day.moves = {single, header, a, b};
    EXPECT_EQ(ExLogNotes::moveNoteTakers(day, 0, false, {}),
              std::vector<std::shared_ptr<WMove>>{single});
    SupsetMoveStats stats;
    stats.firstMoveInd = 2;
    stats.movesCount = 2;
    // Index 3 is the second move of the superset, yet the note goes to the header and both moves,
    // so it reads the same from whichever is shown.
    EXPECT_EQ(ExLogNotes::moveNoteTakers(day, 3, true, stats),
              (std::vector<std::shared_ptr<WMove>>{header, a, b}));
}

TEST(ExLogButtonRules, CalorieSheetMarksAndAnswers) {
    auto text = [](const std::string& key) { return key; };
    auto titles = ExLogButtonRules::calorieSheetTitles(-250, std::nullopt, text);
    ASSERT_EQ(titles.size(), 7u);
    EXPECT_EQ(titles[0], "\u2713 exCalWkM");
    EXPECT_EQ(titles[6], "more___");
    titles = ExLogButtonRules::calorieSheetTitles(2052, std::string("02052"), text);
    EXPECT_EQ(titles[0], "exCalWkM");
    EXPECT_EQ(titles[2], "\u2713 exCalWgtMed");
    EXPECT_EQ(titles[1], "exCalWgtHigh");
    EXPECT_EQ(ExLogButtonRules::metCodeForButton(1), 2050);
    EXPECT_EQ(ExLogButtonRules::metCodeForButton(5), 2035);
    // Buttons 0 and 6 are the first and last of the seven titles and have no code, so a caller has
    // to treat them apart.
    EXPECT_EQ(ExLogButtonRules::metCodeForButton(0), std::nullopt);
    EXPECT_EQ(ExLogButtonRules::metCodeForButton(6), std::nullopt);
    // A typed value is cut to a whole number and made negative, 250.7 becoming -250, which keeps
    // it apart from the positive codes of the list. Zero cannot carry a sign, so it becomes -1.
    EXPECT_EQ(ExLogButtonRules::typedMetCode(250.7), -250);
    EXPECT_EQ(ExLogButtonRules::typedMetCode(0), -1);
}

TEST(ExLogButtonRules, RoutineUpdateAndDuplicates) {
    Workout custom, builtIn;
    // A negative number marks a custom routine, which may be updated; the one numbered 3 may not.
    // The other two arguments have to allow it as well.
    custom.idn = -3;
    builtIn.idn = 3;
    EXPECT_TRUE(ExLogButtonRules::canUpdateRoutine(&custom, 2, true));
    EXPECT_FALSE(ExLogButtonRules::canUpdateRoutine(&builtIn, 2, true));
    EXPECT_FALSE(ExLogButtonRules::canUpdateRoutine(&custom, 0, true));
    EXPECT_FALSE(ExLogButtonRules::canUpdateRoutine(&custom, 2, false));
    EXPECT_FALSE(ExLogButtonRules::canUpdateRoutine(nullptr, 2, true));

    CDay day;
    day.moves.emplace();
    *day.moves = {paneMove(paneExercise(1), 0), paneMove(paneExercise(2), 0)};
    // The move being replaced is no duplicate of itself.
    EXPECT_FALSE(ExLogButtonRules::isExIdnDuplicate(day, 0, 1));
    // Position 1 would receive exercise 1, which position 0 already holds.
    EXPECT_TRUE(ExLogButtonRules::isExIdnDuplicate(day, 1, 1));
    EXPECT_FALSE(ExLogButtonRules::isExIdnDuplicate(day, 1, 5));
}

}  // namespace
