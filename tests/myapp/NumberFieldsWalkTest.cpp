#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "Classes/data/KVFileInfo.h"
#include "Classes/entities/TextFormat.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/TypedNumber.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/DeviceProfile.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/WebView.h"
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

// The texts typed into a field with bounds besides them and just past them, then the screen's
// own OK, Apply or Save pressed: each is refused with its reason, or what the field shows then
// is what is stored. `set` puts the text in as the screen itself or a paste might, past the
// keys' filter, so that OK reads it.
struct HostileText {
    const char* text;
    bool set;
};
const HostileText kHostileTexts[] = {
    {"175.5.5", false}, {"175.5.5", true}, {"-5", true},       {"1e4", true},
    {"1.5", true},      {"", false},       {"\xff\xfe", true},
};

// A field that declares its bounds, where the walk found it.
struct BoundedField {
    std::string key;
    std::string path;
    fnd::NumberEntry entry;
};

// The factors from a field's unit to the stored one: kept, pounds, inches as centimetres, a
// weight logged per side stored for both sides.
constexpr double kStoredFactors[] = {1, 0.45359237, 2.54, 2, 2 * 0.45359237};

// The numbers of the rows of `after` that `before` does not hold.
std::vector<double> newNumbers(const std::vector<std::vector<std::string>>& before,
                               const std::vector<std::vector<std::string>>& after) {
    std::multiset<std::vector<std::string>> old(before.begin(), before.end());
    std::vector<double> numbers;
    for (const auto& row : after) {
        if (auto at = old.find(row); at != old.end()) {
            old.erase(at);
            continue;
        }
        for (const auto& column : row) {
            char* end = nullptr;
            const double value = std::strtod(column.c_str(), &end);
            if (!column.empty() && end && *end == '\0') numbers.push_back(value);
        }
    }
    return numbers;
}

// The rows `after` holds and `before` does not, as a fault names them.
std::string changedRows(const std::vector<std::vector<std::string>>& before,
                        const std::vector<std::vector<std::string>>& after) {
    std::multiset<std::vector<std::string>> old(before.begin(), before.end());
    std::string out;
    for (const auto& row : after) {
        if (auto at = old.find(row); at != old.end()) {
            old.erase(at);
            continue;
        }
        out += "[";
        for (const auto& column : row) out += column + "|";
        out += "] ";
    }
    return out;
}

