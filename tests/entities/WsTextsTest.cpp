/*
 * Checks the texts that WsTexts builds from type codes, sets and moves, using a small string table
 * put in place of the bundle's own. The fixture writes that table to a temporary directory, points
 * the shared bundle at it before a test body runs and puts the bundle back afterwards. Its two
 * helpers build a move and append sets to it, and the tests compare the resulting strings exactly,
 * spaces included.
 */
#include "Classes/entities/WsTexts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "Classes/entities/WMove.h"
#include "Classes/entities/WsEx.h"
#include "Classes/entities/WsWMove.h"
#include "Platform/foundation/Bundle.h"
#include "tests/support/TempDir.h"

namespace {

// A string table of a few keys, so that looked-up texts differ from their keys.
class WsTextsTable : public testing::Test {
  protected:
    // The stream is a temporary, so the JSON is flushed and closed before the bundle is pointed at
    // the directory. A key missing from the table comes back as its own text, which is why some
    // tests expect keys such as ExEquip3s.
    void SetUp() override {
        auto& b = fnd::Bundle::main();
        savedPath_ = b.resourcePath();
        savedLang_ = b.language();
        std::filesystem::create_directories(dir_ / "strings");
        std::ofstream(dir_ / "strings" / "en.json")
            << R"({"kg":"KG","lb":"LB","lng5s":"M","ExDif2":"Hard","ExDifUpto":"Up to ",)"
               R"("calShrt_":"cal","ahrShrt_":"avg","msrFOREARM":"Forearm",)"
               R"("cellNotShown":"out of range"})";
        b.setResourcePath(dir_.path());
        b.setLanguage("en");
    }
    // Bundle::main() is shared by the whole process, so a path or language left here would leak
    // into later tests.
    void TearDown() override {
        auto& b = fnd::Bundle::main();
        b.setResourcePath(savedPath_);
        b.setLanguage(savedLang_);
    }

    // Unit codes 1 and 5 are the ones whose table texts are KG and M.
    static std::shared_ptr<WMove> move(int32_t logvals, bool x2 = false) {
        auto ex = std::make_shared<WsEx>();
        ex->logvals = logvals;
        ex->wgtx2 = x2;
        auto m = std::make_shared<WMove>(0, 0, ex);
        m->wgtunit = 1;
        m->dstunit = 5;
        return m;
    }
    static void addSet(WMove& m, double weight, double reps, int32_t rest = 0) {
        auto s = std::make_shared<WSet>();
        s->weight = weight;
        s->reps = reps;
        s->rest = rest;
        if (!m.sets) m.sets.emplace();
        m.sets->push_back(s);
    }

  private:
    kvtest::TempDir dir_;
    std::filesystem::path savedPath_;
    std::string savedLang_;
};

}  // namespace

TEST_F(WsTextsTable, NamesFromKeys) {
    EXPECT_EQ(WsTexts::getKVExEquipTypeName(3, true), "ExEquip3s");
    EXPECT_EQ(WsTexts::getKVExIsoTypeName(1, false), "ExIso1");
    // The prefix is added for code 2 but not for code 0, even though the flag is set in both
    // calls.
    EXPECT_EQ(WsTexts::getKVExDifTypeName(2, true), "Up to Hard");
    EXPECT_EQ(WsTexts::getKVExDifTypeName(0, true), "ExDif0");
    EXPECT_EQ(WsTexts::getWkSplitName(4, 1), "WkSplit4s1");
    EXPECT_EQ(WsTexts::getLengthShortName(5), "M");
    EXPECT_EQ(WsTexts::getMsrIdAnySide(12), "THIGH");
    EXPECT_EQ(WsTexts::getMsrIdAnySide(21), "X3");
    EXPECT_EQ(WsTexts::getMsrIdAnySide(205), "SFThigh");
    EXPECT_EQ(WsTexts::getMsrIdAnySide(2011), "BFATM");
    EXPECT_EQ(WsTexts::getMsrIdAnySide(28), std::nullopt);
    EXPECT_EQ(WsTexts::getMsrDefName(4), "Forearm");
}

