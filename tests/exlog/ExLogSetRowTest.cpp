#include <gtest/gtest.h>

#include <limits>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/entities/Exercise.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/exlog/ExLogSetRow.h"
#include "Classes/exlog/ExLogWgtSetCell.h"
#include "Classes/exlog/ExValLayout.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Locale.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/TextField.h"

namespace {

std::shared_ptr<WMove> moveOf(bool perSide, int32_t wgtunit, std::vector<double> weights,
                              int32_t supset = 0) {
    auto ex = std::make_shared<Exercise>();
    ex->setWgtx2(perSide);
    ex->setName("Bench press");
    auto move = std::make_shared<WMove>(0, 1, ex);
    move->wgtunit = wgtunit;
    move->supset = supset;
    move->sets.emplace();
    for (double w : weights) {
        auto set = std::make_shared<WSet>();
        set->weight = w;
        set->reps = 5;
        move->sets->push_back(set);
    }
    return move;
}

const ui::View* subviewNamed(const ui::View& root, const std::string& name) {
    for (const auto& v : root.subviews()) {
        if (v->identifier() == name) return v.get();
        if (const ui::View* found = subviewNamed(*v, name)) return found;
    }
    return nullptr;
}

std::string labelText(const ui::View& root, const std::string& name) {
    const auto* label = dynamic_cast<const ui::Label*>(subviewNamed(root, name));
    return label ? label->text() : "<none>";
}

// What a set row shows for each kind of move: the weight as one side or the total, the mark in
// the weight field, the unit, and what a typed 10 stores.
struct RowKindCase {
    const char* name;
    int32_t exVals;
    bool perSide;
    int32_t wgtunit;
    bool supset;
    const char* shown;     // the weight field for a stored 40
    const char* leftMark;  // the views inside the weight field, "" for none
    const char* rightMark;
    const char* unit;  // the unit after the field, "<none>" where the header carries it
    double storedAfterTyping10;
};

TEST(ExLogWgtSetCell, EachKindOfMoveShowsItsWeightMarkAndUnit) {
    fnd::Bundle::main().setResourcePath(KV_BUNDLE_DIR);
    const RowKindCase cases[] = {
        {"weights", 1 | 2, false, 1, false, "40", "", "", "<none>", 10},
        {"weights, per side", 1 | 2, true, 1, false, "20", "", "imvEdtWeightX2", "<none>", 20},
        {"body weight less the weight", 2048 | 2, false, 1, false, "40", "imvEdtWeightMinus", "",
         "<none>", 10},
        {"body weight plus the weight", 4096 | 2, false, 1, false, "40", "imvEdtWeightPlus", "",
         "<none>", 10},
        {"superset, pounds", 1 | 2, false, 0, true, "40", "", "", " lb ", 10},
        {"superset, kilograms, per side", 1 | 2, true, 1, true, "20", "", "imvEdtWeightX2", " kg ",
         20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExValLayout layout;
        layout.layoutVals(c.exVals, 320, c.supset);
        ExLogWgtSetCell cell("s");
        cell.setFrame({0, 0, 320, double(layout.height)});
        cell.contentView().setFrame({0, 0, 320, double(layout.height)});
        cell.createControls(layout, ExLogWgtSetCell::kInfo, {});
        auto move = moveOf(c.perSide, c.wgtunit, {40}, c.supset ? 1 : 0);
        ExLogSetRow draft(move, move->sets->front());
        cell.setRow(draft, 0);
        const int32_t idn = c.exVals & (1 | 2048 | 4096);
        ui::TextField* weight = cell.field(idn);
        ASSERT_TRUE(weight);
        EXPECT_EQ(weight->text(), c.shown);
        EXPECT_EQ(weight->leftView() ? weight->leftView()->identifier() : "", c.leftMark);
        EXPECT_EQ(weight->rightView() ? weight->rightView()->identifier() : "", c.rightMark);
        EXPECT_EQ(labelText(cell.contentView(), "lblWeightUnit"), c.unit);
        ASSERT_TRUE(cell.row().setText(idn, "10"));
        cell.row().saveSet();
        EXPECT_DOUBLE_EQ(move->sets->front()->weight, c.storedAfterTyping10);
    }
}

TEST(ExLogWgtSetCell, TheLinesOverTheFieldsAndTheSecondLinesCaptions) {
    fnd::Bundle::main().setResourcePath(KV_BUNDLE_DIR);
    // Time, distance, calories and both heart rates: two lines on 320 points.
    ExValLayout layout;
    layout.layoutVals(944, 320, false);
    ASSERT_EQ(layout.rows.size(), 2u);
    ExLogWgtSetCell cell("ss");
    cell.setFrame({0, 0, 320, double(layout.height) + 19});
    cell.createControls(layout, ExLogWgtSetCell::kNameAndInfo, {});
    auto move = moveOf(false, 1, {0});
    ExLogSetRow draft(move, move->sets->front());
    cell.setRow(draft, 0);
    EXPECT_EQ(labelText(cell.contentView(), "lblName"), "Bench press");
    // The heart rates take whole numbers at the key, the distance a decimal.
    for (int32_t idn : {256, 512, 16}) {
        ASSERT_TRUE(cell.field(idn) && cell.field(idn)->numberEntry()) << idn;
        EXPECT_EQ(cell.field(idn)->numberEntry()->whole, idn != 16) << idn;
    }
    // The set holds no value: its number shows so.
    EXPECT_FALSE(cell.validate());
    EXPECT_TRUE(cell.row().setText(16, "5"));
    EXPECT_TRUE(cell.validate());
    // Captions under the second line's fields only; the first line's are in the header.
    for (int32_t idn : {256, 512}) {
        bool second = false;
        for (const auto& item : layout.rows[1]) second = second || item.idn == idn;
        if (!second) continue;
        const ui::TextField* field = cell.field(idn);
        ASSERT_TRUE(field);
        bool captioned = false;
        for (const auto& v : cell.contentView().subviews())
            if (auto* l = dynamic_cast<const ui::Label*>(v.get());
                l && l->frame().y == field->frame().y + 32 && l->frame().x == field->frame().x)
                captioned = true;
        EXPECT_TRUE(captioned) << idn;
    }
    for (const auto& item : layout.rows[0]) {
        const ui::TextField* field = cell.field(item.idn);
        if (!field) continue;
        for (const auto& v : cell.contentView().subviews())
            EXPECT_FALSE(dynamic_cast<const ui::Label*>(v.get()) &&
                         v->frame().y == field->frame().y + 32)
                << item.idn;
    }
}

TEST(ExLogSetRow, TheInfoLineShowsEarlierLogsAndTheStepFromTheSetBefore) {
    fnd::Bundle::main().setResourcePath(KV_BUNDLE_DIR);
    auto move = moveOf(true, 1, {40, 50});
    move->date = 1000;
    auto older = moveOf(true, 1, {30, 36});
    older->date = 500;
    auto sameDay = moveOf(true, 1, {99, 99});
    sameDay->date = 1000;
    ExLogSetRow row(move, (*move->sets)[1]);
    const auto line = row.infoLine({sameDay, older}, 1 | 2);
    EXPECT_TRUE(line.stepUp);
    EXPECT_EQ(line.step, "+5×2 " + fnd::localized("kg") + "  ");
    EXPECT_EQ(line.earlier.rfind("↲ ", 0), 0u) << line.earlier;
    // The earlier log's second set, one side of the per-side weight.
    EXPECT_NE(line.earlier.find("18×2"), std::string::npos) << line.earlier;
    EXPECT_EQ(line.earlier.find("99"), std::string::npos) << line.earlier;

    // The first set has no step; a set outside the move no line at all.
    EXPECT_EQ(ExLogSetRow(move, (*move->sets)[0]).infoLine({older}, 1 | 2).step, "");
    EXPECT_EQ(ExLogSetRow(move, std::make_shared<WSet>()).infoLine({older}, 1 | 2).earlier, "");
}

struct FieldCapCase {
    int32_t idn;
    const char* longest;
    const char* tooLong;
};

TEST(ExLogSetRow, FieldsTakeUpToTheirCaps) {
    const FieldCapCase cases[] = {
        {2, "1234", "12345"},
        {4, "123", "1234"},
        {1, "1234.56", "1234.567"},
        {1024, "123.456", "1234.567"},
        {128, "12345.678", "12345.6789"},
        {256, "123", "1234"},
        {512, "123", "1234"},
        {16, "1234.56", "1234.567"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.idn);
        ExLogSetRow row(moveOf(false, 1, {0}), std::make_shared<WSet>());
        EXPECT_TRUE(row.setText(c.idn, c.longest));
        EXPECT_FALSE(row.setText(c.idn, c.tooLong));
        EXPECT_EQ(row.textForField(c.idn), c.longest);
    }
}

// Rest and heart rates are whole numbers: a decimal is refused with the reason, never cut, and
// the set keeps its stored value; a text read as no number (a lone mark) is refused at OK.
TEST(ExLogSetRow, WholeNumberFieldsRefuseDecimalsWithTheReason) {
    fnd::Bundle::main().setResourcePath(KV_BUNDLE_DIR);
    const std::string whole = fnd::localized("kbdWholeNumbersOnly");
    for (int32_t idn : {4, 256, 512}) {
        SCOPED_TRACE(idn);
        auto set = std::make_shared<WSet>();
        set->rest = set->hrAvg = set->hrMax = 70;
        ExLogSetRow row(moveOf(false, 1, {0}), set);
        EXPECT_TRUE(ExLogSetRow::entryOf(idn).whole);
        EXPECT_FALSE(row.setText(idn, "59.9"));
        EXPECT_FALSE(row.setText(idn, "59,9"));
        EXPECT_EQ(row.textForField(idn), "70");
        ASSERT_TRUE(row.setText(idn, "59"));
        EXPECT_EQ(row.refusal(idn), std::nullopt);
        row.saveSet();
        EXPECT_EQ(idn == 4 ? set->rest : idn == 256 ? set->hrAvg : set->hrMax, 59);
    }
    // A decimal field takes a decimal; a lone mark is no number and stores nothing.
    auto set = std::make_shared<WSet>();
    set->dst = 3;
    ExLogSetRow row(moveOf(false, 1, {0}), set);
    EXPECT_FALSE(ExLogSetRow::entryOf(16).whole);
    ASSERT_TRUE(row.setText(16, "."));
    EXPECT_EQ(row.refusal(16), fnd::localized("exVal16") + ": " + fnd::localized("kbdDigitsOnly"));
    row.saveSet();
    EXPECT_EQ(set->dst, 3);
}

// A received file's set holds what no field shows (1e308 kg, an endless distance): the field
// offers nothing to type over, and a save of the set's other fields keeps the stored values.
TEST(ExLogSetRow, StoredValuesNoFieldShowsAreOfferedAsNoneAndKept) {
    auto set = std::make_shared<WSet>();
    set->weight = 1.7976931348623157e308;
    set->dst = std::numeric_limits<double>::infinity();
    set->reps = 5;
    ExLogSetRow row(moveOf(false, 1, {0}), set);
    EXPECT_EQ(row.textForField(1), std::nullopt);
    EXPECT_EQ(row.textForField(16), std::nullopt);
    ASSERT_TRUE(row.setText(2, "6"));
    row.saveSet();
    EXPECT_EQ(set->weight, 1.7976931348623157e308);
    EXPECT_EQ(set->dst, std::numeric_limits<double>::infinity());
    EXPECT_EQ(set->reps, 6);
}

// A typed weight is held to the set weight's range in the unit and side the field shows; a
// weight outside it is never stored, the set's other typed values are.
TEST(ExLogSetRow, AWeightOutsideItsRangeIsNeverStored) {
    fnd::Bundle::main().setResourcePath(KV_BUNDLE_DIR);
    struct Case {
        bool perSide;
        int32_t wgtunit;
        const char* typed;
        double stored;  // 40 when refused
        const char* range;
    } cases[] = {
        {false, 1, "1500", 1500, "Weight: enter a value from 0 to 1500 kg."},
        {false, 1, "1500.5", 40, "Weight: enter a value from 0 to 1500 kg."},
        {true, 1, "750", 1500, "Weight: enter a value from 0 to 750 kg."},
        {true, 1, "751", 40, "Weight: enter a value from 0 to 750 kg."},
        {false, 0, "3306", 3306, "Weight: enter a value from 0 to 3306.93 lb."},
        {false, 0, "3307", 40, "Weight: enter a value from 0 to 3306.93 lb."},
        {false, 0, "3306.93", 3306.93, "Weight: enter a value from 0 to 3306.93 lb."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.perSide ? " per side" : ""));
        auto move = moveOf(c.perSide, c.wgtunit, {40});
        ExLogSetRow row(move, move->sets->front());
        ASSERT_TRUE(row.setText(1, c.typed));
        ASSERT_TRUE(row.setText(2, "12"));
        EXPECT_EQ(row.outOfRange(1), c.stored == 40);
        // The field declares the ends its range text names.
        const auto entry = row.boundedEntry(1);
        EXPECT_EQ(entry.max, c.perSide ? 750 : c.wgtunit ? 1500 : 3306.93);
        EXPECT_EQ(row.rangeText(1), c.range);
        row.saveSet();
        EXPECT_DOUBLE_EQ(move->sets->front()->weight, c.stored);
        EXPECT_EQ(move->sets->front()->reps, 12);
    }
}

// A stored set reads as the person typed it: the locale's decimal separator, trailing zeros
// dropped, nothing for zero, no digit groups (a field holds what can be typed back).
TEST(ExLogSetRow, StoredNumbersShowTheLocalesDecimalSeparator) {
    const std::string before = fnd::Locale::current();
    struct Case {
        const char* locale;
        int32_t idn;
        double weight, reps, dst;
        const char* shown;
    } cases[] = {
        {"de_DE", 1, 22.5, 5, 0, "22,5"},  {"de_DE", 2, 22.5, 7.5, 0, "7,5"},
        {"de_DE", 16, 0, 0, 1.25, "1,25"}, {"de_DE", 1, 1234.5, 5, 0, "1234,5"},
        {"en_US", 1, 22.5, 5, 0, "22.5"},  {"fr_FR", 16, 0, 0, 10.125, "10,125"},
        {"de_DE", 1, 0.0001, 5, 0, ""},    {"de_DE", 2, 20, 5.0, 0, "5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.shown);
        ASSERT_TRUE(fnd::Locale::setCurrent(c.locale));
        auto set = std::make_shared<WSet>();
        set->weight = c.weight;
        set->reps = c.reps;
        set->dst = c.dst;
        const ExLogSetRow row(moveOf(false, 1, {0}), set);
        EXPECT_EQ(row.textForField(c.idn), c.shown);
    }
    fnd::Locale::setCurrent(before);
}

}  // namespace
