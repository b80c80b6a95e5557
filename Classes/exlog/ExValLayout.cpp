/*
 * Places the value columns of a mask on one or two lines and shares out the width left over.
 * layoutVals queues the columns in a fixed order and sets them at their minimum widths until one
 * would pass the right edge; those still queued go to a second line. spreadLine then widens the
 * placed items in small steps, so the minimum widths must be settled before it runs.
 */
#include "Classes/exlog/ExValLayout.h"
#include "Classes/entities/LogVal.h"

#include <cstdlib>
#include <deque>

namespace {

struct ExValColumnWidths {
    int32_t idn, leftCap, val, gap, unit;
};

// The minimum widths of every column; the rest timer and the exercise timer have none.
constexpr ExValColumnWidths kExValColumns[] = {
    {LogVal::Weight, 0, 58, 0, 30},   {LogVal::BodyLess, 0, 65, 0, 30},
    {LogVal::BodyPlus, 0, 65, 0, 30}, {LogVal::Reps, 11, 35, 0, 0},
    {LogVal::Rest, 0, 38, 0, 0},      {LogVal::Distance, 0, 42, 3, 47},
    {LogVal::Time, 0, 62, 0, 0},      {LogVal::Calories, 0, 35, 0, 0},
    {LogVal::HrAvg, 0, 35, 0, 0},     {LogVal::HrMax, 0, 35, 0, 0},
    {LogVal::Angle, 13, 35, 0, 0},
};

const ExValColumnWidths& exValColumnFor(int32_t idn) {
    for (const auto& c : kExValColumns)
        if (c.idn == idn) return c;
    // A column missing from the table gets the widths of the first entry, the weight.
    return kExValColumns[0];
}

int32_t exValMinWidth(int32_t idn) {
    // The distance, for one, needs 42 + 3 + 47 = 92.
    const auto& c = exValColumnFor(idn);
    return c.leftCap + c.val + c.gap + c.unit;
}

}  // namespace

bool ExValLayout::isWide() const {
    // Wide starts at 417, as 416 / 320 is just 1.3.
    return static_cast<double>(width) / 320.0 > 1.3;
}

std::string ExValLayout::keyForVals(int32_t mask, bool isSupset) {
    // The width is not part of the key, so a cache using it must hold layouts of one width only.
    return (isSupset ? "s" : "") + std::to_string(mask);
}

int32_t ExValLayout::maskToLayOut(int32_t moveMask, bool onLoggedDay) {
    int32_t mask = (moveMask & LogVal::Rest) ? (moveMask | LogVal::RestTimer)
                                             : (moveMask & ~LogVal::RestTimer);
    if (!onLoggedDay) mask &= ~(LogVal::RestTimer | LogVal::ExTimer);
    return mask;
}

