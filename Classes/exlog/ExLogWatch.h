#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <nlohmann/json_fwd.hpp>

class ExLogCardioCopy;
class ExLogSession;
class WSet;
class WsWSet;

// The watch's requests to the log, read and checked without views: the move ("im"), set ("is"),
// exercise ("ie"), the set form or timer length ("s") and the watch's time of the event ("tm").
// A value that is neither a number nor a numeric text counts as absent.
class ExLogWatch {
  public:
    // The timer length the watch sends for a stopwatch.
    static constexpr std::int64_t kStopwatch = 123456789;

    struct Request {
        std::optional<std::int64_t> im, is, ie;
        // The timer length of a start request.
        std::optional<double> s;
        // The watch's time, rounded to whole seconds (halves away from zero).
        std::optional<double> tm;
        // The set form of "wssave": "s" as the JSON text of an object.
        std::shared_ptr<WsWSet> set;
    };
    static Request parse(const nlohmann::json& message);
    // A number, or a text that reads whole as one.
    static std::optional<double> number(const nlohmann::json& message, const char* key);

    // Whether the screen must move to "im": not when it shows it, or a superset holding it.
    static bool needsGoto(const ExLogSession& session, std::int64_t im);

    // Where a "wssave" goes, once the screen shows the move: the set "is", the cardio header
    // ("is" 0 on a page without sets), or nowhere.
    enum class SaveTarget { None, Set, Header };
    // The move "im" of a logged day whose exercise is "ie", with a set form.
    static bool saveApplies(const ExLogSession& session, const Request& r);
    static SaveTarget saveTarget(const ExLogSession& session, const Request& r);
    // `wgtunit` 0: the watch's weight is in pounds, as the set keeps it. A weight or repetitions
    // outside their plausible range is skipped, the set keeping its own; returns how many were.
    static int fillSet(WSet& set, const WsWSet& w, std::int32_t wgtunit);
    // `wgtunit` 0: the watch's weight is in pounds and the header keeps kilograms. Skips as
    // fillSet does.
    static int fillHeader(ExLogCardioCopy& c, const WsWSet& w, std::int32_t wgtunit);
    // Counts the skipped values in the log.
    static void logSkipped(int skipped);

    // A start request the shown move can take: a length of 1 s or more for a move with an
    // exercise, and on a page of sets a set of that move.
    static bool startApplies(const ExLogSession& session, const Request& r);
    // The cardio header's times of a start at the watch's time: a stopwatch from 0, else the
    // length; the end never before the start.
    static void startHeader(ExLogCardioCopy& c, const Request& r);
    static bool isStopwatch(const Request& r) { return r.s && *r.s == kStopwatch; }
};
