/*
 * Fires a CmpStatsTimer at a fixed time against a test context's user file and reads back what it
 * left there. A firing that goes through sets the stamp cmpooutdt to now and both marks to "0"; a
 * refused one leaves the three properties as they were. Since success uses the marks up, mark()
 * has to run before the next fire().
 */
#include "Classes/history/CmpStatsTimer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Classes/data/KVModel.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

constexpr fnd::AbsTime kCmpNow = 800000000;

// The user file's stamp and marks after ticks of an enabled timer.
class CmpStatsTimerTest : public ::testing::Test {
  protected:
    CmpStatsTimerTest() : ctx(KV_BUNDLE_DIR) { timer.setEnabled(true); }

    // The stamp is stored as whole seconds before kCmpNow: an age of 301 becomes 799999699.
    void mark(const char* exOut, const char* msrOut, double stampAge) {
        kv().dbProp("cmpexout", exOut);
        kv().dbProp("cmpmsrout", msrOut);
        kv().dbProp("cmpooutdt", std::to_string(static_cast<long long>(kCmpNow - stampAge)));
    }
    std::string prop(const char* name) { return kv().dbPropRead(name).value_or(""); }
    KVModel& kv() { return ctx.model(); }

    kvtest::TestScreenContext ctx;
    CmpStatsTimer timer;
};

TEST_F(CmpStatsTimerTest, StampsOnlyWhenSharingIsOnMarkedDueAndOnline) {
    // The stamp's age must exceed 300 s, so 301 passes and 300 does not. A sharing setting of -1
    // counts as on, and a mark of "2" is no mark.
    const struct {
        const char* what;
        int srvStatsOn;
        const char *exOut, *msrOut;
        double stampAge;
        bool network;
        bool enabled;
        bool stamps;
        bool asksNetwork;
    } cases[] = {
        {"exercises marked", -1, "1", "0", 301, true, true, true, true},
        {"measurements marked", 1, "0", "1", 5000, true, true, true, true},
        {"sharing off", 0, "1", "1", 5000, true, true, false, false},
        {"no mark", 1, "0", "2", 5000, true, true, false, false},
        {"stamp 300 s old", 1, "1", "1", 300, true, true, false, false},
        {"no network", 1, "1", "1", 5000, false, true, false, true},
        {"cancelled", 1, "1", "1", 5000, true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A timer that has stamped refuses the next firing, so one timer could not serve several
        // cases.
        CmpStatsTimer fresh;
        fresh.setEnabled(c.enabled);
        mark(c.exOut, c.msrOut, c.stampAge);
        const std::string before = prop("cmpooutdt");

        // The count shows that the network is asked once, and not at all when another condition
        // already refuses.
        int asked = 0;
        const auto online = [&] { return ++asked, c.network; };
        EXPECT_EQ(fresh.fire(&kv(), c.srvStatsOn, kCmpNow, online), c.stamps);
        EXPECT_EQ(asked, c.asksNetwork ? 1 : 0);

        EXPECT_EQ(prop("cmpooutdt"), c.stamps ? "800000000" : before);
        EXPECT_EQ(prop("cmpexout"), c.stamps ? "0" : c.exOut);
        EXPECT_EQ(prop("cmpmsrout"), c.stamps ? "0" : c.msrOut);
        EXPECT_EQ(fresh.sending(), c.stamps);
    }
}

TEST_F(CmpStatsTimerTest, StampsOnceARun) {
    mark("1", "1", 5000);
    const auto online = [] { return true; };
    EXPECT_TRUE(timer.fire(&kv(), 1, kCmpNow, online));
    // With the marks and an old stamp back in place, the refusal below can come from the timer's
    // own memory alone.
    mark("1", "1", 5000);
    EXPECT_FALSE(timer.fire(&kv(), 1, kCmpNow + 1000, online));
    EXPECT_EQ(prop("cmpexout"), "1");
}

}  // namespace
