#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Classes/entities/LogVal.h"

class Exercise;

// What an exercise logs, as the exercise editor offers it: the values of each type in row
// order, the switch rules (the three weight values exclusive, the body-weight share, weight per
// side), and the rows' option buttons and cells.
class ExLogValsLogic {
  public:
    struct Row {
        std::int32_t bit = 0;
        std::string name;
        // 0: the switch is disabled.
        std::int32_t tag = 1;
    };
    // The values an exercise logs, with the body-weight share and weight per side.
    struct State {
        std::int32_t logvals = 0;
        std::int32_t bdyPcnt = 0;
        bool wgtx2 = false;
        bool operator==(const State&) const = default;
    };

    // The offered values of the type, in row order, named by "exVal%d".
    static std::vector<std::int32_t> offeredValues(int exType);
    static std::vector<Row> rows(int exType);

    static bool hasOptionButton(std::int32_t bit) {
        return LogVal::isWeight(bit) || bit == LogVal::Time;
    }
    static double rowHeight(std::int32_t bit) { return LogVal::isWeight(bit) ? 50 : 40; }
    // "wgt" weight, "awgt" the two body-weight values, "t" time, "c" the others.
    static std::string reuseIdentifier(std::int32_t bit);

    // A value's switch turned on or off: at most one weight value stays on; the share becomes
    // 100 when a body-weight value comes on while none was, 0 when none is left, and is kept
    // otherwise; weight per side goes only with the weight value.
    static State switched(State state, std::int32_t bit, bool on);
    static State stateOf(const Exercise& ex);
    static void apply(const State& state, Exercise& ex);

    // The option button's title: "×2" or "..." for weight, the share with "%" for the two
    // body-weight values, the short time format for time.
    static std::string optionTitle(std::int32_t bit, const Exercise& ex);
    // The group strip's part on the three weight rows (0 start, 1 middle, 2 end), -1 none.
    static int stripPart(std::int32_t bit);
};
