#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kvtest {

// What must hold of the heart-rate store ("kvhr.db3") and the GPS store ("gps.db3") whatever a
// test did: every row starts no later than it ends, the rows follow one another in time without
// overlapping, and a heart-rate row's samples run in time order from its start to its end. Each
// broken rule is one line naming the row; a file that is missing holds nothing to break.
std::vector<std::string> hrStoreProblems(const std::filesystem::path& kvhr);
std::vector<std::string> gpsStoreProblems(const std::filesystem::path& gps);

// Both stores in `documents`, each problem a test failure.
void expectSensorStoresHold(const std::filesystem::path& documents);

}  // namespace kvtest
