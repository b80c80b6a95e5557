/*
 * Checks that a payload's fields, joined and scrambled, can be read back with a key made of a
 * length and the scramble word from the settings.
 */
#include <gtest/gtest.h>

#include <string>

#include "Classes/entities/Utf16Text.h"
#include "Classes/server/KVServerPayload.h"
#include "Platform/foundation/Settings.h"
#include "tests/support/web/Unmix.h"

namespace kvtest {
namespace {

TEST(KVServerPayload, TheServerGetsTheFieldsBackWithTheLengthInUtf16Units) {
    fnd::Settings::shared().replace({{"vendorScrambleWord", "qwerty"}});
    // Fields are joined with a bar and not escaped, so "a|b" looks like two fields, and the empty
    // last one leaves a bar at the end.
    const std::string clear =
        KVServerPayload::joined({"friend@mail.example", "a|b", "Muscle 💪 day", ""});
    EXPECT_EQ(clear, "friend@mail.example|a|b|Muscle 💪 day|");
    // The emoji is one pair of surrogates: two units, four bytes.
    const int units = utf16Length(clear);
    // The text has 38 units and 40 bytes, so the key is "38qwerty".
    EXPECT_EQ(static_cast<std::size_t>(units), clear.size() - 2);
    EXPECT_EQ(KVServerPayload::key(std::to_string(units)), std::to_string(units) + "qwerty");

    const std::string mixed = KVServerPayload::scrambled(clear);
    // Scrambling keeps the unit count, so the reader can work out the key from the text it
    // receives. A key made from the byte count does not give the text back.
    EXPECT_EQ(utf16Length(mixed), units);
    EXPECT_EQ(unmix(mixed, std::to_string(units) + "qwerty"), clear);
    EXPECT_NE(unmix(mixed, std::to_string(clear.size()) + "qwerty"), clear);
    // A prefix passed in takes the place of the counted length in the key.
    EXPECT_EQ(unmix(KVServerPayload::scrambled(clear, "07"), "07qwerty"), clear);
    fnd::Settings::shared().replace({});
}

}  // namespace
}  // namespace kvtest
