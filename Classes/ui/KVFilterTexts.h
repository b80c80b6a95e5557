#pragma once

#include <optional>
#include <string>

#include "Platform/graphics/Color.h"

class KVExFilter;
class KVTheme;
class KVWkFilter;
class Muscles;

// What the filter headers of the exercise and routine lists show for a filter: whether it is
// narrowed, and the texts and colours of its labels. No views; the header factory applies them.
class KVFilterTexts {
  public:
    KVFilterTexts() = delete;

    // A label's text and colour.
    struct Line {
        std::string text;
        gfx::Color color;
        bool operator==(const Line&) const = default;
    };

    struct Ex {
        // The kind's segment picture and caption; no picture (and an empty caption) when no kind
        // is set, which leaves the picture as it is.
        std::optional<std::string> kindPicture;
        std::string kindText;
        // The muscle-group button's title; nullopt leaves it as it is.
        std::optional<std::string> groupTitle;
        bool weights = false;
        // Weights only: the equipment, isolation and difficulty labels.
        Line equipment, isolation, difficulty;
        bool narrowed = false;
    };

    // Labels of a narrowed choice are blue, of an open one dark grey.
    static gfx::Color narrowedColor(bool narrowed);
    // The "Filtered" colour: blue text in schemes 1 and 2, red in 0 and 3.
    static gfx::Color filteredColor(const KVTheme& theme);

    static Ex exFilter(const KVExFilter& filter, const Muscles& muscles);

    // Any kind, split, equipment or difficulty chosen.
    static bool wkNarrowed(const KVWkFilter& filter);
    // The kind segment of a routine kind (2 weights, 4 cardio, 3 stretching, 5 plyometrics),
    // -1 for any other; and its caption, empty for any other.
    static int wkKindSegment(int extype);
    static std::string wkKindText(int extype);
};
