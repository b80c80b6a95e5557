#include <map>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/TypedNumber.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/DeviceProfile.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/testing/Driver.h"
#include "Platform/ui/testing/LayoutCheck.h"
#include "tests/myapp/MyAppTest.h"
#include "tests/myapp/ScreenWalker.h"
#include "tests/myapp/WalkCase.h"
#include "tests/support/StoredRows.h"

namespace {

// What a whole-number and a decimal field keep of each input, key by key, and the reason said
// for the key refused (empty: none refused). A field may keep less (its length), never more.
struct TypedNumberInput {
    const char* typed;
    const char* decimalKept;
    const char* decimalReason;
    const char* wholeKept;
    const char* wholeReason;
};

const TypedNumberInput kTypedNumberInputs[] = {
    {"175.5.5", "175.5", "kbdOneDecimalMark", "175", "kbdWholeNumbersOnly"},
    {"1,5,5", "1,5", "kbdOneDecimalMark", "1", "kbdWholeNumbersOnly"},
    {"−5", "", "kbdNoNegativeValues", "", "kbdNoNegativeValues"},
    {"1e4", "1", "kbdDigitsOnly", "1", "kbdWholeNumbersOnly"},
    {"1.5", "1.5", "", "1", "kbdWholeNumbersOnly"},
    {"٣", "3", "", "3", ""},
    {"１２", "12", "", "12", ""},
};

// A bound as typed and as a range message says it, with "." for the mark.
std::string boundText(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// The text with either decimal mark as ".".
std::string markless(std::string text) {
    for (char& ch : text)
        if (ch == ',') ch = '.';
    return text;
}

const WalkCase kNumberWalkCases[] = {
    {"phone-375x667", "en"}, {"phone-320x480", "de"}, {"tablet", "en"}};

class NumberFieldsWalkTest : public MyAppTest, public ::testing::WithParamInterface<WalkCase> {
  protected:
    ~NumberFieldsWalkTest() override { fnd::Bundle::main().setLanguage("en"); }

    // The messages of the alerts shown, each answered.
    std::set<std::string> said(ui::testing::Driver& driver) {
        std::set<std::string> told;
        driver.settle();
        while (ui::AlertController* alert = driver.alert()) {
            told.insert(alert->message());
            if (!driver.answerAlert(0)) break;
            driver.settle();
        }
        return told;
    }
    // Every row of every table of the user file: what typing must leave as it was.
    std::string stored() {
        const std::string path = app->kv()->pathDbStr();
        std::string all;
        for (const auto& table : kvtest::storedRows(
                 path, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"))
            for (const auto& row : kvtest::storedRows(path, "SELECT * FROM \"" + table[0] + "\""))
                for (const auto& column : row) all += column + "|";
        return all;
    }
};

TEST_P(NumberFieldsWalkTest, EveryNumberFieldKeepsWhatItReadsOrSaysWhy) {
    const WalkCase& c = GetParam();
    ASSERT_TRUE(launchAs(c.device, c.language));
    ui::Window& window = *app->window();
    ui::testing::Driver driver(loop, window);
    driver.settle();
    ui::testing::LayoutCheck check;
    ScreenWalker walker(loop, driver, window, check, [&] { backHome(driver); });

    std::set<std::string> tried;
    size_t bounded = 0;
    std::string faults;
    walker.setOnVisit([&](const std::string& path) {
        if (window.rootViewController() && window.rootViewController()->presentedViewController())
            return;
        auto* top = app->navController()->topViewController();
        if (!top) return;
        for (ui::TextField* field : driver.findAll<ui::TextField>()) {
            const auto entry = field->numberEntry();
            if (!entry || field->isHidden() || !field->isEnabled()) continue;
            const std::string key = typeid(*top).name() + std::string(" ") + field->identifier() +
                                    " " + std::to_string(field->tag());
            if (!tried.insert(key).second) continue;
            const std::string shown = field->text();
            const std::string before = stored();
            for (const TypedNumberInput& in : kTypedNumberInputs) {
                const std::string where = key + " \"" + in.typed + "\" reached by " + path;
                if (!driver.replaceText(*field, "")) break;
                said(driver);
                driver.type(*field, in.typed);
                const std::string kept = entry->whole ? in.wholeKept : in.decimalKept;
                const std::string reason = entry->whole ? in.wholeReason : in.decimalReason;
                // A refusal ends the editing; the screen may then show its own value again.
                const bool refused = !reason.empty() && field->text() == shown;
                if (!refused && !markless(kept).starts_with(markless(field->text())))
                    faults += where + ": kept \"" + field->text() + "\"\n";
                // Besides the key's reason, a screen may say its range as the editing ends. A
                // field whose length stopped the typing before the refused key says nothing.
                const bool reached = refused || markless(field->text()) == markless(kept);
                const std::set<std::string> told = said(driver);
                for (const char* kbd : {"kbdOneDecimalMark", "kbdWholeNumbersOnly",
                                        "kbdNoNegativeValues", "kbdDigitsOnly"}) {
                    const bool isSaid = told.count(fnd::localized(kbd)) != 0;
                    if (isSaid && reason != kbd) faults += where + ": " + kbd + " said\n";
                    if (!isSaid && reason == kbd && reached)
                        faults += where + ": " + kbd + " not said\n";
                }
            }
            // A field that declares its bounds takes them and refuses just past them with a
            // message naming both, as its editing ends.
            if (entry->min && entry->max) {
                ++bounded;
                const double step = entry->whole ? 1 : 0.1;
                std::vector<std::pair<double, bool>> bounds = {
                    {*entry->min, true}, {*entry->max, true}, {*entry->max + step, false}};
                if (*entry->min - step >= 0 || entry->negative)
                    bounds.emplace_back(*entry->min - step, false);
                for (const auto& [value, inside] : bounds) {
                    const std::string where = key + " bound " + boundText(value);
                    if (!driver.replaceText(*field, "")) break;
                    said(driver);
                    driver.type(*field, boundText(value));
                    driver.endEditing();
                    const std::set<std::string> told = said(driver);
                    if (inside && !told.empty())
                        faults += where + ": refused: \"" + *told.begin() + "\"\n";
                    bool named = false;
                    for (const auto& message : told)
                        named =
                            named ||
                            (markless(message).find(boundText(*entry->min)) != std::string::npos &&
                             markless(message).find(boundText(*entry->max)) != std::string::npos);
                    if (!inside && !named) faults += where + ": no range said\n";
                }
            }
            driver.replaceText(*field, shown);
            driver.endEditing();
            for (const auto& left : said(driver))
                faults += key + ": its own value refused: \"" + left + "\"\n";
            if (stored() != before) faults += key + ": typing changed the stored file\n";
        }
    });
    walker.walk(3);
    EXPECT_EQ(faults, "");
    // The calculators, the measurements and the settings hold number fields within two taps.
    EXPECT_GE(tried.size(), 5u);
    std::printf("[numbers] %s %s: %zu number fields, %zu with bounds\n", c.device, c.language,
                tried.size(), bounded);
}

INSTANTIATE_TEST_SUITE_P(Devices, NumberFieldsWalkTest, ::testing::ValuesIn(kNumberWalkCases),
                         [](const auto& info) { return walkCaseName(info.param); });

}  // namespace
