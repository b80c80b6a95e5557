#pragma once

#include <cstdint>

class CDay;
class WMove;
class WsTimerInfo;

// What the views under the date show for a move, without views: whether heart rate and distance
// are filled from the session's samples, whether start and end times are shown, whether the
// circuit button applies, and which views of the cardio header's time row are hidden.
class ExLogHeaderRules {
  public:
    ExLogHeaderRules() = delete;

    // The heart rate of a move logged in the header comes from the samples of a day logged on
    // this device.
    static bool hrAuto(const CDay* day, bool hrauto, const WMove* move, bool isSets,
                       int32_t deviceUid);
    // The distance of a cardio move comes from the day's track (or the location service).
    static bool dstAuto(const CDay* day, bool dstauto, const WMove* move, int32_t deviceUid,
                        bool hasLocationManager);

    struct TimesInput {
        bool hasPerformedBar = false;
        const CDay* day = nullptr;
        const WMove* move = nullptr;
        bool logCardioTimes = true;
        bool hrAuto = false;
        bool dstAuto = false;
        double tmWkStart = 0;
        double now = 0;
        // The exercise timer was used on this move (its state records bit 64 at row 0).
        bool timerUsed = false;
    };
    static bool showStartEndTimes(const TimesInput& in);

    // The move shows a superset, or is followed (past one separator) by a superset of four or
    // more moves.
    static bool isCircuit(const CDay& day, int64_t moveInd, bool isSupset);

    // The exercise timer counts the header of this move: it runs for `seconds` and its variables
    // are the log hour key, the move index and -1.
    static bool timerCountsMove(const WsTimerInfo& timer, int32_t hourKey, int64_t moveInd);

    // Hidden flags of the time row for: a move logging time, start and end shown (S), the
    // exercise timer counting the move (R).
    struct TimeRow {
        bool header = true;     // lblTimeHeader, edtTimeTtl, lblTimeTtlCap
        bool ttlLabel = true;   // lblTimeTtl
        bool fromTo = true;     // edtTimeFrom, edtTimeTo, lblTimeFromCap, lblTimeToCap
        bool fromToLbl = true;  // lblTimeFrom, lblTimeTo
        bool open = true;       // btnTimeOpen
        bool dots = true;       // lblTimeDot, lblTimeEquals
    };
    static TimeRow timeRowHidden(bool logsTime, bool startEnd, bool running);

    // The kind of header a move page has: 0 without an exercise, 1005 for a superset or a
    // weights move, else the exercise type (3 stretching, 4 cardio, 5 plyometrics).
    static int32_t tblHdrTagForMove(const WMove* move);
    static constexpr int32_t kStartPageTag = 1001;
    static constexpr int32_t kEndPageTag = 1009;
};
