/*
 * Reads a tab-separated file into a header and rows of optional strings. Each line is split at its
 * tabs first and its fields are unescaped afterwards, so an escaped tab never separates fields.
 * The first bad row ends the read with an error and no table.
 */
#include "tools/dbbuild/TsvTable.h"

#include <fstream>
#include <sstream>

namespace {

std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::string::size_type start = 0;
    while (true) {
        auto tab = line.find('\t', start);
        // At the last field tab is npos, and substr cuts the oversized count at the line's end.
        // "a", tab, tab, "b" gives three fields, the middle one empty.
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return fields;
}

std::optional<std::string> unescape(const std::string& field) {
    // Tested on the raw field, so an escaped backslash followed by N stays the text \N.
    if (field == "\\N") return std::nullopt;
    std::string out;
    out.reserve(field.size());
    for (std::string::size_type i = 0; i < field.size(); ++i) {
        char c = field[i];
        if (c == '\\' && i + 1 < field.size()) {
            char n = field[++i];
            // An unknown escape yields the character itself, so a first field starting with # can
            // be written \# to keep its line from being skipped as a comment. A lone backslash at
            // the end stays.
            out += n == 't' ? '\t' : n == 'n' ? '\n' : n;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::optional<TsvTable> TsvTable::read(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    TsvTable table;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // Binary mode leaves the \r of CRLF line ends in place; it would otherwise stick to the
        // last field.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        auto fields = splitTabs(line);
        if (table.columns.empty()) {
            table.columns = fields;
            continue;
        }
        if (fields.size() != table.columns.size()) {
            std::ostringstream msg;
            msg << path << ":" << lineNo << ": " << fields.size() << " fields, header has "
                << table.columns.size();
            error = msg.str();
            return std::nullopt;
        }
        std::vector<std::optional<std::string>> row;
        row.reserve(fields.size());
        for (const auto& f : fields) row.push_back(unescape(f));
        table.rows.push_back(std::move(row));
    }
    if (table.columns.empty()) {
        error = path + ": no header line";
        return std::nullopt;
    }
    return table;
}
