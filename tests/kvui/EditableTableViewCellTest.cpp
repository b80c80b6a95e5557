/*
 * Takes an editable cell through the start and end of text editing, first without a delegate, then
 * with one whose numeric answer decides the outcome.
 */
#include <gtest/gtest.h>

#include "Classes/ui/EditableTableViewCell.h"
#include "Platform/ui/TextField.h"

namespace {

struct Answering : EditableTableViewCellDelegate {
    std::int32_t answer = 1;
    std::int32_t cellShouldBeginEditing(EditableTableViewCell&, ui::TextField&) override {
        return answer;
    }
};

}  // namespace

TEST(EditableTableViewCell, InputKindDecidesTheKeyboard) {
    ui::TextField field, other;
    field.setText("12");
    EditableTableViewCell plain;
    // With no delegate the field may edit, and its text is expected as the placeholder.
    EXPECT_TRUE(plain.textFieldShouldBeginEditing(field));
    EXPECT_EQ(field.placeholder(), "12");

    Answering delegate;
    EditableTableViewCell cell;
    cell.setDelegate(&delegate);
    delegate.answer = 0;
    EXPECT_FALSE(cell.textFieldShouldBeginEditing(field));
    EXPECT_FALSE(cell.isInlineEditing());
    EXPECT_EQ(cell.selectedInputType(), 0);

    delegate.answer = 2;
    // Answer 2 returns false just as 0 does, but it starts inline editing and remembers the field.
    EXPECT_FALSE(cell.textFieldShouldBeginEditing(field));
    EXPECT_TRUE(cell.isInlineEditing());
    EXPECT_EQ(cell.selectedEdt(), &field);

    // Another field's end must not close the session.
    cell.textFieldDidEndEditing(other);
    EXPECT_TRUE(cell.isInlineEditing());
    cell.textFieldDidEndEditing(field);
    EXPECT_FALSE(cell.isInlineEditing());
    EXPECT_EQ(cell.selectedEdt(), nullptr);
}
