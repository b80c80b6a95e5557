#include "Classes/shell/ToolsLogic.h"

#include <array>
#include <vector>

namespace {

using Choice = ToolsLogic::Choice;
using Row = ToolsLogic::Row;

const std::array<std::vector<Row>, ToolsLogic::kSections>& sections() {
    static const std::array<std::vector<Row>, ToolsLogic::kSections> table{{
        {{Choice::UserFile, "", ""}, {Choice::UserFile, "", ""}, {Choice::AllFiles, "", ""}},
        {{Choice::Backup, "TPicSave.png", ""},
         {Choice::Restore, "TPicOpen.png", ""},
         {Choice::Account, "TPicUsr.png", ""}},
        {{Choice::Article, "TPicWeights.png", "abcMs"},
         {Choice::Article, "TPicCardio.png", "abcFat"},
         {Choice::Article, "TPicPlyo.png", "abcPlyo"},
         {Choice::Protein, "TPicProt.png", ""},
         {Choice::Glossary, "TPicGlossary.png", ""}},
        {{Choice::Settings, "TPicSettings.png", ""}, {Choice::OpenFileProps, "TPicColors.png", ""}},
    }};
    return table;
}

}  // namespace

int ToolsLogic::numberOfRows(int section) {
    if (section < 0 || section >= kSections) return 0;
    return static_cast<int>(sections()[section].size());
}

std::string ToolsLogic::headerKey(int section) {
    return "toolSec" + std::to_string(section + 1);
}

std::string ToolsLogic::rowKey(int section, int row) {
    return "toolSec" + std::to_string(section + 1) + "Row" + std::to_string(row);
}

std::optional<ToolsLogic::Row> ToolsLogic::row(int section, int row) {
    if (row < 0 || row >= numberOfRows(section)) return std::nullopt;
    return sections()[section][row];
}

int ToolsLogic::fileIdForRow(int row, int openFileId) {
    if (row == 0) return 0;
    if (row == 1) return openFileId == 0 ? 1 : openFileId;
    return -1;
}
