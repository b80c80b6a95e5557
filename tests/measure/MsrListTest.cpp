/*
 * Checks how the measurement list travels between its stored text and its entries, and how a body
 * weight is found for a date. The tests put raw text into the property msrinfo, read it through
 * the list, save the entries and compare the raw text again. Lists and helpers work on one model,
 * so what is written by another route must show in the next read.
 */
#include "Classes/measure/MsrList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Classes/data/KVModel.h"
#include "Classes/data/MeasurementStore.h"
#include "Classes/entities/Msr.h"
#include "Classes/entities/MsrInfo.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/Locale.h"
#include "tests/entities/CalendarScope.h"
#include "tests/support/TempDir.h"
#include "tests/support/screens/TestScreenContext.h"

namespace {

class MsrListTest : public ::testing::Test {
  protected:
    // The locale is process-wide, so the old one is copied before en_US is set and put back by the
    // destructor.
    MsrListTest() : locale(fnd::Locale::current()), ctx(KV_BUNDLE_DIR) {
        fnd::Locale::setCurrent("en_US");
        fnd::Bundle::main().setLanguage("en");
    }
    ~MsrListTest() override { fnd::Locale::setCurrent(locale); }

    std::string names() {
        std::string out;
        for (const auto& entry : list.msrInfos()) out += (out.empty() ? "" : "|") + entry->name;
        return out;
    }
    // "(none)" tells a missing property from a stored empty text.
    std::string stored() { return ctx.model().dbPropRead("msrinfo").value_or("(none)"); }
    void store(const std::string& text) { ASSERT_TRUE(ctx.model().dbProp("msrinfo", text)); }

    static double day(int year, int month, int dayOfMonth) {
        return kvtest::CalendarScope::local(year, month, dayOfMonth);
    }
    void saveWeight(double date, double kg) {
        Msr weight;
        weight.idn = 0;
        weight.date = date;
        weight.val = kg;
        weight.units = 1;
        ASSERT_TRUE(ctx.model().measurements().msrSave(weight));
    }

    std::string locale;
    kvtest::TempDir dir;
    kvtest::TestScreenContext ctx;
    // Built from ctx, so it must stay declared after it.
    MsrList list{ctx};
};

}  // namespace

