#pragma once

#include <string>

#include "Classes/data/SqlValue.h"
#include "Platform/foundation/Time.h"

// " AND column>=? AND column<?" for the ends of [from, to) that are set (not 0), with their
// stored times as the values.
BoundSql sqlTimeRange(const std::string& column, fnd::AbsTime from, fnd::AbsTime to);