TEST_F(WsTextsTable, SetTexts) {
    // With x2 set, 50 is shown as 25×2, while under mask 2050 the half of 20 gets a minus sign and
    // no ×2. A rest shows under masks 7 and 23, but the 30 given with mask 2 is left out. Mask 3
    // keeps the space before × when the weight is zero; mask 2 does not.
    struct Case {
        const char* name;
        int32_t mask;
        bool x2;
        double weight, reps;
        int32_t rest;
        std::string expected;
    } cases[] = {
        {"Compact", 7, false, 50, 10, 0, "50 KG × 10"},
        {"CompactPair", 7, true, 50, 10, 0, "25×2 KG × 10"},
        {"CompactRest", 7, false, 50, 10, 90, "50 KG × 10 ◷ 90"},
        {"BodyWeightLessPairNoMark", 2050, true, 20, 8, 0, "-10 KG × 8"},
        {"BodyWeightPlus", 4098, false, 20, 8, 0, "+20 KG × 8"},
        {"CompactEmpty", 3, false, 0, 0, 0, ""},
        {"CompactRepsOnly", 3, false, 0, 8, 0, " × 8"},
        {"GeneralRepsOnly", 2, false, 0, 8, 30, "× 8"},
        {"GeneralWeightRepsRest", 1 | 2 | 4 | 16, false, 12.5, 8, 30, "12.5 KG × 8 ◷ 30"},
        // What a received file may hold and no typed value reaches.
        {"WeightBeyondAnyRow", 7, false, 1e308, 10, 0, "out of range KG × 10"},
        {"RepsNoNumber", 7, false, 50, std::nan(""), 0, "50 KG × out of range"},
    };
    for (const auto& c : cases) {
        auto m = move(c.mask, c.x2);
        addSet(*m, c.weight, c.reps, c.rest);
        EXPECT_EQ(WsTexts::wmove(m.get(), 0, c.mask), c.expected) << c.name;
    }
    auto m = move(7);
    addSet(*m, 50, 10);
    // An index past the last set or below zero, and a null move, give an empty text.
    EXPECT_EQ(WsTexts::wmove(m.get(), 1, 7), "");
    EXPECT_EQ(WsTexts::wmove(m.get(), -1, 7), "");
    EXPECT_EQ(WsTexts::wmove(nullptr, 0, 7), "");
}

TEST_F(WsTextsTable, MoveTexts) {
    auto m = move(7);
    EXPECT_EQ(WsTexts::exlogMoveToStr(m.get(), true, 0, ", ", "; "), "");
    m->descr = "note";
    EXPECT_EQ(WsTexts::exlogMoveToStr(m.get(), true, 0, ", ", "; "), "☰ ");
    m->descr.clear();
    addSet(*m, 50, 10);
    // A set with neither weight nor reps is skipped along with its separator, so the result below
    // has one "; " and not two.
    addSet(*m, 0, 0);
    addSet(*m, 55, 8);
    EXPECT_EQ(WsTexts::exlogMoveToStr(m.get(), false, 7, ", ", "; "), "50 KG × 10; 55 KG × 8");

    // No sets are added here: the figures come from the move's own total fields.
    auto cardio = move(944);
    cardio->ttldst = 500;
    cardio->ttlcal = 250;
    cardio->hrAvg = 140;
    EXPECT_EQ(WsTexts::exlogMoveToStr(cardio.get(), false, 944, " | ", ""),
              "500 M | 250cal | avg140");

    // The other move type goes through the same call, and its weight unit 0 selects LB.
    WsWMove form;
    form.ttlwgt = 300;
    form.ttlrep = 30;
    form.wgtunit = 0;
    EXPECT_EQ(WsTexts::exlogMoveToStr(&form, false, 3, ", ", ""), "300 LB × 30");
}
