/*
 * Checks the context built for the watch: when a new one is due, which id it gets, and how a
 * schedule is turned into day headers. The build compares the current texts with the context last
 * sent and numbers a new one above both the sent and the received ids. The tests pass plain JSON
 * and entities, so no watch session is needed.
 */
#include "Classes/sensors/KVWatchContext.h"

#include <gtest/gtest.h>

#include "Classes/entities/CDay.h"
#include "Classes/entities/SchDay.h"
#include "Classes/entities/Schedule.h"
#include "Classes/entities/Workout.h"

namespace {

using nlohmann::json;

std::shared_ptr<Workout> watchRoutine(const std::string& name,
                                      std::vector<std::pair<int, std::string>> days) {
    auto w = std::make_shared<Workout>();
    w->name = name;
    for (const auto& [uid, title] : days) {
        auto d = std::make_shared<CDay>();
        d->uid = uid;
        d->title = title;
        w->days.push_back(d);
    }
    return w;
}

const KVWatchContext::Texts kWatchTexts{"{\"i\":1}", "{}", "[]", "a|b|"};

}  // namespace

TEST(KVWatchContext, SentOnlyWhenSomethingChanged) {
    const auto first = KVWatchContext::build({}, {}, nullptr, kWatchTexts);
    ASSERT_TRUE(first);
    EXPECT_EQ((*first)["id"], 1);
    EXPECT_EQ((*first)["eld"], "{\"i\":1}");
    EXPECT_EQ((*first)["tmr"], "a|b|");
    // The same texts again: nothing to send.
    EXPECT_FALSE(KVWatchContext::build(*first, {}, nullptr, kWatchTexts));
    auto moved = kWatchTexts;
    moved.eld = "{\"i\":2}";
    // The new id is the larger of the sent and received ids plus one: 1 and 7 give 8, 5 and 3 give
    // 6. The auto extra holds a context back even though the day text moved, while resend forces
    // one out with unchanged texts.
    const struct {
        const char* what;
        json sent, received, extras;
        KVWatchContext::Texts texts;
        std::optional<int> id;  // nothing sent when missing
    } cases[] = {
        {"a timer's save sends nothing", *first, {}, {{"auto", 1}}, moved, std::nullopt},
        {"the day moved", *first, {}, nullptr, moved, 2},
        {"asked to resend", *first, {}, {{"resend", 1}}, kWatchTexts, 2},
        {"the watch's newer id wins", *first, {{"id", 7}, {"eld", "{\"i\":1}"}}, nullptr, moved, 8},
        {"the phone's newer id wins", {{"id", 5}, {"eld", ""}}, {{"id", 3}}, nullptr, moved, 6},
        {"an extra not sent before", *first, {}, {{"hr", 1}}, kWatchTexts, 2},
    };
    for (const auto& c : cases) {
        const auto built = KVWatchContext::build(c.sent, c.received, c.extras, c.texts);
        ASSERT_EQ(built.has_value(), c.id.has_value()) << c.what;
        if (!built) continue;
        EXPECT_EQ((*built)["id"], *c.id) << c.what;
        // Null extras have no items, so nothing is compared for those cases.
        for (const auto& [key, value] : c.extras.items()) EXPECT_EQ((*built)[key], value) << c.what;
    }
}

// Headers follow the order of the schedule, not of the routines' days. Uid 110 is planned twice
// but yields one header, and 999 matches no routine and is dropped.
TEST(KVWatchContext, ScheduleHeadersListEachNamedDayOnce) {
    Schedule schedule;
    auto monday = std::make_shared<SchDay>();
    monday->wdUids()[0] = 110;
    monday->wdUids()[2] = 110;  // the same day in a second session
    monday->wdUids()[3] = 999;  // no routine has it
    auto tuesday = std::make_shared<SchDay>();
    tuesday->wdUids()[1] = 210;
    schedule.orderedDays = {monday, tuesday};
    const std::vector<std::shared_ptr<Workout>> routines{
        watchRoutine("Legs", {{110, "Only day"}}),
        watchRoutine("Split", {{200, "A"}, {210, "Pull"}})};
    const json headers = json::parse(KVWatchContext::swks(schedule, routines));
    ASSERT_EQ(headers.size(), 2u) << headers.dump();
    EXPECT_EQ(headers[0]["i"], 110);
    EXPECT_EQ(headers[0]["t1"], "Legs");
    // A routine with a single day goes by the routine's name and its day title is left out. With
    // several days, the day title comes first and the routine's name second.
    EXPECT_EQ(headers[0]["t2"], "");
    EXPECT_EQ(headers[1]["i"], 210);
    EXPECT_EQ(headers[1]["t1"], "Pull");
    EXPECT_EQ(headers[1]["t2"], "Split");
}
