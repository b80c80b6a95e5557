/*
 * Checks how a watch message becomes a decision, worked out from the message and a summary of the
 * top screen alone. A table pairs messages and screens with the expected action and index, then
 * single checks cover the other fields of a decision. Nothing is carried out here. A message that
 * does not fit the screen usually becomes a resend, though some are simply ignored.
 */
#include "Classes/sensors/KVWatchMessages.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;
using Action = KVWatchMessages::Action;

// An exercise log of three moves with move 1 shown. Only move 0 is performed, and the shown move
// has two sets, so set index 1 is the last valid one and 2 is just past it.
KVWatchMessages::Top watchLogTop() {
    KVWatchMessages::Top top;
    top.exLogScreen = top.loggedDay = true;
    top.moveInd = 1;
    top.sets = {3, 2, 0};
    top.performed = {true, false, false};
    return top;
}

}  // namespace

// Being out of range is not handled alike everywhere: selecting set 2 of the shown move does
// nothing, while performing move 3 asks for a resend. The end of a workout also differs from a
// rest when no log screen is up, since it syncs before the resend.
TEST(KVWatchMessages, EachMessageByTheScreenOnTop) {
    const KVWatchMessages::Top none;
    const KVWatchMessages::Top log = watchLogTop();
    KVWatchMessages::Top otherDay = log;
    otherDay.loggedDay = false;  // an exercise log screen showing a routine, not a logged day
    // Both lists hold one entry per move, so they are cleared together to stay the same length.
    KVWatchMessages::Top noMoves = log;
    noMoves.sets.clear();
    noMoves.performed.clear();
    const struct {
        const char* what;
        // Numbers must have the right kind and range, without silent conversion: 0.5 is not taken
        // as index 0, and 4294967296 is 2 to the power 32, which would turn into 0 if cut to 32
        // bits.
        json message;
        KVWatchMessages::Top top;
        Action action;
        // Rows that name no index expect 0, and the loop checks that too. A refused move 3 must
        // therefore not leave its 3 in the decision.
        int index = 0;
    } cases[] = {
        {"the shown move", {{"msg", "mvselect"}, {"i", 1}}, log, Action::Nothing},
        {"another move", {{"msg", "mvselect"}, {"i", 2}}, log, Action::SelectMove, 2},
        {"a move without a log screen", {{"msg", "mvselect"}, {"i", 2}}, none, Action::Resend},
        {"a move of a routine's screen", {{"msg", "mvselect"}, {"i", 2}}, otherDay, Action::Resend},
        {"a set", {{"msg", "setselect"}, {"i", 1}}, log, Action::SelectSet, 1},
        {"a set past the last", {{"msg", "setselect"}, {"i", 2}}, log, Action::Nothing},
        {"a set without a log screen", {{"msg", "setselect"}, {"i", 0}}, none, Action::Resend},
        {"an open move", {{"msg", "mvperform"}, {"i", 2}}, log, Action::PerformMove, 2},
        {"a performed move", {{"msg", "mvperform"}, {"i", 0}}, log, Action::Resend},
        {"a move past the last", {{"msg", "mvperform"}, {"i", 3}}, log, Action::Resend},
        {"a session under a log screen",
         {{"msg", "wkstart"}, {"sesnum", 1}, {"sduid", 40}},
         log,
         Action::Resend},
        {"a session under a routine's screen",
         {{"msg", "wkstart"}, {"sesnum", 1}, {"sduid", 40}},
         otherDay,
         Action::Resend},
        {"a session",
         {{"msg", "wkstart"}, {"sesnum", 1}, {"sduid", 40}},
         none,
         Action::StartSession},
        {"a set saved",
         {{"msg", "wssave"}, {"im", 1}, {"is", 0}, {"s", "{}"}},
         log,
         Action::ScreenCall},
        {"a set saved on a day without moves", {{"msg", "wssave"}}, noMoves, Action::Resend},
        {"a rest", {{"msg", "reststartsecs"}, {"tm", 100.5}}, log, Action::ScreenCall},
        {"a rest without a log screen", {{"msg", "reststartsecs"}}, none, Action::Resend},
        {"the end", {{"msg", "wkfinish"}, {"tm", 100}}, log, Action::ScreenCall},
        {"the end without a log screen", {{"msg", "wkfinish"}}, none, Action::SyncAndResend},
        {"heart rate", {{"msg", "hr"}, {"d", "1000\t72"}}, none, Action::GetHr},
        {"heart rate from the store", {{"msg", "hrstart"}}, none, Action::FetchHr},
        {"heart rate ends", {{"msg", "hrstop"}}, log, Action::StopHr},
        {"pictures", {{"msg", "exthumbs"}, {"e", "12,2048"}}, none, Action::ExThumbs},
        {"resend", {{"msg", "resend"}}, log, Action::Resend},
        {"an unknown message", {{"msg", "dance"}}, log, Action::Resend},
        {"no message", {{"i", 1}}, log, Action::Resend},
        // Values of the wrong kind are never applied.
        {"a text index", {{"msg", "mvselect"}, {"i", "2"}}, log, Action::Resend},
        {"a fractional index", {{"msg", "setselect"}, {"i", 0.5}}, log, Action::Resend},
        {"a missing index", {{"msg", "mvperform"}}, log, Action::Resend},
        {"a text session",
         {{"msg", "wkstart"}, {"sesnum", "1"}, {"sduid", 40}},
         none,
         Action::Resend},
        {"a session day beyond 32 bits",
         {{"msg", "wkstart"}, {"sesnum", 1}, {"sduid", 4294967296.0}},
         none,
         Action::Resend},
        {"a numeric heart-rate text", {{"msg", "hr"}, {"d", 1000}}, none, Action::Resend},
        {"a numeric picture list", {{"msg", "exthumbs"}, {"e", 12}}, none, Action::Resend},
        {"a text time", {{"msg", "setstop"}, {"tm", "soon"}}, log, Action::Resend},
    };
    for (const auto& c : cases) {
        const auto d = KVWatchMessages::decide(c.message, c.top);
        EXPECT_EQ(d.action, c.action) << c.what;
        EXPECT_EQ(d.index, c.index) << c.what;
    }
    // The table compares just action and index, so the session number and day uid are checked
    // here, with a number other than 1 to show that it is really read.
    const auto start =
        KVWatchMessages::decide({{"msg", "wkstart"}, {"sesnum", 2}, {"sduid", 40}}, none);
    EXPECT_EQ(start.sessionNumber, 2);
    EXPECT_EQ(start.scheduleDayUid, 40);
    // Schedule-day uids take the whole 32-bit range.
    EXPECT_EQ(
        KVWatchMessages::decide({{"msg", "wkstart"}, {"sesnum", 1}, {"sduid", -1938376906}}, none)
            .scheduleDayUid,
        -1938376906);
    // Several messages share the ScreenCall action, so the call name is what tells them apart.
    EXPECT_EQ(KVWatchMessages::decide({{"msg", "setadd"}}, log).call, "awAddSet");
    // The heart-rate text is handed on unparsed, tab included.
    EXPECT_EQ(KVWatchMessages::decide({{"msg", "hr"}, {"d", "1000\t72"}}, none).text, "1000\t72");
}
