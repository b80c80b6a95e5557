/*
 * Checks an exercise's configuration text, default rest, muscle lists, logging defaults and watch
 * form, and the extraction of clip ids from video addresses. The configuration is tested in both
 * directions, as encodeConf must write what decodeConf reads. The watch form is likewise sent
 * through text and compared again.
 */
#include "Classes/entities/Exercise.h"

#include <gtest/gtest.h>

#include "Classes/entities/ExMvi.h"
#include "Classes/entities/MetItem.h"
#include "Classes/entities/Muscle.h"
#include "Classes/entities/Muscles.h"
#include "Classes/entities/WsEx.h"

namespace {

// Makes a bare tree node; grp is the id of its parent, with 0 for a top-level muscle.
std::shared_ptr<Muscle> muscle(int32_t idn, int32_t grp) {
    auto m = std::make_shared<Muscle>();
    m->idn = idn;
    m->grp = grp;
    return m;
}

}  // namespace

// The text holds the rounding step, the met codes and the time type, split by tabs. A step of 0 or
// one that isn't a number falls back to 0.25. Empty or absent codes get a default for types 4 and
// 5, but with no text at all the codes stay empty.
TEST(Exercise, DecodeConfDefaultsAndFields) {
    struct Case {
        int32_t type;
        std::optional<std::string> conf;
        double step;
        std::string metCodes;
        int32_t tmType;
    } cases[] = {
        {2, "0\t\t0\t", 0.25, "", 1},
        {4, "5", 5, "03015", 0},
        {4, std::nullopt, 0.25, "", 0},
        {5, "2.5\t\t1\t", 2.5, "15733", 1},
        {3, "junk\t02150,02101\t7", 0.25, "02150,02101", 7},
    };
    for (const auto& c : cases) {
        Exercise ex;
        ex.exType = c.type;
        // Filled beforehand so that the last check can see whether decoding dropped it: it goes
        // when the text has a tab, and stays when the text is absent or has none.
        ex.metItems.emplace();
        ex.decodeConf(c.conf);
        EXPECT_EQ(ex.pcntRoundTo, c.step);
        EXPECT_EQ(ex.metCodes, c.metCodes);
        EXPECT_EQ(ex.tmType, c.tmType);
        EXPECT_EQ(ex.metItems.has_value(), !c.conf || c.conf->find('\t') == std::string::npos);
    }
}

// Muscle 52 and its parent 51 have no rest of their own, which leaves 60. Muscle 2 gives 45.
// Muscle 50 takes 120 through its parent 20, but not until opt is 1, because muscles that aren't
// targets are ignored.
TEST(Exercise, DefaultRestFollowsTargetMusclesUpTheTree) {
    Muscles tree;
    for (auto [id, grp] : {std::pair{20, 0}, {2, 0}, {50, 20}, {51, 0}, {52, 51}}) {
        tree.list().push_back(muscle(id, grp));
    }
    tree.buildTree();
    Exercise ex;
    EXPECT_EQ(ex.defaultRestTime(), 60);
    ex.muscles.push_back(std::make_shared<ExMs>(tree.muscleByIdn(52), 0, 1));
    EXPECT_EQ(ex.defaultRestTime(), 60);
    ex.muscles.push_back(std::make_shared<ExMs>(tree.muscleByIdn(2), 0, 1));
    EXPECT_EQ(ex.defaultRestTime(), 45);
    ex.muscles.push_back(std::make_shared<ExMs>(tree.muscleByIdn(50), 0, 0));
    EXPECT_EQ(ex.defaultRestTime(), 45);
    ex.muscles.back()->opt = 1;
    EXPECT_EQ(ex.defaultRestTime(), 120);
}

// The target flag goes before the level: a has level 1 but lands in the target list alone. A null
// output pointer skips that list, here the one b would go to, and the entry without a muscle
// appears in neither result.
TEST(Exercise, SplitsMusclesByTargetAndLevel) {
    Muscle a, b, c;
    Exercise ex;
    ex.muscles = {std::make_shared<ExMs>(&a, 1, 1), std::make_shared<ExMs>(&b, 0, 0),
                  std::make_shared<ExMs>(&c, 1, 0), std::make_shared<ExMs>(nullptr, 0, 0)};
    std::vector<Muscle*> target, lvl1;
    ex.splitMusclesTarget(&target, nullptr, &lvl1);
    EXPECT_EQ(target, std::vector<Muscle*>{&a});
    EXPECT_EQ(lvl1, std::vector<Muscle*>{&c});
}

