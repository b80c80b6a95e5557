/*
 * Checks how LogMonthRows groups dated entries into months, fills and reloads them, and flattens
 * months and days into rows. A month starts closed with an empty day list, expand or the callback
 * of toggle fills it, and closing empties it again. Calendar results depend on locale and time
 * zone, so the tests that use dates or month names set up a CalendarScope first.
 */
#include "Classes/entities/LogMonthRows.h"

#include <gtest/gtest.h>

#include <string>

#include "Classes/entities/DatedVals.h"
#include "Classes/entities/LogMonth.h"
#include "Classes/entities/WMove.h"
#include "tests/entities/CalendarScope.h"

using kvtest::CalendarScope;

namespace {

DatedVals dated(double date) {
    DatedVals v;
    v.date = date;
    return v;
}

// Writes months as "3 6+ 9 ", the plus marking an open one, so a single comparison covers order,
// membership and open state.
std::string numbers(const LogMonthRows::Months& months) {
    std::string out;
    for (const auto& m : months) out += std::to_string(m->month) + (m->expanded ? "+ " : " ");
    return out;
}

}  // namespace

TEST(LogMonthRows, MonthsWithEntriesListOnlyTheirMonthsInTheChosenOrder) {
    CalendarScope scope("en_US", "Europe/Berlin");
    // The two March entries must give one month, and the entry of January 2026 must not count for
    // 2025.
    const std::vector<DatedVals> values{
        dated(CalendarScope::local(2025, 1, 31, 23, 59)), dated(CalendarScope::local(2025, 3, 1)),
        dated(CalendarScope::local(2025, 3, 9)), dated(CalendarScope::local(2026, 1, 1))};
    EXPECT_EQ(numbers(LogMonthRows::monthsWithEntries(2025, false, values)), "1 3 ");
    EXPECT_EQ(numbers(LogMonthRows::monthsWithEntries(2025, true, values)), "3 1 ");

    std::vector<std::shared_ptr<WMove>> moves{
        std::make_shared<WMove>(CalendarScope::local(2025, 3, 1), 1, nullptr),
        std::make_shared<WMove>(CalendarScope::local(2025, 3, 9), 1, nullptr)};
    auto months = LogMonthRows::monthsWithEntries(2025, false, moves);
    ASSERT_EQ(numbers(months), "3 ");
    ASSERT_TRUE(months[0]->days && months[0]->days->empty());
    // Expanding fills the day list and reports true. With true as the last argument the later day
    // comes first, so 9 March precedes 1 March.
    EXPECT_TRUE(LogMonthRows::expand(months, 3, moves, true));
    ASSERT_EQ(months[0]->days->size(), 2u);
    EXPECT_EQ((*months[0]->days)[0]->date, moves[1]->date);
    // False means nothing was opened: month 3 is open already, and month 4 isn't in the list.
    EXPECT_FALSE(LogMonthRows::expand(months, 3, moves, true));
    EXPECT_FALSE(LogMonthRows::expand(months, 4, moves, true));
}

// Month names are headings: a language that writes them in lower case ("январь") still starts
// the heading with a capital.
TEST(LogMonthRows, MonthNamesAreHeadingsInEveryLanguage) {
    const struct {
        const char* locale;
        const char* january;
    } cases[] = {{"en_US", "January"},
                 {"ru_RU", "Январь"},
                 {"es_ES", "Enero"},
                 {"fr_FR", "Janvier"},
                 {"de_DE", "Januar"}};
    for (const auto& c : cases) {
        CalendarScope scope(c.locale, "Europe/Berlin");
        EXPECT_EQ(LogMonth::monthsOfYear(2025, false).front()->name, c.january) << c.locale;
    }
}

TEST(LogMonthRows, ReloadKeepsTheOpenMonthsAndOpensTheSelectedOneWhenNew) {
    const auto month = [](int number, bool open) {
        auto m = std::make_shared<LogMonth>();
        m->month = number;
        m->expanded = open;
        return m;
    };
    struct Case {
        std::vector<std::pair<int, bool>> before;
        int selected;
        std::vector<int> after;
        std::string open;
    } cases[] = {
        {{{3, false}, {6, true}}, 6, {3, 6, 9}, "3 6+ 9 "},
        {{{3, false}, {6, true}}, 9, {3, 6, 9}, "3 6+ 9+ "},
        {{{3, false}, {6, false}}, 3, {3, 6}, "3 6 "},
        {{{3, true}}, 3, {}, ""},
        {{}, 5, {5, 7}, "5+ 7 "},
    };
    for (const auto& c : cases) {
        LogMonthRows::Months months;
        for (auto [number, open] : c.before) months.push_back(month(number, open));
        // The first callback rebuilds the list, the second opens one month. Months that were open
        // are opened again, and the selected one too if it wasn't listed before: selecting 9 opens
        // it beside 6, while a selected 3 that was listed closed stays closed.
        LogMonthRows::reload(
            months, c.selected,
            [&] {
                // The new months all start closed, so an open one in the result can only come from
                // the second callback.
                months.clear();
                for (int number : c.after) months.push_back(month(number, false));
            },
            [&](int number) {
                // find gives null for a number that isn't listed, so a month that vanished in the
                // reload is passed over.
                if (LogMonth* m = LogMonthRows::find(months, number)) m->expanded = true;
            });
        EXPECT_EQ(numbers(months), c.open) << c.selected;
    }
}

TEST(LogMonthRows, TogglingAndTakingADayRow) {
    auto m = std::make_shared<LogMonth>();
    m->month = 4;
    int opened = 0;
    // Toggling a closed month leaves the opening to the callback, which has to set `expanded` and
    // fill the days itself.
    LogMonthRows::toggle(*m, [&](int number) {
        opened = number;
        m->expanded = true;
        m->days.emplace().push_back(std::make_shared<LogDay>());
    });
    EXPECT_EQ(opened, 4);
    LogMonthRows rows;
    rows.build({m});
    ASSERT_EQ(rows.count(), 2);
    // Row 0 is the month heading and row 2 lies past the end, so neither yields a day; row 1 does
    // and then leaves the list.
    EXPECT_FALSE(rows.takeDay(0));
    EXPECT_FALSE(rows.takeDay(2));
    EXPECT_EQ(rows.takeDay(1), (*m->days)[0]);
    EXPECT_EQ(rows.count(), 1);

    LogMonthRows::toggle(*m, [&](int) { FAIL() << "an open month closes"; });
    EXPECT_FALSE(m->expanded);
    // The day list stays present but empty, the same state as in a month not yet opened.
    EXPECT_TRUE(m->days && m->days->empty());
}
