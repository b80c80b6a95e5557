/*
 * Checks how the preferences get through their property list: partial files are read with defaults
 * and limits applied, a full save is read back, an unchanged save writes nothing, and secrets go
 * to a store of their own. A KVPrefs learns its path from read(), so read() comes before save(),
 * even when there is no file yet. KVPrefs::numbers() pairs file keys with pointers to members; the
 * tests walk this table to cover fields without naming them, and fieldCount() makes a field that
 * was left out show up.
 */
#include "Classes/context/KVPrefs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <set>
#include <type_traits>
#include <variant>

#include "Platform/foundation/MemorySecretStore.h"
#include "Platform/foundation/PropertyList.h"
#include "tests/support/TempDir.h"

namespace {

// A timer in its saved form: 90 seconds in first place and sound 3 in ninth. The times in fifth,
// tenth and eleventh place are not zero, which makes it a timer that was running.
const char* kRunning =
    "90,0,0.660000,0,812345.500000,2,0,0,3,812350.000000,812360.000000,0,,0,0,0,-1,0,0,0";
// The same timer with those three times at zero, so the two texts differ in nothing but running or
// not.
const char* kStopped = "90,0,0.660000,0,0.000000,2,0,0,3,0.000000,0.000000,0,,0,0,0,-1,0,0,0";

// One small file and what must come of it. The name becomes part of the test's name, so it has to
// be unique and made of letters and digits. Keys that the file does not list are missing from it,
// which lets a case test defaults as well.
struct PrefsCase {
    const char* name;
    fnd::PropertyList::Dictionary file;
    std::function<void(const KVPrefs&)> check;
};

class PrefsFileTest : public ::testing::TestWithParam<PrefsCase> {};

// The secret store starts empty and no options are set, so what the check sees comes from the file
// or from the defaults.
TEST_P(PrefsFileTest, ReadsRecord) {
    kvtest::TempDir dir;
    ASSERT_TRUE(fnd::PropertyList::write(dir / "prefs.plist", GetParam().file));
    fnd::MemorySecretStore secrets;
    KVPrefs prefs;
    prefs.read(dir / "prefs.plist", {}, secrets);
    GetParam().check(prefs);
}

INSTANTIATE_TEST_SUITE_P(
    Fragments, PrefsFileTest,
    ::testing::Values(
        PrefsCase{"OlderFileSwapsFirstTwoTimers",
                  {{"tms", "60,1|120,2|180|240|300|"}},
                  [](const KVPrefs& p) {
                      // Without the key tmordd the file counts as older and its first two timers
                      // change places: "60,1|120,2" puts 120 seconds with repeat 2 into slot 0 and
                      // 60 into slot 1.
                      EXPECT_EQ(p.prefs.timerInfo[0]->seconds, 120);
                      EXPECT_EQ(p.prefs.timerInfo[0]->repeat, 2);
                      EXPECT_EQ(p.prefs.timerInfo[1]->seconds, 60);
                      // The flag is saved as tmordd, which keeps the next read from swapping the
                      // two again.
                      EXPECT_TRUE(p.prefs.timersOrdered);
                  }},
        PrefsCase{"OrderedFileKeepsTimers",
                  {{"tms", "60,1|120,2|180|240|300|"}, {"tmordd", "1"}},
                  [](const KVPrefs& p) { EXPECT_EQ(p.prefs.timerInfo[0]->seconds, 60); }},
        PrefsCase{"RunningTimerLoadsStopped",
                  {{"tms", std::string(kRunning) + "|"}, {"tmordd", "1"}},
                  [](const KVPrefs& p) {
                      const auto& t = *p.prefs.timerInfo[0];
                      // The times of the run are cleared while the settings of the timer, such as
                      // its length and sound, stay.
                      EXPECT_EQ(t.tmStart, 0);
                      EXPECT_EQ(t.tmPause, 0);
                      EXPECT_EQ(t.tmRestart, 0);
                      EXPECT_EQ(t.seconds, 90);
                      EXPECT_EQ(t.soundNum, 3);
                      // Slots the text lacks take the first-start timers.
                      EXPECT_EQ(p.prefs.timerInfo[4]->seconds, 300);
                      // What ran is kept as it was saved, for a workout that
                      // comes back.
                      EXPECT_EQ(p.prefs.timersLeftRunning[0], kRunning);
                      // Only a slot whose timer ran has a text here; the others stay empty.
                      EXPECT_EQ(p.prefs.timersLeftRunning[1], "");
                  }},
        PrefsCase{"StoppedTimerIsNotLeftRunning",
                  {{"tms", std::string(kStopped) + "|"}, {"tmordd", "1"}},
                  [](const KVPrefs& p) { EXPECT_EQ(p.prefs.timersLeftRunning[0], ""); }},
        PrefsCase{"MissingTimersTakeDefaults",
                  {{"usr", "3"}},
                  [](const KVPrefs& p) {
                      // swapped: no tmordd
                      EXPECT_EQ(p.prefs.timerInfo[1]->seconds, 60);
                      // The first-start timers are 60 and 120 seconds, and they are swapped like
                      // timers read from an older file.
                      EXPECT_EQ(p.prefs.timerInfo[0]->seconds, 120);
                      EXPECT_EQ(p.prefs.fileId, 3);
                  }},
        PrefsCase{"SchemeAboveRangeIsThree",
                  {{"thm", "9"}, {"bgnd", "5"}},
                  [](const KVPrefs& p) {
                      // 9 is brought down to the highest scheme, 3. The background is then judged
                      // by the corrected scheme, and 5 is allowed there.
                      EXPECT_EQ(p.prefs._scheme, 3);
                      EXPECT_EQ(p.prefs._bgnd, 5);
                  }},
        PrefsCase{"NegativeSchemeIsZero",
                  {{"thm", "-4"}, {"bgnd", "7"}},
                  [](const KVPrefs& p) {
                      // -4 is brought up to 0, a scheme that has no background 7, so the
                      // background falls back to 0 too.
                      EXPECT_EQ(p.prefs._scheme, 0);
                      EXPECT_EQ(p.prefs._bgnd, 0);
                  }},
        PrefsCase{"BackgroundOutsideSchemeIsZero",
                  {{"thm", "2"}, {"bgnd", "5"}},
                  [](const KVPrefs& p) { EXPECT_EQ(p.prefs._bgnd, 0); }},
        PrefsCase{"NegativeBackgroundIsZero",
                  {{"thm", "1"}, {"bgnd", "-1"}},
                  [](const KVPrefs& p) { EXPECT_EQ(p.prefs._bgnd, 0); }},
        PrefsCase{"LowRepLimitReadsTen",
                  {{"1rmrep", "5"}},
                  [](const KVPrefs& p) { EXPECT_EQ(p.prefs.ormMaxReps, 10); }},
        PrefsCase{"RepLimitSevenStays",
                  {{"1rmrep", "7"}},
                  [](const KVPrefs& p) { EXPECT_EQ(p.prefs.ormMaxReps, 7); }},
        PrefsCase{"UserSlotsSkipDisabledAndOutOfRange",
                  {{"usrs", "1~Ann|1~Bob|||0~Old|"}, {"thm", "2"}},
                  [](const KVPrefs& p) {
                      // Items are separated by bars and written as enabled~name, and the place in
                      // the text is the slot. Empty items still count: Ann is 0, Bob 1, two empty
                      // ones 2 and 3, and Old 4. Old is switched off, so slot 4 stays null.
                      ASSERT_TRUE(p.userInfos[0]);
                      EXPECT_EQ(p.userInfos[1]->fname, "Bob");
                      EXPECT_FALSE(p.userInfos[4]);
                      EXPECT_FALSE(p.userInfos[2]);
                  }},
        PrefsCase{"ItemsBeyondFiftyOnlyFriendSlot",
                  {{"usrs",
                    [] {
                        // Builds 202 enabled users, U0 to U201, one for each slot from 0 to 201.
                        std::string s;
                        for (int i = 0; i < 202; ++i) s += "1~U" + std::to_string(i) + "|";
                        return s;
                    }()}},
                  [](const KVPrefs& p) {
                      // The checks sit on the edges: 50 is the last slot kept in the ordinary
                      // range, 51 and 199 lie in the gap, 200 is the friend's slot and 201 is past
                      // it.
                      EXPECT_TRUE(p.userInfos[50]);
                      EXPECT_FALSE(p.userInfos[51]);
                      EXPECT_FALSE(p.userInfos[199]);
                      EXPECT_EQ(p.userInfos[200]->fname, "U200");
                      EXPECT_FALSE(p.userInfos[201]);
                  }},
        PrefsCase{"TextsAndDefaults",
                  {{"hrmon", ""},
                   {"sston", "x"},
                   {"bckdncnt", "abc"},
                   {"wstab", "4,5"},
                   {"logcartm", "0"},
                   {"rknm", "runner"}},
                  [](const KVPrefs& p) {
                      EXPECT_TRUE(p.prefs.hrMonitorOn);  // empty text: default
                      // Text that is there but does not start with a number reads as 0, unlike an
                      // empty text, which gives the default.
                      EXPECT_EQ(p.prefs.srvStatsOn, 0);  // no leading number
                      EXPECT_EQ(p.prefs.backupDoneCount, 0);
                      EXPECT_EQ(p.prefs.wkSetTab[1], 5);
                      // The text has only two numbers, so the third entry keeps -1.
                      EXPECT_EQ(p.prefs.wkSetTab[2], -1);
                      // The file says 0 and the field is true all the same: the stored value of
                      // this key is not taken over.
                      EXPECT_TRUE(p.prefs.logCardioTimes);
                      EXPECT_EQ(p.rkName, "runner");
                      EXPECT_TRUE(p.prefs.saveCalc);
                      // The file has no number for the device, yet reading leaves one that is not
                      // 0.
                      EXPECT_NE(p.prefs.deviceUid, 0);
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KVPrefs, MissingFileGivesDefaults) {
    kvtest::TempDir dir;
    fnd::MemorySecretStore secrets;
    for (bool devX : {false, true}) {
        KVPrefs prefs;
        prefs.read(dir / "prefs.plist", {.devGPS = true, .devX = devX}, secrets);
        // With no file at all the scheme depends on the options: 3 with devX, otherwise 1.
        EXPECT_EQ(prefs.prefs._scheme, devX ? 3 : 1);
        EXPECT_TRUE(prefs.prefs.gpsOn);
        // No swap here: slot 0 holds 60 seconds, while a file that merely lacks the timers gives
        // 120. The ninth number, the sound, equals the slot: 0 in this text and 4 for the fifth
        // timer below.
        EXPECT_EQ(prefs.timersToStr().substr(0, 36), "60,0,0.660000,0,0.000000,0,0,0,0,0.0");
        EXPECT_EQ(prefs.prefs.timerInfo[4]->toString().substr(0, 34),
                  "300,0,0.660000,0,0.000000,0,0,0,4,");
    }
}

// Screens save on every appearance: a save with nothing changed leaves the file alone (an atomic
// rewrite would put a new file in its place), a change is written, and a file removed meanwhile
// comes back.
TEST(KVPrefs, SavingUnchangedPrefsLeavesTheFileAlone) {
    kvtest::TempDir dir;
    fnd::MemorySecretStore secrets;
    const auto path = dir / "prefs.plist";
    KVPrefs prefs;
    prefs.read(path, {}, secrets);
    // Reads the key from the disk on each call. A missing file or key gives an empty text, so the
    // comparison fails instead of the helper.
    auto gpsah = [&] {
        return fnd::PropertyList::read(path).value_or(fnd::PropertyList::Dictionary{})["gpsah"];
    };
    // The inode number identifies the file itself and not its content. An atomic rewrite puts a
    // new file under the old name while the old one still exists, so the number changes even when
    // the bytes are the same. 0 means there is no file.
    auto fileNumber = [&] {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
    };
    // Nothing has been changed since read(), but there is no file yet, so this save has to write
    // one.
    ASSERT_TRUE(prefs.save(secrets));
    const auto first = fileNumber();
    ASSERT_TRUE(prefs.save(secrets));
    EXPECT_EQ(fileNumber(), first);

    prefs.prefs.gpsAcH = 77;
    ASSERT_TRUE(prefs.save(secrets));
    EXPECT_NE(fileNumber(), first);
    EXPECT_EQ(gpsah(), "77");

    // The values are the same as at the last save, so comparing values alone would skip this
    // write; the missing file has to count as a reason too.
    std::filesystem::remove(path);
    ASSERT_TRUE(prefs.save(secrets));
    EXPECT_EQ(gpsah(), "77");
}

// Counts the fields of an aggregate: the most initialisers it takes.
struct AnyValue {
    // Converts to whatever type a field has, so it can stand in for the initialiser of any field
    // that can be default-constructed. It is used for counting at compile time, not for its
    // values.
    template <class T>
    operator T() const {
        return T{};
    }
};
// Adds one AnyValue at a time until T{...} no longer compiles. For a struct of two fields, one and
// two initialisers are accepted and three are not, so the answer is 2. T must be an aggregate, and
// a plain C array in it would count once for each element.
template <class T, class... Given>
constexpr int fieldCount() {
    if constexpr (requires { T{Given{}..., AnyValue{}}; })
        return fieldCount<T, Given..., AnyValue>();
    else
        return static_cast<int>(sizeof...(Given));
}

// A field added to a part of the record without a key would not be kept: each field is one of
// the stored numbers or one of the few stored in a form of their own, or not at all.
TEST(KVPrefs, EveryFieldHasOneKey) {
    // The parts are listed by hand: a new part of the record has to be added to this sum, or its
    // fields are not counted.
    constexpr int fields =
        fieldCount<KVAppPrefs>() + fieldCount<KVShellPrefs>() + fieldCount<KVSensorsPrefs>() +
        fieldCount<KVTimersPrefs>() + fieldCount<KVHistoryPrefs>() + fieldCount<KVServerPrefs>() +
        fieldCount<KVMeasurePrefs>() + fieldCount<KVExlogPrefs>() + fieldCount<KVServicesPrefs>();
    // wkSetTab, timerInfo (with timersOrdered), timersLeftRunning, gpsLeftRecording and
    // needTipAddExsToWk.
    constexpr int besideNumbers = 6;
    const auto numbers = KVPrefs::numbers();
    // A new field raises only the right side, so the test fails until the field gets a key in
    // numbers() or is counted among those kept in another way.
    EXPECT_EQ(static_cast<int>(numbers.size()) + besideNumbers, fields);
    // Starts with the keys that are written outside the table, so a number that reuses one of them
    // is caught as a duplicate too.
    std::set<std::string> keys = {"usrs", "wstab", "tms", "tmordd"};
    for (size_t i = 0; i < numbers.size(); ++i) {
        EXPECT_TRUE(keys.insert(numbers[i].key).second) << numbers[i].key;
        // Two keys for one member would make the last one read win. Pointers to members can be
        // compared for equality but have no order, so they cannot go into a std::set like the
        // keys; each pair is compared instead.
        for (size_t j = 0; j < i; ++j)
            EXPECT_NE(numbers[i].member, numbers[j].member) << numbers[i].key;
    }
}

TEST(KVPrefs, SaveThenReadKeepsEveryField) {
    kvtest::TempDir dir;
    fnd::MemorySecretStore secrets;
    KVPrefs out;
    // There is no file yet: this call sets the path for save() and fills in the defaults that are
    // changed below.
    out.read(dir / "prefs.plist", {}, secrets);
    auto& p = out.prefs;
    // Each stored number away from its default (a scheme of 3 offers background 2, a repetition
    // limit of 12 is above the lowest kept).
    const auto numbers = KVPrefs::numbers();
    for (size_t i = 0; i < numbers.size(); ++i) {
        std::visit(
            [&](auto member) {
                using Value = std::remove_reference_t<decltype(p.*member)>;
                // A flag is flipped and a whole number raised by 2, which takes the scheme from 1
                // to 3 and the repetition limit from 10 to 12. Each double gets a value of its
                // own, so two that were mixed up would show, and its .4 shows the rounding on the
                // way through the file.
                if constexpr (std::is_same_v<Value, bool>)
                    p.*member = !(p.*member);
                else if constexpr (std::is_same_v<Value, double>)
                    p.*member = 123456.4 + static_cast<double>(i);
                else
                    p.*member += 2;
            },
            numbers[i].member);
    }
    // Every entry differs from its neighbours, here and in the timers below, so a change of order
    // would be noticed.
    for (size_t i = 0; i < p.wkSetTab.size(); ++i) p.wkSetTab[i] = static_cast<int>(i) + 3;
    for (int i = 0; i < 5; ++i) p.timerInfo[i]->seconds = 10 + i;
    // Replaces the whole of slot 0, so its 10 seconds become 90.
    p.timerInfo[0]->fromString(kStopped);
    out.userInfos[7] = std::make_shared<KVUserInfo>(7);
    out.userInfos[7]->enabled = true;
    // The bar separates users in the file, so it cannot stay in a name; it comes back as a space.
    out.userInfos[7]->fname = "A|B";
    // Pointers to all the text fields, so one loop can fill them and another compare them. The
    // static_assert below stops the build when a text is added to the struct but not to this list.
    std::string KVPrefsTexts::*const texts[] = {
        &KVPrefsTexts::version,        &KVPrefsTexts::gstLogin,  &KVPrefsTexts::gstWkPsw,
        &KVPrefsTexts::gstMsPsw,       &KVPrefsTexts::srvShrEml, &KVPrefsTexts::rkAccessToken,
        &KVPrefsTexts::rkName,         &KVPrefsTexts::rkExMap,   &KVPrefsTexts::uaAccessToken,
        &KVPrefsTexts::uaRefreshToken, &KVPrefsTexts::uaName,    &KVPrefsTexts::uaExMap,
        &KVPrefsTexts::hrDevices};
    static_assert(static_cast<int>(std::size(texts)) == fieldCount<KVPrefsTexts>());
    for (size_t i = 0; i < std::size(texts); ++i) out.*texts[i] = "text " + std::to_string(i);
    ASSERT_TRUE(out.save(secrets));

    const auto file = fnd::PropertyList::read(dir / "prefs.plist");
    ASSERT_TRUE(file);
    // The access token is a secret: it goes to the store and its key must not appear in the file.
    EXPECT_EQ(file->count("rkat"), 0u);
    EXPECT_EQ(file->at("tmordd"), "1");
    const auto& usrs = file->at("usrs");
    // Slots 0 to 200 are all written, each closed by a bar, which makes 201. The bar from the name
    // would make it 202.
    EXPECT_EQ(std::count(usrs.begin(), usrs.end(), '|'), 201);

    KVPrefs in;
    // Gets the same secret store as the save, since the file alone does not hold the secret texts.
    in.read(dir / "prefs.plist", {}, secrets);
    const KVPrefsStruct defaults;
    for (const auto& number : numbers) {
        std::visit(
            [&](auto member) {
                using Value = std::remove_reference_t<decltype(p.*member)>;
                // Some numbers are written but not read back; for those the default is expected,
                // not the changed value.
                Value expected = number.readBack ? p.*member : defaults.*member;
                // Doubles are kept as whole numbers, so 123456.4 comes back as 123456.
                if constexpr (std::is_same_v<Value, double>) expected = std::round(expected);
                EXPECT_EQ(in.prefs.*member, expected) << number.key;
            },
            number.member);
    }
    // These three are named as well because reading limits them; the changed values were chosen to
    // lie within the limits.
    EXPECT_EQ(in.prefs.ormMaxReps, 12);
    EXPECT_EQ(in.prefs._scheme, 3);
    EXPECT_EQ(in.prefs._bgnd, 2);
    EXPECT_EQ(in.prefs.wkSetTab, p.wkSetTab);
    EXPECT_EQ(in.prefs.timerInfo[0]->seconds, 90);  // not swapped again
    for (int i = 1; i < 5; ++i) EXPECT_EQ(in.prefs.timerInfo[i]->seconds, 10 + i);
    ASSERT_TRUE(in.userInfos[7]);
    EXPECT_EQ(in.userInfos[7]->fname, "A B");
    for (auto text : texts) EXPECT_EQ(in.*text, out.*text);
}

TEST(KVPrefs, SecretInOldFileMovesToStoreOnce) {
    kvtest::TempDir dir;
    // An older file that still holds two secrets in plain keys, while a third is already in the
    // store: both sources have to be read.
    ASSERT_TRUE(fnd::PropertyList::write(
        dir / "prefs.plist", {{"rkat", "old-token"}, {"gstwp", "pw"}, {"tmordd", "1"}}));
    fnd::MemorySecretStore secrets;
    secrets.set("uart", "refresh");
    KVPrefs prefs;
    prefs.read(dir / "prefs.plist", {}, secrets);
    EXPECT_EQ(prefs.rkAccessToken, "old-token");
    EXPECT_EQ(prefs.gstWkPsw, "pw");
    EXPECT_EQ(prefs.uaRefreshToken, "refresh");
    // read() itself puts the token into the store, before any save, so the token is already there
    // when the save drops it from the file.
    EXPECT_EQ(secrets.get("rkat"), "old-token");
    ASSERT_TRUE(prefs.save(secrets));

    const auto file = fnd::PropertyList::read(dir / "prefs.plist");
    // All five secret keys have to be gone, whether or not the old file had them.
    for (const char* key : {"gstwp", "gstmp", "rkat", "uaat", "uart"})
        EXPECT_EQ(file->count(key), 0u) << key;
    // By now the file has no secrets, so what this second read finds can only come from the store.
    KVPrefs again;
    again.read(dir / "prefs.plist", {}, secrets);
    EXPECT_EQ(again.rkAccessToken, "old-token");
    EXPECT_EQ(again.uaRefreshToken, "refresh");
}

}  // namespace
