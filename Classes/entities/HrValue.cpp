/*
 * Computes weighted heart-rate statistics and converts runs of samples to and from a compact text.
 * Encoding first reduces the samples to at most one change per second, each small enough for one
 * character, then writes digits for the seconds without a change and one character per change.
 * Decoding walks the text with a running time and value, whose starting points the caller must
 * supply because the text holds neither.
 */
#include "Classes/entities/HrValue.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

// A character's place gives its change: A is +1, Z +26 and @ +50; in the falls a is -1 and ~ is
// -30. The order is part of the stored format, and digits must stay out because they count
// seconds.
constexpr std::string_view kRises = "ABCDEFGHIJKLMNOPQRSTUVWXYZ[]^_!#$%&()*+,-./:;<=>?@";
constexpr std::string_view kFalls = "abcdefghijklmnopqrstuvwxyz{|}~";
// These limits must equal the lengths of the two alphabets, as the encoder indexes them with the
// clamped change.
constexpr int kMaxRise = 50;
constexpr int kMaxFall = 30;

std::int64_t roundedSecond(fnd::AbsTime t) {
    return static_cast<std::int64_t>(std::round(t));
}

// The change each byte stands for; 0 for bytes outside the alphabet. A table: the stored rows
// of a session are thousands of characters, each looked up.
constexpr std::array<std::int8_t, 256> kChanges = [] {
    std::array<std::int8_t, 256> changes{};
    for (size_t i = 0; i < kRises.size(); ++i)
        changes[static_cast<unsigned char>(kRises[i])] = static_cast<std::int8_t>(i + 1);
    for (size_t i = 0; i < kFalls.size(); ++i)
        changes[static_cast<unsigned char>(kFalls[i])] =
            static_cast<std::int8_t>(-1 - static_cast<int>(i));
    return changes;
}();

int changeOf(char c) {
    // The cast keeps bytes above 127 from becoming negative indexes where char is signed.
    return kChanges[static_cast<unsigned char>(c)];
}

std::int32_t clampedStep(std::int64_t d) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(d, -kMaxFall, kMaxRise));
}

struct Kept {
    std::int64_t second;
    std::int32_t dif;
};

// The samples after the first, one at most per second, with every change within one
// character's reach.
std::vector<Kept> reduce(const std::vector<HrValue>& vals) {
    std::vector<Kept> kept;
    // The value a decoder would have reached so far, not the last sample's, so that whatever a cut
    // jump leaves out is made up by later samples. The list must not be empty.
    std::int64_t value = vals.front().val;
    std::int64_t prev = roundedSecond(vals.front().tm);
    for (size_t i = 1; i < vals.size(); ++i) {
        const std::int64_t second = roundedSecond(vals[i].tm);
        // The first sample of a second wins. Seconds that strictly rise also keep the encoder's
        // count of empty seconds from going negative.
        if (second <= prev) continue;
        std::int64_t d = vals[i].val - value;
        if (d < -kMaxFall || d > kMaxRise) {
            const std::int64_t perStep = d > 0 ? kMaxRise : kMaxFall;
            // The further steps needed, limited to the free seconds. A rise of 120 from second 5
            // to second 10 needs 2: +50 at 8, +50 at 9 and the remaining +20 at 10.
            std::int64_t extra = (std::abs(d) + perStep - 1) / perStep - 1;
            extra = std::min(extra, second - prev - 1);
            for (std::int64_t k = extra; k > 0; --k) {
                const std::int32_t step = clampedStep(d);
                kept.push_back({second - k, step});
                value += step;
                d -= step;
            }
        }
        const std::int32_t step = clampedStep(d);
        kept.push_back({second, step});
        value += step;
        prev = second;
    }
    return kept;
}

// Writes a "0" for each full ten and leaves 0 to 9 seconds in the counter for the caller.
void writeEmpty(std::string& out, std::int64_t& empty) {
    out.append(static_cast<size_t>(empty / 10), '0');
    empty %= 10;
}

}  // namespace

StatsDbl HrValue::statsOfVals(const std::vector<HrValue>& vals, fnd::AbsTime from,
                              fnd::AbsTime to) {
    StatsDbl stats;
    std::int64_t weighted = 0, weight = 0;
    std::optional<fnd::AbsTime> prev;
    for (const auto& v : vals) {
        if (v.tm < from || v.tm > to) continue;
        std::int64_t w = 1;
        if (prev) {
            // Samples at 0, 5 and 30 s with values 100, 120 and 90 weigh 1, 5 and 1: 790 / 7 gives
            // an average of 113. A sample less than a second after the previous one weighs 0 but
            // still counts for the extremes.
            const double gap = std::trunc(v.tm - *prev);
            w = gap <= 15 ? static_cast<std::int64_t>(gap) : 1;
        }
        prev = v.tm;
        weighted += std::int64_t{v.val} * w;
        weight += w;
        if (v.val > stats.max) stats.max = v.val;
        if (stats.min == 0 || stats.min > v.val) stats.min = v.val;
    }
    if (weight <= 0 || weighted <= 0) return {};
    stats.avg = std::round(static_cast<double>(weighted) / static_cast<double>(weight));
    stats.count = static_cast<double>(weight);
    return stats;
}

std::string HrValue::encodeHrVals(const std::vector<HrValue>& vals) {
    if (vals.size() < 2) return {};
    std::string out;
    std::int64_t empty = 0;
    std::int64_t prev = roundedSecond(vals.front().tm);
    for (const Kept& k : reduce(vals)) {
        empty += k.second - prev - 1;
        prev = k.second;
        // No character stands for zero change, so this second joins the empty ones and decoding
        // yields no sample for it.
        if (k.dif == 0) {
            ++empty;
            writeEmpty(out, empty);
            continue;
        }
        writeEmpty(out, empty);
        // A change of +2 thirteen seconds after the start has 12 empty seconds before it and
        // becomes "02B".
        if (empty > 0) out += static_cast<char>('0' + empty);
        empty = 0;
        out += k.dif > 0 ? kRises[k.dif - 1] : kFalls[-k.dif - 1];
    }
    writeEmpty(out, empty);
    if (empty > 0) out += static_cast<char>('0' + empty);
    return out;
}

void HrValue::decodeHrStr(std::optional<std::string_view> text, fnd::AbsTime startTime,
                          std::int32_t startVal, std::vector<HrValue>& result) {
    // The start sample is appended even when there is no text.
    result.emplace_back(startTime, startVal);
    if (!text) return;
    fnd::AbsTime t = startTime;
    std::int64_t v = startVal;
    for (char c : *text) {
        if (c >= '0' && c <= '9') {
            t += c == '0' ? 10 : c - '0';
            continue;
        }
        t += 1;
        // The sum is made in 64 bits and clamped, so that a long or damaged text cannot overflow
        // the 32-bit value.
        v = std::clamp<std::int64_t>(v + changeOf(c), std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int32_t>::max());
        result.emplace_back(t, static_cast<std::int32_t>(v));
    }
}
