/*
 * Checks how TypedNumber turns text typed by a user into a number or a fault. read() judges
 * finished text, typingFault() judges text that may still grow, and asciiDigits() rewrites digits
 * of other scripts. NumberEntry says what a field accepts, so the same text can be valid in one
 * and faulty in another.
 */
#include "Platform/foundation/TypedNumber.h"

#include <gtest/gtest.h>

#include <optional>

using fnd::NumberEntry;
using fnd::NumberFault;
using fnd::TypedNumber;

namespace {

// The defaults allow a decimal mark and refuse a minus sign.
constexpr NumberEntry kDecimal{};
constexpr NumberEntry kWhole{.whole = true};
constexpr NumberEntry kSigned{.negative = true};

// A row has either a value or a fault: value is empty wherever fault is not None.
struct ReadCase {
    const char* text;
    NumberEntry entry;
    std::optional<double> value;
    NumberFault fault;
};

// Point and comma both serve as the decimal mark, but one number may hold just one of them, so
// "1.5,5" is refused like "1,5,5". Spaces around the number are dropped, those inside it are not.
// The fault depends on the entry: "1e4" is NotDigits for a decimal and WholeOnly for a whole
// number.
const ReadCase kReadCases[] = {
    {"175.5", kDecimal, 175.5, NumberFault::None},
    {"174,5", kDecimal, 174.5, NumberFault::None},
    {" 80 ", kWhole, 80, NumberFault::None},
    {"5.", kDecimal, 5, NumberFault::None},
    {",5", kDecimal, 0.5, NumberFault::None},
    {"175.5.5", kDecimal, std::nullopt, NumberFault::OneMark},
    {"1,5,5", kDecimal, std::nullopt, NumberFault::OneMark},
    {"1.5,5", kDecimal, std::nullopt, NumberFault::OneMark},
    {"1.5", kWhole, std::nullopt, NumberFault::WholeOnly},
    {"−5", kDecimal, std::nullopt, NumberFault::NoNegative},
    {"-5", kWhole, std::nullopt, NumberFault::NoNegative},
    {"5-", kSigned, std::nullopt, NumberFault::NotDigits},
    {"−5,5", kSigned, -5.5, NumberFault::None},
    {"1e4", kDecimal, std::nullopt, NumberFault::NotDigits},
    {"1e4", kWhole, std::nullopt, NumberFault::WholeOnly},
    {"0x1A", kDecimal, std::nullopt, NumberFault::NotDigits},
    {"inf", kDecimal, std::nullopt, NumberFault::NotDigits},
    {"1 000", kWhole, std::nullopt, NumberFault::WholeOnly},
    {"٣", kWhole, 3, NumberFault::None},
    {"٧٩٫٥", kDecimal, std::nullopt, NumberFault::NotDigits},
    {"１７５.５", kDecimal, 175.5, NumberFault::None},
    {"", kDecimal, std::nullopt, NumberFault::Empty},
    {"  ", kWhole, std::nullopt, NumberFault::Empty},
    {".", kDecimal, std::nullopt, NumberFault::NotDigits},
    {"-", kSigned, std::nullopt, NumberFault::NotDigits},
    {"\xff", kDecimal, std::nullopt, NumberFault::NotDigits},
};

}  // namespace

TEST(TypedNumber, ReadsDigitsAndOneMarkAndRefusesTheRestWithItsFault) {
    for (const auto& c : kReadCases) {
        const auto r = TypedNumber::read(c.text, c.entry);
        EXPECT_EQ(r.fault, c.fault) << c.text;
        // Exact comparison works because the fractions used here are halves, which a double holds
        // exactly.
        EXPECT_EQ(r.value, c.value) << c.text;
    }
}

// Unfinished text passes although read() would refuse it: "" is Empty there and a lone minus is
// NotDigits. Text that further typing cannot mend, such as a second mark, is refused at once.
TEST(TypedNumber, TextOnItsWayToANumberIsNotRefusedWhileTyped) {
    for (const char* text : {"", "5.", ",", "0"})
        EXPECT_EQ(TypedNumber::typingFault(text, kDecimal), NumberFault::None) << text;
    EXPECT_EQ(TypedNumber::typingFault("-", kSigned), NumberFault::None);
    EXPECT_EQ(TypedNumber::typingFault("5.5.", kDecimal), NumberFault::OneMark);
    EXPECT_EQ(TypedNumber::typingFault("-", kDecimal), NumberFault::NoNegative);
    EXPECT_EQ(TypedNumber::typingFault("1e", kDecimal), NumberFault::NotDigits);
}

TEST(TypedNumber, OtherScriptsDigitsAreWrittenAsAscii) {
    EXPECT_EQ(TypedNumber::asciiDigits("٣٤"), "34");
    // Characters that are not digits, here the comma and the unit, stay as they are.
    EXPECT_EQ(TypedNumber::asciiDigits("１２,５ kg"), "12,5 kg");
}
