/*
 * Keeps per-message display switches as "MSG" properties of the database and serves tips from the
 * string database as plain text.
 */
#include <cstdlib>

#include "Classes/data/KVModel.h"
#include "Classes/data/SqlConnection.h"
#include "Classes/data/SqlStatement.h"

namespace {

// Searches on from the same index, since the following text has moved there. The text to remove
// must not be empty, or the loop would not end.
void removeAll(std::string& text, const std::string& what) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) {
        text.erase(at, what.size());
    }
}

void replaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) {
        text.replace(at, what.size(), with);
        // Steps past the inserted text so that it is not searched again.
        at += with.size();
    }
}

}  // namespace

// A message that was never set is shown; once set, only the value 1 shows it.
bool KVModel::shouldShowMsg(int msg) {
    std::optional<std::string> value = dbPropRead("MSG" + std::to_string(msg));
    if (!value || value->empty()) return true;
    return std::atoi(value->c_str()) == 1;
}

bool KVModel::setMsg(int msg, bool on) {
    return dbProp("MSG" + std::to_string(msg), on ? "1" : "0");
}

// lastTipInd counts from 0 and is updated for the caller. A missing tip gives an empty text, and
// nullopt means the database did not open.
std::optional<std::string> KVModel::tipForType(int type, int& lastTipInd, bool increment) {
    SqlConnection strings;
    if (!strings.open(pathDbStr(), SqlConnection::kReadOnlyFlags)) return std::nullopt;
    std::string table = type == 0 ? "ftip" : "mtip";
    if (increment) {
        int count = userDb_.sqlInt("SELECT COUNT(*) FROM " + table, 0, nullptr, strings.get());
        // With 5 tips, 3 becomes 4 and 4 wraps to 0; an empty table gives 0.
        lastTipInd = lastTipInd + 1 < count ? lastTipInd + 1 : 0;
    }
    std::string tip;
    {
        // Row ids count from 1, hence the + 1 below. The block ends the statement before the
        // connection is closed.
        SqlStatement statement(strings.get(), "SELECT tip FROM " + table + " WHERE id=?");
        if (statement.prepared()) {
            statement.bindInt(1, lastTipInd + 1);
            if (statement.step()) tip = statement.columnText(0);
        }
    }
    for (const char* tag : {"<b>", "</b>", "<i>", "</i>"}) removeAll(tip, tag);
    replaceAll(tip, "<br>", "\n");
    strings.close();
    return tip;
}
