/*
 * Keeps a move's pauses, and a mark of the start it was timed from, as text links on the move, in
 * whole seconds. Readers parse the link on each call; writers first give the move its own link
 * list, then change it. The spans read back can be used to drop the track points recorded during a
 * pause.
 */
#include "Classes/entities/MovePauses.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Classes/entities/WMove.h"

namespace {

constexpr const char* kDomain = "pause";
// Its length is what gets cut off a stored link, so it must match the form links of this domain
// have.
constexpr std::string_view kPrefix = "_pause:";
constexpr const char* kTimedDomain = "timed";
constexpr std::string_view kTimedPrefix = "_timed:";

// Takes the number off the front of `text`; on failure `text` is left as it was.
bool readSeconds(std::string_view& text, double& out) {
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end == text.data()) return false;
    text.remove_prefix(static_cast<size_t>(end - text.data()));
    out = static_cast<double>(v);
    return true;
}

bool readChar(std::string_view& text, char c) {
    if (text.empty() || text.front() != c) return false;
    text.remove_prefix(1);
    return true;
}

// A copied move shares its link list with its original (a routine's planned move): the pauses
// of this one go into a list of its own.
void ownLinks(WMove& move) {
    if (move.links) move.links = std::make_shared<WMove::LinkList>(*move.links);
}

}  // namespace

std::vector<MovePauses::Span> MovePauses::of(const WMove& move) {
    const auto link = move.linkForDomain(kDomain);
    if (!link) return {};
    std::string_view text(*link);
    text.remove_prefix(kPrefix.size());
    std::vector<Span> out;
    while (!text.empty()) {
        Span s;
        // "10-20,30-45" gives two spans. One bad piece, an end not after its start, or a trailing
        // comma discards the whole list, not just that piece.
        if (!readSeconds(text, s.from) || !readChar(text, '-') || !readSeconds(text, s.to) ||
            s.to <= s.from || (!text.empty() && (!readChar(text, ',') || text.empty())))
            return {};
        out.push_back(s);
    }
    return out;
}

void MovePauses::add(WMove& move, double from, double to) {
    if (to <= from) return;
    std::string text;
    // Earlier pauses are kept in front: "10-20" plus 30 to 45 becomes "10-20,30-45".
    if (const auto link = move.linkForDomain(kDomain)) text = link->substr(kPrefix.size()) + ",";
    text += std::to_string(std::llround(from)) + "-" + std::to_string(std::llround(to));
    ownLinks(move);
    move.setLink(text, kDomain);
}

void MovePauses::clear(WMove& move) {
    if (!move.linkForDomain(kDomain)) return;
    ownLinks(move);
    std::erase_if(*move.links, [](const std::string& l) { return l.starts_with(kPrefix); });
}

void MovePauses::markTimed(WMove& move, double start) {
    // Zero stands for no start, and a start already marked is left alone, which spares copying the
    // list.
    if (start == 0 || timedFrom(move, start)) return;
    ownLinks(move);
    move.setLink(std::to_string(std::llround(start)), kTimedDomain);
}

// Compares rounded seconds, so 99.6 and 100.4 both match "100"; once the start changes to another
// second, the old mark no longer counts.
bool MovePauses::timedFrom(const WMove& move, double start) {
    const auto link = move.linkForDomain(kTimedDomain);
    return start != 0 && link &&
           std::string_view(*link).substr(kTimedPrefix.size()) ==
               std::to_string(std::llround(start));
}

std::vector<KVLocation> MovePauses::outside(const std::vector<KVLocation>& points,
                                            const std::vector<Span>& pauses) {
    std::vector<KVLocation> out;
    for (const KVLocation& p : points) {
        bool paused = false;
        // Both ends are exclusive: for a pause 10-20, points at 10 and 20 stay and one at 15 goes.
        for (const Span& s : pauses) paused = paused || (p.time > s.from && p.time < s.to);
        if (!paused) out.push_back(p);
    }
    return out;
}

GpsAggregator MovePauses::agrOf(const std::vector<KVLocation>& points) {
    GpsAggregator agr;
    for (const KVLocation& p : points) agr.addTime(p.time, p.lat, p.lon, p.alt);
    return agr;
}