void ExValLayout::layoutVals(int32_t mask, int32_t layoutWidth, bool supset) {
    exVals = mask;
    width = layoutWidth;
    isSupset = supset;
    height = 0;
    rows.clear();

    // The queues are emptied in this order, left to right. The timer bits are not queued and so
    // get no column.
    std::deque<int32_t> queues[3];
    if (mask & LogVal::Angle) queues[0].push_back(LogVal::Angle);
    // At most one of these three gets a column: the weight goes before BodyLess, and that before
    // BodyPlus.
    if (mask & LogVal::Weight)
        queues[0].push_back(LogVal::Weight);
    else if (mask & LogVal::BodyLess)
        queues[0].push_back(LogVal::BodyLess);
    else if (mask & LogVal::BodyPlus)
        queues[0].push_back(LogVal::BodyPlus);
    for (int32_t bit :
         {LogVal::Time, LogVal::Distance, LogVal::Calories, LogVal::HrAvg, LogVal::HrMax})
        if (mask & bit) queues[1].push_back(bit);
    for (int32_t bit : {LogVal::Reps, LogVal::Rest})
        if (mask & bit) queues[2].push_back(bit);
    int32_t total = 0, n = 0;
    for (const auto& q : queues)
        for (int32_t idn : q) {
            total += exValMinWidth(idn);
            ++n;
        }

    const int32_t avail = width - 6;
    defGapWidth = isWide() ? 15 : 7;
    gapWidth = defGapWidth;
    // Gaps shrink by 2 when the estimated width lies within 10 of the edge and the narrower gaps
    // fit. At width 320, weight, reps, rest and time need 234; 234 + 45 + 28 = 307 against 314, so
    // the gap becomes 5.
    if (std::abs(total + 45 + defGapWidth * n - avail) < 10 &&
        total + 45 + (defGapWidth - 2) * n <= avail)
        gapWidth = defGapWidth - 2;

    auto fillLine = [&](int32_t x) {
        Line line;
        for (auto& q : queues) {
            while (!q.empty()) {
                const auto& c = exValColumnFor(q.front());
                ExValLayoutItem item(c.idn);
                item.x = x;
                item.leftCapWidth = c.leftCap;
                item.valWidth = c.val;
                item.gapWitdh = c.gap;
                item.unitWidth = (item.isWeight() && !isSupset) ? 0 : c.unit;
                // The column stays queued and opens the next line. Later, narrower columns are not
                // tried, which keeps the order.
                if (item.end() > avail) return line;
                line.push_back(item);
                q.pop_front();
                x = item.end() + gapWidth;
            }
        }
        return line;
    };
    auto anyLeft = [&] { return !queues[0].empty() || !queues[1].empty() || !queues[2].empty(); };

    rows.push_back(fillLine(defGapWidth + 49));
    // There is no third line: a column that does not fit here is left out.
    if (anyLeft()) rows.push_back(fillLine(4));

    for (auto& line : rows) {
        bool moved = false;
        for (size_t i = 1; i < line.size(); ++i) {
            if (line[i].idn == LogVal::Reps && line[i - 1].isWeight()) {
                // Reps right after a weight close up by one gap. The columns behind them move
                // along, so their own gaps stay as they were.
                for (size_t j = i; j < line.size(); ++j) line[j].x -= gapWidth;
                moved = true;
                break;
            }
        }
        if (moved) break;
    }
    // Spreading comes after that shift, so that the width it freed is shared out too.
    for (auto& line : rows) spreadLine(line, avail);
    height = rows.size() > 1 ? 118 : 59;
}

void ExValLayout::spreadLine(Line& line, int32_t avail) const {
    if (line.empty()) return;
    int32_t spare = avail - line.back().end();
    const bool wide = isWide();
    // Each round gives the first item at least 1, so the loop ends. Within a round, shift carries
    // what the items on the left have taken.
    while (spare > 0) {
        int32_t shift = 0;
        for (size_t i = 0; i < line.size(); ++i) {
            auto& item = line[i];
            item.x += shift;
            // The rest field grows twice as fast until it is 90 wide.
            int32_t grow = (item.idn == LogVal::Rest && item.valWidth < 90) ? 2 : 1;
            if (grow > spare) grow = spare;
            item.valWidth += grow;
            shift += grow;
            spare -= grow;
            if (spare < 1) return;
            if (wide && item.gapWitdh >= 1 && item.gapWitdh <= 14) {
                item.gapWitdh += 1;
                if (spare < 2) return;
                shift += 1;
                spare -= 1;
            }
            // A weight's unit starts growing only once its value is 100 wide; a unit of width 0
            // stays 0.
            if (item.unitWidth >= 1 && (!item.isWeight() || item.valWidth >= 100)) {
                item.unitWidth += 1;
                shift += 1;
                spare -= 1;
                if (spare < 1) return;
            }
            if (wide && spare >= 1) {
                const int32_t before = i == 0 ? 49 : line[i - 1].end();
                if (item.x - before <= 14) {
                    item.x += 1;
                    shift += 1;
                    spare -= 1;
                    if (spare < 1) return;
                }
            }
        }
    }
}
