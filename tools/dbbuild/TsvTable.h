#pragma once

#include <optional>
#include <string>
#include <vector>

// A tab-separated table as the resource sources write it: the first line names the columns,
// every further non-empty line is one row. A field may hold the escapes \t, \n and \\; a field
// that is exactly \N stands for NULL. Lines starting with '#' are comments.
struct TsvTable {
    std::vector<std::string> columns;
    std::vector<std::vector<std::optional<std::string>>> rows;

    // Reads the file; on failure returns nothing and sets `error`.
    static std::optional<TsvTable> read(const std::string& path, std::string& error);
};
