#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "Classes/data/LogStore.h"
#include "Classes/entities/ELDay.h"
#include "Classes/entities/WMove.h"
#include "tests/data/LogTestDb.h"

namespace {

// A received file or a backup may store any number where the log keeps a count or a time: a
// session read back holds the nearest the program keeps, and reading it is no fault.
class StoredExtremes : public LogTestDb {};

}  // namespace

TEST_F(StoredExtremes, CountsAndTimesBeyondWhatTheProgramKeepsAreReadAtTheirNearestEnd) {
    const fnd::AbsTime key = local(2024, 6, 10, 18);
    ASSERT_TRUE(
        kv->sqlExecStatement("INSERT INTO exercise (id, name, type) VALUES (1, 'Press', 2)"));
    ASSERT_TRUE(kv->sqlExecStatement("INSERT INTO wklog (dt, title, ttltm) VALUES (" + stored(key) +
                                     ", 'Extremes', 9223372036854775807)"));
    ASSERT_TRUE(kv->sqlExecStatement(
        "INSERT INTO exlog (dt, movenum, ex, ttlrep, minrep, maxrep) VALUES (" + stored(key) +
        ", 1, 1, 9223372036854775807, -1.7976931348623157e308, 'NaN')"));
    const auto day = kv->log().exlogELDay(key, nullptr);
    ASSERT_TRUE(day && day->moves && day->moves->size() == 1u);
    // Not the integer's low half (-1 seconds).
    EXPECT_EQ(day->ttltm, INT_MAX);
    const WMove& move = *day->moves->front();
    EXPECT_EQ(move.ttlrep, INT_MAX);
    EXPECT_EQ(move.minrep, INT_MIN);
    EXPECT_EQ(move.maxrep, 0);
}
