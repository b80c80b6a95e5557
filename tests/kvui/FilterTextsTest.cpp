/*
 * Checks the texts and colours that describe an exercise filter or a routine filter to the user.
 * Exercise filters run through a table: each row builds a filter, passes it with a small muscle
 * list to exFilter and compares the labels that come back. Routine filters are tested for whether
 * they count as narrowed and for how their kind number maps to a segment and a text. A separate
 * test covers the caption colour for four theme schemes.
 */
#include <gtest/gtest.h>

#include "Classes/entities/KVExFilter.h"
#include "Classes/entities/KVWkFilter.h"
#include "Classes/entities/Muscle.h"
#include "Classes/entities/Muscles.h"
#include "Classes/ui/KVFilterTexts.h"
#include "Classes/ui/KVTheme.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/graphics/Image.h"

namespace {

// Taken from KVFilterTexts itself, so the cases check which of the two colours a line gets and not
// the colour values.
const gfx::Color kBlue = KVFilterTexts::narrowedColor(true);
const gfx::Color kGrey = KVFilterTexts::narrowedColor(false);

// Chest (muscle 3) with a nickname, and a muscle 0 ("Any") that cardio filters skip.
Muscles filterMuscles() {
    Muscles muscles;
    for (auto [idn, name, nic] :
         {std::tuple{3, "Chest muscles", "Chest"}, std::tuple{0, "Any", ""}}) {
        auto m = std::make_shared<Muscle>();
        m->idn = idn;
        m->name = name;
        // Nickname and name differ on purpose: the expected titles say "Chest", which shows that
        // the nickname is the one used.
        m->nic = nic;
        muscles.list().push_back(m);
    }
    return muscles;
}

// The open weights filter that the weights cases start from: every equipment flag set, both
// isolation flags set and difficulty up to 3. Each case then changes one thing, so a difference in
// the labels can be traced to that change.
KVExFilter weightsFilter() {
    KVExFilter f;
    f.exWgt = true;
    f.eqZ = f.eqW = f.eqM = f.eqP = true;
    f.isoIso = f.isoCmp = true;
    f.maxDif = 3;
    return f;
}

// One row of the table. Picture and title are optional because a filter with no kind is expected
// to give neither, which is different from giving an empty string.
struct ExCase {
    const char* name;
    KVExFilter filter;
    std::optional<std::string> picture;
    std::string kindText;
    std::optional<std::string> groupTitle;
    bool narrowed;
    KVFilterTexts::Line equipment, isolation, difficulty;  // weights only
};

// Takes the filter by value, so the caller's copy stays as it was. The change is a plain function
// pointer, which means that only lambdas without captures can be passed.
KVExFilter with(KVExFilter f, void (*change)(KVExFilter&)) {
    change(f);
    return f;
}

// An impact of 0 adds nothing to the title; 1 gives "High impact" and 2 gives "Low impact". A
// known muscle takes precedence: muscle 3 with impact 2 reads "Cardio > Chest".
KVExFilter cardio(int msIdn, int impact) {
    KVExFilter f;
    f.exCar = true;
    f.msIdn = msIdn;
    f.impactType = impact;
    return f;
}

}  // namespace

