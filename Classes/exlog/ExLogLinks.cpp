/*
 * Takes the log pages' links apart at the colons and turns them into small values that say what
 * was asked. pane, dayEnd and dayReload only parse; copySource finds the move that a parsed copy
 * index stands for. An unknown scheme gives the kind None, while a pane link whose numbers cannot
 * be read keeps its kind and is marked incomplete.
 */
#include "Classes/exlog/ExLogLinks.h"

#include <charconv>
#include <optional>

#include "Classes/entities/KVEx.h"
#include "Classes/entities/WMove.h"

namespace {

std::vector<std::string> linkPieces(const std::string& text) {
    std::vector<std::string> pieces;
    size_t from = 0;
    while (true) {
        const size_t colon = text.find(':', from);
        // A count of npos takes the rest of the text. "exhistmore:" gives the name and an empty
        // piece, and an empty text gives one empty piece, so callers may use front() without a
        // test.
        pieces.push_back(text.substr(from, colon == std::string::npos ? colon : colon - from));
        if (colon == std::string::npos) break;
        from = colon + 1;
    }
    return pieces;
}

std::optional<int64_t> linkInteger(const std::vector<std::string>& pieces, size_t i) {
    if (i >= pieces.size()) return std::nullopt;
    const std::string& s = pieces[i];
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Digits at the start are enough: "12abc" reads as 12. An empty piece or a number too large
    // for int64_t gives no value.
    if (ec != std::errc() || end == s.data()) return std::nullopt;
    return value;
}

std::optional<double> linkNumber(const std::vector<std::string>& pieces, size_t i) {
    if (i >= pieces.size()) return std::nullopt;
    const std::string& s = pieces[i];
    double value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end == s.data()) return std::nullopt;
    return value;
}

}  // namespace

ExLogLinks::Pane ExLogLinks::pane(const std::string& url) {
    using Kind = Pane::Kind;
    const auto pieces = linkPieces(url);
    const std::string& scheme = pieces.front();
    Pane out;
    if (scheme == "remnew" || scheme == "remedit") {
        out.kind = Kind::EditReminder;
    } else if (scheme == "remdel") {
        out.kind = Kind::DeleteReminder;
    } else if (scheme == "exhistmore") {
        out.kind = Kind::HistoryMore;
    } else if (scheme == "exinfo" || scheme == "exhistcopy") {
        out.kind = scheme == "exinfo" ? Kind::ExInfo : Kind::HistoryCopy;
        const auto n = linkInteger(pieces, 1);
        out.incomplete = !n;
        out.number = n.value_or(0);
    } else if (scheme == "exhistnote") {
        out.kind = Kind::HistoryNote;
        const auto date = linkNumber(pieces, 1);
        const auto n = linkInteger(pieces, 2);
        out.incomplete = !date || !n;
        out.date = date.value_or(0);
        out.number = n.value_or(0);
    }
    return out;
}

std::shared_ptr<WMove> ExLogLinks::copySource(int64_t index, const WMove* shown,
                                              const std::vector<std::shared_ptr<WMove>>* history) {
    if (!shown || !shown->ex) return nullptr;
    std::shared_ptr<WMove> source;
    if (index == -1) {
        source = shown->mvPlan;
    } else if (history && index >= 0 && index < static_cast<int64_t>(history->size())) {
        source = (*history)[static_cast<size_t>(index)];
    }
    // A history entry or the planned move may be null or belong to another exercise, so both ways
    // of finding the source pass this one test.
    if (!source || !source->ex || source->ex->getIdn() != shown->ex->getIdn()) return nullptr;
    return source;
}

ExLogLinks::Day ExLogLinks::dayEnd(const std::string& link) {
    const auto pieces = linkPieces(link);
    // The size is tested before pieces[1] is read; linkInteger checks its own index. "end:mv:3:7"
    // gives 3, and the fourth piece is not looked at.
    if (pieces.front() != "end" || pieces.size() < 2 || pieces[1] != "mv") return {};
    const auto n = linkInteger(pieces, 2);
    if (!n) return {};
    return {Day::Kind::GotoMove, *n};
}

ExLogLinks::Day ExLogLinks::dayReload(const std::string& link) {
    const auto pieces = linkPieces(link);
    if (pieces.front() != "reload" || pieces.size() < 2) return {};
    if (pieces[1] == "wktm") return {Day::Kind::WorkoutTime, 0};
    if (pieces[1] != "dtllvl") return {};
    const auto n = linkInteger(pieces, 2);
    if (!n) return {};
    return {Day::Kind::DetailLevel, *n};
}
