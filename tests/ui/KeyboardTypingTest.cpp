#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Platform/foundation/Locale.h"
#include "Platform/ui/Keyboard.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/TextView.h"
#include "UiTest.h"

using namespace ui;

namespace {

struct TypingCase {
    KeyboardType keyboard;
    const char* locale;
    const char* typed;
    const char* kept;
};

const TypingCase kTypingCases[] = {
    {KeyboardType::NumberPad, "en_US", "12a3", "123"},
    // No digit is kept while its decimal mark is dropped.
    {KeyboardType::NumberPad, "en_US", "12a3.4", "123"},
    {KeyboardType::NumberPad, "de_DE", "1,5", "1"},
    {KeyboardType::DecimalPad, "en_US", "82.5x", "82.5"},
    {KeyboardType::DecimalPad, "en_US", "72,1", "72,1"},
    {KeyboardType::DecimalPad, "de_DE", "80,5q", "80,5"},
    {KeyboardType::DecimalPad, "de_DE", "80.5", "80.5"},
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
    EXPECT_FALSE(driver->replaceText(*field, "7.5kg"));
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(driver->replaceText(*field, "7.5"));

    auto notes = std::make_shared<TextView>(gfx::Rect{10, 60, 200, 100});
    notes->setKeyboardType(KeyboardType::NumberPad);
    window->addSubview(notes);
    ASSERT_TRUE(driver->type(*notes, "4 sets")) << driver->lastError();
    EXPECT_EQ(notes->text(), "4");
}

TEST_F(KeyboardTypingTest, ANumberPadTakesDigitsAgainAfterADeletion) {
    fnd::Locale::setCurrent("en_US");
    auto field = std::make_shared<TextField>(gfx::Rect{10, 10, 200, 31});
    field->setKeyboardType(KeyboardType::NumberPad);
    window->addSubview(field);
    ASSERT_TRUE(driver->type(*field, "15.5")) << driver->lastError();
    EXPECT_EQ(field->text(), "15");
    EXPECT_TRUE(driver->replaceText(*field, ""));
    ASSERT_TRUE(driver->type(*field, "16")) << driver->lastError();
    EXPECT_EQ(field->text(), "16");
}
