#pragma once

#include <string>
#include <utility>
#include <vector>

// What the pictures need of the built-in exercises, read from the exercise table (.tsv, a
// header row naming the columns).
namespace picgen {

// The ids and types of the built-in exercises.
std::vector<std::pair<int, int>> builtInExercises(const std::string& tsv);
// The ids of the built-in exercises marked as animated.
std::vector<int> animatedExercises(const std::string& tsv);

}  // namespace picgen
