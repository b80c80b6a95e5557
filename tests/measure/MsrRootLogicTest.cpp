/*
 * Checks the logic behind the measurements list without driving its screen: row visibility and
 * order, value texts in both unit systems, calculator rows and export. The tests that need values
 * write them through store() into the model of a fresh TestScreenContext, then build an
 * MsrRootLogic over that context and read texts or the saved property back. The logic shows values
 * it loaded earlier, so figures stored afterwards need a reload before they appear.
 */
#include "Classes/measure/MsrRootLogic.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "Classes/context/KVExportDelegate.h"
#include "Classes/data/KVFileInfo.h"
#include "Classes/data/KVModel.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/data/MsrProfile.h"
#include "Classes/entities/KVZip.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/MsrInfo.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/FileSystem.h"
#include "Platform/foundation/Locale.h"
#include "Platform/foundation/TimeZone.h"
#include "tests/support/TempDir.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

class MsrRootLogicTest : public ::testing::Test {
  protected:
    // The members are initialised before this body runs, so locale already holds the previous
    // setting when en_US replaces it.
    MsrRootLogicTest() {
        fnd::Locale::setCurrent("en_US");
        fnd::Bundle::main().setLanguage("en");
    }
    ~MsrRootLogicTest() override { fnd::Locale::setCurrent(locale); }

    KVModel& kv() { return ctx.model(); }
    // Saves one metric value, 40 days before the model's date unless told otherwise; a smaller
    // daysAgo makes a newer value for the same idn. The ASSERT ends only this helper, so the
    // calling test goes on after a failed save.
    void store(int idn, double val, double daysAgo = 40) {
        Msr msr;
        msr.idn = idn;
        msr.date = kv().tdDate() - daysAgo * 86400;
        msr.val = val;
        msr.units = 1;
        ASSERT_TRUE(kv().measurements().msrSave(msr));
    }
    std::string textOf(MsrRootLogic& logic, int idn) {
        const auto& entries = logic.entries();
        for (size_t row = 0; row < entries.size(); ++row)
            if (entries[row]->kvmsr() == idn) return logic.valueText(static_cast<int>(row));
        return "(no row)";
    }
    // Decodes the saved property instead of asking a logic object, so a test can tell an order
    // that was written from one only held in memory.
    std::vector<int> storedOrder() {
        std::vector<int> ids;
        for (const auto& entry : MsrInfo::decodeList(kv().dbPropRead("msrinfo").value_or("")))
            ids.push_back(entry->kvmsr());
        return ids;
    }

    std::string locale = fnd::Locale::current();
    kvtest::TestScreenContext ctx{KV_BUNDLE_DIR};
};

}  // namespace

TEST_F(MsrRootLogicTest, HidingARowAddsTheMoreRow) {
    MsrRootLogic logic(ctx.context());
    // The template hides the custom values.
    EXPECT_TRUE(logic.hasDisabledMsrs());
    logic.setEditing(true, false);
    EXPECT_EQ(logic.numberOfSections(), 1);
    // While editing, hidden entries count as rows too, so this is the full number of measurements.
    const int all = logic.numberOfRows(0);
    for (const auto& entry : logic.entries()) entry->visible = true;
    logic.setEditing(false, true);
    EXPECT_FALSE(logic.hasDisabledMsrs());
    EXPECT_EQ(logic.numberOfRows(0), all);
    EXPECT_EQ(logic.numberOfRows(1), MsrRootLogic::kCalculators);

    logic.setEditing(true, false);
    logic.entries()[1]->visible = false;
    logic.setEditing(false, true);
    EXPECT_TRUE(logic.hasDisabledMsrs());
    EXPECT_EQ(logic.numberOfRows(0), all);  // one row less, and the "more" row
    EXPECT_TRUE(logic.isMoreRow(all - 1));
}

