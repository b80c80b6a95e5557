#include "tools/picgen/ExerciseTable.h"

#include <algorithm>
#include <optional>

#include "tools/dbbuild/TsvTable.h"

namespace picgen {

namespace {

// The rows of the table as numbers of the two named columns; a table that cannot be read or
// lacks a column has none, and a row whose fields are no numbers is skipped.
std::vector<std::pair<int, int>> numberColumns(const std::string& tsv, const std::string& first,
                                               const std::string& second) {
    std::vector<std::pair<int, int>> rows;
    std::string error;
    const auto table = TsvTable::read(tsv, error);
    if (!table) return rows;
    const auto column = [&](const std::string& name) {
        return std::find(table->columns.begin(), table->columns.end(), name) -
               table->columns.begin();
    };
    const auto a = static_cast<size_t>(column(first)), b = static_cast<size_t>(column(second));
    if (a == table->columns.size() || b == table->columns.size()) return rows;
    for (const auto& row : table->rows) {
        if (!row[a] || !row[b]) continue;
        try {
            rows.emplace_back(std::stoi(*row[a]), std::stoi(*row[b]));
        } catch (const std::exception&) {
            continue;
        }
    }
    return rows;
}

}  // namespace

std::vector<std::pair<int, int>> builtInExercises(const std::string& tsv) {
    return numberColumns(tsv, "id", "type");
}

std::vector<int> animatedExercises(const std::string& tsv) {
    std::vector<int> ids;
    for (const auto& [id, media] : numberColumns(tsv, "id", "media"))
        if (media == 1) ids.push_back(id);
    return ids;
}

}  // namespace picgen