TEST(KVFilterTexts, ExerciseFilterLabelsByKindAndChoice) {
    fnd::Bundle::main().setResourcePath(KV_BUNDLE_DIR);
    const Muscles muscles = filterMuscles();
    const KVFilterTexts::Line allEq{"Any equipment", kGrey},
        bothIso{"Isolation and compound", kGrey}, upToExpert{"up to Expert", kGrey};
    // A chosen muscle changes the title but does not count as narrowing, whereas a cleared
    // equipment or isolation flag or a lower difficulty does. Clearing both isolation flags gives
    // "None", not the open text. Muscle 99 is not in the list, so the title falls back to the bare
    // kind.
    const ExCase cases[] = {
        {"WeightsOpen", weightsFilter(), "SPicWeights.png", "Weights", "Any", false, allEq, bothIso,
         upToExpert},
        {"WeightsOnChest", with(weightsFilter(), [](KVExFilter& f) { f.msIdn = 3; }),
         "SPicWeights.png", "Weights", "Chest", false, allEq, bothIso, upToExpert},
        {"NoIsolationFlag",
         with(weightsFilter(), [](KVExFilter& f) { f.isoIso = f.isoCmp = false; }),
         "SPicWeights.png",
         "Weights",
         "Any",
         true,
         allEq,
         {"None", kBlue},
         upToExpert},
        {"CompoundOnly",
         with(weightsFilter(), [](KVExFilter& f) { f.isoIso = false; }),
         "SPicWeights.png",
         "Weights",
         "Any",
         true,
         allEq,
         {"Compound only", kBlue},
         upToExpert},
        {"SomeEquipmentInListOrder",
         with(weightsFilter(), [](KVExFilter& f) { f.eqW = false; }),
         "SPicWeights.png",
         "Weights",
         "Any",
         true,
         {"Body, Mach., Other", kBlue},
         bothIso,
         upToExpert},
        {"EasyOnly",
         with(weightsFilter(), [](KVExFilter& f) { f.maxDif = 1; }),
         "SPicWeights.png",
         "Weights",
         "Any",
         true,
         allEq,
         bothIso,
         {"up to Intermediate", kBlue}},
        {"CardioAlone", cardio(0, 0), "SPicCardio.png", "Cardio", "Cardio", false, {}, {}, {}},
        {"CardioHighImpact",
         cardio(0, 1),
         "SPicCardio.png",
         "Cardio",
         "Cardio > High impact",
         false,
         {},
         {},
         {}},
        {"CardioLowImpact",
         cardio(0, 2),
         "SPicCardio.png",
         "Cardio",
         "Cardio > Low impact",
         false,
         {},
         {},
         {}},
        {"CardioMuscleBeforeImpact",
         cardio(3, 2),
         "SPicCardio.png",
         "Cardio",
         "Cardio > Chest",
         false,
         {},
         {},
         {}},
        {"StretchingOnChest",
         with(KVExFilter{}, [](KVExFilter& f) { f.exStr = true, f.msIdn = 3; }),
         "SPicFlex.png",
         "Stretching",
         "Stretching > Chest",
         false,
         {},
         {},
         {}},
        {"PlyometricsUnknownMuscle",
         with(KVExFilter{}, [](KVExFilter& f) { f.exPlyo = true, f.msIdn = 99; }),
         "SPicPlyo.png",
         "Plyometrics",
         "Plyometrics",
         false,
         {},
         {},
         {}},
        {"NoKind", KVExFilter{}, std::nullopt, "", std::nullopt, false, {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto t = KVFilterTexts::exFilter(c.filter, muscles);
        EXPECT_EQ(t.kindPicture, c.picture);
        EXPECT_EQ(t.kindText, c.kindText);
        EXPECT_EQ(t.groupTitle, c.groupTitle);
        EXPECT_EQ(t.narrowed, c.narrowed);
        EXPECT_EQ(t.weights, c.filter.exWgt);
        // The other kinds leave these three lines empty in the table, and what exFilter puts there
        // for them is not checked.
        if (c.filter.exWgt) {
            EXPECT_EQ(t.equipment, c.equipment);
            EXPECT_EQ(t.isolation, c.isolation);
            EXPECT_EQ(t.difficulty, c.difficulty);
        }
    }
}

TEST(KVFilterTexts, FilteredCaptionIsBlueInSchemesOneAndTwoElseRed) {
    // The theme asks for pictures through this function; a null image for every name keeps the
    // test free of picture files.
    const auto noPictures = [](const std::string&) { return std::shared_ptr<gfx::Image>(); };
    for (int scheme = 0; scheme < 4; ++scheme) {
        const KVTheme theme(scheme, noPictures);
        EXPECT_EQ(KVFilterTexts::filteredColor(theme),
                  scheme == 1 || scheme == 2 ? theme.clrBlueText : theme.clrRedText)
            << scheme;
    }
}

TEST(KVFilterTexts, RoutineFilterNarrowingAndKinds) {
    fnd::Bundle::main().setResourcePath(KV_BUNDLE_DIR);
    // Here -1 means no choice. The kind is left at its default, which therefore must not count as
    // narrowing either.
    const KVWkFilter cleared{.split = -1, .equip = -1, .dif = -1};
    EXPECT_FALSE(KVFilterTexts::wkNarrowed(cleared));
    // A fresh filter starts at 0 for split, equipment and difficulty: narrowed.
    EXPECT_TRUE(KVFilterTexts::wkNarrowed(KVWkFilter{}));
    // The unary plus turns each lambda into a function pointer, giving the list a single element
    // type. Equipment 0 is among the changes because 0 is a real choice, unlike -1.
    for (auto change : {+[](KVWkFilter& f) { f.extype = 4; }, +[](KVWkFilter& f) { f.split = 2; },
                        +[](KVWkFilter& f) { f.equip = 0; }, +[](KVWkFilter& f) { f.dif = 1; }}) {
        KVWkFilter f = cleared;
        change(f);
        EXPECT_TRUE(KVFilterTexts::wkNarrowed(f));
    }
    // Segment order differs from kind order: kind 4 is segment 1 and kind 3 is segment 2. Numbers
    // outside 2 to 5 give segment -1 and an empty text.
    const std::tuple<int, int, const char*> kinds[] = {
        {2, 0, "Weights"}, {4, 1, "Cardio"}, {3, 2, "Stretching"}, {5, 3, "Plyometrics"},
        {0, -1, ""},       {1, -1, ""},      {6, -1, ""}};
    for (const auto& [extype, segment, text] : kinds) {
        EXPECT_EQ(KVFilterTexts::wkKindSegment(extype), segment) << extype;
        EXPECT_EQ(KVFilterTexts::wkKindText(extype), text) << extype;
    }
}
