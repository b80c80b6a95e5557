#pragma once

#include <cstdint>
#include <vector>

// What a write through the stores changed, announced once it is final: the kind of record and
// the row ids of its main table that were written (empty when only linked rows were). Also the
// move of the local day, which changes what is shown relative to today.
struct DataChange {
    enum class Kind {
        // Exercises, their muscles, pictures, movies and goals.
        Exercises,
        // Stored routines with their days, moves and sets.
        Routines,
        // The schedule of routine days.
        Schedule,
        // Logged sessions, moves and sets, with their heart-rate and GPS records.
        Logs,
        // Measurement values, their goals and pictures.
        Measurements,
        // Groups of favourite exercises and routines.
        Favourites,
        // Today: the local day or the time zone moved.
        Day,
    };
    static constexpr int kKinds = 7;

    Kind kind;
    std::vector<std::int64_t> rows;
    // Some of those rows, or of the linked ones, were deleted.
    bool removed = false;
};
