/*
 * Holds the fixed table of the tools rows and answers questions about it by section and row,
 * without views. Text keys are derived from a row's position, so moving a row also changes the key
 * it is looked up by.
 */
#include "Classes/shell/ToolsLogic.h"

#include <array>
#include <vector>

namespace {

using ToolsChoice = ToolsLogic::Choice;
using ToolsRow = ToolsLogic::Row;

// The first section must agree with fileIdForRow: two file rows, then all files. The last string
// is the page of an Article row and is empty elsewhere.
const std::array<std::vector<ToolsRow>, ToolsLogic::kSections>& toolsSections() {
    static const std::array<std::vector<ToolsRow>, ToolsLogic::kSections> table{{
        {{ToolsChoice::UserFile, "", ""}, {ToolsChoice::UserFile, "", ""}, {ToolsChoice::AllFiles, "", ""}},
        {{ToolsChoice::Backup, "TPicSave.png", ""},
         {ToolsChoice::Restore, "TPicOpen.png", ""},
         {ToolsChoice::Account, "TPicUsr.png", ""}},
        {{ToolsChoice::Article, "TPicWeights.png", "abcMs"},
         {ToolsChoice::Article, "TPicCardio.png", "abcFat"},
         {ToolsChoice::Article, "TPicPlyo.png", "abcPlyo"},
         {ToolsChoice::Protein, "TPicProt.png", ""},
         {ToolsChoice::Glossary, "TPicGlossary.png", ""}},
        {{ToolsChoice::Settings, "TPicSettings.png", ""}, {ToolsChoice::OpenFileProps, "TPicColors.png", ""}},
    }};
    return table;
}

}  // namespace

int ToolsLogic::numberOfRows(int section) {
    if (section < 0 || section >= kSections) return 0;
    return static_cast<int>(toolsSections()[section].size());
}

std::string ToolsLogic::headerKey(int section) {
    return "toolSec" + std::to_string(section + 1);
}

// Sections count from 1 in the key but rows from 0: section 2, row 1 gives "toolSec3Row1".
std::string ToolsLogic::rowKey(int section, int row) {
    return "toolSec" + std::to_string(section + 1) + "Row" + std::to_string(row);
}

std::optional<ToolsLogic::Row> ToolsLogic::row(int section, int row) {
    // A bad section has 0 rows, so this one test also rejects it.
    if (row < 0 || row >= numberOfRows(section)) return std::nullopt;
    return toolsSections()[section][row];
}

int ToolsLogic::fileIdForRow(int row, int openFileId) {
    if (row == 0) return 0;
    // Row 0 already shows file 0, so when that is the open one this row offers file 1; with file 3
    // open the rows are 0 and 3.
    if (row == 1) return openFileId == 0 ? 1 : openFileId;
    return -1;
}
