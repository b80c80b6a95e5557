/*
 * Reads the watch's JSON messages into a Request of optional values and applies them to the log.
 * parse() comes first; needsGoto(), saveApplies(), saveTarget() and startApplies() then only look
 * at the session and decide, while the fill functions and startHeader() write into the set or
 * header copy they are given. saveApplies() must have agreed before saveTarget() is called, and
 * startApplies() before startHeader(), since the later call reads optional values without testing
 * them. Nothing is kept between calls.
 */
#include "Classes/exlog/ExLogWatch.h"

#include <charconv>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "Classes/entities/CDay.h"
#include "Classes/entities/KVEx.h"
#include "Classes/entities/PlausibleRange.h"
#include "Classes/entities/WMove.h"
#include "Classes/entities/WSet.h"
#include "Classes/entities/WsDic.h"
#include "Classes/entities/WsWSet.h"
#include "Classes/exlog/ExLogCardioCopy.h"
#include "Classes/exlog/ExLogSession.h"

namespace {

constexpr double kWatchKgPerLb = 0.45359237;

// A watch's slip (a weight in the wrong unit, a counter run wild) is no set.
bool watchWeightFits(const WsWSet& w, std::int32_t wgtunit) {
    // The range is tested in kilograms, so pounds are converted first: 225 lb is tested as about
    // 102 kg.
    return PlausibleRange::of(PlausibleRange::Kind::SetWeight)
        .contains(wgtunit == 0 ? w.weight * kWatchKgPerLb : w.weight);
}

bool watchRepsFit(const WsWSet& w) {
    return PlausibleRange::of(PlausibleRange::Kind::Reps).contains(w.reps);
}

}  // namespace

std::optional<double> ExLogWatch::number(const nlohmann::json& message, const char* key) {
    if (!message.is_object()) return std::nullopt;
    const auto it = message.find(key);
    if (it == message.end()) return std::nullopt;
    if (it->is_number()) {
        const double v = it->get<double>();
        return std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
    }
    if (!it->is_string()) return std::nullopt;
    const std::string& text = it->get_ref<const std::string&>();
    double v = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    // The whole text must be the number: "12.5" is read, while "12kg" and " 12" count as absent.
    // from_chars also accepts "inf" and "nan", hence the test for a finite value.
    if (ec != std::errc() || ptr != end || text.empty() || !std::isfinite(v)) return std::nullopt;
    return v;
}

ExLogWatch::Request ExLogWatch::parse(const nlohmann::json& message) {
    Request r;
    // Fractions are cut toward zero (2.9 gives 2). The bound also keeps the conversion within the
    // range of int64_t.
    auto whole = [&message](const char* key) -> std::optional<std::int64_t> {
        const auto v = number(message, key);
        // Indices and ids far outside any day are no index at all.
        if (!v || std::fabs(*v) > 1e15) return std::nullopt;
        return static_cast<std::int64_t>(*v);
    };
    r.im = whole("im");
    r.is = whole("is");
    r.ie = whole("ie");
    r.s = number(message, "s");
    if (const auto tm = number(message, "tm")) r.tm = std::round(*tm);
    // The key "s" has two readings: a number is a timer length, the text of an object is a set
    // form. Such a text is no number, so r.s stays empty for it.
    if (message.is_object())
        if (const auto text = WsDic::textOf(message, "s"))
            if (const auto dic = WsDic::parseObject(*text)) r.set = WsWSet::withProps(*dic);
    return r;
}

bool ExLogWatch::needsGoto(const ExLogSession& session, std::int64_t im) {
    if (im == session.moveInd()) return false;
    const auto& st = session.supsetStats();
    // With a first index of 3 and a count of 2, moves 3 and 4 need no change of screen.
    return !(session.isSupset() && st.firstMoveInd <= im && im < st.firstMoveInd + st.movesCount);
}

bool ExLogWatch::saveApplies(const ExLogSession& session, const Request& r) {
    const CDay* day = session.cday();
    if (!r.set || !r.im || !session.elDay() || !day || !day->moves) return false;
    if (*r.im < 0 || *r.im >= static_cast<std::int64_t>(day->moves->size())) return false;
    const auto& m = (*day->moves)[static_cast<size_t>(*r.im)];
    // The exercise must match too, so an index that now points at another exercise is refused. A
    // missing "ie" counts as 0.
    return m->ex && m->ex->getIdn() == r.ie.value_or(0);
}

// Relies on saveApplies() for the day, its moves and a valid "im". A missing "is" becomes -1 and
// leads nowhere; an existing set 0 is preferred to the header.
ExLogWatch::SaveTarget ExLogWatch::saveTarget(const ExLogSession& session, const Request& r) {
    const auto& m = (*session.cday()->moves)[static_cast<size_t>(*r.im)];
    const std::int64_t is = r.is.value_or(-1);
    if (is >= 0 && is < static_cast<std::int64_t>(m->setCount())) return SaveTarget::Set;
    if (is == 0 && !session.isSets()) return SaveTarget::Header;
    return SaveTarget::None;
}

int ExLogWatch::fillSet(WSet& set, const WsWSet& w, std::int32_t wgtunit) {
    const int skipped = (watchWeightFits(w, wgtunit) ? 0 : 1) + (watchRepsFit(w) ? 0 : 1);
    set.tm = w.tm;
    // The weight is stored as sent; the unit matters only for the range test.
    if (watchWeightFits(w, wgtunit)) set.weight = w.weight;
    set.angle = w.angle;
    set.dst = w.dst;
    if (watchRepsFit(w)) set.reps = w.reps;
    set.rest = w.rest;
    return skipped;
}

int ExLogWatch::fillHeader(ExLogCardioCopy& c, const WsWSet& w, std::int32_t wgtunit) {
    const int skipped = (watchWeightFits(w, wgtunit) ? 0 : 1) + (watchRepsFit(w) ? 0 : 1);
    if (watchRepsFit(w)) c.ttlReps = w.reps;
    // Unlike in fillSet(), pounds are converted here: 100 lb is kept as about 45.36 kg.
    if (watchWeightFits(w, wgtunit)) c.ttlWgt = wgtunit == 0 ? w.weight * kWatchKgPerLb : w.weight;
    c.ttlDst = w.dst;
    c.ttlTm = w.tm;
    // Counted from the start already in the header: 1000 with a time of 90.6 ends at 1091.
    c.ttlTmEnd = c.ttlTmStart + std::round(c.ttlTm);
    c.ttlCal = w.cal;
    c.ttlAngle = w.angle;
    return skipped;
}

void ExLogWatch::logSkipped(int skipped) {
    PlausibleRange::logSkipped("Watch", skipped);
}

bool ExLogWatch::startApplies(const ExLogSession& session, const Request& r) {
    const auto& m = session.wmove();
    if (!r.s || *r.s < 1 || !m || !m->ex) return false;
    // Without set rows the timer is for the move, so "is" is not looked at.
    if (!session.isSets()) return true;
    return r.is && *r.is >= 0 && *r.is < static_cast<std::int64_t>(m->setCount());
}

void ExLogWatch::startHeader(ExLogCardioCopy& c, const Request& r) {
    const double t = r.tm.value_or(0);
    // A start at 1000 with a length of 90 ends at 1090; a stopwatch has time 0 and ends at 1000,
    // where it starts.
    c.ttlTm = isStopwatch(r) ? 0 : *r.s;
    c.ttlTmStart = t;
    c.ttlTmEnd = std::max(t + c.ttlTm, c.ttlTmStart);
    c.cardioDirty = true;
}
