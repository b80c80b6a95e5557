#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Classes/timers/KVTimerPhase.h"
#include "Classes/timers/TopMenuLogic.h"
#include "Platform/bluetooth/ManagerState.h"

class WsTimerInfo;

// The all-timers screen's rules without views: the rows of the three user timers (a header and
// a body each) and their heights, which parts of a header and a body show in each state, where
// the big time stands, the colours of a count-down, the length picker in 5-second steps and the
// heart-rate strip's look in each state of the monitor.
class TimersAllLogic {
  public:
    TimersAllLogic() = delete;

    static constexpr int kTimers = 3;
    static constexpr int kRows = 2 * kTimers;
    static constexpr double kHeaderHeight = 45;
    static constexpr double kClosedHeight = 1;
    // Base width of a header's elapsed and remaining columns.
    static constexpr double kElapsedWidth = 55;
    // The big time's font is this share of its row's height.
    static constexpr double kBigFontShare = 0.9;

    using Open = std::array<bool, kTimers>;
    using Heights = std::array<double, kTimers>;

    // Row r belongs to timer r / 2; even rows are headers.
    static int timerOfRow(int row) { return row / 2; }
    static bool isHeaderRow(int row) { return row % 2 == 0; }

    // At load the running timers are open, or timer 0 when none runs.
    static Open openAtLoad(const std::array<const WsTimerInfo*, kTimers>& timers);
    // The open bodies share what the window leaves below the status bar (`topInset` points),
    // the three headers and the title strip; a closed body is 1 point high.
    static Heights bodyHeights(const Open& open, double windowHeight, double topInset,
                               double titleHeight);
    static double rowHeight(int row, const Open& open, const Heights& heights);

    // ---- A header: its number and arrow always; the length on its button, the elapsed and
    // remaining times, their buttons and stop while running; minus and plus for one lap only.
    // A stopwatch has neither a time left nor minus and plus.
    struct Header {
        bool length = false;
        bool times = false, remains = false, stop = false, minusPlus = false;
        double numberHeight = kHeaderHeight;
        std::string arrow;
    };
    static Header header(const WsTimerInfo& t, bool open);
    // The length on the header's button: "1:30", with "×3" for laps.
    static std::string headerLength(const WsTimerInfo& t);
    // x and width of the elapsed column and x of the remaining one (as wide): laps widen both.
    struct Columns {
        double x = 0, width = 0, remainsX = 0;
    };
    static Columns columns(double scale, double elapsedX, std::int32_t repeat);

    // ---- A body: closed, everything hidden. Open at rest: the length field, start and the
    // volume. Running: the big time, pause, the gear; laps add the lap marker and skip; the
    // gear opens the volume and dims the big time, which then leaves room at its sides.
    struct Body {
        bool bigTime = false, lap = false, skip = false, gear = false, pause = false,
             pauseWord = false, length = false, start = false, volume = false;
        std::string pausePicture;
        // x, width and alpha of the big time for a body `width` points wide.
        double bigX = 0, bigWidth = 0, bigAlpha = 1;
        bool volumeWhite = false;
        // Paused: the pause's time and word in front in white, the big time dimmed.
        bool pausedLook = false;
    };
    // A body `height` points high: rows too short for the volume under the length field (three
    // bodies open on a small phone) leave out the volume and the gear that opens it.
    static Body body(const WsTimerInfo& t, bool open, bool settings, double width,
                     double height = kRoomyBody);
    static constexpr double kRoomyBody = 90;

    // ---- A running timer's colours follow the seconds left.
    static KVTimerPhase phase(const WsTimerInfo& t) { return TopMenuLogic::phase(t); }
    // The big time shows the elapsed or the remaining time, without totals.
    static std::string bigTime(const WsTimerInfo& t);

    // ---- The length picker: minutes, seconds in steps of 5 and laps over 24 hours.
    static constexpr int kSecondStep = 5;
    static constexpr int kSecondRows = 60 / kSecondStep;
    static int selectedSeconds(int minuteRow, int secondRow);
    static std::vector<int> lengthRows(const WsTimerInfo& t);
    static std::string lengthRowTitle(int component, int row, int selectedSeconds,
                                      const TopMenuLogic::Units& units);
    // The view's new y that keeps timer `slot`'s length field (at `fieldY` in its body) above
    // the picker in a view `viewHeight` high; none when it is visible already.
    static std::optional<double> viewYAbovePicker(int slot, double fieldY, const Open& open,
                                                  const Heights& heights, double viewHeight);

    // ---- The heart-rate strip.
    enum class HrState { Active, Ready, Unsupported, PoweredOff, Unauthorized, Other };
    struct HrStrip {
        std::string picture;
        double pictureWidth = 45, pictureHeight = 40;
        // The information's lines (none while active); the second is in the warning colour
        // unless `secondGrey`.
        std::string line1, line2;
        bool secondGrey = false;
        double infoHeight = 44;
        bool connect = false, active = false;
    };
    static HrStrip hrStrip(HrState state);
    // Inactive: the monitor ready on a powered radio, else why not (`btleSupport` 1: no
    // Bluetooth LE; `monitorState` KVHRMonitor's).
    static HrState hrStateOf(bool active, int btleSupport, bt::ManagerState radio,
                             int monitorState);
};