const WalkCase kNumberWalkCases[] = {
    {"phone-375x667", "en"}, {"phone-320x480", "de"}, {"tablet", "en"}, {"tablet", "de"}};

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
    // Every row of every table of the user file, the table's name first: what typing must
    // leave as it was.
    std::vector<std::vector<std::string>> storedRows() {
        const std::string path = app->kv()->fileInfo()->pathDb();
        std::vector<std::vector<std::string>> all;
        for (const auto& table : kvtest::storedRows(
                 path, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"))
            for (auto row : kvtest::storedRows(path, "SELECT * FROM \"" + table[0] + "\"")) {
                row.insert(row.begin(), table[0]);
                all.push_back(std::move(row));
            }
        return all;
    }
    std::string stored() {
        std::string all;
        for (const auto& row : storedRows())
            for (const auto& column : row) all += column + "|";
        return all;
    }
    // The screen a person sees on top: a presented one over the stack's, none for an alert.
    ui::ViewController* shownScreen() {
        ui::ViewController* top = app->window()->rootViewController();
        if (!top || !top->presentedViewController())
            return app->navController()->topViewController();
        while (top->presentedViewController()) top = top->presentedViewController();
        if (dynamic_cast<ui::AlertController*>(top)) return nullptr;
        if (auto* nav = dynamic_cast<ui::NavigationController*>(top))
            return nav->topViewController();
        return top;
    }
    // The number fields of the shown screen, by key ("screen type, identifier, tag").
    std::vector<std::pair<std::string, ui::TextField*>> numberFields(ui::testing::Driver& driver) {
        std::vector<std::pair<std::string, ui::TextField*>> out;
        ui::ViewController* top = shownScreen();
        if (!top) return out;
        for (ui::TextField* field : driver.findAll<ui::TextField>()) {
            if (!field->numberEntry() || field->isHidden() || !field->isEnabled() ||
                !field->isDescendantOf(&top->view()))
                continue;
            out.emplace_back(typeid(*top).name() + std::string(" ") + field->identifier() + " " +
                                 std::to_string(field->tag()),
                             field);
        }
        return out;
    }
    // Presses the screen's own OK, Apply, Save or Calculate; false where it has none.
    bool pressOwnButton(ui::testing::Driver& driver) {
        std::set<std::string> titles;
        for (const char* key : {"tbSave", "Calculate", "wkWttApply", "Save", "Done", "OK"})
            titles.insert(fnd::localized(key));
        // A calculator that saves says so on its button.
        titles.insert(fnd::localized("Calculate") + " " + fnd::localized("andSave"));
        // A tap refused may still lay the bars out again: the buttons are found again after it.
        for (size_t skip = 0;; ++skip) {
            size_t seen = 0;
            ui::Button* next = nullptr;
            for (ui::Button* button : driver.findAll<ui::Button>())
                if (!button->isHidden() && titles.count(button->currentTitle()) && seen++ == skip) {
                    next = button;
                    break;
                }
            if (!next) break;
            if (driver.tap(*next)) {
                loop.advance(0.5);
                driver.settle();
                return true;
            }
        }
        return false;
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
    std::string faults;
    std::vector<BoundedField> boundedFields;
    size_t storedCases = 0;
    walker.setOnVisit([&](const std::string& path) {
        if (getenv("KV_NUMBERS_VISITS"))
            std::printf("[visit] %s %s\n", shownScreen() ? typeid(*shownScreen()).name() : "-",
                        path.c_str());
        for (const auto& [key, field] : numberFields(driver)) {
            const auto entry = field->numberEntry();
            if (!tried.insert(key).second) continue;
            if (entry->min && entry->max)
                boundedFields.push_back({key, path, *entry});
            else
                std::printf("[numbers] no bounds: %s reached by %s\n", key.c_str(), path.c_str());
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
            driver.replaceText(*field, shown);
            driver.endEditing();
            for (const auto& left : said(driver))
                faults += key + ": its own value refused: \"" + left + "\"\n";
            if (stored() != before) faults += key + ": typing changed the stored file\n";
        }
    });
    walker.walk(3);
    // Fields the taps of the walk leave hidden: a measurement's goal once a part is switched
    // on (the first two of the list's), on the phones: the tablet's goal is a popover the walk
    // does not yet leave again.
    const bool phone = std::string(c.device).starts_with("phone");
    for (const char* history : {"button btnHistory", "button btnHistory #2"})
        if (phone)
            EXPECT_FALSE(
                walker
                    .walkFrom({"button btnXCalc", history, "button btnGoal", "switch swShort"}, 0,
                              true)
                    .empty())
                << history << ": no goal";

    // Each field with bounds reached again for each text: its bounds, just past them and the
    // hostile texts, then the screen's own OK, Apply or Save pressed. What the field shows then
    // is read by the one reading: a number within the bounds is taken and, where the screen
    // stores, stored as shown; past them the range is said, a text that is no number is
    // refused with its reason, and nothing is stored of either.
    const std::string language = c.language;
    for (const BoundedField& b : boundedFields) {
        // The bounds as the field declares them now: another walk may have changed the units.
        const auto findField = [&]() -> ui::TextField* {
            for (const auto& [key, f] : numberFields(driver))
                if (key == b.key) return f;
            return nullptr;
        };
        ui::TextField* first = walker.reach(b.path) ? findField() : nullptr;
        if (!first || !first->numberEntry() || !first->numberEntry()->min) {
            faults += b.key + ": not reached again by " + b.path + "\n";
            continue;
        }
        const fnd::NumberEntry entry = *first->numberEntry();
        const double step = entry.whole ? 1 : 0.1;
        // The range as the refusal says it, between the field's name and its unit.
        std::string rangeSaid =
            markless(formatText(fnd::localized("valOutOfRange"),
                                {"\x01", boundText(*entry.min), boundText(*entry.max), "\x02"}));
        rangeSaid = rangeSaid.substr(rangeSaid.find('\x01') + 1);
        rangeSaid = rangeSaid.substr(0, rangeSaid.find('\x02'));
        std::vector<HostileText> texts;
        std::vector<std::string> owned;
        for (double bound : {*entry.min, *entry.max, *entry.max + step, *entry.min - step})
            if (bound >= 0 || entry.negative) owned.push_back(boundText(bound));
        for (const auto& text : owned) texts.push_back({text.c_str(), false});
        for (const HostileText& h : kHostileTexts)
            if (entry.whole || std::string(h.text) != "1.5") texts.push_back(h);
        for (const HostileText& h : texts) {
            std::string typed = h.text;
            // A comma-decimal language types its own mark.
            if (language == "de")
                for (char& ch : typed)
                    if (ch == '.') ch = ',';
            const std::string where =
                b.key + " \"" + typed + "\"" + (h.set ? " set" : "") + " reached by " + b.path;
            if (!walker.reach(b.path)) {
                faults += where + ": not reached again\n";
                break;
            }
            ui::TextField* field = findField();
            if (!field || field->numberEntry() != entry) {
                faults += where + ": not found again\n";
                break;
            }
            const auto before = storedRows();
            if (h.set) {
                field->setText(typed);
            } else if (driver.replaceText(*field, "")) {
                said(driver);
                driver.type(*field, typed);
            }
            // What the field holds once the keys' refusals are answered; a screen that refuses
            // it then shows its own value again, which OK then takes.
            said(driver);
            const std::string held = field->text();
            driver.endEditing();
            std::set<std::string> told = said(driver);
            const std::string shown = field->text();
            const auto atEnd = storedRows();
            // A calculator that works out its result as the editing ends has no button: the
            // end of the editing was its OK.
            const bool ownButton = pressOwnButton(driver);
            if (!ownButton) {
                loop.advance(0.5);
                driver.settle();
            }
            told.merge(said(driver));
            // A dialog over another says its refusal in its own note, a calculator on its
            // result page.
            if (ui::ViewController* top = shownScreen()) {
                for (ui::Label* label : driver.findAll<ui::Label>())
                    if (!label->isHidden() && label->isDescendantOf(&top->view()))
                        told.insert(label->text());
                for (ui::WebView* page : driver.findAll<ui::WebView>())
                    if (!page->isHidden() && page->isDescendantOf(&top->view()))
                        told.insert(page->shownText());
            }
            const auto after = storedRows();
            const auto saysAny = [&](const std::function<bool(const std::string&)>& test) {
                for (const auto& message : told)
                    if (test(markless(message))) return true;
                return false;
            };
            const auto namesRange = [&](const std::string& m) {
                return m.find(rangeSaid) != std::string::npos;
            };
            const auto within = [&](const fnd::TypedNumber::Reading& r) {
                return r.value && *r.value >= *entry.min && *r.value <= *entry.max;
            };
            // The value the field held is taken and stored as it was, never another.
            const auto storedAs = [&](const std::string& text) {
                const auto added = newNumbers(before, after);
                bool kept = added.empty();
                storedCases += added.empty() ? 0 : 1;
                const double value = *fnd::TypedNumber::read(text, entry).value;
                for (double number : added)
                    for (double factor : kStoredFactors)
                        kept = kept || std::abs(number - value * factor) < 1e-6;
                if (!kept) faults += where + ": stored other than \"" + text + "\"\n";
            };
            const auto reading = fnd::TypedNumber::read(held, entry);
            // A screen with its own OK stores at the OK; the log stores as the editing ends.
            if (ownButton && atEnd != before) faults += where + ": stored as the editing ended\n";
            if (within(reading)) {
                if (saysAny(namesRange)) faults += where + ": refused within its bounds\n";
                storedAs(held);
                continue;
            }
            if (reading.fault == fnd::NumberFault::Empty) continue;
            if (reading.value && !saysAny(namesRange))
                faults += where + ": \"" + held + "\" taken past its bounds, no range said\n";
            const std::string reason = markless(fnd::TypedNumber::reason(reading.fault, entry));
            const bool reasonSaid =
                saysAny([&](const std::string& m) { return m.find(reason) != std::string::npos; });
            if (!reading.value && !reasonSaid && after != before)
                faults +=
                    where + ": \"" + held + "\" stored, not refused with \"" + reason + "\"\n";
            // Refused: nothing stored of it; the screen's own value shown again may be saved.
            if (shown != held && within(fnd::TypedNumber::read(shown, entry)))
                storedAs(shown);
            else if (after != before)
                faults += where + ": stored though \"" + held +
                          "\" is refused: " + changedRows(before, after) + "\n";
        }
    }
    EXPECT_EQ(faults, "");
    // The calculators, the measurements and the settings hold number fields within two taps.
    EXPECT_GE(tried.size(), 5u);
    std::printf("[numbers] %s %s: %zu number fields, %zu with bounds, %zu values stored\n",
                c.device, c.language, tried.size(), boundedFields.size(), storedCases);
}

INSTANTIATE_TEST_SUITE_P(Devices, NumberFieldsWalkTest, ::testing::ValuesIn(kNumberWalkCases),
                         [](const auto& info) { return walkCaseName(info.param); });

}  // namespace
