/*
 * Checks the conversion between absolute times, in seconds since 2001-01-01 UTC, and the stored
 * form, which is the same count shifted by the local zone's offset, and checks how KVModel keeps
 * track of today. The zone, the clock and the TZ variable are global to the process, so the
 * fixtures put the zone and TZ back and the tests withdraw their clock themselves.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "Classes/data/DbTime.h"
#include "Classes/data/KVModel.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/ManualClock.h"
#include "Platform/foundation/TimeZone.h"

namespace {

// 2026-03-29 00:00 UTC: the night Europe/Berlin moves its clocks forward (at 01:00 UTC).
constexpr fnd::AbsTime kSpringNight = 796435200;
// 2026-10-25 00:00 UTC: the night it moves them back (at 01:00 UTC).
constexpr fnd::AbsTime kAutumnNight = 814579200;

class InZone : public ::testing::Test {
  protected:
    void TearDown() override { fnd::TimeZone::setCurrent(saved_); }
    void use(const std::string& zone) { ASSERT_TRUE(fnd::TimeZone::setCurrent(zone)); }

  private:
    std::string saved_ = fnd::TimeZone::current().id();
};

using DbTime = InZone;

TEST_F(DbTime, ZeroStaysZero) {
    use("Europe/Berlin");
    // A plain shift would give 3600 here, as Berlin is one hour ahead in winter; 0 is exempt.
    EXPECT_EQ(toDbTime(0), 0);
    EXPECT_EQ(fromDbTime(0), 0);
}

TEST_F(DbTime, FixedOffsetShiftsAndComesBack) {
    // Etc names have their sign reversed: GMT-2 is two hours ahead of UTC, hence 7200.
    use("Etc/GMT-2");
    fnd::AbsTime t = 800000000.25;
    EXPECT_EQ(toDbTime(t), t + 7200);
    EXPECT_EQ(fromDbTime(t + 7200), t);
}

TEST_F(DbTime, RoundTripsAcrossDaylightSavingChanges) {
    use("Europe/Berlin");
    for (fnd::AbsTime night : {kSpringNight, kAutumnNight}) {
        // Every quarter hour of two days around the change, except the repeated hour.
        for (fnd::AbsTime t = night - 86400; t < night + 86400; t += 900.5) {
            // Clock times from 02:00 to 03:00 occur twice, first in the hour after midnight UTC
            // and then in the next one. Only the first pass is left out, so the second has to come
            // back exactly, which means an ambiguous time is read as winter time.
            bool repeated = night == kAutumnNight && t >= night && t < night + 3600;
            if (repeated) continue;
            EXPECT_EQ(fromDbTime(toDbTime(t)), t) << t;
        }
    }
}

TEST_F(DbTime, RepeatedWallTimeAlwaysReadsTheSameInstant) {
    use("Europe/Berlin");
    fnd::AbsTime summer = kAutumnNight + 1800;  // 02:30 local, summer time
    fnd::AbsTime winter = summer + 3600;        // 02:30 local again, winter time
    ASSERT_EQ(toDbTime(summer), toDbTime(winter));
    fnd::AbsTime read = fromDbTime(toDbTime(summer));
    EXPECT_TRUE(read == summer || read == winter);
    EXPECT_EQ(fromDbTime(toDbTime(winter)), read);
}

TEST_F(DbTime, StoredTimeKeepsItsWallClockAfterAZoneChange) {
    use("Europe/Berlin");
    fnd::AbsTime logged = 800000000;
    fnd::AbsTime stored = toDbTime(logged);
    fnd::DateComponents before = fnd::Calendar::current().components(logged);
    use("America/New_York");
    // 08:13:20 in Berlin is read as 08:13:20 in New York, six hours later as an instant.
    fnd::AbsTime read = fromDbTime(stored);
    EXPECT_NE(read, logged);
    fnd::DateComponents after = fnd::Calendar::current().components(read);
    EXPECT_EQ(after.day, before.day);
    EXPECT_EQ(after.hour, before.hour);
    EXPECT_EQ(after.minute, before.minute);
    EXPECT_EQ(toDbTime(read), stored);
}

using TodayDate = InZone;

TEST_F(TodayDate, RefreshAnswersOncePerLocalDay) {
    use("Etc/GMT-2");
    // 2026-12-31 21:00 UTC is 23:00 local, a Thursday.
    fnd::ManualClock clock(820443600);
    fnd::setClock(&clock);
    KVModel kv(1, nullptr, "", "");
    // Today is kept as the instant of local midnight, 23 hours before the clock's time. Weekdays
    // count from Sunday as 1, which makes Thursday 5.
    EXPECT_EQ(kv.tdDate(), 820443600 - 23 * 3600);
    EXPECT_EQ(kv.tdWeekDay(), 5);
    EXPECT_EQ(kv.tdYear(), 2026);
    const auto days = kv.changes().generation(DataChange::Kind::Day);
    EXPECT_FALSE(kv.refreshCurrentDateIfNeeded());
    clock.advance(2 * 3600);
    EXPECT_TRUE(kv.refreshCurrentDateIfNeeded());
    // Announced, so that what shows dates relative to today reads them again.
    EXPECT_EQ(kv.changes().generation(DataChange::Kind::Day), days + 1);
    // The clock now says 01:00 on Friday, so midnight was one hour after the starting time.
    EXPECT_EQ(kv.tdDate(), 820443600 + 3600);
    EXPECT_EQ(kv.tdWeekDay(), 6);
    EXPECT_EQ(kv.tdYear(), 2027);
    EXPECT_FALSE(kv.refreshCurrentDateIfNeeded());
    // The clock is a local variable, so its address must be withdrawn before returning; a failing
    // ASSERT above would skip this.
    fnd::setClock(nullptr);
}

// The host's zone as the TZ variable names it, put back afterwards.
class HostZone : public InZone {
  protected:
    ~HostZone() override {
        if (saved_) {
            setenv("TZ", saved_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
    }
    void hostMovesTo(const char* zone) { setenv("TZ", zone, 1); }

  private:
    // Copied into a string because setenv may invalidate what getenv returned.
    std::optional<std::string> saved_ =
        getenv("TZ") ? std::optional<std::string>(getenv("TZ")) : std::nullopt;
};

TEST_F(HostZone, RefreshFollowsTheHostIntoAnotherZone) {
    // 2026-07-01 12:00 UTC: the same day in both zones.
    fnd::ManualClock clock(804600000);
    fnd::setClock(&clock);
    hostMovesTo("Asia/Tokyo");
    fnd::TimeZone::useHost();
    KVModel kv(1, nullptr, "", "");
    EXPECT_EQ(kv.tdDate(), 804600000 - 12 * 3600 - 9 * 3600);
    EXPECT_EQ(toDbTime(804600000), 804600000 + 9 * 3600);

    hostMovesTo("America/New_York");
    // The date is 1 July in both zones, but local midnight moves from 15:00 UTC the day before to
    // 04:00 UTC, and that counts as a change.
    EXPECT_TRUE(kv.refreshCurrentDateIfNeeded());
    EXPECT_EQ(fnd::TimeZone::current().id(), "America/New_York");
    EXPECT_EQ(kv.tdDate(), 804600000 - 12 * 3600 + 4 * 3600);
    EXPECT_EQ(toDbTime(804600000), 804600000 - 4 * 3600);
    EXPECT_FALSE(kv.refreshCurrentDateIfNeeded());
    fnd::setClock(nullptr);
}

TEST_F(HostZone, AZoneSetByHandIsKept) {
    hostMovesTo("Asia/Tokyo");
    use("Europe/Berlin");
    // A zone chosen through setCurrent takes precedence over TZ, so there is nothing to reload.
    EXPECT_FALSE(fnd::TimeZone::reloadHost());
    EXPECT_EQ(fnd::TimeZone::current().id(), "Europe/Berlin");
}

}  // namespace