// Each known type gets its own logging defaults and loses the body percentage and double-weight
// settings. An unknown type such as 9 keeps its logvals.
TEST(Exercise, ResetLogTypeByType) {
    struct Case {
        int32_t type;
        bool logsets;
        int32_t logvals;
    } cases[] = {{2, true, 7}, {3, false, 34}, {4, false, 944}, {5, false, 50}};
    for (const auto& c : cases) {
        Exercise ex;
        ex.exType = c.type;
        ex.bdyPcnt = 30;
        ex.wgtx2 = true;
        ex.resetLogType();
        EXPECT_EQ(ex.logsets, c.logsets);
        EXPECT_EQ(ex.logvals, c.logvals);
        EXPECT_EQ(ex.bdyPcnt, 0);
        EXPECT_FALSE(ex.wgtx2);
    }
    Exercise other;
    other.exType = 9;
    other.logvals = 3;
    other.resetLogType();
    EXPECT_EQ(other.logvals, 3);
}

// The id ends at the next separator: an ampersand, a question mark or a slash. Text in which no id
// is found comes back unchanged, so a bare id passes straight through.
TEST(ExMvi, ClipIdFromVideoAddresses) {
    const std::pair<std::string, std::string> cases[] = {
        {"https://www.youtube.com/watch?v=abc123&t=10s", "abc123"},
        {"https://www.youtube.com/embed/xyz?rel=0", "xyz"},
        {"https://youtu.be/q9/", "q9"},
        {"abc123", "abc123"},
        {"https://youtu.be/", "https://youtu.be/"},
        {"https://youtu.be/&x", "https://youtu.be/&x"},
    };
    for (const auto& [url, id] : cases) EXPECT_EQ(ExMvi::utubeClipIdFromURL(url), id) << url;
}

TEST(Exercise, ConfTextRoundTrip) {
    Exercise ex;
    ex.exType = 4;
    ex.pcntRoundTo = 0.25;
    ex.metItems.emplace();
    ex.metItems->push_back(MetItem::create(3015, "", 7, true, 0, nullptr));
    // Codes are padded to five digits, so 3015 is written as 03015, and the text ends with a tab.
    EXPECT_EQ(ex.encodeConf(), "0.25\t03015\t0\t");
    ex.metItems->push_back(MetItem::create(12150, "", 7, true, 0, nullptr));
    ex.tmType = 1;
    ex.pcntRoundTo = 2.5;
    const std::string conf = ex.encodeConf();
    EXPECT_EQ(conf, "2.5\t03015,12150\t1\t");

    Exercise back;
    back.exType = 4;
    back.decodeConf(conf);
    EXPECT_EQ(back.pcntRoundTo, 2.5);
    EXPECT_EQ(back.metCodes, "03015,12150");
    EXPECT_EQ(back.tmType, 1);
    // This object has just the decoded code text and was given no met items, yet it must write the
    // same codes again.
    EXPECT_EQ(back.encodeConf(), conf);

    // The step is written without trailing zeros and with at most six significant digits, so 1
    // gives "1" and a long third is cut to 0.333333.
    back.pcntRoundTo = 1;
    EXPECT_EQ(back.encodeConf().substr(0, 2), "1\t");
    back.pcntRoundTo = 0.3333333333;
    EXPECT_EQ(back.encodeConf().substr(0, 9), "0.333333\t");
}

TEST(Exercise, WatchFormRoundTripCarriesTheHeaderTheWatchReads) {
    Exercise ex;
    ex.idn = -7;
    ex.uid = 3;
    ex.name = "Dips";
    ex.exType = 2;
    ex.logvals = 2054;
    ex.bdyPcnt = 100;
    ex.wgtx2 = true;
    ex.tmType = 1;
    ex.descr = "bars";
    // The whole object is compared, so an extra key would fail as well: uid and descr aren't sent,
    // and tt is 0 although tmType is 1.
    const nlohmann::json dic = ex.ws()->propsToDic();
    EXPECT_EQ(
        dic,
        (nlohmann::json{
            {"i", -7}, {"n", "Dips"}, {"t", 2}, {"v", 2054}, {"w2", 1}, {"bp", 100}, {"tt", 0}}));
    auto back = WsEx::fromString(ex.ws()->toString());
    ASSERT_TRUE(back);
    const ExerciseHdr& hdr = *back;
    EXPECT_EQ(hdr.idn, -7);
    EXPECT_EQ(hdr.name, "Dips");
    EXPECT_EQ(hdr.exType, 2);
    EXPECT_EQ(hdr.logvals, 2054);
    EXPECT_EQ(hdr.bdyPcnt, 100);
    EXPECT_TRUE(hdr.wgtx2);
    // The watch sends its own time format back; the phone's form leaves it at 0.
    EXPECT_EQ(WsEx::fromString(R"({"i":4,"tt":1})")->tmType, 1);
    // Reading the form and writing it again must lose nothing.
    EXPECT_EQ(back->propsToDic(), dic);
}