// An entry is seven fields joined by carets, id first and name last, and entries are joined by
// tildes. An empty name shows the default one ("Waist" for id 8) but is saved empty again.
TEST_F(MsrListTest, StoredTextGoesBothWays) {
    const struct {
        const char* stored;
        const char* saved;
        const char* names;
    } cases[] = {
        {"8^1^1^1^1^1^Belly", "8^1^1^1^1^1^Belly", "Belly"},
        {"8^1^1^1^1^1^", "8^1^1^1^1^1^", "Waist"},
        // Right sides never stand in the list.
        {"0^1^1^1^1^1^~4^1^1^1^1^1^~3^1^1^1^1^1^Arm", "0^1^1^1^1^1^~3^1^1^1^1^1^Arm",
         "Body Weight|Arm"},
        // A short entry is skipped, the others load.
        {"0^1^1~3^1^0^1^1^0^", "3^1^0^1^1^0^", "Forearm"},
        // Abbreviations keep the string table's case; other names are capitalised.
        {"19^1^0^1^1^1^~20^1^0^1^1^1^~9^1^0^1^1^1^", "19^1^0^1^1^1^~20^1^0^1^1^1^~9^1^0^1^1^1^",
         "Body mass index|Basal metabolic rate|Abdomen"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        store(c.stored);
        EXPECT_EQ(names(), c.names) << c.stored;
        // Saving the entries untouched shows what loading dropped: of the ids 0, 4 and 3, only 0
        // and 3 come back.
        ASSERT_TRUE(list.saveMsrInfos(list.msrInfos()));
        EXPECT_EQ(stored(), c.saved) << c.stored;
    }
}

TEST_F(MsrListTest, NamesWithSeparatorsAreStoredWithBlanks) {
    store("8^1^1^1^1^1^");
    // Kept as typed, the tilde would start a new entry and the caret a new field at the next read.
    list.msrInfos()[0]->name = "Belly~low^high";
    // Visibility is the sixth field, the 0 in the text expected below.
    list.msrInfos()[0]->visible = false;
    ASSERT_TRUE(list.saveMsrInfos(list.msrInfos()));
    EXPECT_EQ(stored(), "8^1^1^1^1^0^Belly low high");
}

TEST_F(MsrListTest, EntryOfAnIdNotListedIsNewAndNotCapitalised) {
    store("8^1^1^1^1^1^Belly");
    EXPECT_EQ(list.msrInfoByIdn(8), list.msrInfos()[0]);
    const auto weight = list.msrInfoByIdn(0);
    EXPECT_EQ(weight->name, "Body weight");
    EXPECT_EQ(weight->defName, "Body weight");
    EXPECT_FALSE(weight->canList() || weight->canRename() || weight->visible);
    // Looking up an unlisted id must not add it to the list.
    EXPECT_EQ(list.msrInfos().size(), 1u);
}

// Nothing is stored first, so this reads what the template database brings.
TEST_F(MsrListTest, TheTemplateListLoads) {
    const auto& entries = list.msrInfos();
    ASSERT_EQ(entries.size(), 23u);
    EXPECT_EQ(entries.front()->kvmsr(), 0);
    EXPECT_EQ(entries.front()->name, "Body Weight");
    for (const auto& entry : entries) {
        EXPECT_NE(Msr::sideOfMsr(entry->kvmsr()), 2) << entry->kvmsr();
        EXPECT_TRUE(entry->canList()) << entry->kvmsr();
        EXPECT_EQ(entry->visible, entry->kvmsr() < 21) << entry->kvmsr();
    }
}

TEST_F(MsrListTest, AListWrittenElsewhereIsTheNextOneRead) {
    store("8^1^1^1^1^1^Belly");
    ASSERT_EQ(names(), "Belly");
    // Saved through another screen's list: the same entries for every reader.
    MsrList other(ctx);
    auto reordered = other.msrInfos();
    // Works on a copy of the entries, so the new order counts only once it is saved.
    reordered.insert(reordered.begin(), MsrInfo::decodeList("9^1^1^1^1^1^").front());
    ASSERT_TRUE(other.saveMsrInfos(reordered));
    EXPECT_EQ(names(), "Abdomen|Belly");
    EXPECT_EQ(list.msrInfoByIdn(8), other.msrInfoByIdn(8));

    // Written to the file by another writer than a list.
    store("3^1^1^1^1^1^Arm");
    EXPECT_EQ(names(), "Arm");

    // Another user file on the same connection, and back.
    const std::string home = ctx.model().fileInfo()->pathDb();
    const std::string otherDb = (dir.path() / "other.db3").string();
    // The copy already holds the Arm list. Storing Weight after the switch must change the copy
    // alone, so Arm is read again at home.
    std::filesystem::copy_file(home, otherDb);
    ASSERT_TRUE(ctx.model().switchToDb(otherDb));
    store("0^1^1^1^1^1^Weight");
    EXPECT_EQ(names(), "Weight");
    ASSERT_TRUE(ctx.model().switchToDb(home));
    EXPECT_EQ(names(), "Arm");
}

TEST_F(MsrListTest, WeightAtADateFollowsTheLogAndItsChanges) {
    // Asked once while the log is empty, so that a remembered 0 would show up in the checks after
    // the saves.
    EXPECT_EQ(list.cachedBdyWgtForDt(day(2024, 3, 15)), 0);
    saveWeight(day(2024, 3, 1), 80);
    saveWeight(day(2024, 4, 1), 82);
    EXPECT_EQ(list.cachedBdyWgtForDt(day(2024, 3, 15)), 80);
    EXPECT_EQ(list.cachedBdyWgtForDt(day(2024, 5, 1)), 82);
    // Before the first logged weight, the earliest one (80) is taken; otherwise it is the last one
    // up to the date.
    EXPECT_EQ(list.cachedBdyWgtForDt(day(2024, 2, 1)), 80);

    // A weight written through the store is read without any screen marking the log.
    saveWeight(day(2024, 4, 20), 90);
    EXPECT_EQ(list.cachedBdyWgtForDt(day(2024, 5, 1)), 90);
}
