/*
 * Types into text fields through the driver and checks what the delegate, the control's targets
 * and the notification observers hear of it. The fixture counts each text change twice, once by
 * notification and once by control event, so the two paths can be compared. Other tests follow the
 * window's first responder, which decides whether the keyboard shows, and the last group replaces
 * text by UTF-16 ranges.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/Keyboard.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/TextFieldDelegate.h"
#include "UiTest.h"

using namespace ui;

namespace {

// Accepts digits and one decimal point, as the number fields do.
class Decimal : public TextFieldDelegate {
  public:
    std::vector<std::string> calls;
    bool allowEnd = true;
    bool textFieldShouldBeginEditing(TextField&) override {
        calls.push_back("should begin");
        return true;
    }
    // One unfit character refuses the whole insertion. The search for a point sees the field as it
    // was before the change, so a "." typed into "12.5" is refused.
    bool shouldChangeCharacters(TextField& f, TextRange, const std::string& s) override {
        calls.push_back("change " + s);
        for (char c : s) {
            if (c == '.' && f.text().find('.') != std::string::npos) return false;
            if (c != '.' && (c < '0' || c > '9')) return false;
        }
        return true;
    }
    bool textFieldShouldReturn(TextField&) override {
        calls.push_back("return");
        return true;
    }
    // Set allowEnd to false and the field keeps the focus when another one asks for it.
    bool textFieldShouldEndEditing(TextField&) override { return allowEnd; }
    void textFieldDidEndEditing(TextField&) override { calls.push_back("did end"); }
};

}  // namespace

class TextFieldTest : public UiTest {
  protected:
    void SetUp() override {
        field = std::make_shared<TextField>(gfx::Rect{10, 10, 200, 31});
        field->setDelegate(&decimal);
        field->setKeyboardType(KeyboardType::DecimalPad);
        window->addSubview(field);
        auto& center = fnd::NotificationCenter::defaultCenter();
        // Only this field's changes are counted, while the keyboard notice below is taken from any
        // sender.
        tokens.push_back(center.observe(TextField::TextDidChangeNotification, field.get(), this,
                                        [this](auto&) { ++changes; }));
        tokens.push_back(center.observe(KeyboardWillShowNotification, nullptr, this,
                                        [this](auto& n) { keyboard = n.userInfo.at("height"); }));
        field->addTarget(this, EditingChanged, [this](Control&) { ++edits; });
    }
    // The observers capture this fixture and the default center outlives it, so they must go
    // before the fixture does.
    void TearDown() override { fnd::NotificationCenter::defaultCenter().removeObserver(this); }

    Decimal decimal;
    std::shared_ptr<TextField> field;
    std::vector<fnd::NotificationCenter::Token> tokens;
    int changes = 0;
    int edits = 0;
    std::string keyboard;
};

TEST_F(TextFieldTest, TypingGoesThroughTheDelegateAndReportsEachChange) {
    ASSERT_TRUE(driver->type(*field, "12.5")) << driver->lastError();
    EXPECT_EQ(field->text(), "12.5");
    // The four characters arrive one by one, each with a report of its own.
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(edits, 4);
    EXPECT_EQ(keyboard, "216");
    EXPECT_EQ(decimal.calls.front(), "should begin");
    EXPECT_TRUE(window->isKeyboardVisible());

    ASSERT_TRUE(driver->returnKey(*field));
    ASSERT_TRUE(driver->endEditing());
    EXPECT_EQ(decimal.calls.back(), "did end");
    EXPECT_FALSE(window->isKeyboardVisible());
    // The Return key works only on a field being edited, and editing has just ended.
    EXPECT_FALSE(driver->returnKey(*field));
}

TEST_F(TextFieldTest, SettingTextInCodeReportsNothing) {
    field->setText("42");
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(edits, 0);
}

TEST_F(TextFieldTest, FieldThatRefusesToEndKeepsTheFocus) {
    auto other = std::make_shared<TextField>(gfx::Rect{10, 60, 200, 31});
    window->addSubview(other);
    ASSERT_TRUE(driver->type(*field, "1"));
    decimal.allowEnd = false;
    // Typing needs the focus first, which the other field cannot get while this one refuses to
    // end.
    EXPECT_FALSE(driver->type(*other, "2"));
    EXPECT_EQ(window->firstResponder(), field.get());
    decimal.allowEnd = true;
    EXPECT_TRUE(driver->type(*other, "2"));
    EXPECT_EQ(window->firstResponder(), other.get());
}

TEST(TextRange, ReplacesByUtf16Units) {
    // The emoji takes two UTF-16 units, 1 and 2, so the range covers it whole. The literal is
    // split because b would otherwise be read as part of the hex escape.
    EXPECT_EQ(replaceUtf16Range("a\xF0\x9F\x98\x80"
                                "b",
                                {1, 2}, "x"),
              "axb");
    // An empty range at the very end is valid and appends; one that reaches past the end gives no
    // result.
    EXPECT_EQ(replaceUtf16Range("abc", {3, 0}, "d"), "abcd");
    EXPECT_EQ(replaceUtf16Range("abc", {2, 5}, ""), std::nullopt);
    // Offset 2 falls between the two halves of the emoji, where no text can be put.
    EXPECT_EQ(replaceUtf16Range("a\xF0\x9F\x98\x80", {2, 0}, "x"), std::nullopt);
    EXPECT_EQ(utf16Length("\xC3\xA9\xF0\x9F\x98\x80"), 3u);
}

TEST_F(TextFieldTest, FieldLeavingTheWindowGivesUpTheKeyboard) {
    auto screen = std::make_shared<View>(gfx::Rect{0, 0, 320, 480});
    auto inner = std::make_shared<TextField>(gfx::Rect{10, 10, 100, 30});
    screen->addSubview(inner);
    window->addSubview(screen);
    ASSERT_TRUE(driver->type(*inner, "5"));
    screen->removeFromSuperview();
    EXPECT_EQ(window->firstResponder(), nullptr);
    EXPECT_FALSE(window->isKeyboardVisible());
    EXPECT_FALSE(inner->isEditing());
    // The field is destroyed after it had the focus, so the typing below also shows that the
    // window no longer depends on it.
    screen.reset();
    inner.reset();
    EXPECT_TRUE(driver->type(*field, "7")) << driver->lastError();
}
