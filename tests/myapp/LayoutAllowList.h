#pragma once

#include <vector>

#include "Platform/ui/testing/LayoutCheck.h"

// The layout check's findings on the application's screens, less those on the allow-list: faults
// that are known, each with its reason and the screen's owner (see LayoutAllowList.cpp).
std::vector<ui::testing::LayoutFinding> unallowed(
    const std::vector<ui::testing::LayoutFinding>& findings);
