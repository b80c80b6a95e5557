/*
 * Types and pastes into text fields and text views through the UI driver and checks which
 * characters stay. The outcome depends on the keyboard type, the field's number entry and the
 * current locale, which is shared by the process and therefore restored after each fixture test.
 * Later tests also read the alert that gives the reason for a refusal, and the last one calls the
 * edit check directly, without a window.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Locale.h"
#include "Platform/ui/AlertController.h"
#include "Platform/ui/Keyboard.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/TextView.h"
#include "UiTest.h"

using namespace ui;

namespace {

// `typed` is entered key by key and `kept` is the text the field must hold afterwards.
struct TypingCase {
    KeyboardType keyboard;
    const char* locale;
    const char* typed;
    const char* kept;
};

// On the number keyboards the first refused key ends the input: "12a3" leaves "12", not "123". The
// phone, email and URL keyboards skip a refused key and go on, so "+1 (555) 0#*" becomes
// "+15550#*". Digits of other scripts are turned into ASCII ones, but a full-width point is
// refused: "１７５．５" leaves "175", while the same digits with an ASCII point give "175.5".
const TypingCase kTypingCases[] = {
    // No digit is kept while the key before it is dropped.
    {KeyboardType::NumberPad, "en_US", "12a3", "12"},
    {KeyboardType::NumberPad, "en_US", "12.4", "12"},
    {KeyboardType::NumberPad, "de_DE", "1,5", "1"},
    {KeyboardType::DecimalPad, "en_US", "82.5x", "82.5"},
    {KeyboardType::DecimalPad, "en_US", "72,1", "72,1"},
    {KeyboardType::DecimalPad, "de_DE", "80,5q", "80,5"},
    {KeyboardType::DecimalPad, "de_DE", "80.5", "80.5"},
    {KeyboardType::DecimalPad, "en_US", "175.5.5", "175.5"},
    {KeyboardType::DecimalPad, "ru_RU", "174,5,5", "174,5"},
    {KeyboardType::DecimalPad, "en_US", "−5", ""},
    {KeyboardType::DecimalPad, "en_US", "1e4", "1"},
    {KeyboardType::NumberPad, "en_US", "٣", "3"},
    {KeyboardType::DecimalPad, "ja_JP", "１７５．５", "175"},
    {KeyboardType::DecimalPad, "ja_JP", "１７５.５", "175.5"},
    {KeyboardType::PhonePad, "en_US", "+1 (555) 0#*", "+15550#*"},
    {KeyboardType::EmailAddress, "en_US", "ann b@mail.de\t", "annb@mail.de"},
    {KeyboardType::URL, "en_US", "http://a b.de/ä", "http://ab.de/ä"},
    {KeyboardType::Default, "de_DE", "Bankdrücken 2× 80,5 kg", "Bankdrücken 2× 80,5 kg"},
};

}  // namespace

class KeyboardTypingTest : public UiTest {
  protected:
    void SetUp() override { saved = fnd::Locale::current(); }
    void TearDown() override { fnd::Locale::setCurrent(saved); }
    std::string saved;
};

TEST_F(KeyboardTypingTest, EachKeyboardTypesOnlyItsKeys) {
    for (const auto& c : kTypingCases) {
        fnd::Locale::setCurrent(c.locale);
        auto field = std::make_shared<TextField>(gfx::Rect{10, 10, 200, 31});
        field->setKeyboardType(c.keyboard);
        window->addSubview(field);
        // Typing succeeds even when keys are dropped, so what was refused shows in the text and
        // not in this result.
        ASSERT_TRUE(driver->type(*field, c.typed)) << driver->lastError();
        EXPECT_EQ(field->text(), c.kept) << c.typed << " in " << c.locale;
        field->removeFromSuperview();
    }
}

TEST_F(KeyboardTypingTest, PastedTextIsRefusedWholeAndTextViewsAreFilteredAlike) {
    fnd::Locale::setCurrent("en_US");
    auto field = std::make_shared<TextField>(gfx::Rect{10, 10, 200, 31});
    field->setKeyboardType(KeyboardType::DecimalPad);
    window->addSubview(field);
    // A replacement is judged as one edit: "7.5kg" is not trimmed to "7.5" but leaves the field
    // empty, whereas typing the same keys would keep the part before the "k".
    EXPECT_FALSE(driver->replaceText(*field, "7.5kg"));
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(driver->replaceText(*field, "7.5"));

    auto notes = std::make_shared<TextView>(gfx::Rect{10, 60, 200, 100});
    notes->setKeyboardType(KeyboardType::NumberPad);
    window->addSubview(notes);
    ASSERT_TRUE(driver->type(*notes, "4 sets")) << driver->lastError();
    EXPECT_EQ(notes->text(), "4");
}

// Whatever its keyboard (the tablet's has letters), a number field takes what its entry reads.
TEST_F(KeyboardTypingTest, ANumberFieldOnALetterKeyboardTakesOnlyItsNumbers) {
    fnd::Locale::setCurrent("en_US");
    auto field = std::make_shared<TextField>(gfx::Rect{10, 10, 200, 31});
    field->setKeyboardType(KeyboardType::NumbersAndPunctuation);
    // A default entry takes one decimal mark and no minus sign, so the second point of "79.5.5"
    // and the 5 after it are dropped.
    field->setNumberEntry(fnd::NumberEntry{});
    window->addSubview(field);
    ASSERT_TRUE(driver->type(*field, "79.5.5")) << driver->lastError();
    EXPECT_EQ(field->text(), "79.5");
    // Emptied first, so that the text typed next is judged under the new entry alone and not
    // joined to "79.5".
    field->setText("");
    field->setNumberEntry(fnd::NumberEntry{.negative = true});
    ASSERT_TRUE(driver->type(*field, "−5,5")) << driver->lastError();
    EXPECT_EQ(field->text(), "−5,5");
}

TEST_F(KeyboardTypingTest, ANumberPadTakesDigitsAgainAfterADeletion) {
    fnd::Locale::setCurrent("en_US");
    auto field = std::make_shared<TextField>(gfx::Rect{10, 10, 200, 31});
    field->setKeyboardType(KeyboardType::NumberPad);
    window->addSubview(field);
    ASSERT_TRUE(driver->type(*field, "15.5")) << driver->lastError();
    EXPECT_EQ(field->text(), "15");
    // After the refused point the field drops the digits that follow. The deletion must end that
    // state, or the "16" typed next would be dropped too.
    EXPECT_TRUE(driver->replaceText(*field, ""));
    ASSERT_TRUE(driver->type(*field, "16")) << driver->lastError();
    EXPECT_EQ(field->text(), "16");
}

// A decimal mark a whole-number field cannot take is refused with the reason, in an alert as
// every refused value is, and the keyboard goes until the field is tapped again; a decimal
// field takes the mark and says nothing.
TEST_F(KeyboardTypingTest, AWholeNumberFieldSaysWhyItRefusesADecimalMark) {
    const auto keptPath = fnd::Bundle::main().resourcePath();
    fnd::Bundle::main().setResourcePath(KV_BUNDLE_DIR);
    // The refusal is shown as an alert, so the window gets a root controller here and the fields
    // go into that controller's view.
    auto root = std::make_shared<ViewController>();
    window->setRootViewController(root);
    for (const char* locale : {"en_US", "de_DE"}) {
        fnd::Locale::setCurrent(locale);
        // Both marks are tried in both locales, since either one may be typed whatever the
        // locale's own mark is.
        for (const char* typed : {"12.5", "12,5"}) {
            SCOPED_TRACE(std::string(typed) + " in " + locale);
            auto reps = std::make_shared<TextField>(gfx::Rect{10, 10, 200, 31});
            reps->setKeyboardType(KeyboardType::NumberPad);
            root->view().addSubview(reps);
            ASSERT_TRUE(driver->type(*reps, typed)) << driver->lastError();
            // The refused mark ends the editing, so the 5 after it does not reach the field: "12"
            // stays, not "125".
            EXPECT_EQ(reps->text(), "12");
            EXPECT_FALSE(reps->isEditing());
            ASSERT_NE(driver->alert(), nullptr);
            EXPECT_EQ(driver->alert()->message(), "Whole numbers only.");
            // A key that comes while it is said does not begin the editing again.
            EXPECT_FALSE(reps->becomeFirstResponder());
            ASSERT_TRUE(driver->answerAlert("OK")) << driver->lastError();
            // Tapped again, it takes digits.
            ASSERT_TRUE(driver->type(*reps, "3")) << driver->lastError();
            // The 3 is added to the "12" that was kept.
            EXPECT_EQ(reps->text(), "123");
            reps->removeFromSuperview();

            auto weight = std::make_shared<TextField>(gfx::Rect{10, 10, 200, 31});
            weight->setKeyboardType(KeyboardType::DecimalPad);
            root->view().addSubview(weight);
            ASSERT_TRUE(driver->type(*weight, typed)) << driver->lastError();
            // The mark stays as typed: "12,5" keeps its comma in en_US as well.
            EXPECT_EQ(weight->text(), typed);
            EXPECT_EQ(driver->alert(), nullptr);
            weight->removeFromSuperview();
        }
    }
    fnd::Bundle::main().setResourcePath(keptPath);
}

// Each refused key is said with its reason, and nothing typed after it is kept.
TEST_F(KeyboardTypingTest, ANumberFieldSaysWhyItRefusesAKey) {
    const auto keptPath = fnd::Bundle::main().resourcePath();
    fnd::Bundle::main().setResourcePath(KV_BUNDLE_DIR);
    auto root = std::make_shared<ViewController>();
    window->setRootViewController(root);
    struct Case {
        KeyboardType keyboard;
        const char* locale;
        const char* typed;
        const char* kept;
        const char* reason;
    };
    // The reason depends on the keyboard as well as on the key: the "e" of "1e4" is answered with
    // "Digits and one decimal mark only." on the decimal pad but with "Whole numbers only." on the
    // number pad.
    const Case cases[] = {
        {KeyboardType::DecimalPad, "en_US", "175.5.5", "175.5", "One decimal mark only."},
        {KeyboardType::DecimalPad, "de_DE", "1,5,5", "1,5", "One decimal mark only."},
        {KeyboardType::DecimalPad, "en_US", "−5", "", "No negative values."},
        {KeyboardType::DecimalPad, "en_US", "1e4", "1", "Digits and one decimal mark only."},
        {KeyboardType::NumberPad, "en_US", "1e4", "1", "Whole numbers only."},
        {KeyboardType::NumberPad, "de_DE", "1.5", "1", "Whole numbers only."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " in " + c.locale);
        fnd::Locale::setCurrent(c.locale);
        auto field = std::make_shared<TextField>(gfx::Rect{10, 10, 200, 31});
        field->setKeyboardType(c.keyboard);
        root->view().addSubview(field);
        ASSERT_TRUE(driver->type(*field, c.typed)) << driver->lastError();
        EXPECT_EQ(field->text(), c.kept);
        ASSERT_NE(driver->alert(), nullptr);
        EXPECT_EQ(driver->alert()->message(), c.reason);
        // The alert is answered before the next case, which would otherwise find this one still
        // open and read its message.
        ASSERT_TRUE(driver->answerAlert("OK")) << driver->lastError();
        field->removeFromSuperview();
    }
    fnd::Bundle::main().setResourcePath(keptPath);
}

namespace {

// What a number field's delegate takes of an edit: the text it leaves must still become a
// number of the field; a range outside the text is refused.
TEST(TakesNumberEdit, TheEditedTextMustStillBecomeANumberOfTheField) {
    const fnd::NumberEntry decimal{};
    const fnd::NumberEntry whole{.whole = true};
    const fnd::NumberEntry negative{.negative = true};
    // `location` and `length` give the range that `replacement` takes the place of. In "1.5",
    // replacing one character at 1 with "," gives "1,5" and is taken; inserting "," at 3 gives
    // "1.5," with two marks and is not. Position 3 lies outside "15". A lone "-" is taken where
    // negatives are allowed, as a number can still follow. Positions count characters, not bytes:
    // 1 is the end of "٣", which has two bytes in UTF-8.
    const struct {
        fnd::NumberEntry entry;
        const char* text;
        size_t location, length;
        const char* replacement;
        bool taken;
    } cases[] = {
        {decimal, "1.5", 3, 0, ",", false}, {decimal, "15", 1, 0, ".", true},
        {decimal, "1.5", 1, 1, ",", true},  {decimal, "1.5", 3, 0, "5", true},
        {decimal, "15", 3, 0, ".", false},  {decimal, "1", 1, 0, "e", false},
        {decimal, "", 0, 0, "-", false},    {negative, "", 0, 0, "-", true},
        {whole, "15", 2, 0, ".", false},    {whole, "15", 2, 0, "9", true},
        {decimal, "٣", 1, 0, ".", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(takesNumberEdit(c.text, {c.location, c.length}, c.replacement, c.entry), c.taken)
            << c.text << " + " << c.replacement;
}

}  // namespace