TEST_F(MsrRootLogicTest, ValueTexts) {
    store(0, 80.26);
    store(5, 35);  // left only
    store(3, 30);
    store(4, 31);
    store(20, 1500.4);
    store(15, 156.21);  // 5 ft 1.5 in
    MsrRootLogic logic(ctx.context());
    logic.setMsrSys(1);
    logic.loadLastVals(-1);
    logic.convertLastVals(-1);
    EXPECT_EQ(textOf(logic, 15), "1 m 56.2");
    EXPECT_EQ(textOf(logic, 0), "80.3");
    EXPECT_EQ(textOf(logic, 5), "35.00");
    // Left 30 and right 31 are shown as their mean, 30.50, while the lone 35 above stands
    // unhalved.
    EXPECT_EQ(textOf(logic, 3), "30.50");
    EXPECT_EQ(textOf(logic, 20), "1500");
    EXPECT_EQ(textOf(logic, 1), "…");
    logic.setMsrSys(0);
    // 80.26 kg / 0.45359237 is 176.94 lb; switching the system changes the text with no reload in
    // between.
    EXPECT_EQ(textOf(logic, 0), "176.9");
    // The height as the entry screen shows it, to the tenth of an inch: 5 ft 11.9 in is never
    // listed as a rounded 6 ft with blank inches, and whole feet still name their inches.
    EXPECT_EQ(textOf(logic, 15), "5 ft 1.5");
    // 182.626 cm is 71.9 in, so 5 ft 11.9, and 182.88 cm is exactly 72 in. Each pass saves under
    // the same idn and date, then reloads to see the new height.
    for (const auto& [cm, text] : {std::pair{182.626, "5 ft 11.9"}, std::pair{182.88, "6 ft 0"}}) {
        store(15, cm);
        logic.loadLastVals(-1);
        logic.convertLastVals(-1);
        EXPECT_EQ(textOf(logic, 15), text);
    }
    EXPECT_EQ(logic.unitKey(0), "lb");
    EXPECT_EQ(logic.unitKey(20), "");
    // The choice stays with the profile weight.
    EXPECT_EQ(MsrRootLogic(ctx.context()).msrSys(), 0);
}

