#pragma once

#include <string>
#include <utility>

#include "Platform/ui/MapView.h"

// A labelled mark on the workout map: a title and a subtitle at a coordinate.
struct PartAnnotation : ui::MapAnnotation {
    PartAnnotation(const ui::MapCoordinate& at, std::string title, std::string subtitle)
        : ui::MapAnnotation{at, std::move(title), std::move(subtitle)} {}
};
