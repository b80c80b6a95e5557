/*
 * Tests the text form of a log edit's state: an optional index path, then one piece for each row
 * with changed fields.
 */
#include "Classes/exlog/ELMoveState.h"

#include <gtest/gtest.h>

namespace {

TEST(ELMoveState, TextRoundTrips) {
    for (const char* text : {"0.2_0.1.64", "", "_1.3.2", "1.0_0.0.1_0.2.6"}) {
        ELMoveState state;
        state.fromStr(text, '_');
        EXPECT_EQ(state.toStrWithDelim("_"), text);
    }
}

TEST(ELMoveState, ChangedFieldsAddUp) {
    ELMoveState state;
    state.indexPath = ui::IndexPath{0, 2};
    state.setChangedField(64, {0, 1});
    state.setChangedField(1, {0, 1});
    EXPECT_TRUE(state.isChangedField(64, {0, 1}));
    // One shared bit is enough: 65 and 3 have bit 1 in common, 65 and 2 have none.
    EXPECT_TRUE(state.isChangedField(3, {0, 1}));
    EXPECT_FALSE(state.isChangedField(2, {0, 1}));
    EXPECT_FALSE(state.isChangedField(64, {0, 2}));
    EXPECT_EQ(state.toStrWithDelim("_"), "0.2_0.1.65");
}

TEST(ELMoveState, MalformedPiecesAreSkippedOneByOne) {
    ELMoveState state;
    // Must be gone afterwards, as reading a text replaces the whole state.
    state.setChangedField(4, {5, 5});
    state.fromStr("x.2_0.1.64_a.b.c_0.3_1.1.8", '_');
    EXPECT_FALSE(state.indexPath.has_value());
    EXPECT_EQ(state.toStrWithDelim("_"), "_0.1.64_1.1.8");
}

}  // namespace