TEST_F(MsrRootLogicTest, TheListTakesAUnitSystemChosenElsewhereWhenItAppears) {
    struct Case {
        const char* name;
        int chosenHere;    // -1: the segment untouched
        bool savedMetric;  // a calculator saved the profile weight in kg meanwhile
        int shown;
    } cases[] = {
        {"a metric calculation", -1, true, 1},
        {"nothing changed", -1, false, 0},
        {"metric chosen here, no weight", 1, false, 1},
        {"imperial chosen here, then a metric calculation", 0, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The row is deleted by SQL, behind the store's back, so the cache is reloaded or the
        // previous case's weight could still be found.
        ASSERT_TRUE(kv().sqlExecStatement("DELETE FROM msr WHERE idn=0"));
        kv().measurements().msrLoadCache();
        MsrRootLogic logic(ctx.context());
        ASSERT_EQ(logic.msrSys(), 0);
        if (c.chosenHere >= 0) logic.setMsrSys(c.chosenHere);
        if (c.savedMetric) {
            Msr weight;
            weight.idn = 0;
            weight.date = MsrProfile::kProfileDate;
            weight.val = 86.18;
            weight.units = 1;
            ASSERT_TRUE(kv().measurements().msrSave(weight));
        }
        // The weight above was saved after the logic was built, and this call lets the list catch
        // up. A saved metric weight wins even over imperial chosen here; without one, the choice
        // made here stays.
        logic.willAppear();
        EXPECT_EQ(logic.msrSys(), c.shown);
        EXPECT_EQ(logic.unitKey(0), c.shown == 1 ? "kg" : "lb");
    }
}

TEST_F(MsrRootLogicTest, ReorderingIsWrittenOnSaveOnly) {
    MsrRootLogic logic(ctx.context());
    const auto before = storedOrder();
    logic.setEditing(true, false);
    logic.moveRow(0, 2);
    logic.setEditing(false, false);
    EXPECT_EQ(storedOrder(), before);

    // A second object starts from the stored order, not from the move the first one made and
    // dropped.
    MsrRootLogic again(ctx.context());
    again.setEditing(true, false);
    again.moveRow(0, 2);
    again.setEditing(false, true);
    auto expected = before;
    expected.erase(expected.begin());
    // The target index counts after the removal: a, b, c, d with row 0 moved to 2 becomes b, c, a,
    // d.
    expected.insert(expected.begin() + 2, before[0]);
    EXPECT_EQ(storedOrder(), expected);
}

TEST_F(MsrRootLogicTest, FourLineCalculatorRowsInGermanOnAPhone) {
    ctx.language = 5;
    MsrRootLogic logic(ctx.context());
    std::vector<double> heights;
    for (int row = 0; row < MsrRootLogic::kCalculators; ++row)
        heights.push_back(logic.rowHeight(1, row));
    // Rows 0 and 4 take 60 points, the others 80. Comparing whole vectors also requires exactly
    // six calculators.
    EXPECT_EQ(heights, (std::vector<double>{60, 80, 80, 80, 60, 80}));
}

// A calculator's short title beside its name is left out where the name already says it
// ("Body fat by tape  Body fat").
TEST_F(MsrRootLogicTest, ACalculatorsTitleIsLeftOutWhereItsNameSaysIt) {
    const auto oldLanguage = fnd::Bundle::main().language();
    // The calculators whose short title must come back empty, by language: 0 in English and
    // German, 1 in Japanese, none in Russian.
    const std::pair<const char*, std::vector<int>> cases[] = {
        {"en", {0}}, {"de", {0}}, {"ja", {1}}, {"ru", {}}};
    for (const auto& [language, leftOut] : cases) {
        fnd::Bundle::main().setLanguage(language);
        std::vector<int> empty;
        for (int calc = 0; calc < MsrRootLogic::kCalculators; ++calc)
            if (MsrRootLogic::calcText(calc, 1).empty()) empty.push_back(calc);
        EXPECT_EQ(empty, leftOut) << language;
    }
    fnd::Bundle::main().setLanguage(oldLanguage);
}

TEST_F(MsrRootLogicTest, ExportPeriods) {
    const std::string zone = fnd::TimeZone::current().id();
    // The zone is set before the calendar is taken, as the day bounds below depend on it.
    fnd::TimeZone::setCurrent("Europe/Berlin");
    fnd::DateComponents c;
    c.year = 2025;
    c.month = 5;
    c.day = 15;
    c.hour = 10;
    const fnd::Calendar cal = fnd::Calendar::current();
    const double now = cal.date(c);
    c.hour = 23;
    c.minute = 59;
    c.second = 59;
    const double end = cal.date(c);
    c.year = 2024;
    c.hour = c.minute = c.second = 0;
    const double yearBack = cal.date(c);
    EXPECT_EQ(MsrRootLogic::exportPeriod(0, now), (std::pair<double, double>{0, 0}));
    EXPECT_EQ(MsrRootLogic::exportPeriod(2, now), (std::pair<double, double>{yearBack, end}));
    // 2592000 s is 30 days of 86400 s, counted back from the last second of today, not from 10:00.
    EXPECT_EQ(MsrRootLogic::exportPeriod(4, now), (std::pair<double, double>{end - 2592000, end}));
    fnd::TimeZone::setCurrent(zone);
}

TEST_F(MsrRootLogicTest, ExportWritesTheReportZippedFromTheDevice) {
    store(0, 80);
    MsrRootLogic logic(ctx.context());
    KVExportRequest byServer;
    ASSERT_TRUE(logic.exportFile(byServer));
    EXPECT_EQ(byServer.fileName, "KalvoraMsr.html");
    const auto html = fnd::FileSystem::readFile(byServer.filePath);
    ASSERT_TRUE(html);
    EXPECT_EQ(html->substr(html->size() - 14), "</body></html>");

    KVExportRequest fromMe;
    fromMe.fromMe = true;
    ASSERT_TRUE(logic.exportFile(fromMe));
    EXPECT_EQ(fromMe.fileName, "KalvoraMsr.zip");
    kvtest::TempDir out;
    const auto unpacked = KVZip::extract(fromMe.filePath, out.path().string());
    ASSERT_TRUE(unpacked.ok);
    // The zip must hold the same bytes as the plain report, which was read before the second
    // export ran.
    EXPECT_EQ(fnd::FileSystem::readFile(out.path() / "KalvoraMsr.html"), html);

    // A temporary folder that cannot be written: no file is offered.
    const std::string tmp = kv().fileInfo()->pathTmp();
    fnd::FileSystem::remove(tmp);
    // A plain file now takes the folder's path, so nothing can be created under it. The temporary
    // stream closes at the end of the statement, before the export runs.
    std::ofstream(tmp) << "not a folder";
    KVExportRequest refused;
    EXPECT_FALSE(logic.exportFile(refused));
    EXPECT_TRUE(refused.filePath.empty());
}

TEST_F(MsrRootLogicTest, AHealthStoreValueChangesOnlyItsRow) {
    store(0, 80);
    store(8, 90);
    MsrRootLogic logic(ctx.context());
    logic.setMsrSys(1);
    logic.loadLastVals(-1);
    logic.convertLastVals(-1);
    store(0, 81, 1);
    store(8, 91, 1);
    // Both idns have newer values in the store, but only idn 0 is announced: its text moves to
    // 81.0, while idn 8 keeps the 90.00 loaded before although 91 is stored.
    EXPECT_EQ(logic.hkShowNewMsr(0), 0);
    EXPECT_EQ(textOf(logic, 0), "81.0");
    EXPECT_EQ(textOf(logic, 8), "90.00");
    EXPECT_EQ(logic.hkShowNewMsr(2011), -1);
}
