#pragma once

#include <cstdint>
#include <functional>
#include <string>

class KVModel;
class Muscle;

// What the training-day page reads from the application besides the sessions: the open user
// file, the look of the screen, the date patterns and where pictures lie.
struct WkDayLogEnv {
    // The open user file; null reads nothing (no colour keys, body weights or maximums).
    KVModel* kv = nullptr;
    // The user file's colour scheme; 3 is the dark one.
    int scheme = 0;
    int windowWidth = 320;
    // The dark scheme's link colour as 0xRRGGBB.
    std::uint32_t blueTextRgb = 0x0000ff;
    std::string fmtDtWdMed = "EEE, MMM d, y";
    std::string fmtDtShort = "M/d/yy";
    std::string fmtTmShort = "h:mm a";
    // The bundle folder: the built-in exercises' small pictures and the page's set marks.
    std::string pathRes;
    // The vendor server's base address for the built-in exercises' pictures; empty for none.
    std::string vendorBaseUrl;
    // RunKeeper's web address; a file links a session's activity page there (empty: no link).
    std::string runKeeperWebUrl;
    // Seconds since the reference date, so that a changed custom picture is never cached.
    double now = 0;
    // The repetition limit of the estimated maximum, quoted by the first footnote.
    int ormMaxReps = 10;
    // The open user file's tab name, on a period report's title.
    std::string fileTabName;
    // The muscle the totals credit for a muscle of an exercise; null (or an answer of null)
    // keeps the muscle itself.
    std::function<Muscle*(Muscle*)> mappedMuscle;
};
