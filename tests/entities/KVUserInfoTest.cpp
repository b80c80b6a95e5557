/*
 * Checks the one-line text in which a user slot is stored: fields joined by "~" and closed by "|".
 * toString writes it and the constructor reads it back, filling missing fields with defaults. The
 * slot number is not in the text, so the caller passes it again.
 */
#include <gtest/gtest.h>

#include <random>

#include "Classes/entities/KVUserInfo.h"

namespace {

TEST(KVUserInfo, NewSlotText) {
    EXPECT_EQ(KVUserInfo(3).toString(), "0~~0~~~~0~~0.000000~0~0~~0~2|");
}

TEST(KVUserInfo, TextRoundTripsEveryField) {
    KVUserInfo u(4);
    u.enabled = true;
    u.fname = "Anna";
    u.lname = "Müller";
    u.age = 41;
    u.gender = 1;
    u.phone = "+49 30 1234";
    u.email = "a@b.de";
    u.notes = "knee\nrehab";
    u.lastPage = 12;
    u.lastPageInfo = "ex=5";
    u.exitTime = 700000000.25;
    u.scheme = 2;
    u.bgnd = 3;
    u.color = 7;
    const std::string text = u.toString();
    // Fields keep a fixed order that differs from the assignments above: the last name comes
    // twelfth, followed by colour and gender.
    EXPECT_EQ(text,
              "1~Anna~41~+49 30 1234~a@b.de~knee\nrehab~12~ex=5~700000000.250000~2~3~Müller~7~1|");
    // The two 9s are the fallback scheme and background; getting the same text back shows that
    // stored values win over them.
    KVUserInfo back(4, text, 9, 9);
    EXPECT_EQ(back.toString(), text);
    EXPECT_EQ(back.gender, 1);  // read through the closing "|"
}

TEST(KVUserInfo, SeparatorsInTextsBecomeSpaces) {
    KVUserInfo u(1);
    u.fname = "a~b|c";
    KVUserInfo back(1, u.toString(), 0, 0);
    EXPECT_EQ(back.fname, "a b c");
    EXPECT_EQ(back.gender, 2);
}

TEST(KVUserInfo, MissingFieldsTakeDefaults) {
    KVUserInfo empty(2, "", 5, 6);
    EXPECT_FALSE(empty.enabled);
    EXPECT_EQ(empty.fname, "");
    EXPECT_EQ(empty.age, 0);
    EXPECT_EQ(empty.lastPage, 1);
    EXPECT_EQ(empty.scheme, 5);
    EXPECT_EQ(empty.bgnd, 6);
    EXPECT_EQ(empty.gender, 2);
    EXPECT_EQ(empty.idn, 2);

    // The text ends after the ninth field, so scheme and background come from the arguments.
    KVUserInfo nine(2, "1~Bo~30~p~e~n~4~info~12.5", 5, 6);
    EXPECT_TRUE(nine.enabled);
    EXPECT_EQ(nine.age, 30);
    EXPECT_EQ(nine.lastPage, 4);
    EXPECT_EQ(nine.exitTime, 12.5);
    EXPECT_EQ(nine.scheme, 5);
    EXPECT_EQ(nine.bgnd, 6);
    EXPECT_EQ(nine.gender, 2);
}

TEST(KVUserInfo, ReaderTakesAnyText) {
    std::mt19937 rng(11);
    const std::string alphabet = "~|0123456789-+. xAé\n";
    for (int round = 0; round < 3000; ++round) {
        std::string text(rng() % 120, ' ');
        for (char& c : text)
            c = rng() % 4 == 0 ? static_cast<char>(rng()) : alphabet[rng() % alphabet.size()];
        KVUserInfo u(0, text, 1, 2);
        KVUserInfo again(0, u.toString(), 1, 2);
        // Input may be normalised on the first read, so the two written texts are compared, not
        // the input.
        EXPECT_EQ(again.toString(), u.toString());
    }
}

}  // namespace
